#include "core/net/RawRecordFields.h"

#include "core/net/JsonCursor.h"

namespace quoven {

namespace {

// A strict reader of the JSON grammar's shape (what it steps over it checks
// only as far as needed to find where a value ends; the reply was parsed in
// full before, so a fault here only means "ask the parsed object").
class RawRecordScanner
{
public:
    RawRecordScanner(QByteArrayView text, QLatin1StringView listKey, const QList<QLatin1StringView> &fields)
        : m_cursor(text)
        , m_listKey(listKey)
    {
        m_names.reserve(fields.size());
        for (const QLatin1StringView field : fields)
            m_names.append(QByteArrayView(field.data(), field.size()));
    }

    bool scan(RawRecordFields *out)
    {
        out->fieldCount = m_names.size();
        if (m_cursor.peek() != '{')
            return false;
        const bool ok = m_cursor.members(0, [&](QByteArrayView key, bool escaped) {
            if (escaped || !isName(key, m_listKey) || m_cursor.peek() != '[')
                return m_cursor.skipValue(1);
            // A repeated list: the parsed value keeps the last.
            out->values.clear();
            out->escapedKeys.clear();
            out->elementCount = 0;
            out->allObjects = true;
            return list(out);
        });
        return ok && m_cursor.atEnd();
    }

private:
    JsonCursor m_cursor;
    QLatin1StringView m_listKey;
    QList<QByteArrayView> m_names;
    QList<qsizetype> m_seen;  // member place → the field it named last time (-1: none)

    static bool isName(QByteArrayView key, QLatin1StringView name)
    {
        return JsonCursor::bare(key) == QByteArrayView(name.data(), name.size());
    }

    // The field a plain key names, -1 for none. A server writes every
    // record's members in one order, so the field found at the same place in
    // the record before is tried first: the search is nearly always one
    // comparison.
    qsizetype fieldOf(QByteArrayView key, qsizetype place)
    {
        const QByteArrayView name = JsonCursor::bare(key);
        if (place < m_seen.size()) {
            const qsizetype guess = m_seen.at(place);
            if (guess >= 0 && name == m_names.at(guess))
                return guess;
        } else {
            m_seen.resize(place + 1, -1);
        }
        qsizetype field = -1;
        for (qsizetype f = 0; f < m_names.size() && field < 0; ++f)
            if (name == m_names.at(f))
                field = f;
        m_seen[place] = field;
        return field;
    }

    bool list(RawRecordFields *out)
    {
        return m_cursor.elements(1, [&] {
            const qsizetype base = out->values.size();
            out->values.resize(base + m_names.size());
            out->escapedKeys.append(false);
            ++out->elementCount;
            if (m_cursor.peek() != '{') {
                out->allObjects = false;
                return m_cursor.skipValue(2);
            }
            qsizetype place = 0;
            return m_cursor.members(2, [&](QByteArrayView key, bool escaped) {
                if (escaped)
                    out->escapedKeys.last() = true;
                const qsizetype field = escaped ? -1 : fieldOf(key, place);
                ++place;
                m_cursor.skipSpace();
                const char *start = m_cursor.position();
                if (!m_cursor.skipValue(3))
                    return false;
                if (field >= 0)
                    out->values[base + field] = m_cursor.since(start);
                return true;
            });
        });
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

std::optional<QByteArrayView> plainRawTextBytes(QByteArrayView raw)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.contains('\\'))
        return std::nullopt;
    return raw.sliced(1, raw.size() - 2);
}

std::optional<QString> plainRawText(QByteArrayView raw)
{
    const std::optional<QByteArrayView> bytes = plainRawTextBytes(raw);
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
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
