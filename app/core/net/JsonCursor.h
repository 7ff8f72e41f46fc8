#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstring>

namespace quoven {

// A forward-only cursor over JSON text: the steps every reader of raw reply
// bytes shares (the general walk and the list scanners that read a few
// fields of thousands of records without making a string). Every step
// answers false on malformed input, which ends the read. All of them accept
// and refuse the same texts, so a reply that reads in one reads in the
// others.
class JsonCursor
{
public:
    // Deep enough for any reply; a guard against a stack overflow on hostile
    // text.
    static constexpr int deepestNesting = 256;

    explicit JsonCursor(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    // Where the cursor stands, and the text from an earlier stand to here:
    // a value's raw text is `since(start)` after skipping it.
    const char *position() const { return m_at; }
    QByteArrayView since(const char *start) const { return QByteArrayView(start, m_at - start); }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    // The next character after white space, '\0' at the end.
    char peek()
    {
        skipSpace();
        return m_at < m_end ? *m_at : '\0';
    }
    bool expect(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    // Whether only white space is left.
    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

    // Past a string at the cursor, its escapes included; `escaped` tells
    // whether it has any.
    bool skipString(bool *escaped = nullptr)
    {
        if (peek() != '"')
            return false;
        ++m_at;
        // The closing quote is the first one no backslash escapes: found a
        // block at a time rather than a character at a time, since a list
        // of thousands of records is mostly strings.
        bool any = false;
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(m_at, '"', size_t(m_end - m_at)));
            if (!quote)
                return false;
            const auto *slash = static_cast<const char *>(std::memchr(m_at, '\\', size_t(quote - m_at)));
            if (!slash) {
                m_at = quote + 1;
                if (escaped)
                    *escaped = any;
                return true;
            }
            any = true;
            // Past the backslash and the character it escapes.
            if (m_end - slash < 2)
                return false;
            m_at = slash + 2;
        }
    }

    // Past a number, a string or a literal at the cursor (the caller has
    // seen that it is none of '{' and '[').
    bool skipScalar()
    {
        const char c = peek();
        if (c == '"')
            return skipString();
        if (c == '-' || (c >= '0' && c <= '9')) {
            while (m_at < m_end && isNumberChar(*m_at))
                ++m_at;
            return true;
        }
        const char *start = m_at;
        while (m_at < m_end && *m_at >= 'a' && *m_at <= 'z')
            ++m_at;
        const QByteArrayView word(start, m_at - start);
        return word == "true" || word == "false" || word == "null";
    }

    // A member's key at the cursor, raw (with its quotes), and the ':' after
    // it. A key whose escapes do not decode ends the read.
    bool readKey(QByteArrayView *raw, bool *escaped)
    {
        skipSpace();
        const char *start = m_at;
        if (!skipString(escaped))
            return false;
        *raw = since(start);
        QString decoded;
        if (*escaped && !decodeKey(*raw, &decoded))
            return false;
        return expect(':');
    }

    // A raw key without its quotes.
    static QByteArrayView bare(QByteArrayView raw) { return raw.sliced(1, raw.size() - 2); }

    // A raw key's text with its escapes decoded.
    static bool decodeKey(QByteArrayView raw, QString *out);

    // Whether a raw key reads `name` (plain ASCII).
    static bool keyIs(QByteArrayView raw, bool escaped, QLatin1StringView name)
    {
        if (!escaped)
            return bare(raw) == QByteArrayView(name.data(), name.size());
        QString decoded;
        return decodeKey(raw, &decoded) && decoded == name;
    }

    // Past any value at the cursor; `depth` is how many containers hold it.
    bool skipValue(int depth)
    {
        const char c = peek();
        if (c == '{')
            return members(depth, [&](QByteArrayView, bool) { return skipValue(depth + 1); });
        if (c == '[')
            return elements(depth, [&] { return skipValue(depth + 1); });
        return skipScalar();
    }

    // The members of the object at the cursor (held by `depth` containers),
    // each handed to `member` with its raw key and whether the key has
    // escapes; `member` reads the value.
    template<typename Member>
    bool members(int depth, const Member &member)
    {
        if (depth >= deepestNesting)
            return false;
        ++m_at;
        if (expect('}'))
            return true;
        for (;;) {
            QByteArrayView key;
            bool escaped = false;
            if (!readKey(&key, &escaped) || !member(key, escaped))
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

    // The elements of the list at the cursor, each read by `element`.
    template<typename Element>
    bool elements(int depth, const Element &element)
    {
        if (depth >= deepestNesting)
            return false;
        ++m_at;
        if (expect(']'))
            return true;
        for (;;) {
            if (!element())
                return false;
            if (expect(','))
                continue;
            return expect(']');
        }
    }

private:
    static bool isNumberChar(char c)
    {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    const char *m_at;
    const char *m_end;
};

}  // namespace quoven
