#include "reports/OrderedJsonKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace quoven {

namespace {

// A forward-only reader over JSON text that skips values and reads keys.
// Every step answers false on malformed input, ending the walk.
class KeyOrderScanner
{
public:
    explicit KeyOrderScanner(const QByteArray &bytes)
        : m_data(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    bool walkLog(QList<QStringList> &orders)
    {
        if (!expect('{'))
            return false;
        return walkObject([&](const QString &key) {
            if (key == u"activities" && peek() == '[')
                return walkActivities(orders);
            return skipValue();
        });
    }

private:
    const char *m_data;
    const char *m_end;
    int m_depth = 0;

    void skipSpace()
    {
        while (m_data < m_end && (*m_data == ' ' || *m_data == '\t' || *m_data == '\n' || *m_data == '\r'))
            ++m_data;
    }
    char peek()
    {
        skipSpace();
        return m_data < m_end ? *m_data : '\0';
    }
    bool expect(char c)
    {
        if (peek() != c)
            return false;
        ++m_data;
        return true;
    }

    // The members of an object whose "{" was read; `member` reads the value.
    template<class Member>
    bool walkObject(Member member)
    {
        if (expect('}'))
            return true;
        for (;;) {
            QString key;
            if (!readString(&key) || !expect(':') || !member(key))
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

    bool walkActivities(QList<QStringList> &orders)
    {
        expect('[');
        if (expect(']'))
            return true;
        for (;;) {
            QStringList keys;
            if (peek() == '{') {
                ++m_data;
                const bool ok = walkObject([&](const QString &key) {
                    if (key == u"metadata" && peek() == '{') {
                        keys.clear();
                        return readKeys(keys);
                    }
                    return skipValue();
                });
                if (!ok)
                    return false;
            } else if (!skipValue()) {
                return false;
            }
            orders.append(keys);
            if (expect(','))
                continue;
            return expect(']');
        }
    }

    bool readKeys(QStringList &keys)
    {
        expect('{');
        return walkObject([&](const QString &key) {
            keys.removeAll(key);
            keys.append(key);
            return skipValue();
        });
    }

    // A string at the cursor; its text decoded when `out` is given.
    bool readString(QString *out)
    {
        if (peek() != '"')
            return false;
        const char *start = ++m_data;
        bool escaped = false;
        while (m_data < m_end && *m_data != '"') {
            if (*m_data == '\\') {
                escaped = true;
                if (++m_data >= m_end)
                    return false;
            }
            ++m_data;
        }
        if (m_data >= m_end)
            return false;
        if (out) {
            const QByteArray raw(start - 1, int(m_data - start) + 2);
            if (!escaped) {
                *out = QString::fromUtf8(start, int(m_data - start));
            } else {
                // Let the JSON parser decode the escapes of this one string.
                const QJsonDocument doc = QJsonDocument::fromJson("[" + raw + "]");
                *out = doc.array().at(0).toString();
            }
        }
        ++m_data;
        return true;
    }

    bool skipValue()
    {
        const char c = peek();
        if (c == '"')
            return readString(nullptr);
        if (c == '{' || c == '[') {
            if (++m_depth > 256)
                return false;
            ++m_data;
            const char close = c == '{' ? '}' : ']';
            if (expect(close)) {
                --m_depth;
                return true;
            }
            for (;;) {
                if (c == '{' && (!readString(nullptr) || !expect(':')))
                    return false;
                if (!skipValue())
                    return false;
                if (expect(','))
                    continue;
                --m_depth;
                return expect(close);
            }
        }
        // A number, true, false or null.
        const char *start = m_data;
        while (m_data < m_end && *m_data != ',' && *m_data != '}' && *m_data != ']' && *m_data != ' '
               && *m_data != '\n' && *m_data != '\r' && *m_data != '\t')
            ++m_data;
        return m_data > start;
    }
};

}  // namespace

QList<QStringList> activityMetadataKeyOrders(const QByteArray &body)
{
    QList<QStringList> orders;
    KeyOrderScanner scanner(body);
    if (!scanner.walkLog(orders))
        return {};
    return orders;
}

}  // namespace quoven
