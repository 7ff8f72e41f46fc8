/*
 * Works the review dialog for flagged clock-ins through its own buttons and text boxes, against a
 * sample server that records requests. init() prepares the server, the store data and the current
 * month as the range; open() signs in, shows a window and opens the dialog from a child widget of
 * it. The dialog tests then wait for a card, press accept or reject, answer the second dialog and
 * check the recorded requests and the cards left. The evidence, date line and card width tests
 * call their code directly, without open().
 */
#include "attendance/FlaggedClockIns.h"
#include "attendance/ui/ClockInReviewDialog.h"
#include "attendance/ui/FlaggedClockInCard.h"
#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/dates/LocalZone.h"

#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The review of unverified clock-ins over the stand-in: the requests of
// each decision with their reasons, the empty line, the list after a
// decision, and a result that still shows when the list was rebuilt under
// an open question.
class ClockInReviewDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it is created after the fixture and released before it.
    std::unique_ptr<SampleStore> store;
    // Owns the opener as a child widget, so releasing the window also deletes an opener that is
    // still there; the QPointer below then turns null by itself.
    std::unique_ptr<QWidget> window;
    QPointer<QWidget> opener;  // the screen inside the window that opened the dialog
    QString from;
    QString to;

    // Joins the range as "2026-03-01|2026-03-31". It has to equal the key under which the dialog
    // reads its list, or invalidating the provider would not reload the open dialog.
    QString key() const { return from + u'|' + to; }
    // The last part is the server's word for the decision: accepting a clock-in goes to "resolve",
    // refusing it to "reject".
    static QString decisionPath(const QString &id, const QString &decision)
    {
        return QStringLiteral("/stores/%1/hr/attendance/%2/%3").arg(SampleStore::storeId(), id, decision);
    }
    // Uses from and to as they stand, so a test that wants another range must set them before this
    // call. It returns once the dialog is found; the cards come with the list's reply, and tests
    // wait for those separately.
    void open()
    {
        signInSampleOwner(*f, *store);
        window = std::make_unique<QWidget>();
        opener = new QWidget(window.get());
        QVERIFY(showWindow(*window, QSize(1000, 800)));
        openClockInReviewDialog(opener, *f->container, from, to);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("clockInReviewDialog")) != nullptr; }));
    }
    // Gives null when no open dialog holds the card, which is how the tests see that a clock-in
    // has left the list.
    static QWidget *card(const QString &id) { return inOpenDialogs(QStringLiteral("flaggedCard-") + id); }
    // Searches inside one card because the button names carry no id and repeat from card to card.
    static ContentButton *cardButton(const QString &id, const char *name)
    {
        QWidget *c = card(id);
        return c ? c->findChild<ContentButton *>(QLatin1String(name)) : nullptr;
    }
    // Adds text at the cursor and does not replace what is there, so a test that types twice into
    // a box has to clear it in between.
    static void type(const char *field, const QString &text)
    {
        auto *box = inOpenDialogs<AppTextField>(QLatin1String(field));
        QVERIFY(box);
        // As typed: insert() keeps the box's length limit and reports an edit.
        box->lineEdit()->setFocus();
        box->lineEdit()->insert(text);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // Moves the fixture's clock to the present, because the range below is taken from the PC's
        // current date.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        from = first.toString(Qt::ISODate);
        // Goes to the first of the next month and one day back, which gives the right last day for
        // any month length: 2026-02-01 becomes 2026-03-01 and then 2026-02-28.
        to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    }
    // Takes things down from the outside in: the dialogs, the window they lie over, the store, and
    // then the fixture whose server the store uses. The final processEvents() handles events still
    // queued here and not in the next test.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void evidenceLine_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("evidence");
        QTest::addColumn<QString>("tip");
        // Has a clock-out so that the rows built on it get no "Still on shift" part and show the
        // location text alone.
        const QJsonObject closed{{QStringLiteral("clock_out_at"), QStringLiteral("2026-03-02T10:05:00Z")}};
        // Takes the object by value and returns the changed copy, so closed stays the same for the
        // rows that follow.
        const auto with = [](QJsonObject o, std::initializer_list<std::pair<const char *, QJsonValue>> more) {
            for (const auto &[k, v] : more)
                o.insert(QLatin1String(k), v);
            return o;
        };
        // A missing store_has_location counts as true, so the text names the staff device as the
        // cause. The next row sends false, and the text asks for the shop's position to be set
        // instead.
        QTest::newRow("no location, flag missing") << closed << true << QStringLiteral("The staff device sent no location")
                                                   << QStringLiteral("The staff device sent no location");
        QTest::newRow("no location, shop without coordinates")
            << with(closed, {{"store_has_location", false}}) << false
            << QString::fromUtf8("Quán chưa đặt vị trí nên không tính được khoảng cách — vào Cài đặt cửa hàng để đặt toạ độ")
            << QString::fromUtf8("Quán chưa đặt vị trí nên không tính được khoảng cách — vào Cài đặt cửa hàng để đặt toạ độ");
        // A radius of 0 means no limit to compare with, so the "(limit ...)" part is left out and
        // does not read "limit 0m".
        QTest::newRow("distance, no radius") << with(closed, {{"distance_m", 40}, {"radius_m", 0}}) << true
                                             << QStringLiteral("40m from the shop") << QStringLiteral("40m from the shop");
        QTest::newRow("distance over the radius, vi")
            << with(closed, {{"distance_m", 320}, {"radius_m", 150}}) << false
            << QString::fromUtf8("Cách quán 320m (cho phép 150m)") << QString::fromUtf8("Cách quán 320m (cho phép 150m)");
        // The parts come in a fixed order, joined by a middle dot: distance, network, open shift.
        // The recorded address itself appears in the tip and not in the line. Without clock_out_at
        // the shift counts as open.
        QTest::newRow("distance, network and open shift")
            << QJsonObject{{QStringLiteral("distance_m"), 320}, {QStringLiteral("radius_m"), 150},
                           {QStringLiteral("clock_in_ip"), QStringLiteral("198.51.100.7")}}
            << true
            << QString::fromUtf8("320m from the shop (limit 150m) · Clocked in from a network not confirmed as the "
                                 "shop's · Still on shift")
            << QStringLiteral("Network address recorded: 198.51.100.7");
    }
    void evidenceLine()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, english);
        QFETCH(QString, evidence);
        QFETCH(QString, tip);
        // This f is the record and hides the fixture of the same name; the test makes no request.
        const FlaggedClockIn f = FlaggedClockIn::fromJson(record);
        const AppLocalizations texts = english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
        QCOMPARE(flaggedClockInEvidence(f, texts), evidence);
        QCOMPARE(flaggedClockInEvidenceTip(f, texts), tip);
    }

    // The day as sent, and the times on the store's clock whatever the PC's
    // zone.
    void dateLine_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("line");
        // 01:02Z and 10:05Z plus seven hours give 08:02 and 17:05.
        const QJsonObject closed{{QStringLiteral("work_date"), QStringLiteral("2026-03-02")},
                                 {QStringLiteral("clock_in_at"), QStringLiteral("2026-03-02T01:02:00Z")},
                                 {QStringLiteral("clock_out_at"), QStringLiteral("2026-03-02T10:05:00Z")}};
        // The clock-in falls on 14 December in UTC and on the 15th at the store: 22:51Z becomes
        // 05:51. The line shows the work_date as sent, so the day does not depend on that
        // conversion.
        const QJsonObject morning{{QStringLiteral("work_date"), QStringLiteral("2026-12-15")},
                                  {QStringLiteral("clock_in_at"), QStringLiteral("2026-12-14T22:51:00Z")},
                                  {QStringLiteral("clock_out_at"), QStringLiteral("2026-12-15T06:59:00Z")}};
        // Without a clock-out the line ends after the first time, with no dash: 15:30Z gives
        // "22:30".
        const QJsonObject open{{QStringLiteral("work_date"), QStringLiteral("2026-12-31")},
                               {QStringLiteral("clock_in_at"), QStringLiteral("2026-12-31T15:30:00Z")}};
        QTest::newRow("a closed shift, PC in the store's zone")
            << QByteArray("Asia/Ho_Chi_Minh") << closed << QString::fromUtf8("2026-03-02  08:02–17:05");
        QTest::newRow("a morning shift, PC on UTC")
            << QByteArray("UTC") << morning << QString::fromUtf8("2026-12-15  05:51–13:59");
        QTest::newRow("a morning shift, PC in New York")
            << QByteArray("America/New_York") << morning << QString::fromUtf8("2026-12-15  05:51–13:59");
        QTest::newRow("still on shift, PC on UTC") << QByteArray("UTC") << open << QString::fromUtf8("2026-12-31  22:30");
        // The two separating spaces stay even when there is no day before them.
        QTest::newRow("no day sent") << QByteArray("UTC")
                                     << QJsonObject{{QStringLiteral("clock_in_at"), QStringLiteral("2026-12-31T15:30:00Z")}}
                                     << QString::fromUtf8("  22:30");
    }
    void dateLine()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QJsonObject, record);
        QFETCH(QString, line);
        const LocalZone pinned(zone.constData());
        QCOMPARE(flaggedClockInDateLine(FlaggedClockIn::fromJson(record)), line);
    }

    // Tests both sides of the limit: 420 still has the buttons beside the text, 419 moves them
    // under it. Widening to 500 shows that the change also goes back.
    void cardButtonsGoUnderTheTextBelow420()
    {
        // The two callbacks are empty because this test presses neither button.
        FlaggedClockInCard card(FlaggedClockIn::fromJson({{QStringLiteral("staff_name"), QStringLiteral("An")}}),
                                AppLocalizationsEn(), [] {}, [] {});
        QVERIFY(showWindow(card, QSize(420, 160)));
        QVERIFY(card.buttonsBeside());
        card.resize(419, 200);
        // Retried because the layout may follow the resize only after further events have run.
        QTRY_VERIFY(!card.buttonsBeside());
        card.resize(500, 160);
        QTRY_VERIFY(card.buttonsBeside());
    }

    // The typed text is trimmed before it is sent, so " ở kho sau " goes out without its outer
    // blanks and three blanks become an empty reason. Rejecting has no blank row here, since its
    // confirm button stays disabled without a reason.
    void decisionsSendTheirReasons_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("accept without a reason") << true << QString() << QString();
        QTest::newRow("accept, blanks only") << true << QStringLiteral("   ") << QString();
        QTest::newRow("accept with a reason") << true << QStringLiteral(" ở kho sau ") << QStringLiteral("ở kho sau");
        QTest::newRow("reject with a reason") << false << QStringLiteral("  vào ca từ nhà ")
                                              << QStringLiteral("vào ca từ nhà");
    }
    void decisionsSendTheirReasons()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        open();
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-2")) != nullptr; }));
        click(cardButton(QStringLiteral("att-2"), accept ? "flaggedAccept" : "flaggedReject"));
        // The two questions use different names for their box and confirm button, so the flag
        // picks the whole path from card button to server address.
        const char *field = accept ? "flaggedAcceptReason" : "flaggedRejectReason";
        QVERIFY(QTest::qWaitFor([field] { return inOpenDialogs<AppTextField>(QLatin1String(field)) != nullptr; }));
        type(field, typed);
        click(inOpenDialogs<ContentButton>(QLatin1String(accept ? "flaggedAcceptConfirm" : "flaggedRejectConfirm")));
        const QString path = decisionPath(QStringLiteral("att-2"), accept ? QStringLiteral("resolve") : QStringLiteral("reject"));
        QVERIFY(QTest::qWaitFor([&] { return !f->server.requestsTo(QStringLiteral("POST"), path).isEmpty(); }));
        // Compares the whole body, so an added key would fail the test. Accepting without a reason
        // still sends the key, with empty text.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("reason"), sent}}));
        // The decided clock-in leaves the list; the others stay; the success
        // shows.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        // Waited for separately, because the result dialog and the updated list need not arrive
        // together.
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-2")) == nullptr; }));
        QVERIFY(card(QStringLiteral("att-1")));
        QVERIFY(card(QStringLiteral("att-3")));
    }

    void rejectNeedsAReasonOfAtMost300()
    {
        open();
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-1")) != nullptr; }));
        click(cardButton(QStringLiteral("att-1"), "flaggedReject"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedRejectDialog")) != nullptr; }));
        // att-1 has no clock-out: rejecting ends the open shift.
        QVERIFY(inOpenDialogs(QStringLiteral("flaggedRejectOpenShift")));
        // The same button is checked through all the typing that follows, so its enabled state has
        // to change in place.
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("flaggedRejectConfirm"));
        QVERIFY(!confirm->isPressEnabled());
        // Blanks do not count as a reason. The click after the check tries the disabled button
        // anyway, and the request count further down shows whether anything was sent.
        type("flaggedRejectReason", QStringLiteral("   "));
        QVERIFY(!confirm->isPressEnabled());
        click(confirm);
        // The three blanks have to go first. They would count towards the box's limit of 300,
        // leaving room for 297 letters, and the trimmed length would then be 297.
        inOpenDialogs<AppTextField>(QStringLiteral("flaggedRejectReason"))->lineEdit()->clear();
        // One letter more than the limit: the box cuts 301 to 300, and a reason of that length can
        // be confirmed.
        type("flaggedRejectReason", QString(301, u'x'));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("flaggedRejectReason"))->text().trimmed().size(), 300);
        QVERIFY(confirm->isPressEnabled());
        // Lets requests already under way finish first; an empty record straight after a click
        // would prove nothing.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath(QStringLiteral("att-1"), QStringLiteral("reject")))
                    .isEmpty());
        // Cancel sends nothing.
        click(inOpenDialogs<ContentButton>(QStringLiteral("flaggedRejectCancel")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedRejectDialog")) == nullptr; }));
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath(QStringLiteral("att-1"), QStringLiteral("reject")))
                    .isEmpty());
        // A closed shift gets no open-shift warning.
        click(cardButton(QStringLiteral("att-3"), "flaggedReject"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedRejectDialog")) != nullptr; }));
        QVERIFY(!inOpenDialogs(QStringLiteral("flaggedRejectOpenShift")));
    }

    void anEmptyRangeSaysSo()
    {
        // Set before open(), which hands the range to the dialog.
        from = QStringLiteral("2001-01-01");
        to = QStringLiteral("2001-01-31");
        open();
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("clockInReviewEmpty")) != nullptr; }));
        QVERIFY(openDialogShows(QStringLiteral("Không có ca nào cần xem lại trong khoảng này.")));
        const QList<RecordedRequest> gets = f->server.requestsTo(
            QStringLiteral("GET"), QStringLiteral("/stores/%1/hr/attendance/flagged").arg(SampleStore::storeId()));
        // Ends the test when no list was asked for, as last() must not be called on an empty list.
        QVERIFY(!gets.isEmpty());
        // The range must reach the server as it was given, since an empty answer to some other
        // range would show the same message.
        QCOMPARE(gets.last().queryValue(QStringLiteral("from")), from);
        QCOMPARE(gets.last().queryValue(QStringLiteral("to")), to);
        click(inOpenDialogs<ContentButton>(QStringLiteral("clockInReviewClose")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("clockInReviewDialog")) == nullptr; }));
    }

    void theOutcomeShowsAfterTheListWasRebuilt()
    {
        open();
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-3")) != nullptr; }));
        // Turns null when the card widget is destroyed, so the wait below can tell a rebuilt list
        // from one that merely still shows.
        QPointer<QWidget> pressed = card(QStringLiteral("att-3"));
        click(cardButton(QStringLiteral("att-3"), "flaggedAccept"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedAcceptDialog")) != nullptr; }));
        // Another decision elsewhere reloads the list while the question is
        // open: the pressed card is rebuilt.
        const QString path = QStringLiteral("/stores/%1/hr/attendance/flagged").arg(SampleStore::storeId());
        // Queued before the invalidation, so that the reload it starts gets this reply. The empty
        // list removes the att-3 card while its question is still open.
        f->server.failNext(1, Reply::json(QJsonArray{}), path);
        f->container->invalidate(flaggedClockInsProvider(key()));
        QVERIFY(QTest::qWaitFor([&] { return pressed.isNull(); }));
        // The question must hold what it needs by itself: the request still has to go out for
        // att-3 and the result still has to show, although the pressed card is gone.
        click(inOpenDialogs<ContentButton>(QStringLiteral("flaggedAcceptConfirm")));
        QVERIFY(QTest::qWaitFor([&] {
            return !f->server.requestsTo(QStringLiteral("POST"), decisionPath(QStringLiteral("att-3"), QStringLiteral("resolve")))
                        .isEmpty();
        }));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
    }

    // Refuses the decision at the server and expects the text for that error code in an open
    // dialog, with the card still listed because nothing was decided.
    void aSelfReviewIsRefusedAndTheCardStays()
    {
        open();
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-1")) != nullptr; }));
        // Limited to one reply and to the resolve path of att-1, so other requests made meanwhile
        // get their normal answers.
        f->server.failNext(1, Reply::error(403, QStringLiteral("ATTENDANCE_SELF_REVIEW")),
                           decisionPath(QStringLiteral("att-1"), QStringLiteral("resolve")));
        click(cardButton(QStringLiteral("att-1"), "flaggedAccept"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")) != nullptr; }));
        click(inOpenDialogs<ContentButton>(QStringLiteral("flaggedAcceptConfirm")));
        QVERIFY(QTest::qWaitFor([] {
            return openDialogShows(QString::fromUtf8(
                "Ca này là của chính bạn. Nhờ chủ quán hoặc một quản lý khác duyệt giúp — người tự duyệt ca của mình "
                "thì bản ghi không còn giá trị đối chiếu."));
        }));
        QVERIFY(card(QStringLiteral("att-1")));
    }

    // The counterpart of the rebuilt list: losing a card must not stop a decision, but losing the
    // screen that opened the dialog must stop both the request and the result.
    void noResultOnceTheOpenerHasGone()
    {
        open();
        QVERIFY(QTest::qWaitFor([] { return card(QStringLiteral("att-2")) != nullptr; }));
        click(cardButton(QStringLiteral("att-2"), "flaggedAccept"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")) != nullptr; }));
        // Kept from before the deletion, so the comparison below can show that the very same
        // button is still there. Without that, sending nothing could simply mean that the question
        // had closed.
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("flaggedAcceptConfirm"));
        // The dialogs belong to the main window, which stays; the screen
        // that opened them goes.
        delete opener.data();
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("flaggedAcceptConfirm")), confirm);
        click(confirm);
        // Gives a request the time to arrive before its absence is checked.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath(QStringLiteral("att-2"), QStringLiteral("resolve")))
                    .isEmpty());
        QVERIFY(!inOpenDialogs(QStringLiteral("resultDialog")));
    }
};

// As this test class is declared in a .cpp too, the .moc include that follows supplies its slot
// table, through which Qt Test finds the tests, their _data functions, init() and cleanup().
QUOVEN_TEST(ClockInReviewDialogTest)
#include "ClockInReviewDialogTest.moc"
