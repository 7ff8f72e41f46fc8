/*
 * Answers the staff-activity route of the sample store with a made-up log. A permitted request
 * with a valid range builds the whole log from the store's clock, picks templates and logins with
 * a small number generator, and writes each entry straight away as JSON text. The handler then
 * filters the entries by day and login, stops at the reply cap and joins the texts into the body.
 * Filtering relies on the time and login kept beside each text, and the cap on the newest-first
 * order.
 */
#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleStaff.h"
#include "SampleStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <optional>

namespace quoven::standin {

namespace {

// The sample store's staff activities over the last 90 days, from a fixed
// seed relative to today, newest first. The reply is written by hand so that
// each "metadata" object keeps its keys out of alphabetical order, as the
// real server writes them.

constexpr int activityDays = 90;
constexpr int activityReplyCap = 300;

// QJsonDocument writes whole arrays or objects, so the text is wrapped in a one-element array and
// the outer brackets are cut off. Bàn 3 becomes ["Bàn 3"] and then "Bàn 3", with any quotes and
// backslashes in the text escaped.
QByteArray activityQuoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

struct ActivityTemplate
{
    const char *action;
    const char *resourceType;
    const char *resourceName;  // "%1" takes a number
    const char *metadata;      // JSON text; "%1" takes a number
};

// The size of this list is the bound of the random pick, so adding a row changes which templates
// the entries get. The metadata must be valid JSON once %1 and %2 are replaced, since nothing here
// parses it before it is sent.
const QList<ActivityTemplate> &activityTemplates()
{
    static const QList<ActivityTemplate> templates{
        {"UPDATE_ORDER_STATUS", "ORDER", "#%1",
         R"j({"order_id":"ord-%1","old_status":"PENDING","new_status":"PREPARING"})j"},
        {"UPDATE_ORDER_STATUS", "ORDER", "#%1", R"j({"old_status":"PREPARING","new_status":"READY"})j"},
        {"CONFIRM_PAYMENT", "PAYMENT", "#%1", R"j({"order_id":"ord-%1","collected":125000,"method":"CASH"})j"},
        {"CONFIRM_PAYMENT", "PAYMENT", "#%1", R"j({"transaction_id":"BANK_TRANSFER","amount":89000})j"},
        {"CANCEL_ORDER", "ORDER", "#%1", R"j({"reason":"Khách đổi ý","order_number":%1})j"},
        {"CREATE_REFUND", "PAYMENT", "#%1", R"j({"amount":45000,"reason":"Món ra chậm"})j"},
        {"DELIVERY_CLAIM", "ORDER", "#%1", R"j({"order_number":%1})j"},
        {"DELIVERY_DONE", "ORDER", "#%1", R"j({"collected":0,"method":"CASH","order_id":"ord-%1"})j"},
        {"DELIVERY_ASSIGN", "ORDER", "#%1", R"j({"to_staff_id":"acc-staff-3","to_name":"%2"})j"},
        {"DELIVERY_RETURN", "ORDER", "#%1", R"j({"reason":"Không liên lạc được khách","returned":true})j"},
        {"UPDATE_MENU_ITEM", "MENU_ITEM", "Cà phê sữa đá", R"j({"price":35000,"name":"Cà phê sữa đá"})j"},
        {"UPDATE_MENU_CATEGORY", "MENU_CATEGORY", "Trà", R"j({"name":"Trà trái cây"})j"},
        {"TABLE_UPDATED", "TABLE", "", R"j({"table_name":"Bàn 5","status":"AVAILABLE"})j"},
        {"QR_REGENERATED", "TABLE_QR", "Bàn 3", "{}"},
        {"QR_PRINTED", "TABLE_QR", "", R"j({"count":6})j"},
        {"IMPORT_STOCK", "INVENTORY_ITEM", "Sữa đặc", R"j({"quantity":2,"unit":"kg","note":"  "})j"},
        {"EXPORT_STOCK", "INVENTORY_ITEM", "Trà đen", R"j({"reason":"Hỏng","quantity":0.5,"unit":"kg"})j"},
        {"STOCKTAKE", "INVENTORY_ITEM", "Hạt cà phê",
         R"j({"unit":"kg","result_quantity":4.5,"counted_quantity":4.5})j"},
        {"TASK_CLAIM", "TASK", "", R"j({"title":"Lau bàn khu ngoài"})j"},
        {"TASK_DONE", "TASK", "", R"j({"title":"Lau bàn khu ngoài","has_note":false})j"},
        {"CLOSE_SESSION", "SESSION", "Bàn 2", R"j({"table_number":2,"lines":4})j"},
        {"UPDATE_STORE_SETTINGS", "STORE_SETTINGS", "", R"j({"field":"tax_percent","from":"8","to":"10"})j"},
        {"UPDATE_STORE_SETTINGS", "STORE_SETTINGS", "",
         R"j({"field":"shipping_base_fee","from":"15000","to":"(chưa đặt)"})j"},
        {"UPDATE_STORE_SETTINGS", "STORE_SETTINGS", "",
         R"j({"field":"wifi_password","from":"caphe2024","to":"caphe2025"})j"},
        {"REGISTER_PAYOS_WEBHOOK", "PAYMENT_GATEWAY", "",
         R"j({"note":"Đăng ký lại sau khi đổi khoá"})j"},
    };
    return templates;
}

// The logins that act in the log, and "" for the system's own steps. Each
// entry carries the name the store's staff list gives the login, so that
// the log and the profile of that person list the same entries under the
// same name.
const QStringList &activityStaffIds()
{
    static const QStringList ids{QStringLiteral("acc-staff-1"), QStringLiteral("acc-staff-2"),
                                 QStringLiteral("acc-staff-3"), QStringLiteral("acc-manager-1"), QString()};
    return ids;
}

// The empty id finds no member, so the system's own steps get an empty name.
QString activityStaffName(const QString &accountId)
{
    const SampleStaffMember *member = sampleStaffByAccount(accountId);
    return member ? member->fullName : QString();
}

struct SampleActivity
{
    QDateTime at;
    QString staffId;
    QByteArray json;
};

// Eight to fourteen a day from 7:00 to 22:00, newest first; the fixed seed
// makes every run and every request see the same log. Today's stop at the
// present, on the store's clock.
QList<SampleActivity> sampleActivities(const QDateTime &storeNow)
{
    const QDateTime now = storeNow.toTimeZone(sampleStoreZone());
    const QDate today = now.date();
    QList<SampleActivity> all;
    quint32 seed = 45045;
    // A linear congruential generator that relies on quint32 wrapping round at 32 bits. The lowest
    // bits repeat soonest, so they are shifted out before the remainder is taken. Every call moves
    // the shared seed, so the order of the calls is part of the result.
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int serial = 0;
    for (int day = 0; day < activityDays; ++day) {
        const QDate date = today.addDays(-day);
        const int count = 8 + int(next(7));
        // Seconds of the day, newest first; today's stop before the present
        // (none before 7:00).
        QList<int> seconds;
        // Today's bound is the current second, so at 10:00 only seconds under 36000 stay. On
        // earlier days nothing is dropped: the latest possible draw is 7:00 plus 899 minutes and
        // 59 seconds, which is 21:59:59.
        const int lastSecond = day == 0 ? now.time().msecsSinceStartOfDay() / 1000 : 22 * 3600;
        for (int i = 0; i < count; ++i) {
            const int minute = int(next(quint32(15 * 60)));
            const int second = 7 * 3600 + minute * 60 + int(next(60));
            if (second < lastSecond)
                seconds.append(second);
        }
        // Sorting comes before numbering, so act-1 is the newest entry and the ids rise towards
        // the older ones.
        std::sort(seconds.begin(), seconds.end(), std::greater<>());
        for (int second : std::as_const(seconds)) {
            const ActivityTemplate &t = activityTemplates().at(int(next(quint32(activityTemplates().size()))));
            const QString staffId = activityStaffIds().at(int(next(quint32(activityStaffIds().size()))));
            // serial keeps rising and so keeps the act ids apart, while number wraps: entry 899
            // gets 1899, entry 900 gets 1000 and entry 901 gets 1001 again.
            const int number = 1000 + (++serial % 900);
            const QDateTime at(date, QTime::fromMSecsSinceStartOfDay(second * 1000), sampleStoreZone());
            // Most names and metadata have no "%1": a replace, since arg()
            // warns for each of those, hundreds of times a request.
            const QString resourceName =
                QString::fromUtf8(t.resourceName).replace(QStringLiteral("%1"), QString::number(number));
            // %1 may stand inside or outside quotes in a template, giving text such as ord-1001 or
            // a bare number. The name for %2 goes in unescaped, so it must hold no quotes or
            // backslashes.
            const QByteArray metadata = QString::fromUtf8(t.metadata)
                                            .replace(QStringLiteral("%1"), QString::number(number))
                                            .replace(QStringLiteral("%2"), activityStaffName(QStringLiteral("acc-staff-3")))
                                            .toUtf8();
            QByteArray json = "{\"id\":" + activityQuoted(QStringLiteral("act-%1").arg(serial))
                + ",\"action\":" + activityQuoted(QString::fromLatin1(t.action))
                + ",\"resource_type\":" + activityQuoted(QString::fromLatin1(t.resourceType))
                + ",\"resource_id\":" + activityQuoted(QStringLiteral("res-%1").arg(number))
                + ",\"resource_name\":" + activityQuoted(resourceName)
                + ",\"staff_id\":" + activityQuoted(staffId)
                + ",\"staff_name\":" + activityQuoted(activityStaffName(staffId))
                + ",\"metadata\":" + metadata
                + ",\"created_at\":" + activityQuoted(at.toString(Qt::ISODate)) + '}';
            all.append({at, staffId, std::move(json)});
        }
    }
    // The handler stops at the cap and so needs the newest entries first; entries of the same
    // second keep their order.
    std::stable_sort(all.begin(), all.end(),
                     [](const SampleActivity &a, const SampleActivity &b) { return a.at > b.at; });
    return all;
}

// No text gives the fallback, a real date gives that date, and anything else gives nullopt, which
// the handler turns into a refusal.
std::optional<QDate> activityDateOf(const QString &text, const QDate &fallback)
{
    if (text.isEmpty())
        return fallback;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

void installStaffActivityArea(SampleStore &store)
{
    // The handler runs after this function has returned and keeps a plain pointer, so the store
    // must still exist whenever it is called.
    SampleStore *owner = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/staff-activities"),
             [owner](const RecordedRequest &request) {
                 const std::optional<SampleStore::Account> account = owner->accountOf(request);
                 if (!account)
                     return SampleStore::unauthorized();
                 if (request.param(QStringLiteral("storeId")) != account->storeId
                     || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("orders"))))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                 const QDateTime now = sampleStoreNow(*owner);
                 const QDate today = now.date();
                 // Without a from date the range starts 89 days back, which makes 90 days with
                 // today counted.
                 const std::optional<QDate> from = activityDateOf(request.queryValue(QStringLiteral("from")),
                                                                  today.addDays(1 - activityDays));
                 const std::optional<QDate> to = activityDateOf(request.queryValue(QStringLiteral("to")), today);
                 // Both dates are tested for a value first, as the comparison reads them. Equal
                 // dates pass and ask for a single day.
                 if (!from || !to || *from > *to)
                     return Reply::refusal(400, QStringLiteral("INVALID_RANGE"),
                                           {QStringLiteral("Ngày bắt đầu và ngày kết thúc phải là ngày, bắt đầu trước kết thúc."),
                                            QStringLiteral("from and to must be dates, from before to")});
                 const QString staffId = request.queryValue(QStringLiteral("staff_id"));
                 QList<QByteArray> picked;
                 bool truncated = false;
                 for (const SampleActivity &activity : sampleActivities(now)) {
                     const QDate day = activity.at.date();
                     if (day < *from || day > *to || (!staffId.isEmpty() && activity.staffId != staffId))
                         continue;
                     // Only matching entries count towards the cap, and the check comes before the
                     // append: exactly 300 matches leave truncated false, and a 301st sets it
                     // without being added.
                     if (picked.size() == activityReplyCap) {
                         truncated = true;
                         break;
                     }
                     picked.append(activity.json);
                 }
                 // The entries are finished JSON, so they are joined as bytes; reading them into a
                 // QJsonObject would sort the metadata keys.
                 const QByteArray body = "{\"activities\":[" + picked.join(',') + "],\"truncated\":"
                     + (truncated ? "true" : "false") + '}';
                 return Reply::raw(body, "application/json");
             });
}

}  // namespace quoven::standin
