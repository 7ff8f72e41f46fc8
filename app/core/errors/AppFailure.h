#pragma once

#include <QString>
#include <exception>
#include <string>

namespace quoven {

// Base of the app's own failure types: an expected outcome carried as an
// exception (not a programming error). Its text form is the type name,
// followed for the types that carry data by the data in parentheses:
// "ImageTooLarge(6291456 byte)".
class AppFailure : public std::exception
{
public:
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.c_str(); }

protected:
    explicit AppFailure(QString text)
        : m_text(std::move(text))
        , m_what(m_text.toStdString())
    {
    }
    static QString withDetail(const char *type, const QString &detail)
    {
        return QString::fromLatin1(type) + u'(' + detail + u')';
    }

private:
    QString m_text;
    std::string m_what;
};

}  // namespace quoven
