/*
 * Converts orders sold offline between their in-memory form, the text stored on the device and the
 * body uploaded to the server. Both texts are built by hand from pieces that are already JSON,
 * because QJsonObject sorts its keys and would lose the wanted order. The functions that return a
 * QJsonObject parse that same text, so the two forms cannot drift apart in content. Reading goes
 * the other way through small checked readers, which throw OfflineRecordUnreadable at the first
 * bad value, so a caller gets a whole order or none.
 */
#include "orders/OfflineOrder.h"

#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>

namespace quoven {

namespace {

// Elements go in verbatim, so each must already be valid JSON text: 1 and 2 give [1,2], and an
// empty list gives [].
QByteArray offlineOrderedArrayText(const QList<QByteArray> &elements)
{
    QByteArray text("[");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += ',';
        text += elements.at(i);
    }
    text += ']';
    return text;
}

// Members whose value is already JSON text, kept in the order given.
QByteArray offlineMembersText(const QList<QPair<QString, QByteArray>> &members)
{
    return orderedJsonObjectFromTexts(members);
}

QByteArray offlineOptionText(const OfflineOrderOption &option)
{
    return offlineMembersText({{QStringLiteral("id"), compactJsonText(option.id)},
                               {QStringLiteral("ten"), compactJsonText(option.name)},
                               {QStringLiteral("phu_thu"), QByteArray::number(option.surcharge)}});
}

// Base price and surcharges are stored apart, so the unit price is worked out again after reading
// and never stored.
QByteArray offlineLineText(const OfflineOrderLine &line)
{
    QList<QByteArray> options;
    for (const OfflineOrderOption &option : line.options)
        options << offlineOptionText(option);
    return offlineMembersText({{QStringLiteral("mon_id"), compactJsonText(line.menuItemId)},
                               {QStringLiteral("ten"), compactJsonText(line.name)},
                               {QStringLiteral("gia_goc"), QByteArray::number(line.basePrice)},
                               {QStringLiteral("so_luong"), QByteArray::number(line.quantity)},
                               {QStringLiteral("ghi_chu"), compactJsonText(line.note)},
                               {QStringLiteral("tuy_chon"), offlineOrderedArrayText(options)}});
}

// Every member is written, even when its text is empty. The keys must match those read by
// offlineOrderFromJson: renaming a required one on one side makes orders already stored on a
// device unreadable.
QByteArray offlineRecordText(const OfflineOrder &order)
{
    QList<QByteArray> lines;
    for (const OfflineOrderLine &line : order.lines)
        lines << offlineLineText(line);
    return offlineMembersText({{QStringLiteral("khoa"), compactJsonText(order.key)},
                               {QStringLiteral("store_id"), compactJsonText(order.storeId)},
                               {QStringLiteral("ma_tam"), compactJsonText(order.tempCode)},
                               {QStringLiteral("ban_luc"), compactJsonText(offlineTimeText(order.soldAt))},
                               {QStringLiteral("mon"), offlineOrderedArrayText(lines)},
                               {QStringLiteral("nguoi_ban_id"), compactJsonText(order.sellerId)},
                               {QStringLiteral("nguoi_ban"), compactJsonText(order.sellerName)},
                               {QStringLiteral("ma_loi"), compactJsonText(order.errorCode)},
                               {QStringLiteral("cau_loi"), compactJsonText(order.errorMessage)},
                               {QStringLiteral("so_lan_gui"), QByteArray::number(order.sendCount)}});
}

// Being noreturn, it lets the readers below go straight on after a failed check. The text ends up
// in what(), which the queue file's reader logs.
[[noreturn]] void offlineUnreadable(const QString &why)
{
    throw OfflineRecordUnreadable(why.toStdString());
}

// Only absence and a wrong type are refused; an empty string passes, so a caller that needs
// content checks for it.
QString offlineRequiredText(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        offlineUnreadable(QStringLiteral("'%1' thiếu hoặc không phải chuỗi").arg(key));
    return v.toString();
}

// Absent and null both read as an empty string, but a value of another type still fails the record
// instead of being dropped silently.
QString offlineOptionalText(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        offlineUnreadable(QStringLiteral("'%1' không phải chuỗi").arg(key));
    return v.toString();
}

// Numbers are truncated toward zero (12000.0 and 12000.7 both give 12000).
qint64 offlineRequiredNumber(const QJsonObject &o, const QString &key)
{
    // The limit of 9.2e18 lies just under 2^63 (about 9.223e18). Converting a double outside the
    // range of qint64 is undefined, so the check has to come before the cast.
    const QJsonValue v = o.value(key);
    // Past the range of qint64 a number is of the wrong type.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::abs(v.toDouble()) >= 9.2e18)
        offlineUnreadable(QStringLiteral("'%1' thiếu hoặc không phải số").arg(key));
    return qint64(std::trunc(v.toDouble()));
}

// With required set, an absent or null value falls through to the array check and throws; an empty
// array passes in both cases. Since every element is checked to be an object here, callers can use
// toObject() without testing again.
QJsonArray offlineObjectList(const QJsonValue &v, const QString &key, bool required)
{
    if ((v.isUndefined() || v.isNull()) && !required)
        return {};
    if (!v.isArray())
        offlineUnreadable(QStringLiteral("'%1' không phải danh sách").arg(key));
    const QJsonArray list = v.toArray();
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            offlineUnreadable(QStringLiteral("'%1' có phần tử không phải đối tượng").arg(key));
    }
    return list;
}

