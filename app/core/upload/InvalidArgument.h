#pragma once

#include <QString>
#include <stdexcept>

namespace quoven {

// A call made with an argument it cannot work with (an upload with no store
// chosen). Carries the argument's name and a short reason.
class InvalidArgument : public std::invalid_argument
{
public:
    InvalidArgument(QString name, QString message)
        : std::invalid_argument(("Invalid argument (" + name + "): " + message).toStdString())
        , m_name(std::move(name))
        , m_message(std::move(message))
    {
    }
    const QString &name() const { return m_name; }
    const QString &message() const { return m_message; }

private:
    QString m_name;
    QString m_message;
};

}  // namespace quoven
