/*
 * Plays the support chat of the demo store: a seeded conversation in sessions, the routes to read
 * and write it, and a socket that announces changes. The state lives in one holder object, a child
 * of the store, created when the area is installed; the functions for tests do nothing before
 * that. A posted message goes into the open session, starting a new one if needed, then a frame is
 * sent and a timer queues a staff reply. Frames carry a type and no content, so clients fetch the
 * change through the routes. Just the last session in the list can be open.
 */
#include "SampleSupportChatArea.h"

#include "SampleAreas.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "WebSocketSession.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QTimer>

namespace quoven::standin {

namespace {

// Used both to name the holder and to find it again, so the two cannot drift apart.
const QString kChatHolderName = QStringLiteral("sampleSupportChatHolder");
// Largest number of messages in one answer; older ones are reached with "before".
constexpr int chatPageSize = 50;

// A session is open as long as `resolvedAt` is invalid. New sessions are added at the end, and
// only when the last one is resolved, so the earlier ones are closed.
struct ChatSession
{
    QString id;
    int seq = 0;
    QDateTime resolvedAt;  // invalid while open
    QString resolvedBy;
    QList<QJsonObject> messages;  // oldest first
};

// What a client request id was first used for. The text and picture are kept beside the message so
// that a repeat can be told from a reuse for something else.
struct StoredSend
{
    QString body;
    QString imageUrl;
    QJsonObject message;
};

// There is no Q_OBJECT macro, so the lookup depends on the object name rather than the type. Being
// a child of the store, the holder is freed with it.
class SupportChatHolder : public QObject
{
public:
    explicit SupportChatHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(kChatHolderName);
    }
    QList<ChatSession> sessions;  // oldest first
    QString assignee;
    // Set anew by each message from the store and cleared by a staff reply or by resolving;
    // invalid means that nobody is waiting, and is sent as null.
    QDateTime awaitingSince;
    int unreadChat = 0;
    // Set by the seed and cleared by the read route. Staff replies raise `unreadChat` alone.
    int unreadNotice = 0;
    // One counter for all sessions. Ids follow the order of creation, not of time: the seeded
    // announcements get higher ids than the messages around them, so sort by position and not by
    // id.
    int nextId = 1;
    // Seconds before the automatic reply; a negative value turns it off.
    int replyDelaySeconds = 3;
    QHash<QString, StoredSend> sent;  // by client request id
};

// Does not create the holder: it returns null until the area is installed, and callers have to
// check for that.
SupportChatHolder *chatHolderOf(SampleStore &store)
{
    return store.findChild<SupportChatHolder *>(kChatHolderName, Qt::FindDirectChildrenOnly);
}

// Writes the time at a fixed offset of +07:00 with milliseconds: 20:00 UTC on the 1st becomes
// 03:00 on the 2nd.
QString chatIsoOf(const QDateTime &time)
{
    return time.toUTC().toTimeZone(QTimeZone(7 * 3600)).toString(Qt::ISODateWithMs);
}

QJsonObject chatSessionJson(const ChatSession &session)
{
    QJsonObject json{{QStringLiteral("id"), session.id}, {QStringLiteral("seq"), session.seq}};
    // "resolved_at" is present even for an open session, as null, while "resolved_by_name" is left
    // out when empty. The first seeded session shows the mixed case: resolved, but with no name.
    json.insert(QStringLiteral("resolved_at"), session.resolvedAt.isValid() ? QJsonValue(chatIsoOf(session.resolvedAt))
                                                                             : QJsonValue());
    if (!session.resolvedBy.isEmpty())
        json.insert(QStringLiteral("resolved_by_name"), session.resolvedBy);
    return json;
}

// Each call uses up an id from the holder. The message is only built here; the caller adds it to a
// session and sends the frame.
QJsonObject makeChatMessage(SupportChatHolder &holder, const QString &sessionId, bool platform, bool notice,
                        const QString &sender, const QString &body, const QString &imageUrl, const QDateTime &at)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("msg-%1").arg(holder.nextId++)},
                       {QStringLiteral("session_id"), sessionId},
                       {QStringLiteral("side"), platform ? QStringLiteral("PLATFORM") : QStringLiteral("STORE")},
                       {QStringLiteral("kind"), notice ? QStringLiteral("NOTICE") : QStringLiteral("CHAT")},
                       {QStringLiteral("sender_name"), sender},
                       {QStringLiteral("body"), body},
                       {QStringLiteral("image_url"), imageUrl},
                       {QStringLiteral("created_at"), chatIsoOf(at)}};
}