// The id and the surcharge must be there, while a missing name reads as empty. A failure here
// passes up through the line and the order, so one bad option makes the whole order unreadable.
OfflineOrderOption offlineOptionFromJson(const QJsonObject &o)
{
    OfflineOrderOption option;
    option.id = offlineRequiredText(o, QStringLiteral("id"));
    option.name = offlineOptionalText(o, QStringLiteral("ten"));
    option.surcharge = offlineRequiredNumber(o, QStringLiteral("phu_thu"));
    return option;
}

}  // namespace

// The price of one unit: a base of 30000 with surcharges of 5000 and 3000 gives 38000. The
// quantity is not applied here.
qint64 offlineLineUnitPrice(const OfflineOrderLine &line)
{
    qint64 price = line.basePrice;
    for (const OfflineOrderOption &option : line.options)
        price += option.surcharge;
    return price;
}

// Options count once per unit, as the surcharges are added before multiplying: a unit price of
// 38000 with quantity 2 adds 76000. An order without lines totals 0.
qint64 offlineOrderTotal(const OfflineOrder &order)
{
    qint64 total = 0;
    for (const OfflineOrderLine &line : order.lines)
        total += offlineLineUnitPrice(line) * line.quantity;
    return total;
}

// The conversion to UTC must come before the literal Z is added: 10:04:05.123 at +07:00 becomes
// 03:04:05.123Z. The zzz pads the milliseconds to three digits, so 5 ms is written as .005.
QString offlineTimeText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// Carries the same members as the stored text, but QJsonObject orders its keys itself; use the
// text where order matters.
QJsonObject offlineOrderToJson(const OfflineOrder &order)
{
    return QJsonDocument::fromJson(offlineRecordText(order)).object();
}

// Quantity and base price go through the truncating reader, so a stored 2.0 gives 2. A missing
// option list means a line without options.
OfflineOrderLine offlineLineFromJson(const QJsonObject &o)
{
    OfflineOrderLine line;
    line.menuItemId = offlineRequiredText(o, QStringLiteral("mon_id"));
    line.name = offlineOptionalText(o, QStringLiteral("ten"));
    line.basePrice = offlineRequiredNumber(o, QStringLiteral("gia_goc"));
    line.quantity = offlineRequiredNumber(o, QStringLiteral("so_luong"));
    line.note = offlineOptionalText(o, QStringLiteral("ghi_chu"));
    for (const QJsonValue &v : offlineObjectList(o.value(QStringLiteral("tuy_chon")), QStringLiteral("tuy_chon"), false))
        line.options << offlineOptionFromJson(v.toObject());
    return line;
}

