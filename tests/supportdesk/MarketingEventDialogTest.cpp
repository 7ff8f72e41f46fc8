#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "support/MarketingRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleMarketingArea.h"
#include "support/standin/SampleStore.h"
#include "support/ui/MarketingEventDialog.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/dates/ControlLocale.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/DateWidgetsSupport.h"
#include "ui/theme/Motion.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// A happy hour whose dates lie years before the test clock, so a date that was clamped or replaced
// by a default would show at once. Its rules hold a fixed amount and no percentage, which decides
// the mode the editor opens in. The id "hh" is the last part of the PATCH path the tests look for.
QJsonObject editedEvent()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("hh")},
                       {QStringLiteral("name"), QStringLiteral("Giờ vàng")},
                       {QStringLiteral("type"), QStringLiteral("HAPPY_HOUR")},
                       {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                       {QStringLiteral("start_date"), QStringLiteral("2019-05-02")},
                       {QStringLiteral("end_date"), QStringLiteral("2019-05-09")},
                       {QStringLiteral("start_time"), QStringLiteral("17:00")},
                       {QStringLiteral("end_time"), QStringLiteral("20:00")},
                       {QStringLiteral("rules"), QJsonObject{{QStringLiteral("fixed_amount"), 15000}}}};
}

// Matches the exact label across all open dialog cards and passes over hidden buttons. It gives
// null when nothing matches, so it can be polled while a dialog is still on its way.
ContentButton *buttonReading(const QString &text)
{
    for (QWidget *card : openDialogCards())
        for (ContentButton *button : card->findChildren<ContentButton *>())
            if (button->text() == text && button->isVisible())
                return button;
    return nullptr;
}

}  // namespace

