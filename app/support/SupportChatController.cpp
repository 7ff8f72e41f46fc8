/*
 * Runs a store's support chat: it loads the messages and sessions, keeps them current, sends texts
 * and uploads pictures, and emits changed() when the page should redraw. Socket events, a
 * repeating timer and a return to the foreground lead to poll(), whose page apply() merges into
 * the shown list, newest message first. Work runs in coroutines on shared state, so after an await
 * each checks that the controller still exists before touching members. Counters for loads,
 * session reloads and views let a late answer be recognised and dropped. The support summary,
 * watched separately, gives the socket its conversation and shows when the session list is behind.
 */
#include "support/SupportChatController.h"

#include "core/errors/ErrorTypeName.h"
#include "core/errors/ImageFailures.h"
#include "core/net/RunWithRequestId.h"
#include "core/platform/FileSelector.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "core/realtime/RealtimeSocketClient.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "core/upload/ImageFormat.h"
#include "core/upload/ImageReencode.h"
#include "core/upload/UploadErrorText.h"
#include "core/upload/UploadRepositoryProvider.h"
#include "ui/ForegroundReturn.h"
#include "support/SupportChatSocket.h"
#include "support/SupportLog.h"
#include "support/SupportRepository.h"
#include "support/SupportSummaryProvider.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSet>
#include <algorithm>
#include <coroutine>

namespace quoven {

namespace {

// Bounds how long a message can stay unseen when no socket event announces it.
constexpr auto pollInterval = std::chrono::seconds(60);
constexpr int maxImageSide = 1600;
// A picked file is read whole before it is shrunk; beyond this it is
// refused unread.
constexpr qint64 maxPickedFileBytes = 64 * 1024 * 1024;

// Resumes on the next turn of the event loop, after the queued repaint.
struct NextTurn
{
    bool await_ready() const noexcept { return false; }
    // The resume is queued instead of run here, so the event loop gets to handle what is already
    // waiting before the coroutine goes on.
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// Used for log lines. Rethrowing is the way to get at the type behind an exception_ptr; something
// not derived from std::exception gives "unknown".
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorTypeName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// A full page is taken to mean that more may follow. If the history ends exactly on a page
// boundary, the next fetch comes back empty and clears hasMore.
bool fullPage(const QList<SupportMessage> &page)
{
    return page.size() >= supportMessagesPageSize;
}

// A page is taken to belong to one session, so its first message speaks for the whole page; an
// empty page gives an empty id.
QString firstSessionOf(const QList<SupportMessage> &messages)
{
    return messages.isEmpty() ? QString() : messages.first().sessionId;
}

}  // namespace

SupportChatController::SupportChatController(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
    // The hook below can be asked after this object is gone, so it holds a guarded pointer and
    // tests it before reading the container.
    QPointer<SupportChatController> guard(this);
    ProviderContainer *c = &container;
    // Closed once the page is gone, and while the password must change.
    m_socket = new SupportChatSocket(
        appRealtimeSocketHooks(container, [guard, c] { return !guard || c->read(mustChangePasswordProvider); }),
        this);
    // The event is used as a signal to fetch, not as the source of the message, so the server's
    // page stays the one source of the list.
    connect(m_socket, &SupportChatSocket::supportEvent, this, [this](SupportEvent event) {
        poll();
        if (event == SupportEvent::resolved || event == SupportEvent::reopened) {
            m_container.invalidate(supportSummaryProvider);
            // The session picker names each session open or closed: it
            // reads the news now, not at the next full load.
            reloadSessions();
        }
    });

    // The store socket's rule: the tray, a restored window or a wake from
    // sleep is a return; a click back into the window is not.
    QWidget *window = nullptr;
    if (PlatformServices *services = container.read(platformServicesProvider);
        services && services->isRegistered(PlatformServices::windowManagerName)) {
        // Where no window manager is registered, window stays null and ForegroundReturn is built
        // without one.
        window = services->windowManager().mainWindow();
    }
    m_foreground = new ForegroundReturn(window, this);
    connect(m_foreground, &ForegroundReturn::returned, this, &SupportChatController::onReturnToForeground);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    }

