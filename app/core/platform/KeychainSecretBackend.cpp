/*
 * Reads, writes and removes single secrets through QtKeychain jobs wrapped as coroutines. Each
 * operation makes a job, waits for it in run() and then looks at its error code. A missing entry
 * is a normal answer when reading or removing; other errors become exceptions in throwFailure().
 */
#include "core/platform/KeychainSecretBackend.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <qt6keychain/keychain.h>

namespace quoven {

namespace {

// A job may still be emitting finished when the coroutine ends, so the event loop deletes it later
// instead of at once.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <class JobType>
std::unique_ptr<JobType, DeleteLater> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<JobType, DeleteLater> job(new JobType(service));
    // The error and the text are read after the job has finished, so the unique_ptr must be its
    // only owner.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and resumes when it has finished. The wait is armed before
// the start, so a job that finishes at once is not missed.
QCoro::Task<> run(QKeychain::Job *job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void throwFailure(const QKeychain::Job &job, const char *operation)
{
    // Names the operation, the key and the error code, but not the secret value.
    const QString message = QString::fromLatin1(operation) + u' ' + job.key() + QStringLiteral(": ")
        + job.errorString() + QStringLiteral(" (keychain error %1)").arg(int(job.error()));
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        // What a missing Secret Service or session bus reports.
        throw SecretBackendUnavailable(message);
    // The remaining errors, such as denied access, come from a store that is there but refused the
    // operation.
    default:
        throw SecureStoreFailure(message);
    }
}

}  // namespace

KeychainSecretBackend::KeychainSecretBackend(const QString &service) : m_service(service) {}

QCoro::Task<std::optional<QString>> KeychainSecretBackend::readItem(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    throwFailure(*job, "read");
}

QCoro::Task<> KeychainSecretBackend::writeItem(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throwFailure(*job, "write");
}

QCoro::Task<> KeychainSecretBackend::removeItem(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Removing a key that does not exist counts as success, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throwFailure(*job, "remove");
}

}  // namespace quoven
