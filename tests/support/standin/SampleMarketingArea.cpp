/*
 * Serves a sample store's promotion events from memory: routes to list, create, edit, delete, copy
 * and switch them, and one that draws their banner pictures. installMarketingArea fills a holder
 * object with rows computed relative to today and registers handlers that share that one list. A
 * request on an event route first passes the access check, then the lookup and body checks where
 * they apply, and only then changes the list. Stored events keep a banner as a path, and the host
 * is added to a copy on the way out. sampleMarketingOf reaches the same data from outside, so it
 * finds something only after the area has been installed.
 */
#include "SampleAreas.h"
#include "SampleMarketingArea.h"
#include "SampleStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// Fixed, so the same date gives the same vouchers and usage counts on each run.
constexpr quint32 sampleMarketingSeed = 51'2026;

// Ties the data's lifetime to the store: as a child QObject it is deleted with its parent. It
// declares no Q_OBJECT, so it can't be looked up by its own type and is found by object name
// instead.
class SampleMarketingHolder final : public QObject
{
public:
    explicit SampleMarketingHolder(QObject *parent)
        : QObject(parent)
    {
        // sampleMarketingOf searches for exactly this name; change both together.
        setObjectName(QStringLiteral("sampleMarketingHolder"));
    }
    SampleMarketingData data;
};

// One row of the built-in table. The pointers refer to string literals, so a row owns nothing and
// is cheap to keep on the stack.
struct MarketingSeed
{
    const char *name;
    const char *description;
    const char *type;
    const char *status;
    int startOffset;  // days from today; 999: no date
    int endOffset;
    // An end earlier than the start, as in 22:00 to 02:00, means hours that run over midnight.
    const char *startTime;
    const char *endTime;
    // Only whether there is a banner; its path is built from the row number.
    bool banner;
    const char *target;
};

