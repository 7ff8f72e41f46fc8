/*
 * Checks that calendars, date fields and time fields take their names from the app's language and
 * follow a switch while open. start() builds a container with the language, a ControlLocale on
 * that container and a window for the controls; switchTo() then changes the language in the
 * container only, leaving the follower to reach the controls. The default QLocale is shared by the
 * whole process, so it is saved before each test and compared once everything is torn down.
 */
#include "ui/dates/ControlLocale.h"

#include "DateWidgetsSupport.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePlatformServices.h"
#include "ui/controls/ControlsSupport.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/MondayFirstCalendar.h"
#include "ui/theme/Motion.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;

namespace {

// Month name first, then the weekdays from Monday to Sunday. The lists are compared in order, so a
// calendar starting on Sunday fails even with the right names.
const QStringList viCalendar{QStringLiteral("Tháng 12"), QStringLiteral("Th 2"), QStringLiteral("Th 3"),
                             QStringLiteral("Th 4"), QStringLiteral("Th 5"), QStringLiteral("Th 6"),
                             QStringLiteral("Th 7"), QStringLiteral("CN")};
const QStringList enCalendar{QStringLiteral("December"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                             QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                             QStringLiteral("Sat"), QStringLiteral("Sun")};

}  // namespace

// Qt's date, time and calendar controls in the app's language (not the
// PC's, which is "C" here), and a switch reaching them where they stand.
class ControlLocaleTest : public QObject
{
    Q_OBJECT

    FakePlatform platform;
    // Each of these is built on the one before, so they are made in this order and released in
    // reverse. The platform above is a single object shared by all tests of the class.
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<ControlLocale> follower;
    std::unique_ptr<QWidget> window;
    QLocale before;

    void start(const QString &language)
    {
        container = std::make_unique<ProviderContainer>(controlsOverrides(platform, AppLocale(language)));
        follower = std::make_unique<ControlLocale>(*container);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(700, 600)));
    }
    void switchTo(const QString &language)
    {
        // The result is not awaited, so callers poll for the new texts before checking anything
        // else.
        [[maybe_unused]] auto task = setAppLocale(*container, AppLocale(language));
    }
    // The single-date dialog over the window, its calendar popped up by a
    // press on the field's arrow.
    QCalendarWidget *openDatePicker()
    {
        // The answer is not awaited and goes out of scope on return, while the dialog and its
        // calendar stay open for the caller.
        [[maybe_unused]] auto answer = showDatePickDialog(window.get(), appTextsOf(*container), QDate(2020, 1, 1),
                                                          QDate(2025, 12, 25), QStringLiteral("Ngày kết thúc"));
        DialogRoute *route = nullptr;
        // The condition also stores what it finds, so the route is set once the wait succeeds; a
        // timeout returns null, which the caller has to check.
        if (!QTest::qWaitFor([&] { return (route = openRoute()); }))
            return nullptr;
        QDateEdit *field = datePickerOf(route);
        if (!field || !QTest::qWaitFor([field] { return field->isVisible(); }))
            return nullptr;
        // 8 pixels in from the right edge lands on the drop-down arrow; a click on the text would
        // only place the cursor.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 8, field->height() / 2));
        QCalendarWidget *calendar = field->calendarWidget();
        if (!calendar || !QTest::qWaitFor([calendar] { return calendar->isVisible(); }))
            return nullptr;
        return calendar;
    }
    QTimeEdit *addTimeField()
    {
        auto *time = new QTimeEdit(QTime(17, 0), window.get());
        // AP takes its marker from the control's locale: 17:00 reads 05:00 CH in Vietnamese and
        // 05:00 PM in English.
        time->setDisplayFormat(QStringLiteral("hh:mm AP"));
        // A child added to a window that is already visible stays hidden until it is shown itself.
        time->show();
        return time;
    }

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        // Has to be read before start() creates the follower.
        before = QLocale();
    }
    void cleanup()
    {
        // Dialogs go first, as they stand over the window and were given the container's texts.
        // The follower goes before the container it was built on.
        deleteDialogRoutes();
        window.reset();
        follower.reset();
        container.reset();
        overrideAnimationsDisabled(std::nullopt);
        // Checked last, because only with the follower gone must the default locale be back to its
        // saved value.
        QCOMPARE(QLocale(), before);
    }

    void controlsSpeakTheAppsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("vi, the date dialog's calendar") << "vi" << "date picker" << viCalendar;
        QTest::newRow("en, the date dialog's calendar") << "en" << "date picker" << enCalendar;
        QTest::newRow("vi, a month calendar") << "vi" << "calendar" << viCalendar;
        QTest::newRow("en, a month calendar") << "en" << "calendar" << enCalendar;
        QTest::newRow("vi, a time field") << "vi" << "time" << QStringList{QStringLiteral("05:00 CH")};
        QTest::newRow("en, a time field") << "en" << "time" << QStringList{QStringLiteral("05:00 PM")};
        // The day format gives Thứ Năm and the month format a lower-case tháng 12, whereas the
        // calendar's own month title is capitalised.
        QTest::newRow("vi, a date field with names") << "vi" << "long date"
                                                     << QStringList{QStringLiteral("Thứ Năm, 25 tháng 12, 2025")};
        QTest::newRow("en, a date field with names") << "en" << "long date"
                                                     << QStringList{QStringLiteral("Thursday, 25 December, 2025")};
    }
    void controlsSpeakTheAppsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QStringList, shown);
        start(language);
        QStringList texts;
        if (control == u"date picker") {
            QCalendarWidget *calendar = openDatePicker();
            QVERIFY(calendar);
            texts = calendarTexts(calendar);
        } else if (control == u"calendar") {
            auto *calendar = new MondayFirstCalendar(window.get());
            // Selecting a date also turns the calendar to its month, which makes December the
            // title the lists expect.
            calendar->setSelectedDate(QDate(2025, 12, 25));
            calendar->show();
            texts = calendarTexts(calendar);
        } else if (control == u"time") {
            texts << addTimeField()->text();
        } else {
            auto *field = new QDateEdit(QDate(2025, 12, 25), window.get());
            field->setDisplayFormat(QStringLiteral("dddd, d MMMM, yyyy"));
            field->show();
            texts << field->text();
        }
        QCOMPARE(texts, shown);
    }

    // A switch while the date dialog's calendar is open: its names change
    // where it stands, its weeks still start on Monday, and the date field
    // and a time field beside follow too; and back.
    void aSwitchReachesOpenControls()
    {
        start(QStringLiteral("vi"));
        QTimeEdit *time = addTimeField();
        QCalendarWidget *calendar = openDatePicker();
        QVERIFY(calendar);
        // Confirms the starting language, so that the English names below can only come from the
        // switch.
        QCOMPARE(calendarTexts(calendar), viCalendar);
        QCOMPARE(time->text(), QStringLiteral("05:00 CH"));

        switchTo(QStringLiteral("en"));
        // Once the calendar has followed, the switch has gone through and the other controls are
        // checked without polling.
        QTRY_COMPARE(calendarTexts(calendar), enCalendar);
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(time->text(), QStringLiteral("05:00 PM"));
        // Day before month stays in English too: the date field does not turn into 12/25/2025.
        QCOMPARE(datePickerOf(openRoute())->text(), QStringLiteral("25/12/2025"));

        switchTo(QStringLiteral("vi"));
        QTRY_COMPARE(calendarTexts(calendar), viCalendar);
        QCOMPARE(time->text(), QStringLiteral("05:00 CH"));
    }
};

QUOVEN_TEST(ControlLocaleTest)
#include "ControlLocaleTest.moc"