// Returns null when there is no session or the last one is resolved. The pointer leads into the
// list, so it must not be kept across an append to `sessions`.
ChatSession *openChatSession(SupportChatHolder &holder)
{
    if (holder.sessions.isEmpty() || holder.sessions.last().resolvedAt.isValid())
        return nullptr;
    return &holder.sessions.last();
}

// Reaches the open sockets of this conversation by comparing their full path. Without a server it
// does nothing, and the state can still be read through the routes.
void sendChatFrame(SampleStore &store, const QString &type)
{
    StandInServer *server = store.server();
    if (!server)
        return;
    const QString path = QStringLiteral("/ws/support/") + sampleSupportConversationId();
    for (WebSocketSession *session : server->webSockets()) {
        if (session && session->isOpen() && session->path() == path)
            session->sendJson(QJsonObject{{QStringLiteral("type"), type}});
    }
}

// The common gate of the chat routes: no value means go on. The store in the path must be the
// account's own and also the demo store, and the account must be its owner.
std::optional<Reply> refuseChat(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (request.param(QStringLiteral("storeId")) != account->storeId || account->storeId != SampleStore::storeId())
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    if (account->role != u"OWNER")
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// The seed picks from these 7 lines and the 6 staff lines below with fixed bounds; change the
// bounds when adding or removing a line. Lines are picked at random, so an answer need not fit the
// question before it.
const char *const chatStoreLines[] = {
    "Máy in bếp không in được phiếu gọi món, mình phải làm sao?",
    "Mình đã khởi động lại máy in nhưng vẫn vậy.",
    "Đèn báo trên máy in nhấp nháy màu cam.",
    "Khách quét mã QR bàn 5 báo lỗi, nhờ kiểm tra giúp.",
    "Cảm ơn bạn, mình thử lại nhé.",
    "Cho mình hỏi cách xuất báo cáo doanh thu theo tháng?",
    "Được rồi, cảm ơn nhiều!",
};
const char *const chatStaffLines[] = {
    "Chào anh/chị, em là nhân viên hỗ trợ Quoven. Em kiểm tra ngay ạ.",
    "Anh/chị vui lòng kiểm tra giúp em cáp mạng của máy in còn cắm chặt không ạ?",
    "Em đã làm mới kết nối máy in từ phía hệ thống, anh/chị thử in lại giúp em.",
    "Mã QR bàn 5 đã được tạo lại, anh/chị tải bản mới trong mục Bàn & QR nhé.",
    "Báo cáo tháng nằm ở mục Báo cáo, chọn khoảng ngày rồi bấm Xuất ạ.",
    "Dạ không có gì ạ, anh/chị cần gì cứ nhắn em nhé.",
};

// Fills an empty holder with two resolved sessions and a long open one. It sends no frames and
// starts no timers.
void seedChat(SupportChatHolder &holder, const QString &pictureUrl)
{
    // A fixed seed gives the same texts and gaps on every run; just the dates move with the
    // current time. Adding or reordering a draw changes everything drawn after it.
    QRandomGenerator random(20261216);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    holder.assignee = QStringLiteral("Minh Thư");
    const auto addSession = [&](int seq, const QDateTime &start, int count, const QDateTime &resolvedAt,
                                const QString &resolvedBy) {
        ChatSession session;
        session.id = QStringLiteral("ses-%1").arg(seq);
        session.seq = seq;
        session.resolvedAt = resolvedAt;
        session.resolvedBy = resolvedBy;
        QDateTime at = start;
        for (int i = 0; i < count; ++i) {
            // Even positions are the store's, odd ones the staff's, so each seeded session starts
            // with the store.
            const bool platform = i % 2 == 1;
            const QString body = platform ? QString::fromUtf8(chatStaffLines[random.bounded(6)])
                                          : QString::fromUtf8(chatStoreLines[random.bounded(7)]);
            session.messages.append(makeChatMessage(holder, session.id, platform, false,
                                                platform ? QStringLiteral("Minh Thư") : QString(), body, {}, at));
            // The gap is 40 to 239 seconds, about 140 on average. The 114 messages of the third
            // session thus span roughly 15,800 of the 18,000 seconds between its start and now.
            at = at.addSecs(40 + random.bounded(200));
        }
        holder.sessions.append(session);
    };
    addSession(1, now.addDays(-6), 8, now.addDays(-5), QString());
    addSession(2, now.addDays(-3), 10, now.addDays(-2), QStringLiteral("Lan Anh"));
    // The open session: about 120 messages over the last few hours.
    addSession(3, now.addSecs(-120 * 150), 114, QDateTime(), QString());
    // Taken after the last addSession(), because appending to the list could move its elements and
    // leave this reference dangling.
    ChatSession &open = holder.sessions.last();
    // A few announcements, a picture, and the unread tail.
    const auto insertAt = [&](qsizetype index, QJsonObject message) {
        // The message takes the time of the one it pushes back, so the list stays in time order;
        // the `now` passed by the callers is overwritten. The index used for that lookup is
        // limited to the last message.
        message.insert(QStringLiteral("created_at"),
                       open.messages.at(std::min(index, open.messages.size() - 1)).value(QStringLiteral("created_at")));
        open.messages.insert(index, message);
    };
    // Each position counts the insertions before it. The open session ends up with 114 + 3 + 4 =
    // 121 messages, enough for three pages.
    insertAt(20, makeChatMessage(holder, open.id, true, true, QStringLiteral("Quoven"),
                             QStringLiteral("Hệ thống sẽ bảo trì từ 23:00 đến 23:30 tối nay."), {}, now));
    insertAt(70, makeChatMessage(holder, open.id, true, true, QString(),
                             QStringLiteral("Tính năng xuất hoá đơn điện tử đã có trong mục Cài đặt."), {}, now));
    insertAt(90, makeChatMessage(holder, open.id, false, false, QString(), QStringLiteral("Ảnh lỗi máy in đây ạ."),
                             pictureUrl, now));
    // The tail starts 20 minutes ago and runs to the last announcement, 10 minutes ago.
    const QDateTime tail = now.addSecs(-20 * 60);
    open.messages.append(makeChatMessage(holder, open.id, false, false, QString(),
                                     QStringLiteral("Mình cần đổi giờ mở cửa trên trang đặt món, làm ở đâu vậy?"), {},
                                     tail));
    open.messages.append(makeChatMessage(holder, open.id, true, false, QStringLiteral("Minh Thư"),
                                     QStringLiteral("Dạ anh/chị vào Cài đặt › Cửa hàng › Giờ mở cửa ạ."), {},
                                     tail.addSecs(300)));
    open.messages.append(makeChatMessage(holder, open.id, true, false, QStringLiteral("Minh Thư"),
                                     QStringLiteral("Sau khi lưu, trang đặt món cập nhật trong vài phút."), {},
                                     tail.addSecs(360)));
    open.messages.append(makeChatMessage(holder, open.id, true, true, QStringLiteral("Quoven"),
                                     QStringLiteral("Mừng năm mới: miễn phí 100 tin Zalo cho mọi cửa hàng."), {},
                                     tail.addSecs(600)));
    // These must match the tail: two staff replies and one announcement. The announcements
    // inserted further up count as read.
    holder.unreadChat = 2;
    holder.unreadNotice = 1;
}

// Returns the messages before `before`, without that message itself, or the newest ones when it is
// empty. With 121 messages the first page holds positions 120 to 71; asking before the id at 71
// gives 70 to 21, and then 20 to 0.
QJsonArray chatNewestFirst(const QList<QJsonObject> &oldestFirst, const QString &before)
{
    qsizetype end = oldestFirst.size();
    if (!before.isEmpty()) {
        // An id that is not in this session leaves the end at 0 and gives an empty page, not an
        // error.
        end = 0;
        for (qsizetype i = 0; i < oldestFirst.size(); ++i) {
            if (oldestFirst.at(i).value(QStringLiteral("id")).toString() == before) {
                end = i;
                break;
            }
        }
    }
    QJsonArray page;
    for (qsizetype i = end - 1; i >= 0 && page.size() < chatPageSize; --i)
        page.append(oldestFirst.at(i));
    return page;
}

// Every new message starts its own timer, so two quick messages get two replies. The delay is read
// now; changing it later does not move a timer already running.
void scheduleChatReply(SampleStore &store)
{
    SupportChatHolder *holder = chatHolderOf(store);
    if (!holder || holder->replyDelaySeconds < 0)
        return;
    QPointer<SampleStore> owner(&store);
    // With the holder as context the timer is dropped when the holder goes away. The reply looks
    // up the open session when it fires, so it may land in a newer session, or do nothing if the
    // last one was resolved meanwhile.
    QTimer::singleShot(holder->replyDelaySeconds * 1000, holder, [owner] {
        if (owner)
            addSampleSupportReply(*owner);
    });
}

}  // namespace