// The promotion editor over the stand-in, driven with real events: what it
// opens with, the fields by type and mode, the checks, the bodies it sends,
// the retried create and the date buttons' span.
class MarketingEventDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server and therefore released before f, in cleanup() as well as by member order,
    // since members are destroyed in reverse.
    std::unique_ptr<SampleStore> store;
    // The window the editor is opened from. open() replaces it, so dialogs of an earlier call have
    // to be gone by then.
    std::unique_ptr<QWidget> host;

    // Starts the editor over a new host window and waits until its widget is found among the open
    // dialogs. Without an event the editor creates a promotion, with one it edits that event. A
    // timeout gives a warning and a null pointer, so callers check the result before using it. A
    // small height in size makes the form scroll.
    MarketingEventDialog *open(std::optional<MarketingEvent> event = std::nullopt, QSize size = QSize(900, 900))
    {
        host = std::make_unique<QWidget>();
        if (!showWindow(*host, size))
            qWarning("host not exposed");
        QWidget *context = host.get();
        ProviderContainer *c = f->container.get();
        // The task goes on after this function has returned, so the lambda copies the two pointers
        // and the event; a reference to a local would dangle.
        runDetached([context, c, event]() { return showMarketingEventDialog(context, *c, event); },
                    QStringLiteral("test editor"));
        MarketingEventDialog *dialog = nullptr;
        // The assignment inside the predicate keeps the result of the last poll, so dialog is
        // still null after a timeout.
        if (!QTest::qWaitFor([&] { return (dialog = inOpenDialogs<MarketingEventDialog>(QStringLiteral("marketing-event-dialog"))); }))
            qWarning("the editor never opened");
        return dialog;
    }
    // Counts refused creates as well as accepted ones: the retry test finds two after one failure.
    // Edits go by PATCH to a path that ends in the event's id and do not appear here.
    QList<standin::RecordedRequest> creates() const
    {
        return f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/%1/events").arg(SampleStore::storeId()));
    }
    // The success message closes itself on the app clock; then the editor
    // closes.
    bool editorClosesAfterTheSuccessMessage()
    {
        // Each poll moves the app clock on by 400 ms, so ten polls cover four seconds of app time
        // however quickly they run.
        return QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(400));
            return !inOpenDialogs(QStringLiteral("marketing-event-dialog"));
        });
    }
    // The dialog's scrolling body around the form.
    static QScrollArea *dialogBody(QWidget *dialog)
    {
        // The scroll area lies around the form and not inside it, so the search goes up through
        // the parents. The result is null when no ancestor has the name, or when the one that has
        // it is not a QScrollArea.
        for (QWidget *w = dialog->parentWidget(); w; w = w->parentWidget())
            if (w->objectName() == u"dialogBody")
                return qobject_cast<QScrollArea *>(w);
        return nullptr;
    }
    // Replaces the text through single key presses, so the field handles each character as it
    // would a user's typing. A failed QVERIFY returns from this helper alone; the calling test
    // still goes on to its next line.
    static void type(AppTextField *field, const QString &text)
    {
        QVERIFY(field);
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Selects by position, so the callers' numbers depend on the order of the editor's list: 0 is
    // VOUCHER and 2 is BUY_X_GET_Y. Pending events are run before returning, to let work queued by
    // the change take place. As in type(), a failed check leaves only the helper.
    static void pick(MarketingEventDialog *dialog, const char *select, int index)
    {
        auto *combo = dialog->findChild<AppComboBox *>(QString::fromLatin1(select));
        QVERIFY(combo);
        combo->comboBox()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // Runs before every test and every data row. The clock is set before any editor opens, because
    // a new promotion takes its default dates from it. The sign-in comes last, as it works with
    // both the fixture and the finished store.
    void init()
    {
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC));
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    // Open dialogs go first, while the window, store and container behind them still exist. The
    // event loop then runs once for whatever the teardown posted, and the animation override is
    // lifted at the end so that it does not outlast the test.
    void cleanup()
    {
        deleteDialogRoutes();
        host.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Values typed for one type survive a switch to another type and back. The voucher gets 12.5
    // and MA10, becomes BUY_X_GET_Y and then a voucher again; its body must hold just those two
    // rules, since max_discount, min_order and usage_limit were left blank.
    void newPromotionKeepsHiddenValuesAndSendsOnlyShownKeys()
    {
        MarketingEventDialog *dialog = open();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<AppComboBox *>(QStringLiteral("promotion-mode")));
        for (const char *key : {"discount_percent", "max_discount", "min_order", "voucher_code", "usage_limit"})
            QVERIFY2(dialog->ruleField(QString::fromLatin1(key)), key);
        // The default span is one week from the app clock's date, so 16 December gives an end on
        // the 23rd.
        QCOMPARE(dialog->form().startDate, QDate(2026, 12, 16));
        QCOMPARE(dialog->form().endDate, QDate(2026, 12, 23));
        type(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name")), QStringLiteral("Voucher thang 12"));
        type(dialog->ruleField(QStringLiteral("discount_percent")), QStringLiteral("12.5"));
        type(dialog->ruleField(QStringLiteral("voucher_code")), QStringLiteral("MA10"));
        pick(dialog, "promotion-type", 2);  // BUY_X_GET_Y
        QTRY_VERIFY(dialog->ruleField(QStringLiteral("buy_qty")));
        // The mode combo may be either gone or merely hidden. isVisibleTo() asks about the combo
        // relative to the dialog, so the state of the window around them does not matter.
        QVERIFY(!dialog->findChild<AppComboBox *>(QStringLiteral("promotion-mode")) ||
                !dialog->findChild<AppComboBox *>(QStringLiteral("promotion-mode"))->isVisibleTo(dialog));
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("promotion-buy-get-hint")));
        pick(dialog, "promotion-type", 0);  // VOUCHER
        QTRY_VERIFY(dialog->ruleField(QStringLiteral("discount_percent")));
        QCOMPARE(dialog->ruleField(QStringLiteral("discount_percent"))->text(), QStringLiteral("12.5"));
        // Read before the click, so that the body is compared with the id the editor held when it
        // was submitted.
        const QString requestId = dialog->requestId()->current;
        click(dialog->submitButton());
        QTRY_COMPARE(creates().size(), 1);
        const QJsonObject body = creates().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("rules")).toObject(),
                 (QJsonObject{{QStringLiteral("discount_percent"), 12.5}, {QStringLiteral("voucher_code"), QStringLiteral("MA10")}}));
        QCOMPARE(body.value(QStringLiteral("client_request_id")).toString(), requestId);
        // toString() gives an empty string for a missing key as well as for an empty value, so
        // this rules out a time being sent and accepts both forms of none.
        QCOMPARE(body.value(QStringLiteral("start_time")).toString(), QString());
        // The success message, then the editor closes itself.
        QVERIFY(editorClosesAfterTheSuccessMessage());
    }

    // In a window short enough for the form to scroll, no field runs under
    // the scroll bar or up against it.
    void fieldsStayClearOfTheScrollBar()
    {
        MarketingEventDialog *dialog = open(std::nullopt, QSize(900, 560));
        QVERIFY(dialog);
        QScrollArea *body = dialogBody(dialog);
        QVERIFY(body);
        QTRY_VERIFY(body->verticalScrollBar()->isVisible());
        const QScrollBar *bar = body->verticalScrollBar();
        // The bar and the fields are both mapped into the scroll area's coordinates, so their
        // edges compare directly. With the bar at x = 600, a field may end at 596 at the latest.
        const int barLeft = bar->mapTo(body, QPoint()).x();
        int checked = 0;
        for (QWidget *field : dialog->findChildren<QWidget *>()) {
            if (!field->isVisible() || !(qobject_cast<AppTextField *>(field) || qobject_cast<AppComboBox *>(field)))
                continue;
            const int right = field->mapTo(body, QPoint(field->width(), 0)).x();
            QVERIFY2(right <= barLeft - 4, qPrintable(QStringLiteral("%1 ends at %2, the bar starts at %3")
                                                          .arg(field->objectName()).arg(right).arg(barLeft)));
            ++checked;
        }
        // Without this the test would pass with nothing measured, should no visible field match
        // the filter above.
        QVERIFY(checked >= 3);
    }

    // In a window short enough for the form to scroll, "Tạo" with no name
    // brings its message, at the foot of the form, into view.
    void aRefusedCreateScrollsItsMessageIntoView_data()
    {
        // In the second row a first refusal has already put up the message, so the click under
        // test brings the same text in a label that is already shown. Scrolling that depended on
        // the label appearing or its text changing would fail there.
        QTest::addColumn<bool>("scrolledDown");
        QTest::newRow("from the top") << false;
        QTest::newRow("from the foot") << true;
    }
    void aRefusedCreateScrollsItsMessageIntoView()
    {
        QFETCH(bool, scrolledDown);
        MarketingEventDialog *dialog = open(std::nullopt, QSize(900, 560));
        QVERIFY(dialog);
        QScrollArea *body = dialogBody(dialog);
        QVERIFY(body);
        QTRY_VERIFY(body->verticalScrollBar()->isVisible());
        if (scrolledDown) {
            // A message already shown, then the owner scrolls back up with
            // the wheel and tries again.
            click(dialog->submitButton());
            QTRY_VERIFY(dialog->findChild<QLabel *>(QStringLiteral("promotion-error"))->isVisible());
            body->verticalScrollBar()->setValue(0);
        }
        // Both rows start the real attempt from the top, so a message in view afterwards was
        // brought there by the click.
        QCOMPARE(body->verticalScrollBar()->value(), 0);
        QVERIFY(dialog->submitButton()->isVisible());
        click(dialog->submitButton());
        auto *error = dialog->findChild<QLabel *>(QStringLiteral("promotion-error"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Vui lòng nhập tên"));
        const QWidget *viewport = body->viewport();
        // isVisible() stays true for a label that is scrolled out of sight, so its rectangle is
        // mapped into the viewport and has to lie wholly inside it.
        QTRY_VERIFY2(viewport->rect().contains(QRect(error->mapTo(viewport, QPoint()), error->size())),
                     qPrintable(QStringLiteral("the message lies at %1 in a view %2 px high")
                                    .arg(error->mapTo(viewport, QPoint()).y()).arg(viewport->height())));
        QVERIFY(creates().isEmpty());
    }

    void editedHappyHourOpensInAmountModeAndSavesWithoutAnId()
    {
        standin::sampleMarketingOf(*store)->events = {editedEvent()};
        MarketingEventDialog *dialog = open(marketingEventFromJson(editedEvent()));
        QVERIFY(dialog);
        // A rule with fixed_amount opens the editor in amount mode. The field shows 15000 with a
        // dot between the thousands, as 15.000, while the body below must carry the plain number
        // again.
        QCOMPARE(dialog->form().mode, QStringLiteral("amount"));
        QCOMPARE(dialog->ruleField(QStringLiteral("fixed_amount"))->text(), QStringLiteral("15.000"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Lưu"));
        click(dialog->findChild<QWidget *>(QStringLiteral("promotion-start-time-clear")));
        // Clearing the start leaves the end alone: the body has no start time but still 20:00 as
        // its end.
        QTRY_VERIFY(!dialog->form().startTime);
        click(dialog->submitButton());
        const QString path = QStringLiteral("/stores/%1/events/hh").arg(SampleStore::storeId());
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        const QJsonObject body = f->server.requestsTo(QStringLiteral("PATCH"), path).first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("rules")).toObject(), (QJsonObject{{QStringLiteral("fixed_amount"), 15000}}));
        QCOMPARE(body.value(QStringLiteral("start_time")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("end_time")).toString(), QStringLiteral("20:00"));
        // The old event's dates go back as they were: nobody picked others.
        QCOMPARE(body.value(QStringLiteral("start_date")).toString(), QStringLiteral("2019-05-02"));
        // A create is identified by its request id, whereas an edit already names its event in the
        // path.
        QVERIFY(!body.contains(QStringLiteral("client_request_id")));
    }

    void checksShowOneAtATimeAndSendNothing()
    {
        MarketingEventDialog *dialog = open();
        QVERIFY(dialog);
        // Three spaces must count as no name and give the same message as an empty field.
        type(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name")), QStringLiteral("   "));
        click(dialog->submitButton());
        auto *error = dialog->findChild<QLabel *>(QStringLiteral("promotion-error"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Vui lòng nhập tên"));
        type(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name")), QStringLiteral("A"));
        // The end is set one day before the start, directly and without the pickers. The name is
        // valid by now, so the same label moves on to the complaint about the dates.
        dialog->setDates(QDate(2026, 12, 16), QDate(2026, 12, 15));
        click(dialog->submitButton());
        QTRY_COMPARE(error->text(), QStringLiteral("Ngày kết thúc phải bằng hoặc sau ngày bắt đầu"));
        // That nothing was sent cannot be awaited, so a round trip to the server comes first and
        // gives a create sent by mistake the chance to be recorded.
        QVERIFY(roundTrip(*f));
        QVERIFY(creates().isEmpty());
        QVERIFY(!dialog->isSaving());
    }

    void retriedCreateKeepsItsIdAndA409RenewsIt_data()
    {
        // After a 500 it is open whether the create took effect, so the retry has to repeat its id
        // to count as the same request. A 409 is a refusal through conflict, and the retry after
        // it must come with a new id.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameId");
        QTest::newRow("server error") << 500 << true;
        QTest::newRow("conflict") << 409 << false;
    }
    void retriedCreateKeepsItsIdAndA409RenewsIt()
    {
        QFETCH(int, status);
        QFETCH(bool, sameId);
        MarketingEventDialog *dialog = open();
        QVERIFY(dialog);
        type(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name")), QStringLiteral("Voucher"));
        // Just one request to the events route fails, so the first click is refused and the retry
        // gets the normal answer.
        f->server.failNext(1, Reply::error(status, QStringLiteral("FAILED")), QStringLiteral("/stores/{id}/events"));
        click(dialog->submitButton());
        ContentButton *retry = nullptr;
        // The assignment keeps the button that the poll found, for the click further down.
        QTRY_VERIFY((retry = buttonReading(QStringLiteral("Thử lại"))));
        QVERIFY(!dialog->isSaving());
        QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name"))->text(), QStringLiteral("Voucher"));
        click(retry);
        QTRY_COMPARE(creates().size(), 2);
        const QString first = creates().at(0).jsonObject().value(QStringLiteral("client_request_id")).toString();
        const QString second = creates().at(1).jsonObject().value(QStringLiteral("client_request_id")).toString();
        // sameId is the expected result of the comparison itself, true for the 500 row and false
        // for the 409 row, so one line serves both.
        QCOMPARE(first == second, sameId);
        QVERIFY(editorClosesAfterTheSuccessMessage());
    }

    // The date buttons offered 2024-01-01 to 2030-01-01 and moved a value
    // outside it to the nearer bound, so from 2030 the default dates moved
    // when the picker opened and an older event's dates changed silently.
    // An edit of an undated promotion keeps it undated: Save sends the
    // empty dates the owner left, and nothing ends a week from now.
    void editingAnOpenEndedPromotionKeepsItOpen_data()
    {
        // The dates are the strings of the JSON event, with an empty one for no date, and the body
        // is compared with these same strings.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("no end") << "2026-12-01" << "";
        QTest::newRow("no start, no end") << "" << "";
    }
    void editingAnOpenEndedPromotionKeepsItOpen()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QJsonObject event = editedEvent();
        event.insert(QStringLiteral("start_date"), start);
        event.insert(QStringLiteral("end_date"), end);
        standin::sampleMarketingOf(*store)->events = {event};
        MarketingEventDialog *dialog = open(marketingEventFromJson(event));
        QVERIFY(dialog);
        // Nothing but the name is touched, so the dates in the body can come only from the event
        // or from a default that should not be there.
        type(dialog->findChild<AppTextField *>(QStringLiteral("promotion-name")), QStringLiteral("Gio vang moi"));
        click(dialog->submitButton());
        const QString path = QStringLiteral("/stores/%1/events/hh").arg(SampleStore::storeId());
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        const QJsonObject body = f->server.requestsTo(QStringLiteral("PATCH"), path).first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Gio vang moi"));
        QCOMPARE(body.value(QStringLiteral("start_date")).toString(), start);
        // A default end would show here as 2026-12-23, a week after the clock's date, where both
        // rows expect none.
        QCOMPARE(body.value(QStringLiteral("end_date")).toString(), end);
    }

    void datePickerNeverMovesAnUnpickedDate_data()
    {
        // The first row takes its date from the clock, as a new promotion does. The second takes
        // it from the stored event while the clock stands in 2026, so a date replaced by today's
        // could not pass for the event's own.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("new promotion in 2031") << QDateTime(QDate(2031, 3, 1), QTime(5, 0), Qt::UTC) << false << QDate(2031, 3, 1);
        QTest::newRow("event from 2019") << QDateTime(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC) << true << QDate(2019, 5, 2);
    }
    void datePickerNeverMovesAnUnpickedDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, edit);
        QFETCH(QDate, shown);
        // Has to come before open(), since it replaces the time set by init() and the editor
        // derives its default dates from it.
        f->clock.setNow(now);
        MarketingEventDialog *dialog =
            open(edit ? std::optional<MarketingEvent>(marketingEventFromJson(editedEvent())) : std::nullopt);
        QVERIFY(dialog);
        QCOMPARE(dialog->form().startDate, shown);
        click(dialog->findChild<QWidget *>(QStringLiteral("promotion-start-date")));
        // The picker is a route of its own on top of the editor's. Two open routes mean that it is
        // up and is the last one; a return to one means that it has closed.
        QTRY_COMPARE(openDialogRoutes().size(), 2);
        DialogRoute *picker = openDialogRoutes().last();
        QVERIFY(datePickerOf(picker));
        QCOMPARE(datePickerOf(picker)->date(), shown);
        // The picker is left without a choice, so neither opening nor closing it may have written
        // to the form.
        picker->dismiss();
        QTRY_COMPARE(openDialogRoutes().size(), 1);
        QCOMPARE(dialog->form().startDate, shown);
    }

    // "Ngày kết thúc" as the Vietnamese app shows it (its root keeps Qt's
    // controls on the app's language): the calendar names its month and
    // weekdays in Vietnamese, and in English after a switch while it is
    // open; the time dialog writes its hours the same way.
    void theEditorsDateAndTimeSpeakTheAppsLanguage()
    {
        // Stays alive until the end of the test, because the language switches below have to reach
        // Qt's own controls.
        ControlLocale language(*f->container);
        MarketingEventDialog *dialog = open();
        QVERIFY(dialog);
        click(dialog->findChild<QWidget *>(QStringLiteral("promotion-end-date")));
        QTRY_COMPARE(openDialogRoutes().size(), 2);
        QDateEdit *field = datePickerOf(openDialogRoutes().last());
        QVERIFY(field);
        QTRY_VERIFY(field->isVisible());
        // The end defaults to 23 December, which is why the calendar texts below start with the
        // twelfth month.
        QCOMPARE(field->date().month(), 12);
        // A point 8 px inside the right edge at half height falls on the drop-down button, which
        // opens the calendar.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 8, field->height() / 2));
        QCalendarWidget *calendar = field->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        // The week starts on Monday in both languages, so CN and Sun stand last.
        QCOMPARE(calendarTexts(calendar), (QStringList{"Tháng 12", "Th 2", "Th 3", "Th 4", "Th 5", "Th 6", "Th 7", "CN"}));
        [[maybe_unused]] auto english = setAppLocale(*f->container, AppLocale(u"en"));
        QTRY_COMPARE(calendarTexts(calendar),
                     (QStringList{"December", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
        // The first editor has to go before open() replaces the host window it belongs to, and so
        // that the next search cannot find the old dialog.
        deleteDialogRoutes();

        [[maybe_unused]] auto vietnamese = setAppLocale(*f->container, AppLocale(u"vi"));
        dialog = open();
        QVERIFY(dialog);
        click(dialog->findChild<QWidget *>(QStringLiteral("promotion-end-time")));
        QTimeEdit *time = nullptr;
        QTRY_VERIFY((time = inOpenDialogs<QTimeEdit>(QStringLiteral("promotion-time-picker"))));
        // This is 17:00 in twelve-hour form: 17 - 12 = 5, with CH as the Vietnamese mark for the
        // afternoon.
        QCOMPARE(time->text(), QStringLiteral("05:00 CH"));
    }

    // The picker shows twelve-hour time while the promotion's text uses 24 hours: 21:30 reads
    // 09:30 PM in the picker and 21:30 in promotionTimeText(). For a new promotion it starts at
    // 17:00.
    void timePickerSetsTheTime()
    {
        MarketingEventDialog *dialog = open();
        QVERIFY(dialog);
        click(dialog->findChild<QWidget *>(QStringLiteral("promotion-end-time")));
        QTimeEdit *edit = nullptr;
        QTRY_VERIFY((edit = inOpenDialogs<QTimeEdit>(QStringLiteral("promotion-time-picker"))));
        QCOMPARE(edit->time(), QTime(17, 0));
        QCOMPARE(edit->displayFormat(), QStringLiteral("hh:mm AP"));
        edit->setTime(QTime(21, 30));
        // The new time is confirmed with the select button, and the form is awaited because it
        // need not change within the click.
        click(inOpenDialogs(QStringLiteral("promotion-time-select")));
        QTRY_VERIFY(dialog->form().endTime.has_value());
        QCOMPARE(promotionTimeText(dialog->form().endTime), QStringLiteral("21:30"));
        // A chosen end does not fill in a start; the two times are independent, and one may stay
        // unset.
        QVERIFY(!dialog->form().startTime);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, so
// its meta-object code has to be compiled where the class is visible.
QUOVEN_TEST(MarketingEventDialogTest)
#include "MarketingEventDialogTest.moc"
