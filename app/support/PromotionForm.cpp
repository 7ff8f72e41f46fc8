/*
 * Turns a stored promotion into the editor's field texts, and those texts back into the event body
 * the server takes. promotionFormFor fills a PromotionForm, promotionFormError checks it, and
 * buildPromotionBody writes it out with the help of buildPromotionRules. promotionRuleKeys is the
 * table both ends share: it decides whether the voucher code's length is checked and which rules
 * go out, so a change there reaches both. Reading and writing a rule must stay mirror images, with
 * isMoneyRuleKey choosing the grouped format in both directions.
 */
#include "support/PromotionForm.h"
#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"

#include "ui/ClampedWhole.h"
#include "ui/Format.h"
#include "ui/Validators.h"

#include <QJsonArray>
#include <cmath>

namespace quoven {

namespace {

QString promotionPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Reads the first ten characters, so "2025-03-10T08:00:00" gives 10 March 2025; text that holds no
// ISO date there gives the fallback.
QDate promotionDate(const QString &text, const QDate &fallback)
{
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? date : fallback;
}

// A missing key and one set to null both count as no value, while 0 and "" count as one.
bool promotionHasValue(const QJsonObject &rules, const char *key)
{
    const QJsonValue value = rules.value(QLatin1StringView(key));
    return !value.isUndefined() && !value.isNull();
}

// A whole number, else a decimal one, else the text as it is.
QJsonValue ruleNumberOrText(const QString &text)
{
    // The whole number is tried first so that a large one keeps its digits, which a double loses
    // above 2^53.
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return QJsonValue(whole);
    const double decimal = text.toDouble(&ok);
    if (ok && std::isfinite(decimal))
        return QJsonValue(decimal);
    return QJsonValue(text);
}

}  // namespace

const QStringList &promotionRuleFieldKeys()
{
    static const QStringList keys{QStringLiteral("voucher_code"),   QStringLiteral("discount_amount"),
                                  QStringLiteral("discount_percent"), QStringLiteral("min_order"),
                                  QStringLiteral("max_discount"),   QStringLiteral("fixed_amount"),
                                  QStringLiteral("buy_qty"),        QStringLiteral("get_qty"),
                                  QStringLiteral("usage_limit")};
    return keys;
}

bool isMoneyRuleKey(const QString &key)
{
    // These keys are shown with grouped thousands and read back with parseDigits. A money key left
    // out here would go through ruleNumberOrText, which reads "15.000" as 15.
    return key == u"discount_amount" || key == u"min_order" || key == u"max_discount" || key == u"fixed_amount";
}

std::optional<PromotionTime> parsePromotionTime(const QString &text)
{
    if (!text.contains(u':'))
        return std::nullopt;
    // The text holds a colon, so split gives at least two pieces and at(0) and at(1) are in range.
    const QStringList pieces = text.split(u':');
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = pieces.at(0).toInt(&hourOk);
    const int minute = pieces.at(1).toInt(&minuteOk);
    if (!hourOk || !minuteOk)
        return std::nullopt;
    // "8:30:00" gives 8 and 30, and "25:99" passes as 25 and 99.
    return PromotionTime{hour, minute};
}

QString promotionTimeText(const std::optional<PromotionTime> &time)
{
    if (!time)
        return {};
    // Both parts are padded to two digits: 8 and 5 give "08:05".
    return QStringLiteral("%1:%2").arg(time->hour, 2, 10, QLatin1Char('0')).arg(time->minute, 2, 10, QLatin1Char('0'));
}

QString ruleFieldText(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (value.isDouble()) {
        if (isMoneyRuleKey(key))
            return groupThousands(clampedWhole(value.toDouble()));
        // Other numbers stay ungrouped: 12.5 shows as "12.5", which ruleNumberOrText reads back as
        // the same number.
        return QJsonValue(value).toVariant().toString();
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Arrays and objects have no field form and leave the field blank.
    return QString();
}

PromotionForm promotionFormFor(const std::optional<MarketingEvent> &event, const QDate &localToday)
{
    PromotionForm form;
    form.startDate = localToday;
    // A new promotion opened on 10 March ends on 17 March.
    form.endDate = localToday.addDays(7);
    if (!event)
        return form;
    form.eventId = event->id;
    form.name = event->name;
    form.description = event->description;
    form.bannerUrl = event->bannerImageUrl;
    form.type = event->type;
    form.status = event->status;
    // An open end (or start) stays open: only a new promotion gets today
    // and a week ahead, never an edit the owner did not date.
    form.startDate = event->startDate.trimmed().isEmpty() ? QDate() : promotionDate(event->startDate, localToday);
    // Text that is present but does not read as a date gets the default of a new promotion, not an
    // open end.
    form.endDate = event->endDate.trimmed().isEmpty() ? QDate() : promotionDate(event->endDate, localToday.addDays(7));
    form.startTime = parsePromotionTime(event->startTime);
    form.endTime = parsePromotionTime(event->endTime);
    form.targetType = event->targetType;
    // A repeated id is dropped and its first position kept, here and for the items below.
    for (const QString &id : event->targetCategoryIds)
        if (!form.chosenCategories.contains(id))
            form.chosenCategories.append(id);
    for (const QString &id : event->targetItemIds)
        if (!form.chosenItems.contains(id))
            form.chosenItems.append(id);
    // Percent wins when an event holds both kinds. Either amount key selects "amount", because a
    // voucher uses discount_amount and the other two discount types use fixed_amount. With none of
    // the three, the form's default stays.
    if (promotionHasValue(event->rules, "discount_percent"))
        form.mode = QStringLiteral("percent");
    else if (promotionHasValue(event->rules, "discount_amount") || promotionHasValue(event->rules, "fixed_amount"))
        form.mode = QStringLiteral("amount");
    // Each key gets an entry, blank when the event lacks it, so a field hidden now already has its
    // text when the type or mode changes.
    for (const QString &key : promotionRuleFieldKeys())
        form.ruleTexts.insert(key, ruleFieldText(key, event->rules.value(key)));
    return form;
}

bool hasDiscountMode(const QString &type)
{
    // Must name the same types for which promotionRuleKeys looks at the mode.
    return type == u"VOUCHER" || type == u"DISCOUNT_CAMPAIGN" || type == u"HAPPY_HOUR";
}

QStringList promotionRuleKeys(const QString &type, const QString &mode)
{
    // A mode other than "amount", even an empty one, counts as percent.
    const bool percent = mode != u"amount";
    if (type == u"VOUCHER") {
        if (percent)
            return {QStringLiteral("discount_percent"), QStringLiteral("max_discount"), QStringLiteral("min_order"),
                    QStringLiteral("voucher_code"), QStringLiteral("usage_limit")};
        return {QStringLiteral("discount_amount"), QStringLiteral("min_order"), QStringLiteral("voucher_code"),
                QStringLiteral("usage_limit")};
    }
    if (type == u"DISCOUNT_CAMPAIGN" || type == u"HAPPY_HOUR") {
        if (percent)
            return {QStringLiteral("discount_percent"), QStringLiteral("max_discount"), QStringLiteral("min_order")};
        return {QStringLiteral("fixed_amount"), QStringLiteral("min_order")};
    }
    if (type == u"BUY_X_GET_Y")
        return {QStringLiteral("buy_qty"), QStringLiteral("get_qty")};
    // A type not named above has no rule fields, so its rules go out as an empty object.
    return {};
}

QString ruleFieldLabel(const AppLocalizations &texts, const QString &key)
{
    if (key == u"voucher_code")
        return promotionPick(texts, "Mã voucher", "Voucher code");
    if (key == u"discount_amount")
        return promotionPick(texts, "Số tiền giảm", "Discount amount");
    if (key == u"discount_percent")
        return promotionPick(texts, "Phần trăm giảm", "Discount percent");
    if (key == u"min_order")
        return promotionPick(texts, "Đơn tối thiểu", "Min order");
    if (key == u"max_discount")
        return promotionPick(texts, "Giảm tối đa", "Max discount");
    if (key == u"fixed_amount")
        return promotionPick(texts, "Số tiền cố định", "Fixed amount");
    if (key == u"buy_qty")
        return promotionPick(texts, "Số lượng mua", "Buy quantity");
    if (key == u"get_qty")
        return promotionPick(texts, "Số lượng tặng", "Get quantity");
    if (key == u"usage_limit")
        return promotionPick(texts, "Số lượng voucher (tổng)", "Voucher quantity (total)");
    return key;
}

std::optional<QString> promotionFormError(const AppLocalizations &texts, const PromotionForm &form)
{
    if (form.name.trimmed().isEmpty())
        return promotionPick(texts, "Vui lòng nhập tên", "Name is required");
    // Compared when both ends are set; equal dates pass, as a promotion of one day.
    if (form.startDate.isValid() && form.endDate.isValid() && form.endDate < form.startDate)
        return promotionPick(texts, "Ngày kết thúc phải bằng hoặc sau ngày bắt đầu",
                             "End date must be on or after the start date");
    QList<QPair<QString, int>> lengths{{form.name, 255}, {form.description, 2000}};
    // A code typed and then hidden by a change of type is not sent, so its length must not block
    // the save.
    if (promotionRuleKeys(form.type, form.mode).contains(QStringLiteral("voucher_code")))
        lengths.append({form.ruleTexts.value(QStringLiteral("voucher_code")), 64});
    return firstTooLongError(texts, lengths);
}

QList<QPair<QString, QJsonValue>> buildPromotionRules(const PromotionForm &form)
{
    QList<QPair<QString, QJsonValue>> rules;
    for (const QString &key : promotionRuleKeys(form.type, form.mode)) {
        // A field of blanks counts as empty, and its key is left out of the rules.
        const QString text = form.ruleTexts.value(key).trimmed();
        if (text.isEmpty())
            continue;
        // A code stays text: ruleNumberOrText would turn "00123" into the number 123.
        if (key == u"voucher_code")
            rules.append({key, text});
        else if (isMoneyRuleKey(key))
            rules.append({key, QJsonValue(parseDigits(text))});
        else
            rules.append({key, ruleNumberOrText(text)});
    }
    return rules;
}

MarketingEventBody buildPromotionBody(const PromotionForm &form)
{
    // The form may hold chosen ids for both lists, but a list goes out filled when it matches the
    // target type and as an empty array otherwise.
    const bool categories = form.targetType == u"CATEGORIES";
    const bool items = form.targetType == u"ITEMS";
    const auto member = [](const char *key, const QJsonValue &value) {
        return QPair<QString, QByteArray>(QString::fromLatin1(key), compactJsonText(value));
    };
    // A null QDate formats to "", which is how an open end goes out. The rules are written from
    // pairs because a QJsonObject would sort the keys and lose the field order.
    return MarketingEventBody{
        member("name", form.name.trimmed()),
        member("description", form.description.trimmed()),
        member("banner_image_url", form.bannerUrl),
        member("type", form.type),
        member("status", form.status),
        member("start_date", form.startDate.toString(QStringLiteral("yyyy-MM-dd"))),
        member("end_date", form.endDate.toString(QStringLiteral("yyyy-MM-dd"))),
        member("start_time", promotionTimeText(form.startTime)),
        member("end_time", promotionTimeText(form.endTime)),
        member("target_type", form.targetType),
        member("target_category_ids", categories ? QJsonArray::fromStringList(form.chosenCategories) : QJsonArray()),
        member("target_item_ids", items ? QJsonArray::fromStringList(form.chosenItems) : QJsonArray()),
        {QStringLiteral("rules"), orderedJsonObjectText(buildPromotionRules(form))},
    };
}

std::pair<QDate, QDate> promotionDateSpan(const QDate &value, const QDate &today)
{
    QDate first = today.addYears(-5);
    QDate last = today.addYears(5);
    // With today 10 March 2025 and a value of 1 May 2018, the span runs from 1 May 2018 to 10
    // March 2030. A null value must stay out of the comparison, since it sorts before real dates.
    if (value.isValid()) {
        first = std::min(first, value);
        last = std::max(last, value);
    }
    return {first, last};
}

}  // namespace quoven
