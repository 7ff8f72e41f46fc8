/*
 * Walks a JSON text by recursive descent and hands each value to the caller's callback. One cursor
 * moves through the text while a shared path grows by a key or index before each child and shrinks
 * after it, so at each visit the path leads to the value reported. A false from any level ends the
 * whole walk.
 */
#include "core/net/JsonTextWalk.h"

#include "core/net/JsonCursor.h"

namespace quoven {

namespace {

// The general walk: every value in the order of the text, with its path.
class JsonTextWalker
{
public:
    JsonTextWalker(QByteArrayView text, const JsonTextVisitor &visit)
        : m_cursor(text)
        , m_visit(visit)
    {
    }

    bool walkDocument() { return walkValue() && m_cursor.atEnd(); }

private:
    JsonCursor m_cursor;
    const JsonTextVisitor &m_visit;
    QList<JsonPathPart> m_path;

    bool walkValue()
    {
        const char c = m_cursor.peek();
        if (c == '{') {
            // The path length is the nesting depth, so this check bounds the recursion.
            if (m_path.size() >= JsonCursor::deepestNesting)
                return false;
            m_visit(m_path, JsonTextKind::object, {});
            return m_cursor.members(int(m_path.size()), [&](QByteArrayView raw, bool) {
                QString key;
                JsonCursor::decodeKey(raw, &key);
                m_path.append(JsonPathPart{key, -1});
                const bool ok = walkValue();
                // Runs after a failed child too, so each append is undone.
                m_path.removeLast();
                return ok;
            });
        }
        if (c == '[') {
            if (m_path.size() >= JsonCursor::deepestNesting)
                return false;
            m_visit(m_path, JsonTextKind::array, {});
            qsizetype index = 0;
            return m_cursor.elements(int(m_path.size()), [&] {
                m_path.append(JsonPathPart{QString(), index++});
                const bool ok = walkValue();
                m_path.removeLast();
                return ok;
            });
        }
        const char *start = m_cursor.position();
        if (!m_cursor.skipScalar())
            return false;
        // The first character is enough to tell the kind: -3 is a number, "3" in quotes a string,
        // and whatever else skipScalar accepts a literal.
        const JsonTextKind kind = c == '"'                               ? JsonTextKind::string
                                  : (c == '-' || (c >= '0' && c <= '9')) ? JsonTextKind::number
                                                                         : JsonTextKind::literal;
        m_visit(m_path, kind, m_cursor.since(start));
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