// Turns an offset into the text form the events store. With today at 2026-03-10, -10 gives
// "2026-02-28", 20 gives "2026-03-30" and 999 gives an empty string.
QString sampleDay(const QDate &today, int offset)
{
    return offset == 999 ? QString() : today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// Rules of a type, from the seed; one voucher limit is written as a text,
// as some older events on the real server hold it.
QJsonObject sampleRules(const QString &type, int n, QRandomGenerator &random)
{
    // The row number picks the variant: even rows get a percentage with a cap, odd rows a fixed
    // amount. Row 2 has the code QUOVEN12 and a percentage of 10, 15, 20 or 25; row 15 has
    // QUOVEN25 and 15000 off. The minimum order falls between 50000 and 100000 in steps of 10000.
    // Even rows take two random draws and odd rows one, which affects the numbers of the rows
    // after them.
    if (type == u"VOUCHER") {
        QJsonObject rules{{QStringLiteral("voucher_code"), QStringLiteral("QUOVEN%1").arg(10 + n)},
                          {QStringLiteral("min_order"), 50000 + 10000 * int(random.bounded(6))}};
        if (n % 2 == 0) {
            rules.insert(QStringLiteral("discount_percent"), 10 + 5 * int(random.bounded(4)));
            rules.insert(QStringLiteral("max_discount"), 30000);
            rules.insert(QStringLiteral("usage_limit"), 100);
        } else {
            rules.insert(QStringLiteral("discount_amount"), 15000);
            rules.insert(QStringLiteral("usage_limit"), QStringLiteral("50"));
        }
        return rules;
    }
    if (type == u"DISCOUNT_CAMPAIGN" || type == u"HAPPY_HOUR") {
        if (n % 2 == 0)
            return {{QStringLiteral("discount_percent"), 20}, {QStringLiteral("max_discount"), 40000},
                    {QStringLiteral("min_order"), 0}};
        return {{QStringLiteral("fixed_amount"), 15000}, {QStringLiteral("min_order"), 60000}};
    }
    if (type == u"BUY_X_GET_Y")
        return {{QStringLiteral("buy_qty"), 2}, {QStringLiteral("get_qty"), 1}};
    // Types without rules here, such as FREE_ITEM and CUSTOM, get an empty object.
    return {};
}

// A banner picture: the event's own colours with two soft circles.
QByteArray sampleBannerPng(int index)
{
    // A new QImage holds uninitialised pixels; the gradient below covers the whole rectangle, so
    // none of them show.
    QImage image(960, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue moves 47 degrees per index, which keeps neighbouring banners apart, and the second
    // colour lies 60 degrees further. Index 1 gives hues 47 and 107; index 8 gives 376, wrapped to
    // 16, and 76. The same index always gives the same picture.
    const QColor a = QColor::fromHsv((index * 47) % 360, 170, 200);
    const QColor b = QColor::fromHsv((index * 47 + 60) % 360, 200, 150);
    QLinearGradient gradient(0, 0, 960, 400);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    // Both circles reach past the picture's edges and are clipped: this one spans 590 to 970
    // across and starts above the top.
    p.drawEllipse(QPointF(780, 80), 190, 190);
    p.drawEllipse(QPointF(880, 340), 120, 120);
    // Painting has to be finished before the image is encoded, as the painter still works on it
    // until then.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

Reply marketingForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// Owners, and managers who hold "marketing", of their own store.
std::optional<Reply> refuseMarketingAccess(const SampleStore &store, const RecordedRequest &request)
{
    // The account comes first because the later checks read it. An empty result means the request
    // may go on; otherwise the handler must return the reply held here.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (request.param(QStringLiteral("storeId")) != account->storeId)
        return marketingForbidden();
    // An OWNER passes without the permission; an account of any other role needs it.
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("marketing")))
        return marketingForbidden();
    return std::nullopt;
}

// The server's checks of an event body: a name, dates in order and a known
// status.
std::optional<Reply> refuseMarketingBody(const QJsonObject &body)
{
    // Create and edit share these checks, so an edit must carry the name too, even when it changes
    // only another field. A name of spaces alone counts as empty.
    if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
    const QString start = body.value(QStringLiteral("start_date")).toString();
    const QString end = body.value(QStringLiteral("end_date")).toString();
    // Comparing as text works because year-month-day text sorts in date order: "2026-02-28" is
    // less than "2026-03-01". Equal dates pass, giving a one-day event, and an open start or end
    // is not compared.
    if (!start.isEmpty() && !end.isEmpty() && end < start)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Ngày kết thúc trước ngày bắt đầu."),
                               QStringLiteral("end_date is before start_date")});
    // A body without a status is checked as DRAFT and so passes.
    const QString status = body.value(QStringLiteral("status")).toString(QStringLiteral("DRAFT"));
    if (status != u"DRAFT" && status != u"ACTIVE" && status != u"DISABLED")
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Trạng thái không hợp lệ."), QStringLiteral("unknown status")});
    return std::nullopt;
}

// Returns a pointer into the list, so callers can edit the event in place, or null when no id
// matches. Adding or removing events can invalidate it, so use it before the list changes.
QJsonObject *sampleEventById(SampleMarketingData &data, const QString &id)
{
    for (QJsonObject &event : data.events)
        if (event.value(QStringLiteral("id")).toString() == id)
            return &event;
    return nullptr;
}

// Uses up one number per call. A counter of 7 gives "ev-n007" and moves on to 8, so the id of a
// deleted event doesn't come back. The "n" keeps these ids apart from the built-in "ev-07".
QString newSampleEventId(SampleMarketingData &data)
{
    return QStringLiteral("ev-n%1").arg(data.nextId++, 3, 10, QLatin1Char('0'));
}