    // The previous value is kept so that the listener can tell the change from true to false, the
    // moment the socket may open again, from other notifications.
    m_mustChangePassword = container.read(mustChangePasswordProvider);
    listenWhileAlive(this, container, mustChangePasswordProvider, [this](bool mustChange) {
        const bool lifted = m_mustChangePassword && !mustChange;
        m_mustChangePassword = mustChange;
        if (lifted)
            m_socket->reconnectSupportSocketNow();
    });

    // The task runs up to its first await right here, so loading is already set before a timer
    // tick or a summary can arrive.
    load();

    m_pollTimer = appClock().createTimer(this);
    m_pollTimer->setSingleShot(false);
    connect(m_pollTimer, &ClockTimer::timeout, this, [this] { poll(); });
    m_pollTimer->start(pollInterval);

    // A value without data leaves the last summary in place, so the closed state does not flicker
    // during a refresh. m_socket must exist before this watch is set up, because the callback uses
    // it.
    watch(this, container, supportSummaryProvider, [this](const AsyncValue<SupportSummary> &value) {
        if (value.value)
            m_summary = value.value;
        if (m_summary && !m_summary->id.isEmpty())
            m_socket->setSupportConversation(m_summary->id);
        Q_EMIT changed();
        reloadSessionsWhenBehindSummary();
    });
}

SupportChatController::~SupportChatController()
{
    if (m_pollTimer)
        m_pollTimer->stop();
    // Signals are cut before the socket is disposed, so an event it emits while closing cannot
    // reach a half-destroyed controller.
    m_socket->disconnect(this);
    m_socket->disposeSupportSocket();
}

QString SupportChatController::currentStoreId() const
{
    return m_container.read(currentStoreIdProvider);
}

// The first session is the newest. An unset viewedSessionId means "follow the newest", and before
// the sessions have loaded no view counts as old.
bool SupportChatController::viewingOld() const
{
    return m_state.viewedSessionId && !m_state.sessions.isEmpty()
           && *m_state.viewedSessionId != m_state.sessions.first().id;
}

// An id that is not in the list falls back to the newest session; an empty list gives none.
std::optional<SupportSession> SupportChatController::viewedSession() const
{
    if (m_state.sessions.isEmpty())
        return std::nullopt;
    if (m_state.viewedSessionId) {
        for (const SupportSession &session : m_state.sessions) {
            if (session.id == *m_state.viewedSessionId)
                return session;
        }
    }
    return m_state.sessions.first();
}

bool SupportChatController::latestSessionClosed() const
{
    return m_summary && m_summary->latestSessionClosed();
}

// Closed refers to the newest session, so it is false while an older one is viewed and once the
// owner has begun a new one.
bool SupportChatController::closed() const
{
    return !viewingOld() && latestSessionClosed() && !m_state.startingNewSession;
}

// After startNewSession() the server can still answer with the session just left. load() and
// mergeSupportMessages() use this id to keep that page off the emptied list.
std::optional<QString> SupportChatController::hiddenSessionId() const
{
    if (m_state.startingNewSession && m_state.leftSessionId)
        return m_state.leftSessionId;
    return std::nullopt;
}

QCoro::Task<> SupportChatController::load()
{
    QPointer<SupportChatController> self(this);
    // Each load takes a number, and an answer or a failure is dropped when a later load has begun
    // meanwhile.
    const int generation = ++m_loadGeneration;
    m_state.loading = true;
    m_state.loadFailed = false;
    Q_EMIT changed();
    try {
        // Read once, so both requests name the same store even if the current store changes while
        // they run.
        const QString storeId = currentStoreId();
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        const QString session = m_state.viewedSessionId.value_or(QString());
        // Both are on their way before either is awaited.
        QCoro::Task<QList<SupportMessage>> messagesTask = repository->fetchSupportMessages(storeId, session);
        QCoro::Task<QList<SupportSession>> sessionsTask = repository->fetchSupportSessions(storeId);
        // Both tasks are awaited even when the first one fails, and the earlier failure is the one
        // kept. It is rethrown after the stale check.
        std::exception_ptr failure;
        QList<SupportMessage> messages;
        QList<SupportSession> sessions;
        try {
            messages = co_await std::move(messagesTask);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            sessions = co_await std::move(sessionsTask);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // self must be tested first, because m_loadGeneration is a member and may be gone.
        if (!self || generation != m_loadGeneration)
            co_return;
        if (failure)
            std::rethrow_exception(failure);

        const std::optional<QString> hidden = hiddenSessionId();
        // A page of the left session is shown as an empty list with nothing older to fetch.
        const bool hide = hidden && !messages.isEmpty() && messages.first().sessionId == *hidden;
        m_state.messages = hide ? QList<SupportMessage>{} : messages;
        m_state.sessions = sessions;
        // A sessions reload that left before this load answers after it
        // would bring back an older list.
        ++m_sessionsGeneration;
        m_state.hasMore = !hide && fullPage(messages);
        m_state.loading = false;
        Q_EMIT changed();
        markRead();
    } catch (...) {
        // A failed load leaves the messages and sessions already shown as they are and sets the
        // flag alone.
        const std::exception_ptr error = std::current_exception();
        if (!self || generation != m_loadGeneration)
            co_return;
        qCDebug(lcSupport).noquote() << "[support] tải tin nhắn lỗi: " + errorText(error);
        m_state.loadFailed = true;
        m_state.loading = false;
        Q_EMIT changed();
    }
}

// Combines a fresh page with the shown list. Within one session, the page comes first and shown
// messages missing from it follow: fetched 5 4 3 over shown 4 3 2 1 gives 5 4 3 2 1, so older
// pages already loaded survive. A page from another session replaces the list. An empty page
// changes nothing.
SupportChatController::Merge SupportChatController::mergeSupportMessages(
    const QList<SupportMessage> &fetched, const QList<SupportMessage> &shown,
    const std::optional<QString> &hiddenSessionId)
{
    Merge merge;
    const QString f = firstSessionOf(fetched);
    const QString m = firstSessionOf(shown);
    if (hiddenSessionId && *hiddenSessionId == f)
        return merge;
    if (!f.isEmpty() && !m.isEmpty() && f != m) {
        merge.messages = fetched;
        merge.sessionChanged = true;
    } else {
        QSet<QString> fetchedIds;
        fetchedIds.reserve(fetched.size());
        for (const SupportMessage &message : fetched)
            fetchedIds.insert(message.id);
        merge.messages = fetched;
        for (const SupportMessage &message : shown) {
            if (!fetchedIds.contains(message.id))
                merge.messages.append(message);
        }
    }
    // Ids and their order decide whether anything changed, so a poll that brings the same messages
    // causes no redraw and no read mark.
    bool same = merge.messages.size() == shown.size();
    for (qsizetype i = 0; same && i < shown.size(); ++i)
        same = merge.messages.at(i).id == shown.at(i).id;
    merge.changed = !same;
    return merge;
}

void SupportChatController::apply(const QList<SupportMessage> &fetched)
{
    const Merge merge = mergeSupportMessages(fetched, m_state.messages, hiddenSessionId());
    if (!merge.changed)
        return;
    m_state.messages = merge.messages;
    // The list now belongs to another session, so hasMore is worked out from the new page alone
    // and the wait for a new session is over.
    if (merge.sessionChanged) {
        m_state.hasMore = fullPage(fetched);
        m_state.startingNewSession = false;
        m_state.leftSessionId.reset();
    }
    Q_EMIT changed();
    // The picker may not know the session that has just appeared.
    if (merge.sessionChanged)
        reloadSessions();
    markRead();
}

// Fetches the newest page of the viewed session and merges it. It gives way to a load, an older
// page or a send in progress, which change the list themselves; a skipped poll is not queued.
QCoro::Task<> SupportChatController::poll()
{
    QPointer<SupportChatController> self(this);
    if (m_state.loading || m_state.loadingOlder || m_state.sending)
        co_return;
    // Taken before the await, so a switch of session during the fetch shows as a different number.
    const int view = m_viewGeneration;
    try {
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        const QList<SupportMessage> fetched =
            co_await repository->fetchSupportMessages(currentStoreId(), m_state.viewedSessionId.value_or(QString()));
        if (!self)
            co_return;
        // A full load started meanwhile replaces the list anyway; a page of
        // the session left meanwhile belongs to no list shown now.
        if (m_state.loading || view != m_viewGeneration)
            co_return;
        apply(fetched);
    } catch (...) {
        // The next poll, event or reload tries again.
    }
}

// The latest request wins: each call, and each completed load, raises the counter and so voids the
// answers still out. A failure keeps the old list.
QCoro::Task<> SupportChatController::reloadSessions()
{
    QPointer<SupportChatController> self(this);
    const int generation = ++m_sessionsGeneration;
    try {
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        const QList<SupportSession> sessions = co_await repository->fetchSupportSessions(currentStoreId());
        if (!self || generation != m_sessionsGeneration)
            co_return;
        // An unchanged list is not announced, which spares the page a redraw.
        if (sessions == m_state.sessions)
            co_return;
        m_state.sessions = sessions;
        Q_EMIT changed();
    } catch (...) {
    }
}

void SupportChatController::reloadSessionsWhenBehindSummary()
{
    // Before the first load there is no list to be behind.
    if (!m_summary || !m_summary->latestSession || m_state.sessions.isEmpty())
        return;
    const SupportSession &latest = *m_summary->latestSession;
    // The list is up to date when it holds the summary's latest session in the same state. If the
    // summary says that session is resolved and the list still has it open, the list is fetched
    // again.
    const bool known = std::any_of(m_state.sessions.cbegin(), m_state.sessions.cend(), [&latest](const SupportSession &s) {
        return s.id == latest.id && s.isResolved() == latest.isResolved();
    });
    // Asked once per news: a server whose two answers disagree does not
    // start a loop of reloads.
    if (known || m_sessionsAskedFor == latest)
        return;
    // Recorded before the request goes out, so a summary arriving meanwhile with the same session
    // does not ask again.
    m_sessionsAskedFor = latest;
    reloadSessions();
}

void SupportChatController::markRead()
{
    runMarkRead();
}

// Tells the server the chat has been read, then has the summary fetched anew. A failure is logged
// and not shown, and the next load or changed poll marks again.
QCoro::Task<> SupportChatController::runMarkRead()
{
    QPointer<SupportChatController> self(this);
    try {
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        co_await repository->markSupportRead(currentStoreId());
        if (!self)
            co_return;
        m_container.invalidate(supportSummaryProvider);
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[support] markRead hỏng: " + errorText(std::current_exception());
    }
}

QCoro::Task<> SupportChatController::loadOlder()
{
    QPointer<SupportChatController> self(this);
    if (m_state.messages.isEmpty() || m_state.loadingOlder)
        co_return;
    m_state.loadingOlder = true;
    Q_EMIT changed();
    const int view = m_viewGeneration;
    try {
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        // The last message is the oldest one shown, and its id is the point from which the server
        // goes further back.
        const QList<SupportMessage> fetched = co_await repository->fetchSupportMessages(
            currentStoreId(), m_state.viewedSessionId.value_or(QString()), m_state.messages.last().id);
        // loadingOlder is left alone on this path: beginView() has already cleared it, and a
        // request of the new view may have set it again.
        if (!self || view != m_viewGeneration)
            co_return;
        // The list may have grown during the fetch, so the ids are gathered now and a message
        // already shown is not added twice.
        QSet<QString> shown;
        shown.reserve(m_state.messages.size());
        for (const SupportMessage &message : std::as_const(m_state.messages))
            shown.insert(message.id);
        for (const SupportMessage &message : fetched) {
            if (!shown.contains(message.id))
                m_state.messages.append(message);
        }
        // Judged by the size of the page, not by how many messages were new: a full page of
        // duplicates still leaves more to ask for.
        m_state.hasMore = fullPage(fetched);
        m_state.loadingOlder = false;
        Q_EMIT changed();
    } catch (...) {
        if (!self || view != m_viewGeneration)
            co_return;
        m_state.loadingOlder = false;
        Q_EMIT changed();
    }
}

void SupportChatController::selectSession(const QString &sessionId)
{
    // Picking the newest session is stored as no choice, so the view moves on by itself when a
    // newer one opens.
    std::optional<QString> chosen = sessionId;
    if (!m_state.sessions.isEmpty() && sessionId == m_state.sessions.first().id)
        chosen.reset();
    if (chosen == m_state.viewedSessionId)
        return;
    // Must come before the state is cleared and loaded again, so that a poll, send or older page
    // begun for the old session no longer matches the view.
    beginView();
    m_state.viewedSessionId = chosen;
    m_state.messages.clear();
    m_state.hasMore = false;
    m_state.startingNewSession = false;
    m_state.leftSessionId.reset();
    load();
}

void SupportChatController::startNewSession()
{
    // Read before the state changes, because this is the session whose messages must stay hidden.
    // No request goes out here; the server opens a session with the first message.
    const std::optional<SupportSession> record = viewedSession();
    beginView();
    m_state.startingNewSession = true;
    m_state.leftSessionId = record ? std::optional<QString>(record->id) : std::nullopt;
    m_state.messages.clear();
    m_state.hasMore = false;
    Q_EMIT changed();
}

// Called when the shown list is about to be replaced. Polls, sends and older pages compare this
// number after their await, while a load has its own counter.
void SupportChatController::beginView()
{
    ++m_viewGeneration;
    // An older page still out is dropped when it lands; its spinner goes now.
    m_state.loadingOlder = false;
}

void SupportChatController::removeImage()
{
    if (m_state.pendingImageUrl.isEmpty())
        return;
    m_state.pendingImageUrl.clear();
    Q_EMIT changed();
}

QCoro::Task<> SupportChatController::send(QString text)
{
    QPointer<SupportChatController> self(this);
    const QString trimmed = text.trimmed();
    // A picture alone may be sent, blanks alone may not, and a second send is refused while one is
    // running.
    if (m_state.sending || (trimmed.isEmpty() && m_state.pendingImageUrl.isEmpty()))
        co_return;
    m_state.sending = true;
    Q_EMIT changed();
    const int view = m_viewGeneration;
    try {
        const std::shared_ptr<SupportRepository> repository = m_container.read(supportRepositoryProvider);
        const QString storeId = currentStoreId();
        // Copied, because another picture can be attached before the answer comes.
        const QString imageUrl = m_state.pendingImageUrl;
        // A named step, copied into the submit: GCC 12 destroys a lambda
        // handed to a coroutine as a temporary twice.
        const auto step = [repository, storeId, trimmed, imageUrl](QString requestId) {
            return repository->sendSupportMessage(storeId, trimmed, std::move(requestId), imageUrl);
        };
        const SupportMessage stored = co_await runWithRequestId(step, m_requestId);
        if (!self)
            co_return;
        // Shown only in the list it was written under.
        const bool sameView = view == m_viewGeneration;
        // An answer from another session than the list starts a new list: with messages of session
        // A shown and an answer in session B, the stored message stands alone.
        const bool newSession = sameView && !m_state.messages.isEmpty() && !stored.sessionId.isEmpty()
                                && stored.sessionId != m_state.messages.first().sessionId;
        if (newSession) {
            m_state.messages = {stored};
            m_state.hasMore = false;
        } else if (sameView) {
            // A poll that left before the send can land first and already hold this message. A
            // stored message without an id cannot be matched and is added.
            const bool shown = !stored.id.isEmpty()
                               && std::any_of(m_state.messages.cbegin(), m_state.messages.cend(),
                                              [&stored](const SupportMessage &m) { return m.id == stored.id; });
            if (!shown)
                m_state.messages.prepend(stored);
        }
        // Only what went: a picture attached while this ran waits for the
        // next send.
        if (m_state.pendingImageUrl == imageUrl)
            m_state.pendingImageUrl.clear();
        m_state.sending = false;
        m_state.startingNewSession = false;
        m_state.leftSessionId.reset();
        // Carries the text as it was typed, not the trimmed copy that went to the server.
        Q_EMIT sent(text);
        Q_EMIT changed();
        m_container.invalidate(supportSummaryProvider);
        // The first message after "start a new session" opens one the
        // picker does not know yet, though the list it went into was empty.
        const bool unknownSession =
            !stored.sessionId.isEmpty()
            && std::none_of(m_state.sessions.cbegin(), m_state.sessions.cend(),
                            [&stored](const SupportSession &s) { return s.id == stored.sessionId; });
        if (newSession || unknownSession)
            reloadSessions();
    } catch (...) {
        if (!self)
            co_return;
        qCDebug(lcSupport).noquote() << "[support] gửi tin hỏng: " + errorText(std::current_exception());
        // The pending picture and the new-session state are kept, so the same message can be sent
        // again.
        m_state.sending = false;
        Q_EMIT changed();
        Q_EMIT sendFailed();
    }
}

QCoro::Task<> SupportChatController::attachImage()
{
    QPointer<SupportChatController> self(this);
    if (m_state.uploading)
        co_return;
    // The texts and the container pointer are taken up front, since the code after the awaits uses
    // them without going through this object.
    const AppLocalizations texts = appTextsOf(m_container);
    ProviderContainer *container = &m_container;
    try {
        FileDialogOptions options;
        options.title = pickText(texts, QStringLiteral("Chọn ảnh"), QStringLiteral("Choose file"));
        options.filters = {{pickText(texts, QStringLiteral("Ảnh"), QStringLiteral("Images")),
                            {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                             QStringLiteral("*.webp"), QStringLiteral("*.gif"), QStringLiteral("*.bmp")}}};
        FileSelector &selector = container->read(platformServicesProvider)->fileSelector();
        const std::optional<QString> picked = co_await selector.openFile(std::move(options));
        // A cancelled dialog ends here, before uploading is set, so there is no state to undo.
        if (!self || !picked || picked->isEmpty())
            co_return;
        m_state.uploading = true;
        Q_EMIT changed();

        QFile file(*picked);
        // The size is checked before the file is opened, and the throw goes through the catch
        // below, which resets uploading and reports the reason.
        if (file.size() > maxPickedFileBytes)
            throw ImageTooLarge(file.size());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("không đọc được tệp ảnh: " + file.errorString().toStdString());
        QByteArray bytes = file.readAll();
        file.close();

        // The uploading state reaches the screen before the heavy work.
        co_await NextTurn();
        co_await NextTurn();

        // Takes the later of the two separators, so both path styles work: for "a/b.png" it is 1
        // and the name starts at 2. With neither, -1 + 1 gives 0 and the whole text is the name.
        const int separator = std::max(picked->lastIndexOf(QLatin1Char('\\')), picked->lastIndexOf(QLatin1Char('/')));
        const QString extension = imageFileExtension(picked->mid(separator + 1));
        const EncodedImage image = co_await shrinkPickedImageInBackground(std::move(bytes), extension, maxImageSide);
        const UploadRepository service = container->read(uploadRepositoryProvider);
        // Read through the local pointer: once a file is picked, the upload runs on even if the
        // page closes, and self is tested before the result is stored.
        const QString storeId = container->read(currentStoreIdProvider);
        const QString url = co_await uploadStoreImage(service, image.bytes, image.extension, StoreImageKind::support,
                                                      storeId);
        if (!self)
            co_return;
        // Holds one picture, so a new upload replaces an earlier one not yet sent.
        m_state.pendingImageUrl = url;
        m_state.uploading = false;
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        qCDebug(lcSupport).noquote() << "[support] tải ảnh lên hỏng: " + errorText(error);
        // Cleared before the signals go out, so a listener may start another upload at once; an
        // earlier pending picture stays.
        m_state.uploading = false;
        Q_EMIT changed();
        Q_EMIT uploadFailed(uploadErrorText(
            error, texts, pickText(texts, QStringLiteral("Không tải được ảnh lên."), QStringLiteral("Could not upload the image."))));
    }
}

void SupportChatController::onApplicationStateChanged(Qt::ApplicationState state)
{
    m_foreground->onApplicationStateChanged(state);
}

void SupportChatController::onReturnToForeground()
{
    // A healthy socket is kept: dropping it would open a gap of its own.
    if (!m_socket->isOpen())
        m_socket->reconnectSupportSocketNow();
    // Fetches at once, because the next timer tick can be up to a minute away and events may have
    // been missed in the background.
    poll();
}

}  // namespace quoven
