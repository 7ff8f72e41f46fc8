/*
 * Checks three groups of helpers that widgets build on: formatters that rewrite typed text,
 * functions that choose sizes from a width, and a parser that turns SVG path text into a
 * QPainterPath. A formatter takes the old and the new editing value and returns the value to show,
 * with its selection and composing range, so most tests call it without a widget. One test
 * installs a formatter on a real QLineEdit and types into it. The layout rows sit on both sides of
 * each step in width, and the parser is tested for its results and for the errors it throws.
 */
#include "support/TestRegistry.h"
#include "ui/InputFormatters.h"
#include "ui/Layout.h"
#include "ui/SvgPath.h"

#include <QLineEdit>
#include <QTest>

using namespace quoven;

// Input formatters, the layout functions and the SVG path parser.
class InputToolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void digitsOnly_data()
    {
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lone minus stays") << true << QStringLiteral("-") << QStringLiteral("-");
        QTest::newRow("negative grouped") << true << QStringLiteral("-12345") << QStringLiteral("-12.345");
        QTest::newRow("letters dropped") << true << QStringLiteral("12a3") << QStringLiteral("123");
        // The spaces are dropped first, so the minus still counts as leading.
        QTest::newRow("minus after spaces") << true << QStringLiteral("  -7") << QStringLiteral("-7");
        QTest::newRow("minus not allowed") << false << QStringLiteral("-12") << QStringLiteral("12");
        QTest::newRow("nothing left") << false << QStringLiteral("abc") << QString();
        // Dots already in the text are thrown away and placed again: 1.2345 becomes 12345 and then
        // 12.345.
        QTest::newRow("regrouped") << false << QStringLiteral("1.2345") << QStringLiteral("12.345");
        QTest::newRow("millions") << false << QStringLiteral("1000000") << QStringLiteral("1.000.000");
    }
    void digitsOnly()
    {
        QFETCH(bool, allowNegative);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const DigitsOnlyInputFormatter formatter(allowNegative);
        // The cursor stands at 1 and the range 0 to 1 is being composed. After formatting, the
        // cursor must be at the end, since the old position no longer fits the new text, and the
        // composing range must be cleared to -1.
        EditingValue next{typed, 1, 1, 0, 1};
        const EditingValue out = formatter.formatEditUpdate({}, next);
        QCOMPARE(out.text, shown);
        QCOMPARE(out.selectionBase, int(shown.size()));
        QCOMPARE(out.selectionExtent, int(shown.size()));
        QCOMPARE(out.composingStart, -1);
    }

    void upperCaseKeepsTheSelection()
    {
        const UpperCaseInputFormatter formatter;
        const EditingValue typed{QStringLiteral("abc"), 1, 2, 0, 3};
        const EditingValue out = formatter.formatEditUpdate({}, typed);
        QCOMPARE(out.text, QStringLiteral("ABC"));
        // Upper-casing "abc" keeps its length, so the selection stays valid and is kept, unlike in
        // the digits formatter.
        QCOMPARE(out.selectionBase, 1);
        QCOMPARE(out.selectionExtent, 2);
        QCOMPARE(out.composingStart, -1);
        const EditingValue already{QStringLiteral("ABC"), 3, 3, 0, 3};
        // Text that needs no change comes back as the same value, with its composing range still 0
        // to 3.
        QCOMPARE(formatter.formatEditUpdate({}, already), already);
    }

    void characterCapCutsPastedText()
    {
        const CharacterCapInputFormatter formatter(300);
        const EditingValue fits = EditingValue::withCursorAtEnd(QString(300, u'x'));
        QCOMPARE(formatter.formatEditUpdate({}, fits), fits);
        const EditingValue pasted{QString(301, u'x'), 5, 5, -1, -1};
        const EditingValue out = formatter.formatEditUpdate({}, pasted);
        QCOMPARE(out.text, QString(300, u'x'));
        // The cursor was at 5 and moves to the end of the cut text.
        QCOMPARE(out.selectionBase, 300);
        // A letter with a combining mark is one character of the 300.
        const QString marked = QString(QStringLiteral("e\u0301")).repeated(301);
        // 300 characters of two UTF-16 units each make 600 units, so the cut never parts a letter
        // from its mark.
        QCOMPARE(formatter.formatEditUpdate({}, EditingValue::withCursorAtEnd(marked)).text.size(), 600);
    }

    void formattersRunOnTypedText()
    {
        QLineEdit edit;
        installInputFormatters(&edit, {std::make_shared<DigitsOnlyInputFormatter>(false)});
        QStringList heard;
        connect(&edit, &QLineEdit::textChanged, &edit, [&](const QString &t) { heard << t; });
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("12a345"));
        QCOMPARE(edit.text(), QStringLiteral("12.345"));
        // Five digits and one grouping dot put the cursor at 6, after the last digit.
        QCOMPARE(edit.cursorPosition(), 6);
        // The last signal must carry the grouped text, so that listeners don't end up with the raw
        // input.
        QCOMPARE(heard.last(), QStringLiteral("12.345"));
    }

    void pagePadding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("padding");
        // In the rows beside the rail, the rail takes 248 and the step is judged by what is left:
        // 1100 leaves 852 and gets 24, while 1148 leaves 900 and gets 32.
        QTest::newRow("1100: beside the rail 852") << 1100 << 24;
        QTest::newRow("1148: beside the rail 900") << 1148 << 32;
        QTest::newRow("599") << 599 << 16;
        QTest::newRow("600") << 600 << 24;
        QTest::newRow("899") << 899 << 24;
        QTest::newRow("900: beside the rail 652") << 900 << 24;
    }
    void pagePadding()
    {
        QFETCH(int, width);
        QFETCH(int, padding);
        QCOMPARE(quoven::pagePadding(double(width)), padding);
        QWidget window;
        window.resize(width, 400);
        QWidget child(&window);
        // The child keeps its own small default size, so the right answer shows that the width is
        // taken from its window.
        QCOMPARE(quoven::pagePadding(&child), padding);
    }

    void formFactor_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("factor");
        QTest::newRow("599") << 599 << int(FormFactor::mobile);
        // A step belongs to the larger class: 600 is already tablet and 1024 already desktop.
        QTest::newRow("600") << 600 << int(FormFactor::tablet);
        QTest::newRow("1023") << 1023 << int(FormFactor::tablet);
        QTest::newRow("1024") << 1024 << int(FormFactor::desktop);
    }
    void formFactor()
    {
        QFETCH(int, width);
        QFETCH(int, factor);
        QCOMPARE(int(formFactorOf(double(width))), factor);
    }

    void touchTarget()
    {
        // 16 + 2 × 14 makes a target of 44. For 40 the same sum would leave a padding of 2, but
        // the result is 8.
        QCOMPARE(touchTargetPadding(16), 14.0);
        QCOMPARE(touchTargetPadding(40), 8.0);
        // At scale 1.0 the base height comes back unchanged; a larger text scale must raise it.
        QCOMPARE(textLinesHeight({QFont()}, 100, 1.0), 100.0);
        QVERIFY(textLinesHeight({QFont()}, 100, 1.5) > 100.0);
    }

    void svgPathReadsAbsoluteCommands()
    {
        // After M and its first point, further pairs are read as lines, so 10 10 and 20 0 need no
        // L.
        const QPainterPath path = parseSvgPath(QStringLiteral("M0 0 10 10 20 0Z"));
        QCOMPARE(path.elementCount(), 4);  // the close adds the line back to the start
        QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(10, 10));
        QCOMPARE(QPointF(path.elementAt(2)), QPointF(20, 0));
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(0, 0));

        // The minus sign starts a new number without a separator, and the exponent is read too:
        // -2.5e1 is -25.
        const QPainterPath signs = parseSvgPath(QStringLiteral("M1-2.5e1"));
        QCOMPARE(QPointF(signs.elementAt(0)), QPointF(1, -25));

        // H keeps the current y and V the current x. A curve fills three elements, 3 to 5, so its
        // end point is element 5 and the line after it is element 6.
        const QPainterPath mixed = parseSvgPath(QStringLiteral("M2,3H7V9C1 2 3 4 5 6L.5 -1"));
        QCOMPARE(QPointF(mixed.elementAt(1)), QPointF(7, 3));
        QCOMPARE(QPointF(mixed.elementAt(2)), QPointF(7, 9));
        QCOMPARE(mixed.elementAt(3).type, QPainterPath::CurveToElement);
        QCOMPARE(QPointF(mixed.elementAt(5)), QPointF(5, 6));
        QCOMPARE(QPointF(mixed.elementAt(6)), QPointF(0.5, -1));
    }

    void svgPathFailures_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("relative move") << QStringLiteral("m0 0") << QStringLiteral("lệnh path không hỗ trợ: m");
        QTest::newRow("missing number") << QStringLiteral("L5") << QStringLiteral("path thiếu số sau lệnh L");
        // A number with no command before it is reported as the command "null". Z takes no numbers
        // and ends the command, so the next row fails the same way.
        QTest::newRow("number first") << QStringLiteral("5 5") << QStringLiteral("lệnh path không hỗ trợ: null");
        QTest::newRow("number after close") << QStringLiteral("M0 0Z 4") << QStringLiteral("lệnh path không hỗ trợ: null");
        QTest::newRow("arc") << QStringLiteral("M0 0A1 1 0 0 1 2 2") << QStringLiteral("lệnh path không hỗ trợ: A");
        // C needs six numbers, and Z arrives after three.
        QTest::newRow("letter where a number belongs") << QStringLiteral("C1 2 3Z")
                                                       << QStringLiteral("path thiếu số sau lệnh C");
    }
    void svgPathFailures()
    {
        QFETCH(QString, data);
        QFETCH(QString, message);
        try {
            parseSvgPath(data);
            // Reached when the parser throws nothing; QFAIL records the failure and returns.
            QFAIL("expected a format error");
        } catch (const SvgPathFormatError &e) {
            QCOMPARE(e.message(), message);
            // The error carries the whole input text, not just the part that failed.
            QCOMPARE(e.source(), data);
        }
    }
};

QUOVEN_TEST(InputToolsTest)
#include "InputToolsTest.moc"