// Both the summary's "id" and the socket path are made from this, so a client can build the path
// from the summary.
QString sampleSupportConversationId()
{
    return QStringLiteral("conv-") + SampleStore::storeId();
}

// Adds a staff message to the open session, with a stock answer when `text` is empty. Returns an
// empty object, and changes nothing, when the area is not installed or no session is open.
QJsonObject addSampleSupportReply(SampleStore &store, const QString &text)
{
    SupportChatHolder *holder = chatHolderOf(store);
    if (!holder)
        return {};
    ChatSession *open = openChatSession(*holder);
    if (!open)
        return {};
    const QJsonObject message = makeChatMessage(
        *holder, open->id, true, false, holder->assignee,
        text.isEmpty() ? QStringLiteral("Dạ em đã nhận được, em kiểm tra và phản hồi anh/chị ngay ạ.") : text, {},
        QDateTime::currentDateTimeUtc());
    open->messages.append(message);
    // The counters are updated before the frame is sent, so a client that fetches on the frame
    // sees the new values.
    holder->unreadChat += 1;
    holder->awaitingSince = QDateTime();
    sendChatFrame(store, QStringLiteral("support.message"));
    return message;
}

// Closes the open session in the assignee's name; false when there is none. The unread counters
// stay, and the store's next message will open a new session.
bool resolveSampleSupportSession(SampleStore &store)
{
    SupportChatHolder *holder = chatHolderOf(store);
    ChatSession *open = holder ? openChatSession(*holder) : nullptr;
    if (!open)
        return false;
    open->resolvedAt = QDateTime::currentDateTimeUtc();
    open->resolvedBy = holder->assignee;
    holder->awaitingSince = QDateTime();
    sendChatFrame(store, QStringLiteral("support.resolved"));
    return true;
}

