/*
 * Feeds small JSON texts to walkJsonText and checks what its visitor is handed. jsonWalkLines
 * turns each visit into one line of text and passes on the walk's verdict, so one test can compare
 * a whole document as a list while the malformed rows look at the verdict alone. The number table
 * does not walk at all: it gives raw number text straight to jsonNumberWrittenAsReal.
 */
#include "core/net/JsonTextWalk.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace {

// Each visit as one line: the path ("a/0/b", "#" for an index), the kind and
// a scalar's raw text.
QStringList jsonWalkLines(const QByteArray &text, bool *walked = nullptr)
{
    QStringList lines;
    const bool ok = walkJsonText(text, [&lines](const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView raw) {
        QStringList parts;
        for (const JsonPathPart &part : path)
            parts.append(part.isIndex() ? QStringLiteral("#%1").arg(part.index) : part.key);
        // Indexed by the kind's numeric value, so the order here must follow JsonTextKind; a kind
        // added to the enum without a name here would shift the labels or read past the table.
        static const char *const kinds[] = {"object", "array", "string", "number", "literal"};
        // The root has an empty path, so the join gives nothing and its line reads "/ object".
        QString line = u'/' + parts.join(u'/') + u' ' + QLatin1String(kinds[int(kind)]);
        if (!raw.isEmpty())
            line += u' ' + QString::fromUtf8(raw);
        lines.append(line);
    });
    if (walked)
        *walked = ok;
    return lines;
}

}  // namespace

// The walk over reply text: values in the order written, with their paths,
// numbers as written, escaped keys decoded, and malformed text refused.
class JsonTextWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void visitsInWrittenOrder()
    {
        // The key is written with escapes and must arrive decoded as mé", while the string value
        // stays raw: its quotes and backslash are kept, and the bracket inside it must not close
        // the array.
        const QByteArray text = " {\"z\": 18.0, \"a\": [1e2, -0, {\"m\\u00e9\\\"\": \"x\\\"]\"}], \"n\": null ,\"t\":true,\"e\":{}}\n";
        bool walked = false;
        const QStringList lines = jsonWalkLines(text, &walked);
        QVERIFY(walked);
        const QStringList expected{
            "/ object",
            "/z number 18.0",
            "/a array",
            "/a/#0 number 1e2",
            "/a/#1 number -0",
            "/a/#2 object",
            QString::fromUtf8("/a/#2/mé\" string \"x\\\"]\""),
            "/n literal null",
            "/t literal true",
            "/e object",
        };
        QCOMPARE(lines, expected);
    }

    void refusesMalformedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("cut short") << QByteArray("{\"a\":[1,2");
        QTest::newRow("open string") << QByteArray("{\"a\":\"x");
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
        QTest::newRow("unquoted key") << QByteArray("{a:1}");
        QTest::newRow("bare word") << QByteArray("[nope]");
        QTest::newRow("trailing text") << QByteArray("{} {}");
        // The brackets balance, so only the depth of 300 can be the reason for refusal.
        QTest::newRow("too deep") << QByteArray(300, '[') + QByteArray(300, ']');
    }
    void refusesMalformedText()
    {
        QFETCH(QByteArray, text);
        // Starts as true so the check passes only when the walk's own false was written over it.
        bool walked = true;
        jsonWalkLines(text, &walked);
        QVERIFY(!walked);
    }

    void numberForms_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("real");
        QTest::newRow("integer") << QByteArray("18") << false;
        QTest::newRow("negative integer") << QByteArray("-3") << false;
        // Whole in value, yet real because of how it is written.
        QTest::newRow("point") << QByteArray("18.0") << true;
        QTest::newRow("exponent") << QByteArray("1e2") << true;
        QTest::newRow("capital exponent") << QByteArray("2E-3") << true;
    }
    void numberForms()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, real);
        QCOMPARE(jsonNumberWrittenAsReal(raw), real);
    }
};

QUOVEN_TEST(JsonTextWalkTest)
#include "JsonTextWalkTest.moc"
