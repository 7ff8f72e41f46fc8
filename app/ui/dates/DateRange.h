#pragma once

#include <QString>

namespace quoven {

// The range a date control hands to its caller: two calendar dates written
// "yyyy-MM-dd". Ranges made by the date controls never end before they start.
class DateRange
{
public:
    DateRange() = default;
    DateRange(QString from, QString to)
        : m_from(std::move(from))
        , m_to(std::move(to))
    {
    }

    const QString &from() const { return m_from; }
    const QString &to() const { return m_to; }

    bool operator==(const DateRange &) const = default;

private:
    QString m_from;
    QString m_to;
};

}  // namespace quoven
