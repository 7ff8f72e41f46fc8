/*
 * Logs each call as text and then works on an in-memory hash of commands keyed by name. The four
 * coroutines pass through record() before they touch the hash, so a refused call leaves the
 * entries as they were. The exception is thrown inside the coroutine and reaches the caller when
 * it awaits the task.
 */
#pragma once

#include "core/platform/Autostart.h"
#include "core/platform/PlatformFailure.h"

#include <QHash>
#include <QStringList>

namespace quoven::test {

// Autostart entries in memory (name -> command); every call can be made to
// fail with PlatformFailure.
class FakeAutostart final : public Autostart
{
public:
    QCoro::Task<bool> isEnabled(QString name) override
    {
        record(QStringLiteral("isEnabled ") + name);
        co_return entries.contains(name);
    }
    QCoro::Task<> enable(AutostartEntry entry) override
    {
        record(QStringLiteral("enable ") + entry.name);
        entries.insert(entry.name, entry.command);
        co_return;
    }
    QCoro::Task<> disable(QString name) override
    {
        record(QStringLiteral("disable ") + name);
        entries.remove(name);
        co_return;
    }
    QCoro::Task<std::optional<QString>> readCommand(QString name) override
    {
        record(QStringLiteral("readCommand ") + name);
        // Checked apart from value(), which returns an empty string for a missing name and would
        // make it look like an entry with an empty command.
        if (!entries.contains(name))
            co_return std::nullopt;
        co_return entries.value(name);
    }

    bool failing = false;
    QHash<QString, QString> entries;
    QStringList calls;

private:
    void record(const QString &call)
    {
        // Logged before the failure check, so a refused call still shows up in the list.
        calls.append(call);
        if (failing)
            throw PlatformFailure(QStringLiteral("autostart refused (test): ") + call);
    }
};

}  // namespace quoven::test
