#include "ui/dates/DatePickDialog.h"

#include "DateWidgetsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/Buttons.h"

#include <QDateEdit>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

using Answer = std::optional<QDate>;

}  // namespace

// The single-date dialog.
class DatePickDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    Started<Answer> show(QDate first, QDate initial, std::optional<QDate> last = std::nullopt)
    {
        return Started<Answer>(showDatePickDialog(window.get(), AppLocalizationsEn(), first, initial,
                                                  QStringLiteral("Ngày bắt đầu"), last));
    }
    static PressScaleButton *button(DialogRoute *route, const char *name)
    {
        return route->findChild<PressScaleButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
    }
    void cleanup()
    {
        window.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Select answers the current choice moved into the bounds.
    void selectAnswersTheChoiceWithinBounds_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<Answer>("last");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("inside") << QDate(2024, 1, 1) << QDate(2024, 5, 10) << Answer() << QDate(2024, 5, 10);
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

        QVERIFY(QTest::qWaitFor([] { return !openRoute(); }));
        auto escaped = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        route = openRoute();
        QVERIFY(route);
        QTest::keyClick(route, Qt::Key_Escape);
        QVERIFY(escaped.waitDone());
        QCOMPARE(escaped.value(), Answer());
    }

    void texts()
    {
        auto answer = show(QDate(2024, 1, 1), QDate(2024, 5, 10));
        DialogRoute *route = openRoute();
        QVERIFY(route);
        QCOMPARE(static_cast<ContentButton *>(button(route, "datePickCancel"))->text(), QStringLiteral("Cancel"));
        QCOMPARE(static_cast<ContentButton *>(button(route, "datePickSelect"))->text(), QStringLiteral("Select"));
        route->dismiss();
        QVERIFY(answer.waitDone());
    }
};

QUOVEN_TEST(DatePickDialogTest)
#include "DatePickDialogTest.moc"