OfflineOrder offlineOrderFromJson(const QJsonObject &o)
{
    OfflineOrder order;
    order.key = offlineRequiredText(o, QStringLiteral("khoa"));
    // An empty key is refused because the key tells records apart: the queue file keeps one record
    // for each key, so two keyless orders would be taken for one.
    if (order.key.isEmpty())
        offlineUnreadable(QStringLiteral("'khoa' rỗng"));
    order.storeId = offlineRequiredText(o, QStringLiteral("store_id"));
    order.tempCode = offlineRequiredText(o, QStringLiteral("ma_tam"));
    const QString soldAt = offlineRequiredText(o, QStringLiteral("ban_luc"));
    // Written in UTC with "Z"; read by the one moment reader like the replies.
    const std::optional<QDateTime> sold = recordfields::parseIsoTime(soldAt);
    if (!sold)
        offlineUnreadable(QStringLiteral("'ban_luc' không đọc được: %1").arg(soldAt));
    order.soldAt = sold->toUTC();
    // The list of lines must be present, unlike a line's options, though it may be empty.
    for (const QJsonValue &v : offlineObjectList(o.value(QStringLiteral("mon")), QStringLiteral("mon"), true))
        order.lines << offlineLineFromJson(v.toObject());
    order.sellerId = offlineOptionalText(o, QStringLiteral("nguoi_ban_id"));
    order.sellerName = offlineOptionalText(o, QStringLiteral("nguoi_ban"));
    order.errorCode = offlineOptionalText(o, QStringLiteral("ma_loi"));
    order.errorMessage = offlineOptionalText(o, QStringLiteral("cau_loi"));
    // An absent or null count leaves sendCount at its default of 0.
    const QJsonValue count = o.value(QStringLiteral("so_lan_gui"));
    if (!count.isUndefined() && !count.isNull()) {
        // Here the bound is 2^31, so that the truncated value fits an int: 2147483647.9 gives
        // 2147483647, while 2147483648 is refused.
        if (!count.isDouble() || !std::isfinite(count.toDouble()) || std::abs(count.toDouble()) >= 2147483648.0)
            offlineUnreadable(QStringLiteral("'so_lan_gui' không phải số"));
        order.sendCount = int(std::trunc(count.toDouble()));
    }
    return order;
}

// The upload uses other keys than the stored form, and leaves the note out when it is empty.
QByteArray offlineLineUploadText(const OfflineOrderLine &line)
{
    QList<QPair<QString, QByteArray>> members{{QStringLiteral("menu_item_id"), compactJsonText(line.menuItemId)},
                                              {QStringLiteral("quantity"), QByteArray::number(line.quantity)}};
    if (!line.note.isEmpty())
        members.append({QStringLiteral("note"), compactJsonText(line.note)});
    QList<QByteArray> options;
    for (const OfflineOrderOption &option : line.options) {
        options << offlineMembersText({{QStringLiteral("option_id"), compactJsonText(option.id)},
                                       {QStringLiteral("option_name"), compactJsonText(option.name)},
                                       {QStringLiteral("price_delta"), QByteArray::number(option.surcharge)}});
    }
    members.append({QStringLiteral("item_name"), compactJsonText(line.name)});
    // The unit price is sent without options, each surcharge going separately as price_delta:
    // 30000 with an option of 5000 is sent as those two numbers, while total_amount counts 35000
    // for each unit. Using offlineLineUnitPrice here would put the surcharge in both.
    members.append({QStringLiteral("unit_price"), QByteArray::number(line.basePrice)});
    members.append({QStringLiteral("options"), offlineOrderedArrayText(options)});
    return offlineMembersText(members);
}

// The error fields, the send count, the seller's name and the store id are not part of the body.
// The total is computed from the lines at each call.
QByteArray offlineOrderUploadText(const OfflineOrder &order)
{
    QList<QByteArray> items;
    for (const OfflineOrderLine &line : order.lines)
        items << offlineLineUploadText(line);
    QList<QPair<QString, QByteArray>> members{
        {QStringLiteral("client_order_id"), compactJsonText(order.key)},
        {QStringLiteral("sold_at"), compactJsonText(offlineTimeText(order.soldAt))},
        {QStringLiteral("temp_code"), compactJsonText(order.tempCode)},
        {QStringLiteral("total_amount"), QByteArray::number(offlineOrderTotal(order))},
        {QStringLiteral("items"), offlineOrderedArrayText(items)}};
    // A sale without a known seller leaves the member out instead of sending an empty id.
    if (!order.sellerId.isEmpty())
        members.append({QStringLiteral("sold_by_staff_id"), compactJsonText(order.sellerId)});
    return offlineMembersText(members);
}

QJsonObject offlineLineToUploadJson(const OfflineOrderLine &line)
{
    return QJsonDocument::fromJson(offlineLineUploadText(line)).object();
}

QJsonObject offlineOrderToUploadJson(const OfflineOrder &order)
{
    return QJsonDocument::fromJson(offlineOrderUploadText(order)).object();
}

// The order of the records carries meaning: when the queue is read back, the later of two records
// with the same key wins.
QByteArray offlineQueueToText(const QList<OfflineOrder> &records)
{
    QList<QByteArray> texts;
    for (const OfflineOrder &record : records)
        texts << offlineRecordText(record);
    return offlineOrderedArrayText(texts);
}

}  // namespace quoven
