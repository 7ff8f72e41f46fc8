#include "core/net/JsonTextWalk.h"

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
