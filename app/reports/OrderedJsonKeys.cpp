#include "reports/OrderedJsonKeys.h"

#include "core/net/JsonCursor.h"

#include <QByteArrayView>
#include <QHash>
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
        : m_cursor(text)
    {
    }

    // False when the bytes are not one JSON value whose root is an object.
    bool scan(QList<ActivityRawElement> *orders)
    {
        if (m_cursor.peek() != '{')
            return false;
        const bool ok = m_cursor.members(0, [&](QByteArrayView key, bool escaped) {
            if (!JsonCursor::keyIs(key, escaped, QLatin1StringView("activities")))
                return m_cursor.skipValue(1);
            // A repeated "activities" key: the parsed value keeps the last.
            orders->clear();
            if (m_cursor.peek() != '[')
                return m_cursor.skipValue(1);
            return m_cursor.elements(1, [&] {
                orders->append(ActivityRawElement());
                return m_cursor.peek() == '{' ? walkActivity(&orders->last()) : m_cursor.skipValue(2);
            });
        });
        return ok && m_cursor.atEnd();
    }

private:
    JsonCursor m_cursor;
    // Each distinct metadata key decoded once; the lists share the strings.
    QHash<QByteArrayView, QString> m_keys;

    bool metadataKey(QByteArrayView raw, QString *out)
    {
        const auto found = m_keys.constFind(raw);
        if (found != m_keys.constEnd()) {
            *out = *found;
            return true;
        }
        if (!JsonCursor::decodeKey(raw, out))
            return false;
        m_keys.insert(raw, *out);
        return true;
    }

    // Which text field a raw key names, if any.
    static int activityFieldOf(QByteArrayView key, bool escaped)
    {
        static constexpr QLatin1StringView names[] = {
            QLatin1StringView("id"),          QLatin1StringView("action"),        QLatin1StringView("resource_type"),
            QLatin1StringView("resource_id"), QLatin1StringView("resource_name"), QLatin1StringView("staff_name"),
            QLatin1StringView("created_at"),
        };
        for (int i = 0; i < int(ActivityRawField::count); ++i) {
            if (JsonCursor::keyIs(key, escaped, names[i]))
                return i;
        }
        return -1;
    }

    bool walkActivity(ActivityRawElement *element)
    {
        QStringList *keys = &element->metadataKeys;
        return m_cursor.members(2, [&](QByteArrayView key, bool escaped) {
            if (!JsonCursor::keyIs(key, escaped, QLatin1StringView("metadata"))) {
                // A field under an escaped key is left empty: the caller then
                // looks it up in the parsed object, which decoded the key.
                const int field = activityFieldOf(key, escaped);
                m_cursor.skipSpace();
                const char *start = m_cursor.position();
                if (!m_cursor.skipValue(3))
                    return false;
                if (field >= 0)
                    element->fields[field] = escaped ? QByteArrayView() : m_cursor.since(start);
                return true;
            }
            keys->clear();
            if (m_cursor.peek() != '{')
                return m_cursor.skipValue(3);
            return m_cursor.members(3, [&](QByteArrayView raw, bool) {
                QString name;
                if (!metadataKey(raw, &name))
                    return false;
                // A repeated key keeps its last place, as the parsed value
                // keeps the last value.
                keys->removeAll(name);
                keys->append(name);
                return m_cursor.skipValue(4);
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
