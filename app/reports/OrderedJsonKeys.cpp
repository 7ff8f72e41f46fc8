#include "reports/OrderedJsonKeys.h"

#include <QByteArrayView>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace quoven {

namespace {

// One forward pass over the reply bytes that looks only at the keys it needs
// ("activities", each element's "metadata" and that object's own keys) and
// steps over everything else without making a string. A log of thousands of
// activities is read on every range change, so a general walk that names
// every value's path costs more than the parse itself. It accepts and refuses
// the same texts as walkJsonText, so a reply that walks there walks here.
class ActivityKeyOrderScanner
{
public:
    explicit ActivityKeyOrderScanner(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    // False when the bytes are not one JSON value whose root is an object.
    bool scan(QList<ActivityRawElement> *orders)
    {
        if (peek() != '{')
            return false;
        if (!walkRoot(orders))
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    // As deep as the general walk allows, a guard against a stack overflow
    // on hostile text.
    static constexpr int deepestNesting = 256;

    const char *m_at;
    const char *m_end;
    // Each distinct metadata key decoded once; the lists share the strings.
    QHash<QByteArrayView, QString> m_keys;
    // Whether the key read last has escapes.
    bool m_keyEscaped = false;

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

    // Past a string at the cursor, its escapes included; `escaped` tells
    // whether it has any.
    bool skipString(bool *escaped = nullptr)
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
        if (escaped)
            *escaped = any;
        return true;
    }

    // A key's raw text, quotes included, and the ':' after it. A key whose
    // escapes do not decode ends the walk, as it does the general one.
    bool readKey(QByteArrayView *raw)
    {
        skipSpace();
        const char *start = m_at;
        bool escaped = false;
        if (!skipString(&escaped))
            return false;
        *raw = QByteArrayView(start, m_at - start);
        QString decoded;
        if (escaped && !decodeKey(*raw, &decoded))
            return false;
        m_keyEscaped = escaped;
        return expect(':');
    }

    static bool decodeKey(QByteArrayView raw, QString *out)
    {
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

    // Whether the raw key just read (one that decodes) reads `name` (plain
    // ASCII).
    bool keyIs(QByteArrayView raw, QLatin1StringView name) const
    {
        if (!m_keyEscaped)
            return raw.sliced(1, raw.size() - 2) == QByteArrayView(name.data(), name.size());
        QString decoded;
        return decodeKey(raw, &decoded) && decoded == name;
    }

    bool metadataKey(QByteArrayView raw, QString *out)
    {
        const auto found = m_keys.constFind(raw);
        if (found != m_keys.constEnd()) {
            *out = *found;
            return true;
        }
        if (!decodeKey(raw, out))
            return false;
        m_keys.insert(raw, *out);
        return true;
    }

    static bool activityNumberChar(char c)
    {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    // Any value at the cursor; `depth` is how many containers hold it.
    bool skipValue(int depth)
    {
        const char c = peek();
        if (c == '{') {
            if (depth >= deepestNesting)
                return false;
            ++m_at;
            if (expect('}'))
                return true;
            for (;;) {
                QByteArrayView key;
                if (!readKey(&key) || !skipValue(depth + 1))
                    return false;
                if (expect(','))
                    continue;
                return expect('}');
            }
        }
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
        if (c == '"')
            return skipString();
        if (c == '-' || (c >= '0' && c <= '9')) {
            while (m_at < m_end && activityNumberChar(*m_at))
                ++m_at;
            return true;
        }
        const char *start = m_at;
        while (m_at < m_end && *m_at >= 'a' && *m_at <= 'z')
            ++m_at;
        const QByteArrayView word(start, m_at - start);
        return word == "true" || word == "false" || word == "null";
    }

    // The members of an object at the cursor (depth `depth`), each handed
    // to `member` with its raw key; `member` reads the value.
    template<typename Member>
    bool walkMembers(int depth, const Member &member)
    {
        if (depth >= deepestNesting)
            return false;
        ++m_at;
        if (expect('}'))
            return true;
        for (;;) {
            QByteArrayView key;
            if (!readKey(&key) || !member(key))
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

    bool walkRoot(QList<ActivityRawElement> *orders)
    {
        return walkMembers(0, [&](QByteArrayView key) {
            if (!keyIs(key, QLatin1StringView("activities")))
                return skipValue(1);
            // A repeated "activities" key: the parsed value keeps the last.
            orders->clear();
            if (peek() != '[')
                return skipValue(1);
            return walkActivities(orders);
        });
    }

    bool walkActivities(QList<ActivityRawElement> *orders)
    {
        if (1 >= deepestNesting)
            return false;
        ++m_at;
        if (expect(']'))
            return true;
        for (;;) {
            orders->append(ActivityRawElement());
            const bool ok = peek() == '{' ? walkActivity(&orders->last()) : skipValue(2);
            if (!ok)
                return false;
            if (expect(','))
                continue;
            return expect(']');
        }
    }

    // Which text field a raw key names, if any; `escaped` when it is written
    // with escapes.
    int activityFieldOf(QByteArrayView key, bool *escaped) const
    {
        static constexpr QLatin1StringView names[] = {
            QLatin1StringView("id"),          QLatin1StringView("action"),        QLatin1StringView("resource_type"),
            QLatin1StringView("resource_id"), QLatin1StringView("resource_name"), QLatin1StringView("staff_name"),
            QLatin1StringView("created_at"),
        };
        *escaped = m_keyEscaped;
        QString decoded;
        if (*escaped && !decodeKey(key, &decoded))
            return -1;
        const QByteArrayView bare = key.sliced(1, key.size() - 2);
        for (int i = 0; i < int(ActivityRawField::count); ++i) {
            if (*escaped ? decoded == names[i] : bare == QByteArrayView(names[i].data(), names[i].size()))
                return i;
        }
        return -1;
    }

    bool walkActivity(ActivityRawElement *element)
    {
        QStringList *keys = &element->metadataKeys;
        return walkMembers(2, [&](QByteArrayView key) {
            if (!keyIs(key, QLatin1StringView("metadata"))) {
                // A field under an escaped key is left empty: the caller then
                // looks it up in the parsed object, which decoded the key.
                bool escaped = false;
                const int field = activityFieldOf(key, &escaped);
                skipSpace();
                const char *start = m_at;
                if (!skipValue(3))
                    return false;
                if (field >= 0)
                    element->fields[field] = escaped ? QByteArrayView() : QByteArrayView(start, m_at - start);
                return true;
            }
            keys->clear();
            if (peek() != '{')
                return skipValue(3);
            return walkMembers(3, [&](QByteArrayView raw) {
                QString name;
                if (!metadataKey(raw, &name))
                    return false;
                // A repeated key keeps its last place, as the parsed value
                // keeps the last value.
                keys->removeAll(name);
                keys->append(name);
                return skipValue(4);
            });
        });
    }
};

}  // namespace

QList<ActivityRawElement> activityRawElements(const QByteArray &body)
{
    QList<ActivityRawElement> elements;
    ActivityKeyOrderScanner scanner(body);
    if (!scanner.scan(&elements))
        return {};
    return elements;
}

QList<QStringList> activityMetadataKeyOrders(const QByteArray &body)
{
    QList<QStringList> orders;
    for (const ActivityRawElement &element : activityRawElements(body))
        orders.append(element.metadataKeys);
    return orders;
}

}  // namespace quoven
