/*
 * Drives the single-date dialog through its whole life: start it on a parent window, find the open
 * route, press a button or key, then wait for the answer. An answer is an optional date, where no
 * value means the user backed out. Each test gets a new shown window with animations off, and the
 * dialog runs alongside the test code, so a test must keep the started handle until it has waited
 * for the result. The checks cover bounds, editing in the field, both ways of leaving, button
 * texts and the field's width.
 */
#include "ui/dates/DatePickDialog.h"

#include "DateWidgetsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/Buttons.h"
#include "ui/theme/AppTheme.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

// Lets the optional date travel through QTest's data tables. It has to stand at global scope and
// before the first column of that type; the alias below names the same type, so one declaration
// serves both.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

using Answer = std::optional<QDate>;

}  // namespace

// The single-date dialog.
class DatePickDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    // Starts the dialog and returns at once with a handle to the pending answer. It needs the
    // window made by init(). Without a last date the range is open at its end.
    Started<Answer> show(QDate first, QDate initial, std::optional<QDate> last = std::nullopt)
    {
        return Started<Answer>(showDatePickDialog(window.get(), AppLocalizationsEn(), first, initial,
                                                  QStringLiteral("Ngày bắt đầu"), last));
    }
    // Searches the whole tree below the route by object name and gives null when nothing matches.
    static PressScaleButton *button(DialogRoute *route, const char *name)
    {
        return route->findChild<PressScaleButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        // Set before any widget is shown, so that no transition starts and the tests need not wait
        // one out.
        overrideAnimationsDisabled(true);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
    }
    void cleanup()
    {
        // The window goes while animations are still off; the override is lifted after that, so it
        // does not reach the next test class.
        window.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Select answers the current choice moved into the bounds.
    void selectAnswersTheChoiceWithinBounds_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("initial");
        // QTest checks each streamed value against its column's type at run time, so the rows
        // below write Answer() or Answer(date) rather than nullopt or a bare date.
        QTest::addColumn<Answer>("last");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("inside") << QDate(2024, 1, 1) << QDate(2024, 5, 10) << Answer() << QDate(2024, 5, 10);
        // The start, 10 May, lies before the first allowed day, 1 June, so pressing Select without
        // touching the field answers 1 June.
        QTest::newRow("before the first date") << QDate(2024, 6, 1) << QDate(2024, 5, 10) << Answer()
                                               << QDate(2024, 6, 1);
        QTest::newRow("after the last date") << QDate(2024, 1, 1) << QDate(2024, 9, 10) << Answer(QDate(2024, 8, 31))
                                             << QDate(2024, 8, 31);
    }
    void selectAnswersTheChoiceWithinBounds()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, initial);
        QFETCH(Answer, last);
        QFETCH(QDate, expected);
        auto answer = show(first, initial, last);
        DialogRoute *route = openRoute();
        // A failed QVERIFY returns from the test, which keeps the route from being used when it is
        // null.
        QVERIFY(route);
        click(button(route, "datePickSelect"));
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), Answer(expected));
    }

    void changesInThePickerAreTaken()
    {
        auto answer = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        DialogRoute *route = openRoute();
        QVERIFY(route);
        QDateEdit *picker = datePickerOf(route);
        QVERIFY(picker);
        QCOMPARE(picker->date(), QDate(2024, 5, 10));
        picker->setFocus();
        // The arrow key steps whichever section is current, so the day is chosen explicitly: 10
        // May becomes 11 May, not 10 June or another year.
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2024, 5, 11));
        click(button(route, "datePickSelect"));
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), Answer(QDate(2024, 5, 11)));
    }

    void cancelAndEscapeAnswerNone()
    {
        auto cancelled = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        DialogRoute *route = openRoute();
        QVERIFY(route);
        click(button(route, "datePickCancel"));
        QVERIFY(cancelled.waitDone());
        QCOMPARE(cancelled.value(), Answer());

        // The first dialog must be gone before the second starts, or openRoute() could find the
        // old one and Escape would go to it.
        QVERIFY(QTest::qWaitFor([] { return !openRoute(); }));
        auto escaped = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        route = openRoute();
        QVERIFY(route);
        // The key goes to the route itself, not to the field inside it.
        QTest::keyClick(route, Qt::Key_Escape);
        QVERIFY(escaped.waitDone());
        QCOMPARE(escaped.value(), Answer());
    }

    // In the app's font, whose digits differ in width, the field holds the
    // whole date: Qt sized it on its first and last dates' texts and the
    // year lost its last digit.
    void theFieldShowsTheWholeDate_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("last");
        // The rows can stream plain literals into this column, since QTest stores a const char *
        // as a QString.
        QTest::addColumn<QString>("text");
        // The bounds read 01/01/2021 and 01/01/2031, with three ones each, while the shown date
        // has a single one. In a font with a narrow 1, the shown date is therefore wider than both
        // bounds.
        QTest::newRow("an end date") << QDate(2021, 1, 1) << QDate(2025, 12, 25) << QDate(2031, 1, 1) << "25/12/2025";
        QTest::newRow("a birthday") << QDate(2000, 1, 1) << QDate(2008, 8, 28) << QDate(2100, 1, 1) << "28/08/2008";
        QTest::newRow("the first day") << QDate(2011, 1, 1) << QDate(2011, 1, 1) << QDate(2011, 11, 11) << "01/01/2011";
    }
    void theFieldShowsTheWholeDate()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, shown);
        QFETCH(QDate, last);
        QFETCH(QString, text);
        QVERIFY(loadAppFonts());
        const QFont font = QApplication::font();
        // The fonts have to be loaded before the theme's body font can be used, and the font is
        // set before the dialog is built so that the field is sized with it.
        QApplication::setFont(buildAppTheme().typeRamp.body.font());
        // The guard holds a copy of the old font and puts it back on every way out, a failed check
        // included.
        const auto restore = qScopeGuard([font] { QApplication::setFont(font); });
        auto answer = show(first, shown, last);
        DialogRoute *route = openRoute();
        QVERIFY(route);
        QDateEdit *picker = datePickerOf(route);
        QVERIFY(picker);
        // Widths are worth measuring once the field is laid out and visible, so this keeps the
        // event loop running until then.
        QTRY_VERIFY(picker->isVisible());
        QLineEdit *line = picker->findChild<QLineEdit *>();
        QVERIFY(line);
        QCOMPARE(line->text(), text);
        // The line's own text room: its contents less its margins and the
        // two pixels it keeps on either side of the text.
        const QMargins margins = line->textMargins();
        const int room = line->contentsRect().width() - margins.left() - margins.right() - 4;
        const int needed = line->fontMetrics().horizontalAdvance(text);
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("\"%1\" needs %2 px, the field gives %3").arg(text).arg(needed).arg(room)));
        // The answer itself is of no interest here, but the dialog must finish before the font is
        // restored and cleanup() destroys the window.
        route->dismiss();
        QVERIFY(answer.waitDone());
    }

    void texts()
    {
        auto answer = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        DialogRoute *route = openRoute();
        QVERIFY(route);
        // The lookup returns the base button type, which is cast down to reach text(). The cast is
        // unchecked and relies on both buttons being ContentButton.
        QCOMPARE(static_cast<ContentButton *>(button(route, "datePickCancel"))->text(), QStringLiteral("Cancel"));
        QCOMPARE(static_cast<ContentButton *>(button(route, "datePickSelect"))->text(), QStringLiteral("Select"));
        route->dismiss();
        QVERIFY(answer.waitDone());
    }
};

// Follows the class because it needs the full type. The .moc include is there because a Q_OBJECT
// class defined in a source file needs its generated code in the same file.
QUOVEN_TEST(DatePickDialogTest)
#include "DatePickDialogTest.moc"
