#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class MarketingRepository;

// The editor's state when a change was made: what one PUT sends. The sign-in
// generation ties it to the user who made it.
struct SignatureSaveSnapshot
{
    std::shared_ptr<MarketingRepository> repository;
    QString storeId;
    int limit = 6;
    QStringList itemIds;
    std::optional<QMap<QString, QString>> pinUntil;  // none: "pin_until" left out
    quint64 generation = 0;
};

// What the editor does with an outcome; both may be empty once it is gone.
struct SignatureSaveHooks
{
    std::function<void()> succeeded;
    // Shows the failure and answers whether to send the same snapshot again.
    std::function<QCoro::Task<bool>(std::exception_ptr)> failed;
};

// PUT of the settings through the repository's client; the reply is not read.
QCoro::Task<> saveSignatureSettings(std::shared_ptr<MarketingRepository> repository, QString storeId,
                                    QStringList itemIds, int limit, std::optional<QMap<QString, QString>> pinUntil);

// Runs the signature saves strictly one after another, each with its own
// snapshot: the next starts only when the one before has answered and its
// failure dialog (with any retries) has closed. It outlives the editor, so a
// closed menu page does not cancel queued saves. A save made under an older
// sign-in is dropped unsent, and sign-out empties the queue, so one user's
// change never goes out under the next user's token.
class SignatureSaveQueue : public std::enable_shared_from_this<SignatureSaveQueue>
{
public:
    explicit SignatureSaveQueue(std::function<quint64()> currentGeneration);

    void enqueue(SignatureSaveSnapshot snapshot, SignatureSaveHooks hooks);
    // Drops every save not yet started.
    void clear();
    // Nothing queued and nothing running.
    bool idle() const { return !m_running && m_pending.empty(); }
    // The last save that finished failed (and was not retried to success).
    bool lastFailed() const { return m_lastFailed; }

private:
    struct Job
    {
        SignatureSaveSnapshot snapshot;
        SignatureSaveHooks hooks;
    };
    static QCoro::Task<> drain(std::shared_ptr<SignatureSaveQueue> self);
    static QCoro::Task<> runJob(std::shared_ptr<SignatureSaveQueue> self, Job job);

    std::function<quint64()> m_currentGeneration;
    std::deque<Job> m_pending;
    bool m_running = false;
    bool m_lastFailed = false;
};

// One queue per app, kept for its life.
extern const Provider<std::shared_ptr<SignatureSaveQueue>> signatureSaveQueueProvider;

// The sign-out step of the signature editor: empties the queue.
void resetSignatureSaveQueue(ProviderContainer &container);

}  // namespace quoven
