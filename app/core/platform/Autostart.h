#pragma once

#include <QCoro/QCoroTask>
#include <QString>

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
    virtual QCoro::Task<> disable(QString name) = 0;
};

}  // namespace quoven
