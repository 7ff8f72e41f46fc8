#pragma once

#include "core/texts/AppTexts.h"
#include "support/MarketingEvent.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace quoven {

// A daily display time as read from "H:mm"; no range check, as stored.
struct PromotionTime
{
    int hour = 0;
    int minute = 0;
    bool operator==(const PromotionTime &) const = default;
};

// The editor's form, without its widgets: what the owner has set so far.
// Every rule field keeps its text while the type or mode changes; only the
// keys of the current type and mode are shown and sent.
struct PromotionForm
{
    std::optional<QString> eventId;  // edit mode
    QString name;
    QString description;
    QString bannerUrl;
    QString type = QStringLiteral("VOUCHER");
    QString status = QStringLiteral("DRAFT");
    // A null date is open at that end and goes out as "".
    QDate startDate;
    QDate endDate;
    std::optional<PromotionTime> startTime;
    std::optional<PromotionTime> endTime;
    QString targetType = QStringLiteral("STORE");
    QStringList chosenCategories;
    QStringList chosenItems;
    QString mode = QStringLiteral("percent");  // or "amount"
    QHash<QString, QString> ruleTexts;

    bool isEdit() const { return eventId.has_value(); }
};

// The nine rule keys the form holds a field for, in the form's order.
const QStringList &promotionRuleFieldKeys();
// The four rule keys that hold amounts in đồng.
bool isMoneyRuleKey(const QString &key);

// The form for an event (edit) or a new one (create) opened on `localToday`.
PromotionForm promotionFormFor(const std::optional<MarketingEvent> &event, const QDate &localToday);
// "H:mm" read as hour and minute (pieces after the second ignored); none
// when it does not read.
std::optional<PromotionTime> parsePromotionTime(const QString &text);
// "HH:mm", or "" for none.
QString promotionTimeText(const std::optional<PromotionTime> &time);
// A rules value as its field shows it ("15.000" for a money key's number).
QString ruleFieldText(const QString &key, const QJsonValue &value);

// Whether the type offers the percent or amount choice.
bool hasDiscountMode(const QString &type);
// The rule fields shown for the type and mode, in order.
QStringList promotionRuleKeys(const QString &type, const QString &mode);
QString ruleFieldLabel(const AppLocalizations &texts, const QString &key);

// The first failing check in submit order, as its sentence; none when the
// form may be sent.
std::optional<QString> promotionFormError(const AppLocalizations &texts, const PromotionForm &form);
// The shown rule keys whose field is not empty, with their values, in the
// editor's field order.
QList<QPair<QString, QJsonValue>> buildPromotionRules(const PromotionForm &form);
// The event body of a create or save (no request id), every key present.
MarketingEventBody buildPromotionBody(const PromotionForm &form);

// The dates a date button offers: from five years before `today` to five
// years after it, widened to hold `value`, so the picker never moves a date
// the owner did not pick.
std::pair<QDate, QDate> promotionDateSpan(const QDate &value, const QDate &today);

}  // namespace quoven
