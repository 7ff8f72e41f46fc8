/*
 * Keeps a set of names in the container and ties each entry to a movable handle. start() enters
 * the name; finish(), called directly, by move assignment or by the destructor, takes it out.
 * runUnderWay does this around a coroutine.
 */
#include "core/state/WritesUnderWay.h"

#include <utility>

namespace quoven {

const StateProvider<QSet<QString>> writesUnderWayProvider("writesUnderWay", [](Ref &) { return QSet<QString>(); });

bool isWriteUnderWay(ProviderContainer &container, const QString &name)
{
    return container.read(writesUnderWayProvider).contains(name);
}

WriteUnderWay WriteUnderWay::start(ProviderContainer &container, const QString &name)
{
    WriteUnderWay handle;
    // A refused start returns a handle with a null container, so its destructor cannot remove the
    // name the running write still holds.
    if (isWriteUnderWay(container, name))
        return handle;
    container.notifier(writesUnderWayProvider).update([&name](QSet<QString> &names) { names.insert(name); });
    handle.m_container = &container;
    handle.m_alive = container.aliveToken();
    handle.m_name = name;
    return handle;
}

std::shared_ptr<WriteUnderWay> WriteUnderWay::startShared(ProviderContainer &container, const QString &name)
{
    // The pointer is set even when the start was refused: test the handle, not the pointer.
    return std::make_shared<WriteUnderWay>(start(container, name));
}

WriteUnderWay::WriteUnderWay(WriteUnderWay &&other) noexcept
    : m_container(std::exchange(other.m_container, nullptr))
    , m_alive(std::move(other.m_alive))
    , m_name(std::move(other.m_name))
{
}

WriteUnderWay &WriteUnderWay::operator=(WriteUnderWay &&other) noexcept
{
    if (this != &other) {
        // Leaves the old name first; once overwritten, it would stay in the set.
        finish();
        m_container = std::exchange(other.m_container, nullptr);
        m_alive = std::move(other.m_alive);
        m_name = std::move(other.m_name);
    }
    return *this;
}

void WriteUnderWay::finish()
{
    // Cleared before the update, so a second call, even one made during it, returns early.
    ProviderContainer *container = std::exchange(m_container, nullptr);
    if (!container || m_alive.expired())
        return;
    const QString name = m_name;
    container->notifier(writesUnderWayProvider).update([&name](QSet<QString> &names) { names.remove(name); });
}

QCoro::Task<> runUnderWay(std::shared_ptr<WriteUnderWay> underWay, std::function<QCoro::Task<>()> write)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<> sent = write();
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on success and failure alike, because the exception is held back until the name is
    // out.
    underWay->finish();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace quoven
