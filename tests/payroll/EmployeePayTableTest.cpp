#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "core/texts/AppTexts.h"
#include "payroll/EmployeePay.h"
#include "payroll/SalaryComponents.h"
#include "payroll/ui/EmployeePayTable.h"
#include "staff/HrProviders.h"
#include "staff/Positions.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppCheckbox.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/LabeledSwitch.h"

#include <QApplication>
#include <chrono>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// The id serves as the name too. Which number counts depends on calc: FIXED goes by amount and
// PERCENT by percent, so callers pass 0 for the other one.
SalaryComponent payComponent(const char *id, const char *kind, const char *calc, qint64 amount, double percent)
{
    SalaryComponent c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(id);
    c.kind = QString::fromLatin1(kind);
    c.calc = QString::fromLatin1(calc);
    c.amount = amount;
    c.percent = percent;
    return c;
}

// One fixed allowance and one percentage deduction. Their ids are the ones found in the sample
// employees' component_ids, so the checkboxes have something to match.
QList<SalaryComponent> sampleComponents()
{
    return {payComponent("sc-an-trua", "ALLOWANCE", "FIXED", 30000, 0),
            payComponent("sc-bhxh", "DEDUCTION", "PERCENT", 0, 10.5)};
}

// Mode and rate are optional, so a caller can leave either unset. A rate that is set to 0 still
// counts as no pay, which positionNote() makes use of.
Position payPosition(const char *name, std::optional<QString> mode, std::optional<qint64> rate)
{
    Position p;
    p.id = QStringLiteral("pos-x");
    p.name = QString::fromUtf8(name);
    p.salaryMode = std::move(mode);
    p.salaryRate = rate;
    return p;
}

// The default positionId equals the id that payPosition() gives, so the two belong together unless
// a test replaces it.
Employee payEmployee(const char *name, const char *position, const char *department, const char *positionId = "pos-x")
{
    Employee e;
    e.fullName = QString::fromUtf8(name);
    e.positionName = QString::fromUtf8(position);
    e.departmentName = QString::fromUtf8(department);
    e.positionId = QString::fromLatin1(positionId);
    return e;
}

AppLocalizations textsIn(bool english)
{
    return english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
}

}  // namespace

