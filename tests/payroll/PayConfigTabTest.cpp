#include "core/net/NetTestKit.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "payroll/ui/EmployeePayTable.h"
#include "payroll/ui/PayConfigTab.h"
#include "payroll/ui/PayrollDisclaimerNote.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/IconTextButton.h"
#include "ui/StatusChip.h"

#include <QJsonArray>
#include <chrono>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>
#include <QtTest/qtestspontaneevent.h>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Builds one item in the shape the list endpoint returns. Amount and percent are both written
// whatever the calc is, so callers pass 0 for the one that does not apply.
QJsonObject componentJson(const char *id, const QString &name, const char *kind, const char *calc, qint64 amount,
                          double percent, bool active = true)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},   {QStringLiteral("name"), name},
                       {QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("calc"), QString::fromLatin1(calc)},
                       {QStringLiteral("amount"), amount},                   {QStringLiteral("percent"), percent},
                       {QStringLiteral("is_active"), active}};
}

}  // namespace

// The config tab of the payroll page over the stand-in: its rows, the form
// with what it starts from and sends, delete at once, and where results
// show.
class PayConfigTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Uses the fixture's server, so it is created after the fixture and destroyed before it.
    std::unique_ptr<SampleStore> store;
    // Owned by the test and not by a parent widget, so a test can destroy it and build another
    // while the container lives on.
    std::unique_ptr<PayConfigTab> tab;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    QJsonArray &kept() { return standin::sampleTimePayOf(*store).salaryComponents; }
    // A running total since the fixture was made. Tests note it before an action and compare
    // afterwards to tell whether the list was loaded again.
    int listReads() const { return int(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/salary-components"))).size()); }
    // The tail is empty for the list itself, where new items are posted, and a slash with the id
    // for a single item.
    QList<RecordedRequest> writes(const QString &method, const QString &tail) const
    {
        return f->server.requestsTo(method, hr(QStringLiteral("/salary-components") + tail));
    }
    // Null if the row is not there, and also if the tab has been destroyed, so it can be polled at
    // any time.
    SalaryComponentRow *row(const QString &id) const
    {
        return tab ? tab->findChild<SalaryComponentRow *>(QStringLiteral("componentRow-") + id) : nullptr;
    }
    // Signs in here and not in init(), so a test can prepare data first. The wait is for the row
    // sc-an-trua: a list set through kept() must contain that id, or the caller has to pass false
    // for waitForRows.
    void open(bool english = true, bool waitForRows = true)
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        tab = std::make_unique<PayConfigTab>(*f->container);
        QVERIFY(showWindow(*tab, QSize(900, 1000)));
        if (waitForRows)
            QTRY_VERIFY(row(QStringLiteral("sc-an-trua")));
    }
    // Matches on the card's name because other dialogs, such as the result, are routes too. Null
    // means that the form is closed.
    static DialogRoute *formRoute()
    {
        for (DialogRoute *route : openDialogRoutes())
            if (route->card() && route->card()->objectName() == u"salaryComponentForm")
                return route;
        return nullptr;
    }
    static AppTextField *field(const char *name) { return inOpenDialogs<AppTextField>(QLatin1String(name)); }
    // Picks by the entry's stored value and not by its text, so it works the same in both
    // languages.
    static void choose(const char *select, const char *value)
    {
        auto *box = inOpenDialogs<AppComboBox>(QLatin1String(select));
        box->comboBox()->setCurrentIndex(box->comboBox()->findData(QString::fromLatin1(value)));
    }
    // Needs the exact text in a label that is really visible; a hint that is merely hidden stays
    // among the children and must not count.
    static bool shownInDialogs(const QString &text)
    {
        for (QWidget *card : openDialogCards())
            for (QLabel *label : card->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    return true;
        return false;
    }
    static void pressSave() { click(inOpenDialogs<ContentButton>(QStringLiteral("componentSave"))); }
    // The row has to be on screen already. Returning only once the form is open lets callers use
    // its fields at once.
    void edit(const char *id)
    {
        click(row(QLatin1String(id))->editButton());
        QTRY_VERIFY(formRoute());
    }
    // No item passed means a new one. The form is started by the function directly, without going
    // through a button on the tab.
    void add()
    {
        startSalaryComponentForm(tab.get(), *f->container, std::nullopt);
        QTRY_VERIFY(formRoute());
    }
    static void dismissResult()
    {
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        for (DialogRoute *route : openDialogRoutes())
            if (route->card() && route->card()->findChild<QWidget *>(QStringLiteral("resultDialog")))
                route->dismiss();
        if (DialogRoute *route = openDialogRoutes().value(0))
            route->dismiss();
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("resultDialog")));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // These tests compare no dates, so the clock simply starts at the real time; it then moves
        // only when a test moves it.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Dialogs go first, then the tab, then the store and the fixture, because each of them
        // uses something that is destroyed after it.
        deleteDialogRoutes();
        tab.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void rowsShowKindAndValue_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("chip");
        // The tone travels as an int and is turned back into a ChipTone where its colour is looked
        // up.
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("value");
        QTest::newRow("fixed allowance") << "sc-an-trua" << "+" << int(ChipTone::success) << "1.500.000đ";
        // The sign is U+2212, the true minus, so a plain hyphen would fail. A whole percent shows
        // no decimals, while the 12.5 in the next row shows two, as 12.50%.
        QTest::newRow("whole percent deduction") << "sc-bhxh" << "\u2212" << int(ChipTone::destructive) << "10%";
        QTest::newRow("percent with a fraction") << "sc-thue" << "\u2212" << int(ChipTone::destructive) << "12.50%";
        // The kind BONUS is not one the form offers in these tests; its row is still shown, and as
        // an addition.
        QTest::newRow("unknown kind") << "sc-la" << "+" << int(ChipTone::success) << "30.000đ";
        QTest::newRow("paused, listed like the others") << "sc-nghi" << "+" << int(ChipTone::success) << "100.000đ";
    }
    void rowsShowKindAndValue()
    {
        QFETCH(QString, id);
        QFETCH(QString, chip);
        QFETCH(int, tone);
        QFETCH(QString, value);
        // The list holds all five variants in every run, and the row's id says which of them is
        // checked. The first also satisfies the wait in open().
        kept() = QJsonArray{componentJson("sc-an-trua", QStringLiteral("Ăn trưa"), "ALLOWANCE", "FIXED", 1500000, 0),
                            componentJson("sc-bhxh", QStringLiteral("BHXH"), "DEDUCTION", "PERCENT", 0, 10),
                            componentJson("sc-thue", QStringLiteral("Thuế"), "DEDUCTION", "PERCENT", 0, 12.5),
                            componentJson("sc-la", QStringLiteral("Lạ"), "BONUS", "FIXED", 30000, 0),
                            componentJson("sc-nghi", QStringLiteral("Điện thoại"), "ALLOWANCE", "FIXED", 100000, 0, false)};
        open();
        SalaryComponentRow *r = row(id);
        QVERIFY(r);
        QCOMPARE(r->chip()->text(), chip);
        QCOMPARE(int(r->chip()->tone()), tone);
        QCOMPARE(r->valueLabel()->text(), value);
        QCOMPARE(r->valueLabel()->palette().color(QPalette::WindowText), chipToneText(ChipTone(tone)));
        // Plain text keeps the label from reading the value as markup.
        QCOMPARE(r->valueLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(r->editButton()->toolTip(), QStringLiteral("Edit"));
        QCOMPARE(r->deleteButton()->toolTip(), QStringLiteral("Delete"));
    }

    void theRowsKeepTheServersOrder()
    {
        open();
        QStringList ids;
        for (SalaryComponentRow *r : tab->findChildren<SalaryComponentRow *>())
            ids << r->property("componentId").toString();
        QCOMPARE(ids, (QStringList{QStringLiteral("sc-an-trua"), QStringLiteral("sc-xang-xe"), QStringLiteral("sc-bhxh"),
                                   QStringLiteral("sc-dien-thoai")}));
    }

    void aLongNameStaysOnOneLine()
    {
        // Eight characters repeated 40 times make 320, far more than fits in a tab 900 pixels
        // wide.
        const QString name = QStringLiteral("Phụ cấp ").repeated(40);
        kept() = QJsonArray{componentJson("sc-an-trua", name, "ALLOWANCE", "FIXED", 30000, 0)};
        open();
        SalaryComponentRow *r = row(QStringLiteral("sc-an-trua"));
        QTRY_VERIFY(r->isVisible());
        QVERIFY(r->width() <= tab->width());
        // The label is narrower than its full text would need, which shows that the name is cut
        // and does not push the row wider.
        QVERIFY(r->nameLabel()->width() < r->nameLabel()->fontMetrics().horizontalAdvance(name));
        // A name that wrapped would make the row taller; less than two button heights leaves room
        // for one line only.
        QVERIFY(r->height() < 2 * r->editButton()->sizeHint().height());
        QVERIFY(r->editButton()->isVisible());
        QVERIFY(r->deleteButton()->isVisible());
    }

    // The empty line, the headings and the note, in both languages; the pay
    // table shows also with no items.
    void anEmptyListStillShowsThePayTable_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("noteStart");
        QTest::newRow("vi") << false << "Chưa có phụ cấp/khấu trừ nào." << "Thêm khoản" << "Lương từng nhân viên"
                            << "Khai khoản ở đây rồi tích";
        QTest::newRow("en") << true << "No allowances or deductions yet." << "Add item" << "Pay per employee"
                            << "Define items here, then tick them";
    }
    void anEmptyListStillShowsThePayTable()
    {
        QFETCH(bool, english);
        QFETCH(QString, empty);
        QFETCH(QString, items);
        QFETCH(QString, pay);
        QFETCH(QString, noteStart);
        kept() = QJsonArray{};
        // The rows are not waited for, since an empty list never shows the one that open() looks
        // for.
        open(english, false);
        QTRY_VERIFY(tab->findChild<QLabel *>(QStringLiteral("componentsEmpty")));
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("componentsEmpty"))->text(), empty);
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("componentsHeading"))->text(), items);
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("payPerEmployeeHeading"))->text(), pay);
        QVERIFY(tab->findChild<QLabel *>(QStringLiteral("components-assign-note"))->text().startsWith(noteStart));
        QVERIFY(tab->payTable());
        QTRY_VERIFY(tab->payTable()->isVisible());
        auto *note = tab->findChild<PayrollDisclaimerNote *>();
        QVERIFY(note);
        // Comparing with the shared text function alone would pass in the wrong language too, so
        // the start of the sentence is also checked against a fixed text below.
        QCOMPARE(note->messageLabel()->text(), payrollDisclaimerText(appTextsOf(*f->container)));
        QVERIFY(note->messageLabel()->text().startsWith(english ? QStringLiteral("Reference figures.")
                                                                : QStringLiteral("Số liệu tham khảo.")));
    }

    // No rows and no pay table while the list holds nothing; Retry loads it.
    void aFailedFirstLoadShowsNeitherRowsNorTable()
    {
        // Three failures are queued so that further tries of the same load fail as well; with a
        // single one, a repeat could succeed and hide the error.
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/salary-components")));
        open(true, false);
        // Each poll moves the fixture's clock on a second, so waits between tries run out. Both
        // conditions are needed, because an error may already be known while the load is still
        // going on.
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return !f->container->read(salaryComponentsProvider).isLoading
                   && f->container->read(salaryComponentsProvider).hasError();
        }));
        QTRY_COMPARE(tab->listView()->phase(), AsyncPhase::failed);
        QVERIFY(!tab->payTable());
        QVERIFY(!row(QStringLiteral("sc-an-trua")));
        // Any fault left in the queue would hit the retry, so the queue is emptied first.
        f->server.clearFaults();
        // Found by its English caption and visibility, which works because this test opens the tab
        // in English.
        const auto retry = [this]() -> ContentButton * {
            for (ContentButton *button : tab->findChildren<ContentButton *>())
                if (button->text() == u"Retry" && button->isVisible())
                    return button;
            return nullptr;
        };
        QTRY_VERIFY(retry());
        click(retry());
        QTRY_VERIFY(row(QStringLiteral("sc-an-trua")));
        QVERIFY(tab->payTable());
    }

    void theFormStartsFromTheItem_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("calc");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        // An empty id stands for a new item: allowance and fixed amount are chosen in advance and
        // both number fields are empty.
        QTest::newRow("new") << "" << "Add item" << "ALLOWANCE" << "FIXED" << "" << "";
        // The amount 1500000 is shown grouped as 1.500.000. The percent of 0, which a fixed item
        // does not use, shows as an empty field and not as a zero.
        QTest::newRow("fixed") << "sc-an-trua" << "Item name" << "ALLOWANCE" << "FIXED" << "1.500.000" << "";
        // The form shows 10.0 where the row shows 10%, so the two are formatted separately.
        QTest::newRow("whole percent") << "sc-bhxh" << "Item name" << "DEDUCTION" << "PERCENT" << "" << "10.0";
    }
    void theFormStartsFromTheItem()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QString, calc);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        kept() = QJsonArray{componentJson("sc-an-trua", QStringLiteral("Ăn trưa"), "ALLOWANCE", "FIXED", 1500000, 0),
                            componentJson("sc-bhxh", QStringLiteral("BHXH"), "DEDUCTION", "PERCENT", 0, 10)};
        open();
        if (id.isEmpty())
            add();
        else
            edit(qPrintable(id));
        QVERIFY(openDialogShows(title));
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("componentKind"))->selected().toString(), kind);
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("componentCalc"))->selected().toString(), calc);
        QCOMPARE(field("componentAmount")->text(), amount);
        QCOMPARE(field("componentPercent")->text(), percent);
        QCOMPARE(field("componentName")->text(),
                 id.isEmpty() ? QString() : (id == u"sc-bhxh" ? QStringLiteral("BHXH") : QStringLiteral("Ăn trưa")));
        // The calc alone decides which number field is shown, and the hint on gross earnings goes
        // with the percent.
        const bool fixed = calc == u"FIXED";
        QCOMPARE(field("componentAmount")->isVisible(), fixed);
        QCOMPARE(field("componentPercent")->isVisible(), !fixed);
        QCOMPARE(shownInDialogs(QStringLiteral("Percent is taken on gross earnings.")), !fixed);
    }

    // What Save sends: the percent with a comma, the typed amount of the
    // other calc left out, an edit's own active flag, a new item active.
    void saveSends_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("calc");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        // The body is compared byte for byte, so the order of the keys and the form of the numbers
        // count as well: the amount is written as a whole number and the percent with a decimal,
        // as in 0.0.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("new percent with a comma")
            << "" << "PERCENT" << "50000" << "2,5"
            << QByteArray(R"({"name":"Chuyên cần","kind":"ALLOWANCE","calc":"PERCENT","amount":0,"percent":2.5,"is_active":true})");
        // The 9 typed as the percent must not go out: with a fixed calc the body says 0.0.
        QTest::newRow("new fixed")
            << "" << "FIXED" << "1500000" << "9"
            << QByteArray(R"({"name":"Chuyên cần","kind":"ALLOWANCE","calc":"FIXED","amount":1500000,"percent":0.0,"is_active":true})");
        // The false comes from the item being edited, since the test never touches a switch for
        // it. Sending true would quietly resume a paused item.
        QTest::newRow("paused item stays paused")
            << "sc-dien-thoai" << "FIXED" << "120000" << ""
            << QByteArray(R"({"name":"Chuyên cần","kind":"ALLOWANCE","calc":"FIXED","amount":120000,"percent":0.0,"is_active":false})");
        // This item had a fixed amount before. Once it turns into a percent, the amount goes out
        // as 0 and the old value is not carried along.
        QTest::newRow("active item to a percent")
            << "sc-an-trua" << "PERCENT" << "" << "12,5"
            << QByteArray(R"({"name":"Chuyên cần","kind":"ALLOWANCE","calc":"PERCENT","amount":0,"percent":12.5,"is_active":true})");
    }
    void saveSends()
    {
        QFETCH(QString, id);
        QFETCH(QString, calc);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QByteArray, body);
        open();
        if (id.isEmpty())
            add();
        else
            edit(qPrintable(id));
        // Spaces are put at both ends because the expected body has the name trimmed.
        field("componentName")->setText(QStringLiteral(" Chuyên cần  "));
        // Both fields typed; only the chosen calc's is read.
        choose("componentCalc", "FIXED");
        // Each number is entered while its own calc is chosen, that is, while its field is shown,
        // and the calc under test is chosen last.
        field("componentAmount")->setText(amount);
        choose("componentCalc", "PERCENT");
        field("componentPercent")->setText(percent);
        choose("componentCalc", qPrintable(calc));
        // The amount shows grouped as it is typed.
        QCOMPARE(field("componentAmount")->text().remove(u'.'), amount);
        // Noted before the press; taken later, the count might already include the reload it is
        // meant to reveal.
        const int reads = listReads();
        pressSave();
        const QString method = id.isEmpty() ? QStringLiteral("POST") : QStringLiteral("PATCH");
        const QString tail = id.isEmpty() ? QString() : u'/' + id;
        QTRY_COMPARE(writes(method, tail).size(), 1);
        QCOMPARE(writes(method, tail).first().body, body);
        // Closed before the request went out; the list reloads after it.
        QVERIFY(!formRoute());
        // The new or changed row can only come from this reload, so it is waited for before the
        // rows are checked.
        QTRY_VERIFY(listReads() > reads);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Success")));
        if (id.isEmpty())
            QTRY_VERIFY(row(QStringLiteral("sc-new-1")));
        else
            QTRY_COMPARE(row(id)->nameLabel()->text(), QStringLiteral("Chuyên cần"));
    }

    void aPercentThatIsNoNumberKeepsTheFormOpen()
    {
        open();
        edit("sc-bhxh");
        field("componentPercent")->setText(QStringLiteral("mười phần trăm"));
        pressSave();
        // A request sent by the press would have reached the server by the time this one is back,
        // so finding no PATCH below is proof and not just good timing.
        QVERIFY(roundTrip(*f));
        QVERIFY(formRoute());
        // The message sits on the field itself and no result dialog is involved, as nothing was
        // sent.
        QCOMPARE(field("componentPercent")->shownError(),
                 std::optional<QString>(QStringLiteral("Enter the percent as a number, e.g. 10 or 2.5.")));
        QVERIFY(writes(QStringLiteral("PATCH"), QStringLiteral("/sc-bhxh")).isEmpty());
        // Typing takes the line away; a number goes out.
        field("componentPercent")->setText(QStringLiteral("8"));
        QVERIFY(!field("componentPercent")->shownError().has_value());
        pressSave();
        QTRY_COMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/sc-bhxh")).size(), 1);
        // The typed 8 goes out as 8.0, the same form as the other percents.
        QVERIFY(writes(QStringLiteral("PATCH"), QStringLiteral("/sc-bhxh")).first().body.contains("\"percent\":8.0"));
    }

    // A fixed item does not read the percent field at all.
    void aFixedItemIgnoresAWrongPercent()
    {
        open();
        // Starts from an item with a valid amount, so the only thing wrong is the text left in the
        // hidden percent field.
        edit("sc-an-trua");
        choose("componentCalc", "PERCENT");
        field("componentPercent")->setText(QStringLiteral("abc"));
        choose("componentCalc", "FIXED");
        pressSave();
        // The PATCH going out is the proof: had the percent been checked, the form would have
        // stayed open with an error.
        QTRY_COMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/sc-an-trua")).size(), 1);
    }

    void aRefusedSaveSaysWhyAndKeepsTheList()
    {
        open();
        add();
        // The server refuses an empty name; the app sends it as it is.
        pressSave();
        QTRY_COMPARE(writes(QStringLiteral("POST"), QString()).size(), 1);
        // The form has no check of its own for the name, unlike the percent. Only the start of the
        // body is compared, as the rest does not matter here.
        QVERIFY(writes(QStringLiteral("POST"), QString()).first().body.startsWith(R"({"name":"",)"));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Failed")));
        // The form closes as soon as it sends, so a refused save ends with the result dialog and
        // not with the form.
        QVERIFY(!formRoute());
        // The four sample items are all still there and no half-made one has been added.
        QCOMPARE(tab->findChildren<SalaryComponentRow *>().size(), 4);
    }

    void deleteActsAtOnce()
    {
        open();
        click(row(QStringLiteral("sc-xang-xe"))->deleteButton());
        // No question: the request goes out and the next dialog is the result.
        QTRY_COMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-xang-xe")).size(), 1);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Success")));
        // A single open dialog, the result, shows that no confirmation was left behind or stacked
        // beneath it.
        QCOMPARE(openDialogRoutes().size(), 1);
        // The row goes only when the list has been reloaded, hence the wait.
        QTRY_VERIFY(!row(QStringLiteral("sc-xang-xe")));
        QVERIFY(row(QStringLiteral("sc-an-trua")));
    }

    void aSecondPressWhileDeletingSendsNothing()
    {
        open();
        const QString path = hr(QStringLiteral("/salary-components/sc-xang-xe"));
        // Despite the name of the call, the queued reply is a success with an empty object; it
        // answers the first delete.
        f->server.failNext(1, Reply::json(QJsonObject{}), path);
        // The first delete's answer is held back: the presses meanwhile meet
        // a write that is surely still running.
        f->server.holdAnswers(path);
        click(row(QStringLiteral("sc-xang-xe"))->deleteButton());
        // One held answer means that the request has arrived and its write is still open, which is
        // the state the next presses must meet.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QCOMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-xang-xe")).size(), 1);
        click(row(QStringLiteral("sc-xang-xe"))->deleteButton());
        // A different row is pressed as well: the hold covers the whole list, not just the item
        // being deleted.
        click(row(QStringLiteral("sc-an-trua"))->deleteButton());
        // Whatever those presses sent is on the stand-in behind this.
        QVERIFY(roundTrip(*f));
        QCOMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-xang-xe")).size(), 1);
        QVERIFY(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-an-trua")).isEmpty());
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        // Counted again after the release, because presses that were put off rather than dropped
        // would only be sent now.
        QCOMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-xang-xe")).size(), 1);
        QVERIFY(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-an-trua")).isEmpty());
    }

    // A write of the list under way is the app's, not the tab's: a tab built
    // again after the page was left holds Add, Edit and Delete until it has
    // answered, so an item being added is not sent a second time.
    void aWriteOutHoldsATabBuiltAgain_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("an item being added") << true;
        QTest::newRow("an item being deleted") << false;
    }
    void aWriteOutHoldsATabBuiltAgain()
    {
        QFETCH(bool, adding);
        open();
        const QString path = adding ? hr(QStringLiteral("/salary-components"))
                                    : hr(QStringLiteral("/salary-components/sc-xang-xe"));
        const QString method = adding ? QStringLiteral("POST") : QStringLiteral("DELETE");
        const QString tail = adding ? QString() : QStringLiteral("/sc-xang-xe");
        // Held for one answer only. When adding, the path is also the one the list is read from,
        // and without the limit the new tab's own read would be held too and its rows would never
        // come.
        f->server.holdAnswers(path, 1);
        if (adding) {
            add();
            field("componentName")->setText(QStringLiteral("Chuyên cần"));
            field("componentAmount")->setText(QStringLiteral("300000"));
            pressSave();
        } else {
            click(row(QStringLiteral("sc-xang-xe"))->deleteButton());
        }
        // The request must have arrived before the tab is destroyed, or the test would not show a
        // write outliving its tab.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        // The page is left; the tab is built anew on the return.
        tab.reset();
        // Uses the same container as the old tab; that is where the knowledge of the running write
        // has to live.
        tab = std::make_unique<PayConfigTab>(*f->container);
        QVERIFY(showWindow(*tab, QSize(900, 1000)));
        QTRY_VERIFY(row(QStringLiteral("sc-an-trua")));
        // Called directly and not through add(), which waits for a form, while here none may open.
        startSalaryComponentForm(tab.get(), *f->container, std::nullopt);
        click(row(QStringLiteral("sc-an-trua"))->editButton());
        click(row(QStringLiteral("sc-an-trua"))->deleteButton());
        QVERIFY(roundTrip(*f));
        QCOMPARE(writes(method, tail).size(), 1);
        QVERIFY(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-an-trua")).isEmpty());
        QVERIFY(!formRoute());
        const int reads = listReads();
        f->server.releaseHeldAnswers();
        // The reload shows that the answer has been handled, so the hold should be over by now.
        QTRY_VERIFY(listReads() > reads);
        QCOMPARE(writes(method, tail).size(), 1);
        // Once it has answered, the new tab writes again.
        click(row(QStringLiteral("sc-an-trua"))->deleteButton());
        // Without this check, a tab that stayed blocked for good would pass everything above.
        QTRY_COMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-an-trua")).size(), 1);
    }

    void aFailedDeleteKeepsTheList()
    {
        open();
        // The fault is tied to the path of this one item, so reads of the list are not affected.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), hr(QStringLiteral("/salary-components/sc-bhxh")));
        const int reads = listReads();
        click(row(QStringLiteral("sc-bhxh"))->deleteButton());
        QTRY_VERIFY(openDialogShows(QStringLiteral("Failed")));
        QVERIFY(roundTrip(*f));
        // A refused delete changed nothing on the server, so the list is not read again. The round
        // trip before gives a stray reload time to show up.
        QCOMPARE(listReads(), reads);
        QVERIFY(row(QStringLiteral("sc-bhxh")));
    }

    // The result shows over the tab while it is there; a closed tab sees
    // none, though the list still reloads.
    void resultsOnlyWhileTheTabLives_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("closeTab");
        QTest::newRow("delete, tab kept") << false << false;
        QTest::newRow("delete, tab closed") << false << true;
        QTest::newRow("save, tab kept") << true << false;
        QTest::newRow("save, tab closed") << true << true;
    }
    void resultsOnlyWhileTheTabLives()
    {
        QFETCH(bool, save);
        QFETCH(bool, closeTab);
        open();
        const QString path = hr(QStringLiteral("/salary-components/sc-bhxh"));
        // An empty success for this one write, so the outcome is the same in all four rows and
        // only the tab's presence varies.
        f->server.failNext(1, Reply::json(QJsonObject{}), path);
        // The write's answer is held back until the tab is closed (or kept).
        if (save) {
            edit("sc-bhxh");
            // Set after the form is open and just before the press, so that only the save is
            // caught.
            f->server.holdAnswers(path);
            pressSave();
            QTRY_COMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/sc-bhxh")).size(), 1);
        } else {
            f->server.holdAnswers(path);
            click(row(QStringLiteral("sc-bhxh"))->deleteButton());
            QTRY_COMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/sc-bhxh")).size(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        // Taken while the answer is still held, so the rise checked below can only come from the
        // reload after it.
        const int reads = listReads();
        // A watcher of its own keeps the list loading once the tab is gone.
        const Subscription watching = f->container->listen(salaryComponentsProvider, [](const auto &) {});
        // The tab goes while the write is out; the answer then arrives with no tab left to show it
        // over.
        if (closeTab)
            tab.reset();
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(listReads() > reads);
        // Lets the requests finish, so that a result dialog opened late would be there by the next
        // line. Otherwise the rows with a closed tab could pass too early.
        QVERIFY(settleRequests(*f));
        QCOMPARE(inOpenDialogs(QStringLiteral("resultDialog")) != nullptr, !closeTab);
    }
    // The wheel over a select the user has not clicked scrolls the tab on
    // rather than turning the select's choice (which stopped the page and
    // changed what it showed). A select clicked into keeps the wheel.
    void theWheelOverASelectScrollsTheTab()
    {
        open();
        // Short enough that the tab scrolls; the employee select sits at the
        // end of the page, so the page is scrolled down to it and wheeled up.
        tab->resize(900, 420);
        auto *scroll = tab->findChild<QScrollArea *>(QStringLiteral("payConfigScroll"));
        QVERIFY(scroll);
        auto *select = tab->findChild<AppComboBox *>(QStringLiteral("employeePaySelect"));
        QVERIFY(select);
        QComboBox *combo = select->comboBox();
        // More than one entry is needed, because entry 1 is chosen below.
        QTRY_VERIFY(combo->isVisible() && combo->count() > 1);
        QScrollBar *bar = scroll->verticalScrollBar();
        // The page can only be scrolled once the smaller size has been laid out, so the range of
        // the bar is waited for.
        QTRY_VERIFY(bar->maximum() > 0);
        // Not the first entry: a wheel turned up at entry 0 could not change the choice anyway,
        // and the check would prove nothing.
        combo->setCurrentIndex(1);
        scroll->ensureWidgetVisible(combo);
        QVERIFY(scroll->viewport()->rect().contains(combo->mapTo(scroll->viewport(), combo->rect().center())));
        const int chosen = combo->currentIndex();
        const int before = bar->value();
        // At the very top the page could not move up, and the wheel would seem to have no effect.
        QVERIFY(before > 0);
        const auto wheelUp = [&] {
            // Delivered to the widget under the point as one from the
            // system, as QTest delivers keys: Qt passes a wheel the widget
            // ignores on to its parents only then (sendEvent would mark it
            // as made by the program and stop it at the select).
            const QPoint at = combo->mapTo(tab.get(), combo->rect().center());
            // Takes the deepest child at that point, which is where the system would deliver the
            // wheel. Looked up on each call, because the page may have moved in between.
            QWidget *under = tab->childAt(at);
            QVERIFY(under);
            const QPointF local = under->mapFrom(tab.get(), at);
            // A vertical angle of 120 is one notch of an ordinary wheel, turned up.
            QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(under, &wheel);
        };
        wheelUp();
        QCOMPARE(combo->currentIndex(), chosen);
        QVERIFY2(bar->value() < before, "the wheel over the select did not scroll the tab");

        // The first wheel moved the page, so the select is brought back into view before it gets
        // the focus.
        scroll->ensureWidgetVisible(combo);
        // Stands for the user's click: the focus arrives with the mouse as its reason, which sets
        // it apart from a pointer merely resting over the select.
        combo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(combo->hasFocus());
        const int focusedAt = bar->value();
        wheelUp();
        // One notch up goes from entry 1 to entry 0, and the page stays where it was: the wheel
        // acts on one of the two and never on both.
        QCOMPARE(combo->currentIndex(), chosen - 1);
        QCOMPARE(bar->value(), focusedAt);
    }
};

// The class is declared in this source file, so its moc output has to be included here as well.
QUOVEN_TEST(PayConfigTabTest)
#include "PayConfigTabTest.moc"