// Builds a fresh event from a request body or from an existing event. The id, usage count and
// creation time are written last, so values the caller sent for them are replaced.
QJsonObject storedFromBody(const QJsonObject &body, const QString &id)
{
    QJsonObject event = body;
    event.remove(QStringLiteral("client_request_id"));
    event.insert(QStringLiteral("id"), id);
    event.insert(QStringLiteral("usage_count"), 0);
    event.insert(QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return event;
}

// The header carries the port when the client used one, so banner addresses lead back to the
// server that was asked.
QString sampleMarketingHost(const RecordedRequest &request)
{
    const QByteArray host = request.header("Host");
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : QString::fromLatin1(host);
}

// Banner addresses are stored as a path and served with the host asked.
QJsonObject withBannerHost(QJsonObject event, const QString &host)
{
    // Works on a copy, so the stored event keeps its path and suits the next request's host. An
    // event without a banner, or with a full address, comes back unchanged.
    const QString url = event.value(QStringLiteral("banner_image_url")).toString();
    if (url.startsWith(u'/'))
        event.insert(QStringLiteral("banner_image_url"), QStringLiteral("http://") + host + url);
    return event;
}

}  // namespace

// Row numbers start at 1 and decide ids, rule variants and targets. Inserting a row in the middle
// therefore changes the events after it; append new rows at the end to keep the others.
SampleMarketingData makeSampleMarketingEvents(const QDate &today)
{
    // Every type; running, upcoming, ended, draft and disabled; hours in the
    // day, over midnight and none; a span over a month's end.
    const int monthEnd = today.daysTo(QDate(today.year(), today.month(), today.daysInMonth()));
    // The month-end row follows the calendar: on the 10th of a 30-day month monthEnd is 20, so it
    // runs from day 28 to day 3 of the next month.
    const MarketingSeed seeds[] = {
        {"Giảm 20% cà phê sáng", "Áp dụng cho mọi ly cà phê trước 10 giờ", "HAPPY_HOUR", "ACTIVE", -10, 20, "06:30", "10:00", true, "CATEGORIES"},
        {"Voucher khách mới", "Nhập mã khi đặt qua Zalo", "VOUCHER", "ACTIVE", -30, 30, "", "", true, "STORE"},
        {"Mua 2 tặng 1 trà sữa", "Cho mọi vị trà sữa", "BUY_X_GET_Y", "ACTIVE", -3, 4, "", "", false, "ITEMS"},
        {"Giờ vàng buổi tối", "Giảm 15.000đ mỗi đơn", "HAPPY_HOUR", "ACTIVE", -5, 25, "17:00", "20:00", false, "STORE"},
        {"Đêm khuya giảm giá", "Mở bán tới 2 giờ sáng", "DISCOUNT_CAMPAIGN", "ACTIVE", -7, 14, "22:00", "02:00", true, "STORE"},
        {"Tặng bánh ngọt sinh nhật", "Khách có sinh nhật trong tháng", "FREE_ITEM", "ACTIVE", -12, 18, "", "", false, "ITEMS"},
        {"Tuần lễ tri ân", "Quà nhỏ cho khách quen", "CUSTOM", "ACTIVE", 5, 12, "", "", true, "STORE"},
        {"Tết sum vầy", "Combo gia đình dịp Tết", "DISCOUNT_CAMPAIGN", "ACTIVE", 30, 45, "", "", false, "CATEGORIES"},
        {"Cuối tháng xả kho", "Giảm giá bánh ngọt cuối tháng", "DISCOUNT_CAMPAIGN", "ACTIVE", monthEnd - 2, monthEnd + 3, "", "", false, "CATEGORIES"},
        {"Voucher mùa thu", "Mã giảm 15.000đ", "VOUCHER", "ACTIVE", -60, -20, "", "", false, "STORE"},
        {"Khai trương chi nhánh", "Ưu đãi tuần đầu mở cửa", "CUSTOM", "ACTIVE", -90, -80, "", "", true, "STORE"},
        {"Happy hour thứ Sáu", "Bản nháp cho tháng sau", "HAPPY_HOUR", "DRAFT", 10, 40, "15:00", "17:00", false, "STORE"},
        {"Tặng topping", "Đang soạn nội dung", "FREE_ITEM", "DRAFT", 999, 999, "", "", false, "ITEMS"},
        {"Mua 1 tặng 1 cà phê muối", "Tạm dừng vì hết nguyên liệu", "BUY_X_GET_Y", "DISABLED", -15, 15, "", "", false, "ITEMS"},
        {"Voucher đối tác", "Tạm tắt theo yêu cầu đối tác", "VOUCHER", "DISABLED", -40, -5, "", "", false, "STORE"},
        {"Tuần lễ trà trái cây", "Luôn chạy, không giới hạn ngày", "DISCOUNT_CAMPAIGN", "ACTIVE", 999, 999, "", "", false, "CATEGORIES"},
    };
    // One generator serves all rows in order, so an added or dropped draw shifts the numbers of
    // each later row.
    QRandomGenerator random(sampleMarketingSeed);
    SampleMarketingData data;
    int n = 0;
    for (const MarketingSeed &seed : seeds) {
        ++n;
        // These columns are plain ASCII; the name and description hold Vietnamese text and are
        // read as UTF-8 below.
        const QString type = QString::fromLatin1(seed.type);
        const QString target = QString::fromLatin1(seed.target);
        QJsonArray categories;
        QJsonArray items;
        if (target == u"CATEGORIES")
            categories = QJsonArray{n % 2 ? QStringLiteral("cat-ca-phe") : QStringLiteral("cat-tra"), QStringLiteral("cat-banh-ngot")};
        // The first id falls in 01 to 09 and the second in 10 to 17, so the two never match. Row 3
        // gives mon-04 and mon-13.
        if (target == u"ITEMS")
            items = QJsonArray{QStringLiteral("mon-%1").arg(1 + n % 9, 2, 10, QLatin1Char('0')),
                               QStringLiteral("mon-%1").arg(10 + n % 8, 2, 10, QLatin1Char('0'))};
        const QString phase = QString::fromLatin1(seed.status);
        // Only events that have begun and aren't drafts get a usage count, from 5 to 89; undated
        // rows stay at 0. The month-end row starts at monthEnd - 2, so it counts as used only on a
        // month's last three days, and its extra draw then shifts the later rows' numbers.
        const bool used = phase != u"DRAFT" && seed.startOffset != 999 && seed.startOffset <= 0;
        data.events.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("ev-%1").arg(n, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("name"), QString::fromUtf8(seed.name)},
            {QStringLiteral("description"), QString::fromUtf8(seed.description)},
            {QStringLiteral("type"), type},
            {QStringLiteral("status"), phase},
            {QStringLiteral("start_date"), sampleDay(today, seed.startOffset)},
            {QStringLiteral("end_date"), sampleDay(today, seed.endOffset)},
            {QStringLiteral("start_time"), QString::fromLatin1(seed.startTime)},
            {QStringLiteral("end_time"), QString::fromLatin1(seed.endTime)},
            {QStringLiteral("banner_image_url"),
             seed.banner ? QStringLiteral("/sample-images/events/ev-%1.png").arg(n, 2, 10, QLatin1Char('0')) : QString()},
            {QStringLiteral("target_type"), target},
            {QStringLiteral("target_category_ids"), categories},
            {QStringLiteral("target_item_ids"), items},
            {QStringLiteral("rules"), sampleRules(type, n, random)},
            {QStringLiteral("usage_count"), used ? int(random.bounded(5, 90)) : 0},
            {QStringLiteral("created_at"), QDateTime(today.addDays(-100 + n), QTime(9, 0), QTimeZone(7 * 3600))
                                                .toUTC()
                                                .toString(Qt::ISODate)},
        });
    }
    return data;
}

