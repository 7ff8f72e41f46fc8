#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace quoven {

// The writes under way in the app, each named after what it changes (the
// stock of one item, the store's salary components, a wallet top-up). A
// write whose repeat would move money, stock or pay enters its name before
// it sends and leaves it once it has ended, however it ended. The set lives
// in the container, beside the data, not on the page that started the
// write: a page built anew after a route change or a reload reads the same
// set, holds its buttons while the write runs and cannot send it twice.
// Never on the reset list: a write leaves the set itself when it ends.
extern const StateProvider<QSet<QString>> writesUnderWayProvider;

// Whether the write named `name` is under way.
bool isWriteUnderWay(ProviderContainer &container, const QString &name);

// One write's place in the set, from its start until finish() or the
// handle's end. Moves, never copies; share it (std::shared_ptr) to carry it
// through a std::function.
class WriteUnderWay
{
public:
    WriteUnderWay() = default;
    // Enters `name`; an empty handle, and nothing entered, when a write of
    // that name is under way already.
    static WriteUnderWay start(ProviderContainer &container, const QString &name);
    // The same, shared.
    static std::shared_ptr<WriteUnderWay> startShared(ProviderContainer &container, const QString &name);

    WriteUnderWay(WriteUnderWay &&other) noexcept;
    WriteUnderWay &operator=(WriteUnderWay &&other) noexcept;
    WriteUnderWay(const WriteUnderWay &) = delete;
    WriteUnderWay &operator=(const WriteUnderWay &) = delete;
    ~WriteUnderWay() { finish(); }

    // True while this handle holds its name.
    explicit operator bool() const { return m_container != nullptr; }
    // Leaves the set; once, and nothing when the container has gone.
    void finish();

private:
    ProviderContainer *m_container = nullptr;
    std::weak_ptr<bool> m_alive;
    QString m_name;
};

// Awaits `write`, then finishes `underWay`, however the write ended; a
// failure passes on to the caller after the name has left the set.
QCoro::Task<> runUnderWay(std::shared_ptr<WriteUnderWay> underWay, std::function<QCoro::Task<>()> write);

}  // namespace quoven