// Works on the last session, and only if it is resolved; false otherwise. The waiting time cleared
// by resolving is not brought back.
bool reopenSampleSupportSession(SampleStore &store)
{
    SupportChatHolder *holder = chatHolderOf(store);
    if (!holder || holder->sessions.isEmpty() || openChatSession(*holder))
        return false;
    holder->sessions.last().resolvedAt = QDateTime();
    // Must be cleared too, as the session's JSON would otherwise still name who resolved it.
    holder->sessions.last().resolvedBy.clear();
    sendChatFrame(store, QStringLiteral("support.reopened"));
    return true;
}

// Has no effect before the area is installed, since the holder does not exist yet.
void setSampleSupportReplyDelay(SampleStore &store, int seconds)
{
    if (SupportChatHolder *holder = chatHolderOf(store))
        holder->replyDelaySeconds = seconds;
}

// Call once, when the store already has its server: the base address for the picture is read here
// and stored in the seeded message. Without a server the picture's address is a bare path and no
// socket is guarded.
void installSupportChatArea(SampleStore &store)
{
    auto *holder = new SupportChatHolder(&store);
    const QString pictureUrl = (store.server() ? store.server()->baseUrl() : QString())
                               + QStringLiteral("/support-files/printer.png");
    seedChat(*holder, pictureUrl);
    SampleStore *owner = &store;
    QPointer<SupportChatHolder> held(holder);

    if (StandInServer *server = store.server()) {
        // Runs before a socket is opened; no value lets it through. The pattern accepts any id, so
        // the full path is compared with that of the one conversation there is.
        server->guardUpgrades(QStringLiteral("/ws/support/{id}"),
                              [owner](const RecordedRequest &upgrade) -> std::optional<Reply> {
                                  const std::optional<SampleStore::Account> account = owner->accountOf(upgrade);
                                  if (!account)
                                      return SampleStore::unauthorized();
                                  if (account->storeId != SampleStore::storeId()
                                      || upgrade.path != QStringLiteral("/ws/support/") + sampleSupportConversationId())
                                      return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                                  return std::nullopt;
                              });
    }

    // The picture of the seeded conversation, drawn here so the demo needs
    // no outside address.
    store.on(QStringLiteral("GET"), QStringLiteral("/support-files/printer.png"), [](const RecordedRequest &) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0xEE, 0xEC));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x4A, 0x55, 0x60));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(160, 170, 320, 180), 24, 24);
        painter.setBrush(QColor(0xF5, 0xF5, 0xF0));
        // Drawn after the body, so it covers it where they overlap, from y = 170 to 200.
        painter.drawRect(QRectF(210, 90, 220, 110));
        painter.setBrush(QColor(0xF2, 0x9B, 0x38));
        painter.drawEllipse(QPointF(430, 220), 12, 12);
        // Painting is ended before the image is encoded.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return Reply::raw(png, "image/png");
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/support"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseChat(*owner, request))
            return *refused;
        QJsonObject summary{{QStringLiteral("id"), sampleSupportConversationId()},
                            {QStringLiteral("store_name"), SampleStore::storeName()},
                            {QStringLiteral("assignee_name"), held->assignee},
                            {QStringLiteral("unread_chat"), held->unreadChat},
                            {QStringLiteral("unread_notice"), held->unreadNotice}};
        summary.insert(QStringLiteral("awaiting_since"),
                       held->awaitingSince.isValid() ? QJsonValue(chatIsoOf(held->awaitingSince)) : QJsonValue());
        // The last session even when it is resolved; its "resolved_at" tells the client which case
        // it is.
        summary.insert(QStringLiteral("latest_session"),
                       held->sessions.isEmpty() ? QJsonValue() : QJsonValue(chatSessionJson(held->sessions.last())));
        return Reply::json(summary);
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/support/messages"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseChat(*owner, request))
                     return *refused;
                 if (held->sessions.isEmpty())
                     return Reply::json(QJsonArray{});
                 // Without "session" the latest one is read. An unknown session is a 404, unlike
                 // an unknown "before".
                 const QString wanted = request.queryValue(QStringLiteral("session"));
                 const ChatSession *session = &held->sessions.last();
                 if (!wanted.isEmpty()) {
                     session = nullptr;
                     // as_const keeps the loop from detaching the list, so the pointer to the
                     // found element stays good after it.
                     for (const ChatSession &s : std::as_const(held->sessions)) {
                         if (s.id == wanted)
                             session = &s;
                     }
                     if (!session)
                         return Reply::refusal(404, QStringLiteral("SESSION_NOT_FOUND"),
                                               {QStringLiteral("Không có phiên hỗ trợ này."),
                                                QStringLiteral("No such support session")});
                 }
                 return Reply::json(chatNewestFirst(session->messages, request.queryValue(QStringLiteral("before"))));
             });

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/support/sessions"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseChat(*owner, request))
                     return *refused;
                 QJsonArray sessions;
                 // The list is kept oldest first and answered newest first.
                 for (qsizetype i = held->sessions.size() - 1; i >= 0; --i)
                     sessions.append(chatSessionJson(held->sessions.at(i)));
                 return Reply::json(sessions);
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/support/read"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseChat(*owner, request))
                     return *refused;
                 const QString kind = request.queryValue(QStringLiteral("kind"));
                 // Clears one counter at a time; an unknown kind changes neither.
                 if (kind == u"CHAT")
                     held->unreadChat = 0;
                 else if (kind == u"NOTICE")
                     held->unreadNotice = 0;
                 else
                     return Reply::refusal(400, QStringLiteral("INVALID_KIND"),
                                           {QStringLiteral("Loại tin nhắn không hợp lệ."),
                                            QStringLiteral("This kind of message is not valid.")});
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/support/messages"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseChat(*owner, request))
                     return *refused;
                 const QJsonObject body = request.jsonObject();
                 // Trimmed before the comparison below, so a repeat that differs only in outer
                 // spaces is still the same message.
                 const QString text = body.value(QStringLiteral("body")).toString().trimmed();
                 const QString imageUrl = body.value(QStringLiteral("image_url")).toString();
                 const QString requestId = body.value(QStringLiteral("client_request_id")).toString();
                 // A repeated request gets the stored message back, with no second message, frame
                 // or reply, even if the session was resolved since. The same id with another text
                 // or picture is a conflict.
                 if (!requestId.isEmpty() && held->sent.contains(requestId)) {
                     const StoredSend &stored = held->sent.value(requestId);
                     if (stored.body != text || stored.imageUrl != imageUrl)
                         return Reply::refusal(409, QStringLiteral("CLIENT_REQUEST_ID_REUSED"),
                                               {QStringLiteral("client_request_id đã được dùng cho một tin nhắn khác."),
                                                QStringLiteral("client_request_id was already used for another message.")});
                     return Reply::json(stored.message);
                 }
                 if (text.isEmpty() && imageUrl.isEmpty())
                     return Reply::refusal(400, QStringLiteral("EMPTY_MESSAGE"),
                                           {QStringLiteral("Tin nhắn đang trống."),
                                            QStringLiteral("The message is empty.")});
                 ChatSession *open = openChatSession(*held);
                 if (!open) {
                     // The store's next message opens a new session.
                     ChatSession next;
                     // Numbers go on from the last session: after "ses-3" comes "ses-4".
                     next.seq = held->sessions.isEmpty() ? 1 : held->sessions.last().seq + 1;
                     next.id = QStringLiteral("ses-%1").arg(next.seq);
                     held->sessions.append(next);
                     // Points at the element in the list; `next` is a separate copy, and a message
                     // added to it would be lost.
                     open = &held->sessions.last();
                 }
                 const QJsonObject message = makeChatMessage(*held, open->id, false, false, QString(), text, imageUrl,
                                                         QDateTime::currentDateTimeUtc());
                 open->messages.append(message);
                 // Moves forward with every message, so it tells the time of the latest unanswered
                 // one and not of the first.
                 held->awaitingSince = QDateTime::currentDateTimeUtc();
                 // Remembered only when the client gave an id; without one, a repeated POST adds a
                 // second message.
                 if (!requestId.isEmpty())
                     held->sent.insert(requestId, StoredSend{text, imageUrl, message});
                 sendChatFrame(*owner, QStringLiteral("support.message"));
                 scheduleChatReply(*owner);
                 return Reply::json(message, 201);
             });
}

}  // namespace quoven::standin