// Returns null while the store has no holder. The static cast relies on the name belonging to no
// other direct child of the store. The store keeps ownership of the data.
SampleMarketingData *sampleMarketingOf(SampleStore &store)
{
    auto *holder = static_cast<SampleMarketingHolder *>(
        store.findChild<QObject *>(QStringLiteral("sampleMarketingHolder"), Qt::FindDirectChildrenOnly));
    return holder ? &holder->data : nullptr;
}

// The promotions routes of the sample store.
void installMarketingArea(SampleStore &store)
{
    // The store, as parent, deletes the holder; the handlers below only refer to it.
    auto *holder = new SampleMarketingHolder(&store);
    // The day is taken at UTC+7, where 18:00 UTC is already 01:00 of the next date. It is read
    // once, so the offsets stay fixed to the day of installation.
    holder->data = makeSampleMarketingEvents(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date());
    const QPointer<SampleStore> owner(&store);
    const QPointer<SampleMarketingHolder> held(holder);
    auto notFound = [] { return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                               {QStringLiteral("Không có sự kiện này."),
                                                QStringLiteral("No such event")}); };

    // Lists events in stored order. Created and copied events are put in front, so the newest come
    // first.
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/events"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseMarketingAccess(*owner, request))
            return *refused;
        const QString host = sampleMarketingHost(request);
        QJsonArray rows;
        for (const QJsonObject &event : held->data.events)
            rows.append(withBannerHost(event, host));
        return Reply::json(QJsonObject{{QStringLiteral("events"), rows}});
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/events"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseMarketingAccess(*owner, request))
            return *refused;
        QJsonObject body = request.jsonObject();
        // Checked before the request id is looked at, so a refused body doesn't use up its id.
        if (auto refused = refuseMarketingBody(body))
            return *refused;
        // A client may repeat a create with the same client_request_id without making a second
        // event. The id is taken out of the body so that the comparison below covers only the
        // event's own fields.
        const QString requestId = body.value(QStringLiteral("client_request_id")).toString();
        body.remove(QStringLiteral("client_request_id"));
        SampleMarketingData &data = held->data;
        const QString key = request.param(QStringLiteral("storeId")) + u'|' + requestId;
        // The same id with a different body gets 409. With the same body it gets 200 and the event
        // as it is now, later edits included. If that event has since been deleted, the code falls
        // through, creates a new one and points the key at it. Requests without an id always
        // create.
        if (!requestId.isEmpty() && data.byRequestId.contains(key)) {
            const SampleMarketingData::KeyedCreate &first = data.byRequestId.value(key);
            if (first.body != body)
                return Reply::refusal(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                      {QStringLiteral("client_request_id đã được dùng cho một sự kiện khác."),
                                       QStringLiteral("client_request_id already used for another event")});
            if (const QJsonObject *event = sampleEventById(data, first.eventId))
                return Reply::json(QJsonObject{{QStringLiteral("event"), withBannerHost(*event, sampleMarketingHost(request))}}, 200);
        }
        const QJsonObject event = storedFromBody(body, newSampleEventId(data));
        data.events.prepend(event);
        // Keeps the body as sent, not the stored event: the stored one has an added id, count and
        // time, so a repeated body would never equal it.
        if (!requestId.isEmpty())
            data.byRequestId.insert(key, {event.value(QStringLiteral("id")).toString(), body});
        return Reply::json(QJsonObject{{QStringLiteral("event"), withBannerHost(event, sampleMarketingHost(request))}}, 201);
    });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/events/{eventId}"),
             [owner, held, notFound](const RecordedRequest &request) {
                 if (auto refused = refuseMarketingAccess(*owner, request))
                     return *refused;
                 // An unknown event answers 404 before the body is checked.
                 QJsonObject *event = sampleEventById(held->data, request.param(QStringLiteral("eventId")));
                 if (!event)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 if (auto refused = refuseMarketingBody(body))
                     return *refused;
                 // Merges the body into the stored event: fields it leaves out keep their values.
                 // The id and usage count belong to the server, and the request id is not part of
                 // an event, so these three are skipped.
                 for (auto it = body.begin(); it != body.end(); ++it)
                     if (it.key() != u"id" && it.key() != u"usage_count" && it.key() != u"client_request_id")
                         event->insert(it.key(), it.value());
                 // Answered as the list serves it, banner address included.
                 return Reply::json(QJsonObject{{QStringLiteral("event"), withBannerHost(*event, sampleMarketingHost(request))}});
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{storeId}/events/{eventId}"),
             [owner, held, notFound](const RecordedRequest &request) {
                 if (auto refused = refuseMarketingAccess(*owner, request))
                     return *refused;
                 const QString id = request.param(QStringLiteral("eventId"));
                 QList<QJsonObject> &events = held->data.events;
                 for (qsizetype i = 0; i < events.size(); ++i) {
                     if (events.at(i).value(QStringLiteral("id")).toString() == id) {
                         // Returns straight after the removal, so the loop never goes on over a
                         // list whose positions have moved.
                         events.removeAt(i);
                         return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
                     }
                 }
                 return notFound();
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/events/{eventId}/duplicate"),
             [owner, held, notFound](const RecordedRequest &request) {
                 if (auto refused = refuseMarketingAccess(*owner, request))
                     return *refused;
                 SampleMarketingData &data = held->data;
                 const QJsonObject *event = sampleEventById(data, request.param(QStringLiteral("eventId")));
                 if (!event)
                     return notFound();
                 // The copy starts as a draft, so it never runs by surprise.
                 QJsonObject copy = storedFromBody(*event, newSampleEventId(data));
                 copy.insert(QStringLiteral("name"), event->value(QStringLiteral("name")).toString() + QStringLiteral(" (bản sao)"));
                 copy.insert(QStringLiteral("status"), QStringLiteral("DRAFT"));
                 // Must come after the last read through the event pointer, since prepending can
                 // move the list's elements.
                 data.events.prepend(copy);
                 return Reply::json(QJsonObject{{QStringLiteral("event"), copy}}, 201);
             });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/events/{eventId}/status"),
             [owner, held, notFound](const RecordedRequest &request) {
                 if (auto refused = refuseMarketingAccess(*owner, request))
                     return *refused;
                 QJsonObject *event = sampleEventById(held->data, request.param(QStringLiteral("eventId")));
                 if (!event)
                     return notFound();
                 // A missing status reads as an empty string and is refused. DRAFT is refused too,
                 // so this route can take an event out of draft but not back into it; the general
                 // edit accepts DRAFT.
                 const QString status = request.jsonObject().value(QStringLiteral("status")).toString();
                 if (status != u"ACTIVE" && status != u"DISABLED")
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Trạng thái không hợp lệ."),
                                            QStringLiteral("unknown status")});
                 event->insert(QStringLiteral("status"), status);
                 return Reply::json(QJsonObject{{QStringLiteral("event"), *event}});
             });
    // Banner pictures, public like a CDN's.
    store.on(QStringLiteral("GET"), QStringLiteral("/sample-images/events/{file}"), [notFound](const RecordedRequest &request) {
        QString file = request.param(QStringLiteral("file"));
        if (!file.startsWith(QLatin1String("ev-")) || !file.endsWith(QLatin1String(".png")))
            return notFound();
        bool ok = false;
        // Cuts off the 3 characters in front and the 4 behind: "ev-01.png" has 9, so 2 remain and
        // give 1. A created event's "ev-n007.png" leaves "n007", which is no number and answers
        // 404.
        const int index = file.mid(3, file.size() - 7).toInt(&ok);
        if (!ok || index < 1 || index > 99)
            return notFound();
        // Drawn from the number alone on each request, so any number from 1 to 99 gets a picture,
        // whether or not such an event exists.
        return Reply::raw(sampleBannerPng(index), "image/png");
    });
}

}  // namespace quoven::standin
