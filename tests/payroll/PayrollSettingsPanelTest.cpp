#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/PayrollSettings.h"
#include "payroll/ui/PayrollSettingsPanel.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/LabeledSwitch.h"

#include <QApplication>
#include <chrono>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The store's payroll settings over the stand-in: what is read, the three
// writes of one Save in order, the late switch's states, and what a failed
// load or a bad number of work days keeps from being written.
class PayrollSettingsPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Answers on f->server, so it is released before f.
    std::unique_ptr<SampleStore> store;
    // A window without a parent, owned here. It works on f's container and has to go before it.
    std::unique_ptr<PayrollSettingsPanel> panel;

    // Reads and writes share this one path and differ by method. It names the real store, as the
    // request log, failNext() and holdAnswers() are given it; the replies queued with enqueue()
    // use the pattern with {id} instead.
    static QString path() { return QStringLiteral("/stores/%1/hr/payroll-settings").arg(SampleStore::storeId()); }
    // Returns once the window shows, with the load possibly still under way.
    void open(bool english = false)
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        panel = std::make_unique<PayrollSettingsPanel>(*f->container);
        QVERIFY(showWindow(*panel, QSize(640, 700)));
    }
    void waitLoaded()
    {
        QVERIFY(QTest::qWaitFor([this] { return panel->hasLoaded(); }));
    }
    // Finds by object name and type together, so a wrong T gives null just as a wrong name does.
    template<class T = QWidget>
    T *child(const char *name) const
    {
        return panel->findChild<T *>(QLatin1String(name));
    }
    QString lateHint() const { return child<QLabel>("payrollLateHint")->text(); }
    // The bodies in the order the server logged them. A full Save adds three.
    QList<QByteArray> puts() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &request : f->server.requestsTo(QStringLiteral("PUT"), path()))
            bodies << request.body;
        return bodies;
    }
    // Waits for the result dialog, dismisses it, then waits until the panel is no longer saving,
    // so that a following click starts a new Save. It does not tell success from failure; callers
    // check that by the bodies or the fields.
    void saveAndWait()
    {
        click(child<AccentButton>("payrollSettingsSave"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        for (DialogRoute *route : openDialogRoutes())
            route->dismiss();
        QVERIFY(QTest::qWaitFor([this] { return !panel->isSaving(); }));
    }
    // The store's day is counted at UTC+7 (7 * 3600 seconds), whatever zone the machine is in:
    // 18:30 UTC on 31 May 2025 is already 01:30 on 1 June there, so this gives "01/06/2025".
    static QString storeToday()
    {
        return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date().toString(QStringLiteral("dd/MM/yyyy"));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The expected dates in these tests come from the system clock, so the fixture's clock is
        // set to the same time.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Dialogs and panel go before the store and the fixture they work on; events still posted
        // are then handled before the next test.
        deleteDialogRoutes();
        panel.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void readerDefaults()
    {
        // An empty object stands for a reply with no settings in it: each field falls back to its
        // own default. The grace of 15 differs from the sample store's 10, so the other tests can
        // tell a default from a loaded value.
        const PayrollSettings read = PayrollSettings::fromJson(QJsonObject{});
        QCOMPARE(read.standardWorkDays, 26);
        QCOMPARE(read.deductAbsentExcludesPaidLeave, false);
        QCOMPARE(read.latePenaltyFrom, QString());
        QCOMPARE(read.lateGraceMinutes, 15);
        // A null start reads like a missing one, as an empty string, which means no late penalty.
        // A fraction is cut and not rounded: 24.7 gives 24.
        const PayrollSettings nulls = PayrollSettings::fromJson(
            QJsonDocument::fromJson(R"({"late_penalty_from": null, "standard_work_days": 24.7})").object());
        QCOMPARE(nulls.latePenaltyFrom, QString());
        QCOMPARE(nulls.standardWorkDays, 24);
    }

    void startText_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("shown");
        // Only a day of three parts is turned round; other text comes back as it was, so an odd
        // value from the server is still shown.
        QTest::newRow("a day") << "2025-06-01" << "01/06/2025";
        QTest::newRow("not three parts") << "2025-06" << "2025-06";
        QTest::newRow("empty") << "" << "";
    }
    void startText()
    {
        QFETCH(QString, day);
        QFETCH(QString, shown);
        QCOMPARE(latePenaltyStartText(day), shown);
    }

    void loadShowsTheStoresRules()
    {
        open();
        waitLoaded();
        QCOMPARE(child<AppTextField>("payrollWorkDays")->text(), QStringLiteral("26"));
        QVERIFY(!child<LabeledSwitch>("payrollPaidLeaveSwitch")->value());
        QVERIFY(child<LabeledSwitch>("payrollLateSwitch")->value());
        QCOMPARE(child<AppTextField>("payrollGraceMinutes")->text(), QStringLiteral("10"));
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date();
        // The sample store's penalty starts on the first of last month. Going to day 1 before
        // stepping back keeps the result on a first: 15 January 2025 gives 1 January, then
        // "01/12/2024".
        const QString first = QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(lateHint(), QStringLiteral("Đang tính từ ngày ") + first + QStringLiteral(". Ca làm trước ngày này không bị phạt."));
    }

    // Off, then on (pending: the grace field shows, the hint still says
    // OFF), then saved: the server's day, which is today.
    void lateSwitchStates_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("offStart");
        QTest::addColumn<QString>("onStart");
        QTest::newRow("vi") << false << "Đang TẮT." << "Đang tính từ ngày ";
        QTest::newRow("en") << true << "Currently OFF." << "Counting from ";
    }
    void lateSwitchStates()
    {
        QFETCH(bool, english);
        QFETCH(QString, offStart);
        QFETCH(QString, onStart);
        open(english);
        waitLoaded();
        // The sample store starts with the penalty on, so this first click turns it off.
        click(child<LabeledSwitch>("payrollLateSwitch"));
        QVERIFY(lateHint().startsWith(offStart));
        QVERIFY(!child("payrollGraceMinutes")->isVisible());
        saveAndWait();
        // lateStart() has three states here: empty for off, "?" for switched on but not yet saved,
        // and a day once the server has given one.
        QCOMPARE(panel->lateStart(), QString());
        click(child<LabeledSwitch>("payrollLateSwitch"));
        QCOMPARE(panel->lateStart(), QStringLiteral("?"));
        QVERIFY(lateHint().startsWith(offStart));
        QVERIFY(child("payrollGraceMinutes")->isVisible());
        saveAndWait();
        // The day was not typed anywhere: it replaces the "?" after the Save.
        QVERIFY(lateHint().startsWith(onStart + storeToday()));
        const QList<QByteArray> bodies = puts();
        // Two Saves of three writes each. The late group is the last of each three, hence places 2
        // and 5. The grace of 10 is sent with the penalty off too, so it is still there when the
        // switch goes back on.
        QCOMPARE(bodies.size(), 6);
        QCOMPARE(bodies.at(2), QByteArray(R"({"late_penalty_enabled":false,"late_grace_minutes":10})"));
        QCOMPARE(bodies.at(5), QByteArray(R"({"late_penalty_enabled":true,"late_grace_minutes":10})"));
    }

    // Three writes in order, each after the one before, then the settings
    // read again; the work days and the switch keep what was set.
    void saveSendsTheThreeGroupsInOrder()
    {
        open();
        waitLoaded();
        // Taken after the load, so that the one GET expected on top of it is the read that follows
        // the Save.
        const qsizetype getsBefore = f->server.requestsTo(QStringLiteral("GET"), path()).size();
        // With the old text selected, the typing replaces "26" instead of adding to it. The blanks
        // around 24 must not reach the server.
        child<AppTextField>("payrollWorkDays")->lineEdit()->selectAll();
        QTest::keyClicks(child<AppTextField>("payrollWorkDays")->lineEdit(), QStringLiteral(" 24 "));
        click(child<LabeledSwitch>("payrollPaidLeaveSwitch"));
        // An emptied grace is sent as 15, and the field shows 15 once the settings have been read
        // again.
        child<AppTextField>("payrollGraceMinutes")->lineEdit()->clear();
        saveAndWait();
        // Compared byte for byte, so the order of the keys counts as well as the order of the
        // writes.
        QCOMPARE(puts(), (QList<QByteArray>{R"({"standard_work_days":24})", R"({"deduct_absent_excludes_paid_leave":true})",
                                            R"({"late_penalty_enabled":true,"late_grace_minutes":15})"}));
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), path()).size(), getsBefore + 1);
        QCOMPARE(child<AppTextField>("payrollGraceMinutes")->text(), QStringLiteral("15"));
        QVERIFY(child<LabeledSwitch>("payrollPaidLeaveSwitch")->value());
    }

    // Only a plain count of minutes is a grace; anything else, a sign
    // included, goes out as the fallback of 15.
    void graceIsAPlainCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        // Each row gives the whole late group, since the switch stays on and only the minutes
        // differ.
        QTest::newRow("a count") << " 7 " << QByteArray(R"({"late_penalty_enabled":true,"late_grace_minutes":7})");
        QTest::newRow("minus") << "-5" << QByteArray(R"({"late_penalty_enabled":true,"late_grace_minutes":15})");
        QTest::newRow("plus") << "+5" << QByteArray(R"({"late_penalty_enabled":true,"late_grace_minutes":15})");
        QTest::newRow("words") << "nam" << QByteArray(R"({"late_penalty_enabled":true,"late_grace_minutes":15})");
    }
    void graceIsAPlainCount()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        // The reader is checked alone first, against the minutes taken out of the expected body: "
        // 7 " must give 7 and "-5" must give 15. The panel then has to send the same from typed
        // keys.
        QCOMPARE(readLateGraceMinutes(typed), qint64(QJsonDocument::fromJson(sent).object().value(
                                                  QStringLiteral("late_grace_minutes")).toInt()));
        open();
        waitLoaded();
        child<AppTextField>("payrollGraceMinutes")->lineEdit()->clear();
        QTest::keyClicks(child<AppTextField>("payrollGraceMinutes")->lineEdit(), typed);
        saveAndWait();
        QCOMPARE(puts().size(), 3);
        QCOMPARE(puts().last(), sent);
    }

    void aFailingWriteStopsTheRest()
    {
        open();
        waitLoaded();
        // Queued for the first PUT alone. A second or third write would get the store's normal
        // answer and show up in the log.
        f->server.enqueue(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/hr/payroll-settings"),
                          {Reply::error(400, QStringLiteral("VALIDATION_ERROR"))});
        click(child<AccentButton>("payrollSettingsSave"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        // Gives further writes time to arrive before they are counted; right after the dialog
        // shows, a count of one would prove little.
        QVERIFY(settleRequests(*f));
        QCOMPARE(puts().size(), 1);
        QVERIFY(!openDialogShows(QStringLiteral("Thành công")));
    }

    // Zero would divide an absent day's deduction by nothing: anything but
    // 1 to 31 is refused under the field and nothing is sent.
    void workDaysRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("too many") << "32";
        QTest::newRow("a word") << "abc";
        // Refused as typed input, although the reader takes a fraction from the server and cuts
        // it.
        QTest::newRow("a fraction") << "25.5";
    }
    void workDaysRefused()
    {
        QFETCH(QString, typed);
        open();
        waitLoaded();
        QLineEdit *edit = child<AppTextField>("payrollWorkDays")->lineEdit();
        edit->selectAll();
        // Needed for the empty row: typing no keys would leave the selected "26" in place, and
        // that is a valid number.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        click(child<AccentButton>("payrollSettingsSave"));
        // One exchange with the server after the click, so that a PUT sent by mistake would be in
        // the log before it is checked for being empty.
        QVERIFY(roundTrip(*f));
        QVERIFY(puts().isEmpty());
        QCOMPARE(child<AppTextField>("payrollWorkDays")->shownError(), std::optional<QString>(QStringLiteral("Nhập số ngày từ 1 đến 31.")));
        QVERIFY(!panel->isSaving());
    }

    // A failed load used to leave the starting values to be written over the
    // store's on the next Save.
    void aFailedLoadKeepsSaveOff()
    {
        // Fails the next three requests to the settings path, so a panel that asks again on its
        // own still ends up without settings.
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), path());
        open();
        QVERIFY(QTest::qWaitFor([this] {
            // Time on the fixture's clock is moved by hand: each poll adds one second, so waits
            // measured by it can run out.
            f->clock.advance(std::chrono::milliseconds(1000));
            return child("payrollSettingsFailure")->isVisible();
        }));
        QVERIFY(!child<QLabel>("payrollSettingsFailureText")->text().isEmpty());
        QVERIFY(!child<AccentButton>("payrollSettingsSave")->isEnabled());
        // Called directly, because a disabled button would swallow a click: save() itself must
        // refuse while nothing has loaded.
        panel->save();
        QVERIFY(roundTrip(*f));
        QVERIFY(puts().isEmpty());
        // The three failures are used up by now, so this load gets the store's real values, among
        // them the grace of 10.
        click(child<SecondaryButton>("payrollSettingsRetry"));
        waitLoaded();
        QVERIFY(child("payrollSettingsFailure")->isHidden());
        QVERIFY(child<AccentButton>("payrollSettingsSave")->isEnabled());
        QCOMPARE(child<AppTextField>("payrollGraceMinutes")->text(), QStringLiteral("10"));
    }

    // The settings are the server's to guard: a manager without "hr.write"
    // is refused, sees why, and cannot save.
    void refusedWithoutHrWrite()
    {
        // Changed in the store before signing in, so it is the server that refuses the read. The
        // panel is built by hand here because open() would sign in the owner.
        store->account(SampleStore::managerEmail())->permissions = {QStringLiteral("hr.read")};
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        panel = std::make_unique<PayrollSettingsPanel>(*f->container);
        QVERIFY(showWindow(*panel, QSize(640, 700)));
        // The clock is not moved here, unlike in the failed load above: a refusal has to show
        // without any waiting on it.
        QVERIFY(QTest::qWaitFor([this] { return child("payrollSettingsFailure")->isVisible(); }));
        QVERIFY(!child<QLabel>("payrollSettingsFailureText")->text().isEmpty());
        QVERIFY(!child<AccentButton>("payrollSettingsSave")->isEnabled());
        panel->save();
        QVERIFY(roundTrip(*f));
        QVERIFY(puts().isEmpty());
    }

    // The work days typed before a late load answers stay; the grace
    // field, untouched, takes the loaded value.
    void aLateLoadKeepsWhatWasTyped()
    {
        // 22 and 5 differ from both the defaults (26 and 15) and the sample store's values (26 and
        // 10), so each field shows where its text came from.
        const QJsonObject late{{QStringLiteral("standard_work_days"), 22}, {QStringLiteral("late_grace_minutes"), 5},
                               {QStringLiteral("late_penalty_from"), QStringLiteral("2025-06-01")}};
        f->server.enqueue(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/payroll-settings"), {Reply::json(late)});
        // The load's answer is held back while the user types.
        f->server.holdAnswers(path());
        open();
        // One answer held means the request has reached the server, so what follows is typed while
        // the load is truly under way.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(!panel->hasLoaded());
        QLineEdit *days = child<AppTextField>("payrollWorkDays")->lineEdit();
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("27"));
        f->server.releaseHeldAnswers();
        waitLoaded();
        QCOMPARE(child<AppTextField>("payrollWorkDays")->text(), QStringLiteral("27"));
        QCOMPARE(child<AppTextField>("payrollGraceMinutes")->text(), QStringLiteral("5"));
        // The hint comes from the late answer as well: typing in one field holds back that field
        // alone.
        QVERIFY(lateHint().startsWith(u"Đang tính từ ngày 01/06/2025."));
    }
};

QUOVEN_TEST(PayrollSettingsPanelTest)
#include "PayrollSettingsPanelTest.moc"