// The employee pay panel over the stand-in, and the rules behind it: labels
// and notes in both languages, what a load fills in, the body a Save sends,
// and the guards that keep one person's pay off another's record.
class EmployeePayTableTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<EmployeePayTable> table;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Shows the panel and returns when the editor is up and the positions are in as well. The
    // editor can appear without the positions, as missingListsWarnAndKeepSaveOff() shows, so
    // waiting for it alone is not enough. A failed QVERIFY leaves just this helper, and the
    // calling test runs on.
    void open(QList<SalaryComponent> components = sampleComponents())
    {
        table = std::make_unique<EmployeePayTable>(*f->container, std::move(components));
        QVERIFY(showWindow(*table, QSize(700, 1100)));
        QVERIFY(QTest::qWaitFor([this] {
            return child("employeePayEditor")->isVisible() && f->container->read(positionsProvider).hasFreshData();
        }));
    }
    // Looks up by object name and type together and gives null when nothing matches both, so
    // renaming a widget in the panel means renaming it here.
    template<class T = QWidget>
    T *child(const char *name) const
    {
        return table->findChild<T *>(QLatin1String(name));
    }
    // Selects by the employee id kept as item data, not by the visible label, and then waits for
    // the pay. The wait tests isLoading() at once, so it relies on the panel being in its loading
    // state when setCurrentIndex() returns. Nothing here moves the clock, so a load that needs
    // that has to be awaited by the test itself.
    void pick(const char *employeeId)
    {
        AppComboBox *select = child<AppComboBox>("employeePaySelect");
        const int index = select->comboBox()->findData(QString::fromLatin1(employeeId));
        QVERIFY(index >= 0);
        select->comboBox()->setCurrentIndex(index);
        QVERIFY(QTest::qWaitFor([this] { return !table->isLoading(); }));
    }
    QString rateText() const { return child<AppTextField>("employeePayRate")->text(); }
    QString overtimeText() const { return child<AppTextField>("employeePayOvertime")->text(); }
    // Saves and returns the body of the newest PUT for this employee. An empty result means that
    // no result dialog came, that saving did not end or that nothing was sent; compared with an
    // expected body, each of these fails the test.
    QByteArray saveAndBody(const char *employeeId)
    {
        const QString path = hr(QStringLiteral("/employees/%1/salary-components").arg(QLatin1String(employeeId)));
        click(child<AccentButton>("employeePaySave"));
        if (!QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }))
            return {};
        // A dialog left open would satisfy the wait of the next call before that call's own save
        // had finished.
        for (DialogRoute *route : openDialogRoutes())
            route->dismiss();
        if (!QTest::qWaitFor([this] { return !table->isSaving(); }))
            return {};
        // Requests of an earlier save in the same test are still in this list, so the newest is
        // taken.
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), path);
        return sent.isEmpty() ? QByteArray() : sent.last().body;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Takes things down against the order in which they were built: dialogs, then the panel
        // that uses the fixture's container, then the store on its server, then the fixture.
        // Another order would leave a live object holding a dangling reference.
        deleteDialogRoutes();
        table.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void pickerLabel_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("label");
        // The dash comes with the first part present and the dot just between two parts, so a
        // missing part leaves no stray separator and an employee with neither is shown by name
        // alone.
        QTest::newRow("both") << "Thu ngân" << "Quầy" << "Hà — Thu ngân · Quầy";
        QTest::newRow("position only") << "Thu ngân" << "" << "Hà — Thu ngân";
        QTest::newRow("department only") << "" << "Quầy" << "Hà — Quầy";
        QTest::newRow("neither") << "" << "" << "Hà";
    }
    void pickerLabel()
    {
        QFETCH(QString, position);
        QFETCH(QString, department);
        QFETCH(QString, label);
        Employee e = payEmployee("Hà", "", "");
        e.positionName = position;
        e.departmentName = department;
        QCOMPARE(employeePickerLabel(e), label);
    }

    void rateLabel_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("vi hour") << false << "HOUR" << "Đơn giá (đồng/giờ)";
        QTest::newRow("vi shift") << false << "SHIFT" << "Đơn giá (đồng/ca)";
        QTest::newRow("vi day") << false << "DAY" << "Đơn giá (đồng/ngày công)";
        QTest::newRow("vi month") << false << "MONTH" << "Lương tháng (đồng)";
        // A mode outside the four known ones, here WEEK and in the English row an empty one, falls
        // back to the hourly label.
        QTest::newRow("vi other") << false << "WEEK" << "Đơn giá (đồng/giờ)";
        QTest::newRow("en hour") << true << "HOUR" << "Rate (đ per hour)";
        QTest::newRow("en shift") << true << "SHIFT" << "Rate (đ per shift)";
        QTest::newRow("en day") << true << "DAY" << "Rate (đ per day worked)";
        QTest::newRow("en month") << true << "MONTH" << "Monthly salary (đ)";
        QTest::newRow("en other") << true << "" << "Rate (đ per hour)";
    }
    void rateLabel()
    {
        QFETCH(bool, english);
        QFETCH(QString, mode);
        QFETCH(QString, label);
        QCOMPARE(payRateFieldLabel(textsIn(english), mode), label);
    }

    void positionNote_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("positionId");
        QTest::addColumn<bool>("positionPays");
        QTest::addColumn<QString>("overrideText");
        QTest::addColumn<QString>("note");
        // The cases have an order. A missing position comes first, even before an override text,
        // as the English row with "Loading…" shows; then comes the override, then a position that
        // pays nothing, and the pay sentence is what remains.
        QTest::newRow("vi no position") << false << "" << true << "" << "Nhân viên chưa gắn vị trí — nhập mức lương riêng.";
        QTest::newRow("en no position") << true << "" << true << "Loading…" << "No position assigned — enter an individual pay rate.";
        QTest::newRow("vi override") << false << "pos-x" << true << "Đang tải…" << "Đang tải…";
        QTest::newRow("vi no pay") << false << "pos-x" << false << "" << "Vị trí Ca chưa đặt lương — hãy nhập mức riêng bên dưới.";
        QTest::newRow("en no pay") << true << "pos-x" << false << "" << "Position Ca has no pay set — enter an individual rate below.";
        // The sentence ends with the rate label for the position's mode, so 180000 with SHIFT
        // gives 180.000đ followed by the per-shift wording from rateLabel().
        QTest::newRow("vi pays") << false << "pos-x" << true << "" << "Đang theo lương vị trí Ca: 180.000đ · Đơn giá (đồng/ca)";
        QTest::newRow("en pays") << true << "pos-x" << true << "" << "Using position pay Ca: 180.000đ · Rate (đ per shift)";
    }
    void positionNote()
    {
        QFETCH(bool, english);
        QFETCH(QString, positionId);
        QFETCH(bool, positionPays);
        QFETCH(QString, overrideText);
        QFETCH(QString, note);
        Employee e = payEmployee("Hà", "Ca", "");
        e.positionId = positionId;
        const Position p = payPosition("Ca", QStringLiteral("SHIFT"),
                                       positionPays ? std::optional<qint64>(180000) : std::optional<qint64>(0));
        // An empty column stands for no override, so it becomes nullopt here and is not passed on
        // as an override with empty text.
        QCOMPARE(positionPayNoteText(textsIn(english), e, p,
                                     overrideText.isEmpty() ? std::nullopt : std::optional<QString>(overrideText)),
                 note);
    }

    void itemText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("calc");
        QTest::addColumn<qlonglong>("amount");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        // The sign follows the kind, with U+2212 and not a hyphen for a deduction, and the number
        // follows calc. Percentages are shown whole: 2.5 becomes 3 and 2.49 becomes 2, which rules
        // out both cutting off and rounding halves to even.
        QTest::newRow("percent deduction") << "DEDUCTION" << "PERCENT" << 0LL << 10.0 << "\u2212 Lunch (10%)";
        QTest::newRow("half goes up") << "DEDUCTION" << "PERCENT" << 0LL << 2.5 << "\u2212 Lunch (3%)";
        QTest::newRow("below a half") << "ALLOWANCE" << "PERCENT" << 0LL << 2.49 << "+ Lunch (2%)";
        QTest::newRow("fixed allowance") << "ALLOWANCE" << "FIXED" << 500000LL << 0.0 << "+ Lunch (500.000đ)";
    }
    void itemText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, calc);
        QFETCH(qlonglong, amount);
        QFETCH(double, percent);
        QFETCH(QString, text);
        SalaryComponent c = payComponent("x", "", "", amount, percent);
        c.name = QStringLiteral("Lunch");
        c.kind = kind;
        c.calc = calc;
        QCOMPARE(salaryComponentItemText(c), text);
    }

    void bodyToSend_data()
    {
        QTest::addColumn<qlonglong>("baseRate");
        QTest::addColumn<QString>("rateText");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("overtimeText");
        QTest::addColumn<qlonglong>("sentRate");
        QTest::addColumn<QString>("sentMode");
        QTest::addColumn<qlonglong>("sentOvertime");
        // Against a baseline of 25000 per HOUR, untouched fields send 0 and an empty mode, so the
        // employee goes on following the position. A change of overtime or mode makes the whole
        // pay an own one: typing just 40.000 as overtime also sends 25000 and HOUR.
        QTest::newRow("unchanged follows") << 25000LL << "25.000" << "HOUR" << "" << 0LL << "" << 0LL;
        QTest::newRow("overtime typed") << 25000LL << "25.000" << "HOUR" << "40.000" << 25000LL << "HOUR" << 40000LL;
        QTest::newRow("mode changed") << 25000LL << "25.000" << "SHIFT" << "" << 25000LL << "SHIFT" << 0LL;
        // With no position pay to follow, the mode is sent as chosen, although the rate is 0 as in
        // the first row.
        QTest::newRow("no position pay") << 0LL << "" << "HOUR" << "" << 0LL << "HOUR" << 0LL;
    }
    void bodyToSend()
    {
        QFETCH(qlonglong, baseRate);
        QFETCH(QString, rateText);
        QFETCH(QString, mode);
        QFETCH(QString, overtimeText);
        QFETCH(qlonglong, sentRate);
        QFETCH(QString, sentMode);
        QFETCH(qlonglong, sentOvertime);
        const PayBaseline baseline{baseRate, QStringLiteral("HOUR"), 0};
        const EmployeeSalaryConfig sent = employeePayToSend(baseline, rateText, mode, overtimeText, true);
        QCOMPARE(sent.salaryRate, sentRate);
        QCOMPARE(sent.salaryMode, sentMode);
        QCOMPARE(sent.otRatePerHour, sentOvertime);
        // The flag passed in survives in each row, also where rate and mode are blanked.
        QVERIFY(sent.deductAbsent);
    }

    void theEmployeeListsFailureOffersRetry()
    {
        signInSampleOwner(*f, *store);
        // The failures have to last through all tries made before the error settles. The click on
        // the retry button then gets the normal list.
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/employees")));
        table = std::make_unique<EmployeePayTable>(*f->container, sampleComponents());
        QVERIFY(showWindow(*table, QSize(700, 900)));
        QVERIFY(QTest::qWaitFor([this] {
            // Moves the fixture's clock on by a second at each poll, so waits that run on it end
            // without real seconds passing. An error can be present while a new try is under way,
            // hence the check of isLoading as well.
            f->clock.advance(std::chrono::milliseconds(1000));
            return f->container->read(employeesProvider(QString())).hasError()
                   && !f->container->read(employeesProvider(QString())).isLoading;
        }));
        QVERIFY(child("employeePayEditor")->isHidden());
        ContentButton *retry = nullptr;
        // The button is found by its Vietnamese text, so this search depends on the panel being
        // shown in that language.
        for (ContentButton *button : child("employeePayEmployees")->findChildren<ContentButton *>()) {
            if (button->text() == u"Thử lại")
                retry = button;
        }
        QVERIFY(retry);
        click(retry);
        QVERIFY(QTest::qWaitFor([this] { return child("employeePayEditor")->isVisible(); }));
    }

    void theSelectLeavesOutStaffWhoLeft()
    {
        signInSampleOwner(*f, *store);
        open();
        AppComboBox *select = child<AppComboBox>("employeePaySelect");
        QCOMPARE(select->comboBox()->findData(QStringLiteral("emp-007")), -1);
        const QList<Employee> employees = *f->container->read(employeesProvider(QString())).value;
        // One entry fewer than the full list: leaving out emp-007 must not drop anyone else.
        QCOMPARE(select->comboBox()->count(), employees.size() - 1);
        const int at = select->comboBox()->findData(QStringLiteral("emp-003"));
        for (const Employee &e : employees) {
            if (e.id == u"emp-003")
                QCOMPARE(select->comboBox()->itemText(at), employeePickerLabel(e));
        }
    }

    void loadFillsTheFields_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("overtime");
        QTest::addColumn<bool>("deduct");
        QTest::addColumn<QStringList>("ticked");
        // Of these four just emp-005 shows a rate of its own. emp-003 and emp-004 show what their
        // positions pay, and emp-010 gets an empty rate with HOUR, because there is no amount on
        // either side.
        QTest::newRow("own hourly rate") << "emp-005" << "26.000" << "HOUR" << "39.000" << false << QStringList{"sc-an-trua"};
        QTest::newRow("the position's") << "emp-003" << "27.000" << "HOUR" << "" << false
                                        << QStringList{"sc-an-trua", "sc-bhxh"};
        QTest::newRow("on leave, another position") << "emp-004" << "29.000" << "HOUR" << "" << false
                                            << QStringList{"sc-an-trua", "sc-bhxh"};
        QTest::newRow("position without pay") << "emp-010" << "" << "HOUR" << "" << false << QStringList{"sc-an-trua"};
    }
    void loadFillsTheFields()
    {
        QFETCH(QString, employee);
        QFETCH(QString, rate);
        QFETCH(QString, mode);
        QFETCH(QString, overtime);
        QFETCH(bool, deduct);
        QFETCH(QStringList, ticked);
        signInSampleOwner(*f, *store);
        open();
        pick(employee.toLatin1().constData());
        QCOMPARE(rateText(), rate);
        QCOMPARE(table->mode(), mode);
        QCOMPARE(overtimeText(), overtime);
        QCOMPARE(table->deductAbsent(), deduct);
        QCOMPARE(table->tickedIds(), ticked);
        // The box itself is checked too, since tickedIds() does not prove what the widget shows.
        QCOMPARE(child<AppCheckbox>("payComponent-sc-bhxh")->value(), ticked.contains(u"sc-bhxh"));
        QVERIFY(child<AccentButton>("employeePaySave")->isEnabled());
        QVERIFY(child("salary-self-locked")->isHidden());
    }

    // Monthly pay shows the absent-day switch; another mode hides it, and
    // the flag still goes with the save.
    void monthlyPayKeepsTheDeductFlag()
    {
        signInSampleOwner(*f, *store);
        open();
        pick("emp-002");
        QCOMPARE(table->mode(), QStringLiteral("MONTH"));
        QCOMPARE(rateText(), QStringLiteral("9.000.000"));
        QVERIFY(child("employeePayDeductBlock")->isVisible());
        QVERIFY(child<LabeledSwitch>("employeePayDeductSwitch")->value());
        QVERIFY(child<QLabel>("positionPayNoteText")->text().startsWith(u"Đang theo lương vị trí Quản lý ca: 9.000.000đ"));
        AppComboBox *mode = child<AppComboBox>("employeePayMode");
        mode->comboBox()->setCurrentIndex(mode->comboBox()->findData(QStringLiteral("DAY")));
        QVERIFY(child("employeePayDeductBlock")->isHidden());
        // The pay came from the position as 9000000 per MONTH. Changing the mode to DAY makes it
        // differ, so the full amount goes out as an own rate instead of 0 with an empty mode.
        QCOMPARE(saveAndBody("emp-002"),
                 QByteArray(R"({"salary_rate":9000000,"salary_mode":"DAY","deduct_absent":true,"ot_rate_per_hour":0,)"
                            R"("component_ids":["sc-an-trua","sc-bhxh"]})"));
    }

    void saveFollowsThePositionOrSetsAnOwnRate()
    {
        signInSampleOwner(*f, *store);
        open();
        pick("emp-003");
        // Nothing was touched, so 0 and an empty mode go out and not the 27.000 on show. Sending
        // 27000 would give the employee an own rate, which no longer follows the position.
        QCOMPARE(saveAndBody("emp-003"),
                 QByteArray(R"({"salary_rate":0,"salary_mode":"","deduct_absent":false,"ot_rate_per_hour":0,)"
                            R"("component_ids":["sc-an-trua","sc-bhxh"]})"));
        // The keys go one by one into the inner line edit, as from a user, so the field's own
        // grouping is what turns 40000 into 40.000.
        QTest::keyClicks(child<AppTextField>("employeePayOvertime")->lineEdit(), QStringLiteral("40000"));
        QCOMPARE(overtimeText(), QStringLiteral("40.000"));
        click(child<AppCheckbox>("payComponent-sc-bhxh"));
        // The rate field was left alone, yet 27000 and HOUR are now sent: with an own overtime
        // rate the pay no longer follows the position. The unticked item is missing from the ids.
        QCOMPARE(saveAndBody("emp-003"),
                 QByteArray(R"({"salary_rate":27000,"salary_mode":"HOUR","deduct_absent":false,"ot_rate_per_hour":40000,)"
                            R"("component_ids":["sc-an-trua"]})"));
    }

    // The panel's own texts in the language shown: the rate label by mode,
    // the position note and the hint when there are no items yet.
    void textsInBothLanguages_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("hourLabel");
        QTest::addColumn<QString>("monthLabel");
        QTest::addColumn<QString>("notePrefix");
        QTest::addColumn<QString>("noItems");
        QTest::newRow("vi") << false << "Đơn giá (đồng/giờ)" << "Lương tháng (đồng)" << "Đang theo lương vị trí "
                            << "Tạo khoản phụ cấp/khấu trừ trước.";
        QTest::newRow("en") << true << "Rate (đ per hour)" << "Monthly salary (đ)" << "Using position pay "
                            << "Create an allowance/deduction first.";
    }
    void textsInBothLanguages()
    {
        QFETCH(bool, english);
        QFETCH(QString, hourLabel);
        QFETCH(QString, monthLabel);
        QFETCH(QString, notePrefix);
        QFETCH(QString, noItems);
        signInSampleOwner(*f, *store);
        // The language is settled before the panel is built, so the panel's first texts are
        // already in it.
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        // An empty item list is what brings up the hint checked below.
        open({});
        pick("emp-003");
        // The pointer is used again after the mode changes, so the panel has to rewrite the text
        // of this label and not put a new label in its place.
        QLabel *rateLabel = child<AppTextField>("employeePayRate")->frame()->labelLabel();
        QCOMPARE(rateLabel->text(), hourLabel);
        QVERIFY(child<QLabel>("positionPayNoteText")->text().startsWith(notePrefix));
        QVERIFY(child("employeePayNoComponents")->isVisible());
        QCOMPARE(child<QLabel>("employeePayNoComponents")->text(), noItems);
        AppComboBox *mode = child<AppComboBox>("employeePayMode");
        mode->comboBox()->setCurrentIndex(mode->comboBox()->findData(QStringLiteral("MONTH")));
        QCOMPARE(rateLabel->text(), monthLabel);
        QVERIFY(child("employeePayDeductBlock")->isVisible());
    }

    // The first pick's answer comes last, and carries another person's pay:
    // it is dropped, the second pick's pay stays.
    void aQuickSecondPickWins()
    {
        signInSampleOwner(*f, *store);
        open();
        // Each value differs from what emp-003 has, so a leak of any one would show: DAY against
        // HOUR, 99000 against 27000, deduct on against off, one item against two.
        const QJsonObject first{{QStringLiteral("salary_mode"), QStringLiteral("DAY")},
                                {QStringLiteral("salary_rate"), 99000},
                                {QStringLiteral("deduct_absent"), true},
                                {QStringLiteral("component_ids"), QJsonArray{QStringLiteral("sc-bhxh")}}};
        const QString firstPath = hr(QStringLiteral("/employees/emp-005/salary-components"));
        f->server.failNext(1, Reply::json(first), firstPath);
        // The first pick's answer is held back until the second pick's pay
        // is in, so it surely lands last.
        f->server.holdAnswers(firstPath);
        // Chosen directly, because pick() would wait for the end of a load whose answer is being
        // held back.
        table->chooseEmployee(QStringLiteral("emp-005"));
        // The first pick's pay is asked for before the second pick is made.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), firstPath).size(), 1);
        table->chooseEmployee(QStringLiteral("emp-003"));
        QVERIFY(QTest::qWaitFor([this] { return !table->isLoading(); }));
        // Still 1, so the second load ended while the first was unanswered.
        QCOMPARE(f->server.answersHeld(), 1);
        // The first pick's late answer is in.
        f->server.releaseHeldAnswers();
        // The released answer has to be dealt with before the fields are read. Checked sooner,
        // they would look right even if it were applied a moment later.
        QVERIFY(settleRequests(*f));
        QCOMPARE(table->mode(), QStringLiteral("HOUR"));
        QVERIFY(!table->deductAbsent());
        QCOMPARE(table->chosenEmployeeId(), QStringLiteral("emp-003"));
        QCOMPARE(rateText(), QStringLiteral("27.000"));
        QCOMPARE(overtimeText(), QString());
        QCOMPARE(table->tickedIds(), (QStringList{"sc-an-trua", "sc-bhxh"}));
    }

    // The pay of the person shown before used to stay in the fields when the
    // next one's failed to load, and Save wrote it onto them.
    void aFailedPayLoadClearsAndKeepsSaveOff()
    {
        signInSampleOwner(*f, *store);
        open();
        // Fills the fields with 26.000 and 39.000 first, so that empty fields later on prove
        // clearing and not a panel that was blank from the start.
        pick("emp-005");
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")),
                           hr(QStringLiteral("/employees/emp-003/salary-components")));
        AppComboBox *select = child<AppComboBox>("employeePaySelect");
        // Set here and not through pick(), since the wait that follows has to move the clock for
        // the repeated tries.
        select->comboBox()->setCurrentIndex(select->comboBox()->findData(QStringLiteral("emp-003")));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return !table->isLoading();
        }));
        QVERIFY(child("employeePayLoadFailure")->isVisible());
        QVERIFY(!child<QLabel>("employeePayLoadFailureText")->text().isEmpty());
        QCOMPARE(rateText(), QString());
        QCOMPARE(overtimeText(), QString());
        QVERIFY(table->tickedIds().isEmpty());
        QVERIFY(!child<AccentButton>("employeePaySave")->isEnabled());
        // Calls the save past the disabled button, so the panel's own guard is put to the test as
        // well. The round trip comes before the record is read, as a PUT sent by this call might
        // otherwise not have arrived yet.
        table->saveEmployeePay();
        QVERIFY(roundTrip(*f));
        QVERIFY(f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/employees/emp-003/salary-components"))).isEmpty());
        // The queued failures are used up by now, so the retry gets the real pay and Save comes
        // back.
        click(child<SecondaryButton>("employeePayLoadRetry"));
        QVERIFY(QTest::qWaitFor([this] { return table->payLoaded(); }));
        QCOMPARE(rateText(), QStringLiteral("27.000"));
        QVERIFY(child("employeePayLoadFailure")->isHidden());
        QVERIFY(child<AccentButton>("employeePaySave")->isEnabled());
    }

    void missingListsWarnAndKeepSaveOff()
    {
        signInSampleOwner(*f, *store);
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/positions")));
        // Built here and not with open(), which waits for fresh positions that cannot come while
        // their path fails.
        table = std::make_unique<EmployeePayTable>(*f->container, sampleComponents());
        QVERIFY(showWindow(*table, QSize(700, 1100)));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            const AsyncValue<QList<Position>> positions = f->container->read(positionsProvider);
            return child("employeePayEditor")->isVisible() && positions.hasError() && !positions.isLoading;
        }));
        // Just the positions fail, not the pay request. emp-003 takes its rate from that list, so
        // without it there is no amount to show or to compare an edit with, and Save has to stay
        // off.
        pick("emp-003");
        QVERIFY(table->listsMissing());
        QVERIFY(child("employeePayListsMissing")->isVisible());
        QCOMPARE(child<QLabel>("positionPayNoteText")->text(), QStringLiteral("Không tải được danh sách"));
        QVERIFY(!child<AccentButton>("employeePaySave")->isEnabled());
        click(child<SecondaryButton>("employeePayListsRetry"));
        // Both are awaited, since the 27.000 needs the positions and the employee's own set-up
        // together.
        QVERIFY(QTest::qWaitFor([this] { return !table->listsMissing() && table->payLoaded(); }));
        QCOMPARE(rateText(), QStringLiteral("27.000"));
        QVERIFY(child<AccentButton>("employeePaySave")->isEnabled());
    }

    void ownRecordIsLocked_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<bool>("locked");
        // The lock takes a signed-in manager and that manager's own record, emp-002. The same
        // manager may still edit emp-003, and the owner may edit emp-001, the owner's own record.
        QTest::newRow("manager's own") << true << "emp-002" << true;
        QTest::newRow("manager, another") << true << "emp-003" << false;
        QTest::newRow("owner's own") << false << "emp-001" << false;
    }
    void ownRecordIsLocked()
    {
        QFETCH(bool, manager);
        QFETCH(QString, employee);
        QFETCH(bool, locked);
        if (manager) {
            // The account has hr.write before the sign-in, so disabled fields in the locked row
            // come from the record being the manager's own and not from a lacking permission.
            store->account(SampleStore::managerEmail())->permissions = {QStringLiteral("hr.read"), QStringLiteral("hr.write")};
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
        } else {
            signInSampleOwner(*f, *store);
        }
        open();
        pick(employee.toLatin1().constData());
        QCOMPARE(child("salary-self-locked")->isVisible(), locked);
        if (locked)
            QCOMPARE(child<QLabel>("salary-self-locked")->text(),
                     QStringLiteral("Không tự sửa lương, thưởng/phạt, đơn giá vị trí hay hợp đồng của chính mình — nhờ "
                                    "chủ quán làm việc này."));
        // The notice alone is not enough: mode, rate, overtime, the item box and Save must be off
        // while it shows and on when it does not.
        QCOMPARE(child("employeePayMode")->isEnabled(), !locked);
        QCOMPARE(child<AppTextField>("employeePayRate")->isFieldEnabled(), !locked);
        QCOMPARE(child<AppTextField>("employeePayOvertime")->isFieldEnabled(), !locked);
        QCOMPARE(child("payComponent-sc-an-trua")->isEnabled(), !locked);
        QCOMPARE(child("employeePaySave")->isEnabled(), !locked);
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included after the class, which is why
// an include follows at the very end.
QUOVEN_TEST(EmployeePayTableTest)
#include "EmployeePayTableTest.moc"
