/*
 * Sends signature-dish settings one request at a time, so two quick edits go out in the order they
 * were made. enqueue() adds a job and starts a detached drain unless one is running; drain() takes
 * jobs from the front and awaits runJob(), which sends, reports through the hooks and sends again
 * while the failure hook answers true. The drain holds the queue by shared_ptr, so the queue must
 * itself be owned by one.
 */
#include "menu/SignatureSaveQueue.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "menu/MenuLog.h"
#include "menu/SignatureRecords.h"
#include "support/MarketingRepository.h"

namespace quoven {

QCoro::Task<> saveSignatureSettings(std::shared_ptr<MarketingRepository> repository, QString storeId,
                                    QStringList itemIds, int limit, std::optional<QMap<QString, QString>> pinUntil)
{
    const QJsonObject body = signatureSaveBody(itemIds, limit, pinUntil);
    co_await repository->saveSignatureSettings(storeId, body);
}

SignatureSaveQueue::SignatureSaveQueue(std::function<quint64()> currentGeneration)
    : m_currentGeneration(std::move(currentGeneration))
{
}

void SignatureSaveQueue::enqueue(SignatureSaveSnapshot snapshot, SignatureSaveHooks hooks)
{
    m_pending.push_back(Job{std::move(snapshot), std::move(hooks)});
    // The running drain tests the deque again after each job, so it picks this one up without a
    // second drain.
    if (m_running)
        return;
    // Set before the drain starts, so an enqueue() made from one of the hooks only appends.
    m_running = true;
    std::shared_ptr<SignatureSaveQueue> self = shared_from_this();
    runDetached([self]() { return drain(self); }, QStringLiteral("[menu] lưu món đặc trưng"));
}

void SignatureSaveQueue::clear()
{
    // A job already being sent has left the deque and is not stopped here; the generation test in
    // runJob() decides whether it may be sent again.
    m_pending.clear();
    m_lastFailed = false;
}

QCoro::Task<> SignatureSaveQueue::drain(std::shared_ptr<SignatureSaveQueue> self)
{
    while (!self->m_pending.empty()) {
        Job job = std::move(self->m_pending.front());
        self->m_pending.pop_front();
        QCoro::Task<> run = runJob(self, std::move(job));
        co_await run;
    }
    self->m_running = false;
}

QCoro::Task<> SignatureSaveQueue::runJob(std::shared_ptr<SignatureSaveQueue> self, Job job)
{
    const SignatureSaveSnapshot &s = job.snapshot;
    for (;;) {
        // Tested on every pass, so a retry accepted after the sign-in changed is dropped as well.
        if (s.generation != self->m_currentGeneration()) {
            qCInfo(lcMenu).noquote() << "[menu] bỏ lần lưu món đặc trưng của phiên đăng nhập cũ";
            co_return;
        }
        // co_await is not allowed inside a catch handler, so the exception is carried out of it
        // and the failure hook is awaited below.
        std::exception_ptr failure;
        try {
            QCoro::Task<> save = saveSignatureSettings(s.repository, s.storeId, s.itemIds, s.limit, s.pinUntil);
            co_await save;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            self->m_lastFailed = false;
            if (job.hooks.succeeded)
                job.hooks.succeeded();
            co_return;
        }
        self->m_lastFailed = true;
        qCWarning(lcMenu).noquote() << "[menu] lưu món đặc trưng hỏng";
        if (!job.hooks.failed)
            co_return;
        const std::function<QCoro::Task<bool>(std::exception_ptr)> failed = job.hooks.failed;
        QCoro::Task<bool> ask = failed(failure);
        const bool again = co_await ask;
        if (!again)
            co_return;
    }
}

const Provider<std::shared_ptr<SignatureSaveQueue>> signatureSaveQueueProvider(
    "signatureSaveQueue",
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<SignatureSaveQueue>([container] { return sessionGeneration(*container); });
    },
    ProviderLifetime::keepAlive);

void resetSignatureSaveQueue(ProviderContainer &container)
{
    container.read(signatureSaveQueueProvider)->clear();
}

}  // namespace quoven
