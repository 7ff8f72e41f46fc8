#pragma once

#include <QByteArray>
#include <ctime>

namespace quoven::test {

// Sets the process's local time zone for the life of the object, then puts
// the previous one back.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_hadPrevious;
    QByteArray m_previous;
};

}  // namespace quoven::test
