#pragma once

#include "core/net/ClientRequestId.h"
#include "support/SupportChatRecords.h"

#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class ClockTimer;
class ForegroundReturn;
class ProviderContainer;
class SupportChatSocket;

// What the support chat shows; messages newest first.
struct SupportChatState
{
    QList<SupportMessage> messages;
    bool loading = true;
    bool loadingOlder = false;
    bool sending = false;
    bool uploading = false;
    bool hasMore = false;
    bool loadFailed = false;
    QString pendingImageUrl;
    bool startingNewSession = false;
    std::optional<QString> leftSessionId;
    QList<SupportSession> sessions;  // newest first
    std::optional<QString> viewedSessionId;  // a past session, read-only
};

// The support chat's state and its work, without widgets: the full load,
// the 60 s poll, older pages, sessions, sending with a client request id,
// image upload, read markers, and the socket that brings staff replies. It
// lives exactly as long as the chat page; every reply that comes after it is
// gone is dropped.
class SupportChatController : public QObject
{
    Q_OBJECT
public:
    // Starts at once: the full load, the poll timer, the socket and the
    // summary watch.
    explicit SupportChatController(ProviderContainer &container, QObject *parent = nullptr);
    ~SupportChatController() override;

    const SupportChatState &state() const { return m_state; }
    // The summary once known.
    const std::optional<SupportSummary> &summary() const { return m_summary; }
    bool viewingOld() const;
    std::optional<SupportSession> viewedSession() const;
    bool latestSessionClosed() const;
    // The composer gives way to the closed banner.
    bool closed() const;
    SupportChatSocket *socket() const { return m_socket; }
    const std::shared_ptr<ClientRequestId> &requestId() const { return m_requestId; }

    // None of these fails; each reports through changed() and the signals.
    QCoro::Task<> load();
    QCoro::Task<> poll();
    QCoro::Task<> loadOlder();
    QCoro::Task<> send(QString text);
    QCoro::Task<> attachImage();
    void selectSession(const QString &sessionId);
    void startNewSession();
    void removeImage();
    // The application state changed; only a return from a hidden or
    // suspended state (not a click back into the window) acts.
    void onApplicationStateChanged(Qt::ApplicationState state);
    ForegroundReturn *foregroundReturn() const { return m_foreground; }

    // What a merge of a fetched newest page into the shown list gives.
    struct Merge
    {
        QList<SupportMessage> messages;
        bool changed = false;
        bool sessionChanged = false;
    };
    static Merge mergeSupportMessages(const QList<SupportMessage> &fetched, const QList<SupportMessage> &shown,
                                      const std::optional<QString> &hiddenSessionId);

Q_SIGNALS:
    void changed();
    // A send of `text` went through: the composer empties itself when it
    // still holds what was sent (words typed meanwhile stay).
    void sent(const QString &text);
    void sendFailed();
    void uploadFailed(const QString &message);

private:
    void onReturnToForeground();
    // A new view (another session, a new session started): what was asked
    // for the old one is dropped when it lands.
    void beginView();
    void apply(const QList<SupportMessage> &fetched);
    void markRead();
    QCoro::Task<> runMarkRead();
    QCoro::Task<> reloadSessions();
    // The summary names a latest session the list does not hold as it is
    // (new, closed or opened again): the list is fetched again.
    void reloadSessionsWhenBehindSummary();
    QString currentStoreId() const;
    std::optional<QString> hiddenSessionId() const;

    ProviderContainer &m_container;
    SupportChatState m_state;
    std::optional<SupportSummary> m_summary;
    std::shared_ptr<ClientRequestId> m_requestId = std::make_shared<ClientRequestId>();
    SupportChatSocket *m_socket = nullptr;
    ClockTimer *m_pollTimer = nullptr;
    ForegroundReturn *m_foreground = nullptr;
    bool m_mustChangePassword = false;
    int m_loadGeneration = 0;
    int m_viewGeneration = 0;
    int m_sessionsGeneration = 0;
    std::optional<SupportSession> m_sessionsAskedFor;
};

}  // namespace quoven
