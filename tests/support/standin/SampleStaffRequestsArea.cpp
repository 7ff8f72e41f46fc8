/*
 * Serves the staff tickets and the account-deletion requests from two lists in memory.
 * installStaffRequestsArea() fills both once, relative to the current time, and its handlers share
 * them, so a decision made by POST shows in the next GET. Each deciding handler checks the caller
 * first, then finds the row, checks the input and checks that the row is still pending, and writes
 * only after that. Approving a deletion also changes the staff list held by the orders area.
 */
#include "SampleAreas.h"
#include "SampleOrdersArea.h"
#include "SampleStaff.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <variant>

namespace quoven::standin {

namespace {

// The tickets and deletion requests staff sent, kept as the routes change
// them. Times relative to now.
struct SampleStaffRequests
{
    // Rows are kept in the very JSON form the replies send, so a field inserted by a route goes
    // out without further mapping.
    QList<QJsonObject> tickets;
    QList<QJsonObject> deletions;
};

// Converting to UTC first makes the text end in Z whatever zone the input carries, so times from
// different sources line up.
QString requestsIso(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// The member with that code ("NV005").
const SampleStaffMember &requestsMember(const char *code)
{
    for (const SampleStaffMember &member : sampleStaff()) {
        if (member.code == QLatin1StringView(code))
            return member;
    }
    // A code that matches nobody falls back to the first member, so a mistyped code shows up as a
    // row under that person's name. The shared list must not be empty.
    return sampleStaff().constFirst();
}

// One row of the ticket table. Optional texts are marked by an empty string and must not be null,
// because the builder reads their first character to decide whether to add the field.
struct SampleTicketSeed
{
    const char *code;      // the sender
    const char *category;
    const char *status;
    const char *title;
    const char *body;      // "" for none
    // Fractions are allowed: 30.5 hours become 109800 seconds.
    double hoursAgo;
    const char *decider;   // "" for none
    const char *note;
};

QList<QJsonObject> sampleTickets(const QDateTime &now)
{
    static const SampleTicketSeed seeds[] = {
        {"NV004", "EQUIPMENT", "PENDING", "Máy xay sinh tố kêu to, dao lỏng",
         "Từ sáng máy xay số 2 kêu rất to, dao có vẻ lỏng. Đã tạm ngưng dùng.", 30.5, "", ""},
        {"NV002", "SHIFT", "PENDING", "Đổi ca thứ Bảy với Lan", "Em xin đổi ca sáng thứ Bảy với chị Lan, chị ấy đã đồng ý.",
         5.2, "", ""},
        {"NV006", "SUPPLY", "PENDING", "Sắp hết ly nhựa size L", "", 2.0, "", ""},
        {"NV003", "FACILITY", "APPROVED", "Bóng đèn khu ngoài bị cháy", "Hai bóng đèn gần cửa ra vào không sáng.", 80,
         "Nguyễn Văn An", "Đã gọi thợ, chiều nay tới."},
        {"NV005", "PAYROLL", "REJECTED", "Thiếu giờ công ngày 3", "Em làm đủ 8 tiếng nhưng bảng công chỉ ghi 6.", 200,
         "Nguyễn Văn An", "Máy chấm công ghi nhận ra ca lúc 15:02, em kiểm tra lại nhé."},
        {"NV007", "CUSTOMER", "APPROVED", "Khách phàn nàn món ra chậm", "Bàn 5 chờ 25 phút, đã tặng nước.", 320,
         "Nguyễn Văn An", ""},
        {"NV008", "CASH", "APPROVED", "Lệch quỹ cuối ca 20.000đ", "Thiếu 20.000đ khi đóng ca tối.", 500, "", ""},
        {"NV009", "SAFETY", "REJECTED", "Sàn bếp trơn", "Cần thảm chống trơn ở lối vào bếp.", 700, "Trần Thị Bình",
         "Đã có thảm trong kho, lấy ra dùng."},
        {"NV003", "OTHER", "CANCELLED", "Xin nghỉ sớm 30 phút", "", 900, "", ""},
        {"NV004", "UNIFORM", "APPROVED", "Xin thêm một bộ đồng phục", "Áo bị rách ở vai.", 1100, "Nguyễn Văn An",
         "Lấy ở tủ số 3."},
        {"NV006", "SUPPLY", "ON_HOLD", "Đặt thêm sữa tươi", "Tuần này bán chạy, cần thêm 10 hộp.", 1300, "", ""},
        {"NV005", "EQUIPMENT", "REJECTED", "Thay máy POS quầy 2", "Màn hình cảm ứng chập chờn.", 1400, "Nguyễn Văn An",
         "Đã gửi bảo hành, tạm dùng quầy 1."},
    };
    QList<QJsonObject> tickets;
    // Ids follow the order of the table, tk-01 to tk-12, and the ticket from last year becomes
    // tk-13. A row added in the middle renumbers those after it.
    int serial = 0;
    // The time is passed apart from the seed so that the last ticket can use a calendar date
    // instead of hoursAgo.
    const auto add = [&tickets, &serial](const SampleTicketSeed &seed, const QDateTime &at) {
        // staff_id is the sender's account id, the same value the approve and reject routes
        // compare with the caller's id to recognise an own ticket.
        const SampleStaffMember &from = requestsMember(seed.code);
        QJsonObject t{{QStringLiteral("id"), QStringLiteral("tk-%1").arg(++serial, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("staff_id"), from.accountId},
                      {QStringLiteral("staff_name"), from.fullName},
                      {QStringLiteral("category"), QString::fromLatin1(seed.category)},
                      {QStringLiteral("title"), QString::fromUtf8(seed.title)},
                      {QStringLiteral("status"), QString::fromLatin1(seed.status)},
                      {QStringLiteral("created_at"), requestsIso(at)}};
        // Absent body, decider and note are left out of the row instead of being sent as empty
        // strings.
        if (*seed.body)
            t.insert(QStringLiteral("body"), QString::fromUtf8(seed.body));
        if (*seed.decider)
            t.insert(QStringLiteral("decider_name"), QString::fromUtf8(seed.decider));
        if (*seed.note)
            t.insert(QStringLiteral("decision_note"), QString::fromUtf8(seed.note));
        // Every status but PENDING gets a decision time one hour after sending, CANCELLED and
        // ON_HOLD included: a ticket sent 80 hours ago was decided 79 hours ago. A decided seed
        // therefore needs hoursAgo of at least 1, or its decision would lie in the future.
        if (QLatin1StringView(seed.status) != u"PENDING")
            t.insert(QStringLiteral("decided_at"), requestsIso(at.addSecs(3600)));
        tickets.append(t);
    };
    // The list keeps the table's order, which is not by time: tk-01 is 30.5 hours old and tk-03
    // only two.
    for (const SampleTicketSeed &seed : seeds)
        add(seed, now.addSecs(qint64(-seed.hoursAgo * 3600)));
    // One from last year, so its sent time carries the year.
    const SampleTicketSeed old{"NV007", "FACILITY", "APPROVED", "Sửa mái hiên trước quán",
                               "Mái hiên bị dột khi mưa lớn.", 0, "Nguyễn Văn An", "Đã sửa xong."};
    // This seed's hoursAgo is not read. The ticket is sent on 12 December at 09:30 UTC and decided
    // at 10:30.
    add(old, QDateTime(QDate(now.date().year() - 1, 12, 12), QTime(9, 30), Qt::UTC));
    return tickets;
}

QList<QJsonObject> sampleDeletions(const QDateTime &now)
{
    // Makes the part that all deletion requests share; decision fields are added afterwards,
    // because not every decided request names a decider. An age of 1.5 days becomes 129600
    // seconds.
    const auto request = [&now](const char *id, const char *code, const char *reason, const char *status,
                                double daysAgo) {
        // The row carries the person's name but no account id, which is why lockLoginOf() has to
        // match by name.
        QJsonObject r{{QStringLiteral("id"), QString::fromLatin1(id)},
                      {QStringLiteral("staff_name"), requestsMember(code).fullName},
                      {QStringLiteral("status"), QString::fromLatin1(status)},
                      {QStringLiteral("created_at"), requestsIso(now.addSecs(qint64(-daysAgo * 86400)))}};
        if (*reason)
            r.insert(QStringLiteral("reason"), QString::fromUtf8(reason));
        return r;
    };
    QJsonObject nv007 = request("adr-3", "NV007", "Em chuyển về quê làm việc.", "APPROVED", 20);
    nv007.insert(QStringLiteral("decided_by_name"), requestsMember("NV001").fullName);
    // Decided one day after it was sent, 20 days ago; the other two decided requests keep the same
    // gap.
    nv007.insert(QStringLiteral("decided_at"), requestsIso(now.addDays(-19)));
    nv007.insert(QStringLiteral("note"), QString::fromUtf8("Cảm ơn em đã gắn bó, chúc em may mắn."));
    QJsonObject nv008 = request("adr-4", "NV008", "Không dùng ứng dụng nữa.", "APPROVED", 35);
    nv008.insert(QStringLiteral("decided_at"), requestsIso(now.addDays(-34)));
    QJsonObject nv004 = request("adr-5", "NV004", "Muốn xoá dữ liệu cá nhân.", "REJECTED", 12);
    nv004.insert(QStringLiteral("decided_by_name"), requestsMember("NV001").fullName);
    nv004.insert(QStringLiteral("decided_at"), requestsIso(now.addDays(-11)));
    nv004.insert(QStringLiteral("note"), QString::fromUtf8("Em còn hợp đồng tới cuối tháng, mình nói chuyện sau nhé."));
    // The ids are written out by hand, so rows can be reordered here without changing what a route
    // finds by id.
    return {request("adr-1", "NV005", "Em đã nghỉ việc, muốn xoá chỗ làm ở quán.", "PENDING", 1.5),
            request("adr-2", "NV009", "", "PENDING", 0.2), nv007, nv008, nv004,
            request("adr-6", "NV006", "Nhầm quán.", "WITHDRAWN", 8)};
}

Reply requestsForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// The pointer leads into the list itself, so the decision routes edit the stored row in place. It
// holds only until the list is added to or removed from. An unknown id gives nullptr, which the
// routes turn into a 404.
QJsonObject *requestById(QList<QJsonObject> &list, const QString &id)
{
    for (QJsonObject &row : list) {
        if (row.value(QStringLiteral("id")).toString() == id)
            return &row;
    }
    return nullptr;
}

// An empty status returns every row. Otherwise the match is exact and takes a single status, so
// "PENDING,APPROVED" finds nothing.
QJsonArray rowsWithStatus(const QList<QJsonObject> &list, const QString &status)
{
    QJsonArray rows;
    for (const QJsonObject &row : list) {
        if (status.isEmpty() || row.value(QStringLiteral("status")).toString() == status)
            rows.append(row);
    }
    return rows;
}

// An approved deletion locks that person's login in the staff list.
void lockLoginOf(SampleStore &store, const QString &staffName)
{
    // Without orders data there is no staff list to change, and the decision on the request stands
    // all the same.
    SampleOrdersData *orders = sampleOrdersOf(store);
    if (!orders)
        return;
    // The match goes by full name, so names have to be unique among the sample staff. Only the
    // listed row changes here; the accounts that SampleStore signs in with are not touched.
    for (QJsonObject &account : orders->staff) {
        if (account.value(QStringLiteral("full_name")).toString() == staffName) {
            account.insert(QStringLiteral("is_active"), false);
            account.insert(QStringLiteral("account_state"), QStringLiteral("DISABLED"));
        }
    }
}

}  // namespace

// Tickets with their approve and reject routes (owner, or "tickets"; one's
// own ticket is someone else's to decide) and the account-deletion requests
// with their decision (owner only).
void installStaffRequestsArea(SampleStore &store)
{
    // A plain pointer is enough: SampleStore::on() checks that the store still exists before it
    // calls a handler.
    SampleStore *self = &store;
    // Taken once, so that the ages of all tickets and requests are measured from the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each handler holds a copy of this shared pointer, so the lists outlive this function and all
    // routes see the same rows.
    auto data = std::make_shared<SampleStaffRequests>(SampleStaffRequests{sampleTickets(now), sampleDeletions(now)});

    // Gives either the refusal to send back or the caller's account: 401 without a valid session,
    // 403 for another store or a missing permission. Handlers must test for the Reply before they
    // read the account.
    const auto ticketCaller = [self](const RecordedRequest &request) -> std::variant<Reply, SampleStore::Account> {
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        // The owner passes by role, because the permissions SampleStore gives an owner do not
        // include "tickets"; without the role test the owner would be refused.
        if (request.param(QStringLiteral("id")) != account->storeId
            || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("tickets"))))
            return requestsForbidden();
        return *account;
    };
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tickets"),
             [ticketCaller, data](const RecordedRequest &request) {
                 const auto caller = ticketCaller(request);
                 if (const Reply *refused = std::get_if<Reply>(&caller))
                     return *refused;
                 // The reply is a bare array, unlike the deletion list, which wraps its rows in an
                 // object.
                 return Reply::json(rowsWithStatus(data->tickets, request.queryValue(QStringLiteral("status"))));
             });
    // Both routes share one handler body. approve is captured by value, so each registered handler
    // keeps its own outcome.
    for (const bool approve : {true, false}) {
        const QString pattern = approve ? QStringLiteral("/stores/{id}/tickets/{ticketId}/approve")
                                        : QStringLiteral("/stores/{id}/tickets/{ticketId}/reject");
        store.on(QStringLiteral("POST"), pattern, [ticketCaller, data, approve](const RecordedRequest &request) {
            const auto caller = ticketCaller(request);
            if (const Reply *refused = std::get_if<Reply>(&caller))
                return *refused;
            const SampleStore::Account &account = std::get<SampleStore::Account>(caller);
            QJsonObject *ticket = requestById(data->tickets, request.param(QStringLiteral("ticketId")));
            if (!ticket)
                return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                      {QStringLiteral("Không có phiếu này."), QStringLiteral("No such ticket")});
            // Checked before the note and the status, so an own ticket gets this answer even when
            // it is already decided. The owner is exempt and may decide a ticket of their own.
            if (account.role != u"OWNER" && ticket->value(QStringLiteral("staff_id")).toString() == account.id)
                return Reply::refusal(403, QStringLiteral("TICKET_SELF_DECISION"),
                                      {QStringLiteral("Phiếu của chính bạn phải do người khác duyệt."),
                                       QStringLiteral("Someone else must decide your own ticket")});
            // Trimming makes a note of nothing but spaces count as empty.
            const QString note = request.jsonObject().value(QStringLiteral("note")).toString().trimmed();
            // Only a rejection needs a reason. This comes before the status check, so rejecting a
            // decided ticket without a note answers 400 and not 409.
            if (!approve && note.isEmpty())
                return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                      {QStringLiteral("Cần nhập lý do."), QStringLiteral("A reason is required")});
            // Only PENDING can be decided, so ON_HOLD and CANCELLED tickets answer 409 as well.
            // This also keeps a repeated click from overwriting the first decision.
            if (ticket->value(QStringLiteral("status")).toString() != u"PENDING")
                return Reply::refusal(409, QStringLiteral("TICKET_ALREADY_DECIDED"),
                                      {QStringLiteral("Phiếu này đã được xử lý."),
                                       QStringLiteral("This ticket was already decided")});
            ticket->insert(QStringLiteral("status"), approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED"));
            ticket->insert(QStringLiteral("decider_name"), account.fullName);
            // Inserted even when it is empty, whereas seeded tickets leave an empty note out, so a
            // reader of the rows has to cope with both forms.
            ticket->insert(QStringLiteral("decision_note"), note);
            ticket->insert(QStringLiteral("decided_at"), requestsIso(QDateTime::currentDateTimeUtc()));
            return Reply::json(*ticket);
        });
    }

    // Same shape as ticketCaller, but with no way round the role: a manager who holds "tickets" is
    // still refused here.
    const auto ownerOnly = [self](const RecordedRequest &request) -> std::variant<Reply, SampleStore::Account> {
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        if (request.param(QStringLiteral("id")) != account->storeId || account->role != u"OWNER")
            return requestsForbidden();
        return *account;
    };
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/account-deletion-requests"),
             [ownerOnly, data](const RecordedRequest &request) {
                 const auto caller = ownerOnly(request);
                 if (const Reply *refused = std::get_if<Reply>(&caller))
                     return *refused;
                 return Reply::json(QJsonObject{
                     {QStringLiteral("requests"),
                      rowsWithStatus(data->deletions, request.queryValue(QStringLiteral("status")))}});
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/account-deletion-requests/{requestId}/decide"),
             [self, ownerOnly, data](const RecordedRequest &request) {
                 const auto caller = ownerOnly(request);
                 if (const Reply *refused = std::get_if<Reply>(&caller))
                     return *refused;
                 QJsonObject *row = requestById(data->deletions, request.param(QStringLiteral("requestId")));
                 if (!row)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có yêu cầu này."), QStringLiteral("No such request")});
                 const QJsonObject body = request.jsonObject();
                 // A missing or non-boolean approve reads as false, so such a body is taken as a
                 // rejection and fails without a note.
                 const bool approve = body.value(QStringLiteral("approve")).toBool();
                 const QString note = body.value(QStringLiteral("note")).toString().trimmed();
                 if (!approve && note.isEmpty())
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Từ chối cần kèm ghi chú."),
                                            QStringLiteral("A rejection needs a note")});
                 // Covers WITHDRAWN requests too, so a person who took the request back cannot
                 // have it approved afterwards.
                 if (row->value(QStringLiteral("status")).toString() != u"PENDING")
                     return Reply::refusal(409, QStringLiteral("ALREADY_DECIDED"),
                                           {QStringLiteral("Yêu cầu này đã được xử lý."),
                                            QStringLiteral("This request was already decided")});
                 row->insert(QStringLiteral("status"), approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED"));
                 // The field names differ from those of a ticket: decided_by_name and note here,
                 // decider_name and decision_note there.
                 row->insert(QStringLiteral("decided_by_name"), std::get<SampleStore::Account>(caller).fullName);
                 row->insert(QStringLiteral("decided_at"), requestsIso(QDateTime::currentDateTimeUtc()));
                 row->insert(QStringLiteral("note"), note);
                 // Runs after the pending check and the status change, so the login is locked
                 // once, and a refused decision leaves the staff list alone.
                 if (approve)
                     lockLoginOf(*self, row->value(QStringLiteral("staff_name")).toString());
                 return Reply::json(*row);
             });
}

}  // namespace quoven::standin
