#include "core/net/JsonTextWalk.h"

// The list reader of RawRecordFields.h lives here too, beside the general
// walk whose grammar it follows.
#include "core/net/RawRecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quoven {

namespace {

// A forward-only reader over JSON text. Every step answers false on
// malformed input, which ends the walk.
class JsonTextWalker
{
public:
    JsonTextWalker(QByteArrayView text, const JsonTextVisitor &visit)
        : m_at(text.data())
        , m_end(text.data() + text.size())
        , m_visit(visit)
    {
    }

    bool walkDocument()
    {
        if (!walkValue())
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    // Deep enough for any reply; a guard against a stack overflow on hostile text.
    static constexpr int deepestNesting = 256;

    const char *m_at;
    const char *m_end;
    const JsonTextVisitor &m_visit;
    QList<JsonPathPart> m_path;

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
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

    bool walkValue()
    {
        const char c = peek();
        if (c == '{')
            return walkObject();
        if (c == '[')
            return walkArray();
        const char *start = m_at;
        JsonTextKind kind = JsonTextKind::literal;
        if (c == '"') {
            if (!skipString())
                return false;
            kind = JsonTextKind::string;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (m_at < m_end && QByteArrayView("+-.0123456789eE").contains(*m_at))
                ++m_at;
            kind = JsonTextKind::number;
        } else {
            while (m_at < m_end && *m_at >= 'a' && *m_at <= 'z')
                ++m_at;
            const QByteArrayView word(start, m_at - start);
            if (word != "true" && word != "false" && word != "null")
                return false;
        }
        m_visit(m_path, kind, QByteArrayView(start, m_at - start));
        return true;
    }

    bool walkObject()
    {
        if (m_path.size() >= deepestNesting)
            return false;
        m_visit(m_path, JsonTextKind::object, {});
        ++m_at;
        if (expect('}'))
            return true;
        for (;;) {
            QString key;
            if (!readKey(&key) || !expect(':'))
                return false;
            m_path.append(JsonPathPart{key, -1});
            const bool ok = walkValue();
            m_path.removeLast();
            if (!ok)
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

    bool walkArray()
    {
        if (m_path.size() >= deepestNesting)
            return false;
        m_visit(m_path, JsonTextKind::array, {});
        ++m_at;
        if (expect(']'))
            return true;
        for (qsizetype index = 0;; ++index) {
            m_path.append(JsonPathPart{QString(), index});
            const bool ok = walkValue();
            m_path.removeLast();
            if (!ok)
                return false;
            if (expect(','))
                continue;
            return expect(']');
        }
    }

    // Past a string at the cursor, its escapes included.
    bool skipString()
    {
        if (peek() != '"')
            return false;
        ++m_at;
        while (m_at < m_end && *m_at != '"') {
            if (*m_at == '\\' && ++m_at >= m_end)
                return false;
            ++m_at;
        }
        if (m_at >= m_end)
            return false;
        ++m_at;
        return true;
    }

    bool readKey(QString *out)
    {
        skipSpace();
        const char *start = m_at;
        if (!skipString())
            return false;
        const QByteArrayView raw(start, m_at - start);
        if (!raw.contains('\\')) {
            *out = QString::fromUtf8(raw.sliced(1, raw.size() - 2));
            return true;
        }
        // Let the JSON parser decode the escapes of this one key.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + raw.toByteArray() + "]");
        if (!doc.isArray())
            return false;
        *out = doc.array().at(0).toString();
        return true;
    }
};

}  // namespace

bool walkJsonText(QByteArrayView text, const JsonTextVisitor &visit)
{
    JsonTextWalker walker(text, visit);
    return walker.walkDocument();
}

bool jsonNumberWrittenAsReal(QByteArrayView raw)
{
    return raw.contains('.') || raw.contains('e') || raw.contains('E');
}

}  // namespace quoven

namespace quoven {

namespace {

// A strict reader of the JSON grammar's shape (what it steps over it checks
// only as far as needed to find where a value ends; the reply was parsed in
// full before, so a fault here only means "ask the parsed object").
class RawRecordScanner
{
public:
    RawRecordScanner(QByteArrayView text, QLatin1StringView listKey, const QList<QLatin1StringView> &fields)
        : m_at(text.data())
        , m_end(text.data() + text.size())
        , m_listKey(listKey)
        , m_fields(fields)
    {
    }

