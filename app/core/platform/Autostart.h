#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

struct AutostartEntry
{
    QString name;     // the entry's name, e.g. the app id
    QString command;  // the full command line the system runs at sign-in
};

// Starting the program when the user signs in to the computer. Failures are
// PlatformFailure.
class Autostart
{
public:
    virtual ~Autostart() = default;

    virtual QCoro::Task<bool> isEnabled(QString name) = 0;
    virtual QCoro::Task<> enable(AutostartEntry entry) = 0;
    // Removing a missing entry succeeds without touching anything.
    virtual QCoro::Task<> disable(QString name) = 0;
    // The command the entry of that name holds; none when there is no entry
    // or it holds no text. Callers compare it with the command they expect,
    // so an entry for another program path counts as off.
    virtual QCoro::Task<std::optional<QString>> readCommand(QString name) = 0;
};

}  // namespace quoven
