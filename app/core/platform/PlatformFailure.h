#pragma once

#include <QString>
#include <exception>
#include <string>

namespace quoven {

// A platform service could not do what it was asked. The message names the
// operation and the cause; it never holds user secrets.
class PlatformFailure : public std::exception
{
public:
    explicit PlatformFailure(const QString &message) : m_message(message.toStdString()) {}

    const char *what() const noexcept override { return m_message.c_str(); }
    QString message() const { return QString::fromStdString(m_message); }

private:
    std::string m_message;
};

}  // namespace quoven