    bool scan(RawRecordFields *out)
    {
        out->fieldCount = m_fields.size();
        if (peek() != '{')
            return false;
        const bool ok = members(0, [&](QByteArrayView key, bool escaped) {
            if (escaped || !isName(key, m_listKey) || peek() != '[')
                return skipValue(1);
            // A repeated list: the parsed value keeps the last.
            out->values.clear();
            out->escapedKeys.clear();
            out->elementCount = 0;
            return list(out);
        });
        if (!ok)
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    static constexpr int deepestNesting = 256;

    const char *m_at;
    const char *m_end;
    QLatin1StringView m_listKey;
    const QList<QLatin1StringView> &m_fields;

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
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
    static bool isName(QByteArrayView key, QLatin1StringView name)
    {
        return key == QByteArrayView(name.data(), name.size());
    }

    bool skipString(bool *escaped)
    {
        if (peek() != '"')
            return false;
        ++m_at;
        bool any = false;
        while (m_at < m_end && *m_at != '"') {
            if (*m_at == '\\') {
                any = true;
                if (++m_at >= m_end)
                    return false;
            }
            ++m_at;
        }
        if (m_at >= m_end)
            return false;
        ++m_at;
        *escaped = any;
        return true;
    }

    // The members of the object at the cursor, each handed to `member` with
    // its key (without quotes) and whether the key has escapes; `member`
    // reads the value.
    template<typename Member>
    bool members(int depth, const Member &member)
    {
        if (depth >= deepestNesting)
            return false;
        ++m_at;
        if (expect('}'))
            return true;
        for (;;) {
            skipSpace();
            const char *start = m_at;
            bool escaped = false;
            if (!skipString(&escaped))
                return false;
            const QByteArrayView key(start + 1, m_at - start - 2);
            if (!expect(':') || !member(key, escaped))
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

    bool skipValue(int depth)
    {
        const char c = peek();
        if (c == '{')
            return members(depth, [&](QByteArrayView, bool) { return skipValue(depth + 1); });
        if (c == '[') {
            if (depth >= deepestNesting)
                return false;
            ++m_at;
            if (expect(']'))
                return true;
            for (;;) {
                if (!skipValue(depth + 1))
                    return false;
                if (expect(','))
                    continue;
                return expect(']');
            }
        }
        if (c == '"') {
            bool escaped = false;
            return skipString(&escaped);
        }
        const char *start = m_at;
        if (c == '-' || (c >= '0' && c <= '9')) {
            while (m_at < m_end
                   && ((*m_at >= '0' && *m_at <= '9') || *m_at == '+' || *m_at == '-' || *m_at == '.' || *m_at == 'e'
                       || *m_at == 'E'))
                ++m_at;
            return true;
        }
        while (m_at < m_end && *m_at >= 'a' && *m_at <= 'z')
            ++m_at;
        const QByteArrayView word(start, m_at - start);
        return word == "true" || word == "false" || word == "null";
    }

    bool list(RawRecordFields *out)
    {
        ++m_at;
        if (expect(']'))
            return true;
        for (;;) {
            const qsizetype base = out->values.size();
            out->values.resize(base + m_fields.size());
            out->escapedKeys.append(false);
            ++out->elementCount;
            bool ok = true;
            if (peek() == '{') {
                ok = members(2, [&](QByteArrayView key, bool escaped) {
                    if (escaped)
                        out->escapedKeys.last() = true;
                    qsizetype field = -1;
                    if (!escaped)
                        for (qsizetype f = 0; f < m_fields.size() && field < 0; ++f)
                            if (isName(key, m_fields.at(f)))
                                field = f;
                    skipSpace();
                    const char *start = m_at;
                    if (!skipValue(3))
                        return false;
                    if (field >= 0)
                        out->values[base + field] = QByteArrayView(start, m_at - start);
                    return true;
                });
            } else {
                ok = skipValue(2);
            }
            if (!ok)
                return false;
            if (expect(','))
                continue;
            return expect(']');
        }
    }
};

}  // namespace

std::optional<RawRecordFields> scanRawRecordFields(QByteArrayView body, QLatin1StringView listKey,
                                                   const QList<QLatin1StringView> &fields)
{
    RawRecordFields out;
    RawRecordScanner scanner(body, listKey, fields);
    if (!scanner.scan(&out))
        return std::nullopt;
    return out;
}

std::optional<QString> plainRawText(QByteArrayView raw)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.contains('\\'))
        return std::nullopt;
    return QString::fromUtf8(raw.sliced(1, raw.size() - 2));
}

std::optional<qint64> plainRawInteger(QByteArrayView raw)
{
    const bool negative = raw.startsWith('-');
    const QByteArrayView digits = negative ? raw.sliced(1) : raw;
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<bool> plainRawFlag(QByteArrayView raw)
{
    if (raw == "true")
        return true;
    if (raw == "false")
        return false;
    return std::nullopt;
}

}  // namespace quoven
