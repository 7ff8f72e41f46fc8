/*
 * Drives the types tab of the leave page through its real widgets, while a sample store answers
 * the requests. For each test, init builds a new network fixture and store; the test then signs
 * in, which has to come before openTypes builds the page. Sample rows and permissions are also
 * changed before the page opens, so that its first load shows them. Clicks send their requests
 * asynchronously, so the tests wait with QTRY checks before they read the recorded bodies or look
 * for changed rows.
 */
#include "attendance/LeaveTypes.h"
#include "attendance/ui/LeaveScreen.h"
#include "attendance/ui/LeaveTypesList.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppCheckbox.h"
#include "ui/AppTextField.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/IconTextButton.h"
#include "ui/StatusChip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The types tab of the leave page over the stand-in: rows and their rights,
// the defaults on an empty list, and what the form sends.
class LeaveTypesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f's server, so it is declared after f: members are destroyed in reverse order, the
    // window first and the fixture last.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Owned by the window once the layout has taken it. The QPointer turns null when the window
    // goes, which row() checks for.
    QPointer<LeaveScreen> page;

    static QString hr(const QString &tail) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + tail; }
    // Searches anew on each call, so a test never keeps a pointer to a row that a reload may have
    // replaced. Null means that the type isn't listed.
    QWidget *row(const QString &id) const
    {
        if (!page)
            return nullptr;
        for (QWidget *w : page->typesList()->findChildren<QWidget *>(QStringLiteral("leaveTypeRow")))
            if (w->property("typeId").toString() == id)
                return w;
        return nullptr;
    }
    // Null means that either the row or the child is missing. A test for an absent button
    // therefore also needs proof that the row itself is there.
    template<class T = QWidget>
    T *inRow(const QString &id, const char *name) const
    {
        QWidget *r = row(id);
        return r ? r->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Pass false when the list is emptied first: lt-nam would never appear, and the wait would
    // fail.
    void openTypes(bool waitForRows = true)
    {
        // The language is set before the page is built, since the tests compare English texts.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        page = new LeaveScreen(*f->container, LeaveScreen::Settings{});
        layout->addWidget(page);
        QVERIFY(showWindow(*window, {900, 800}));
        click(page->findChild<ChoicePill *>(QStringLiteral("leavePill-types")));
        if (waitForRows)
            QTRY_VERIFY(row(QStringLiteral("lt-nam")));
    }
    void signInManager(const QStringList &permissions)
    {
        store->account(SampleStore::managerEmail())->permissions = permissions;
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        f->container->notifier(permissionSetProvider).set(permissions);
    }
    // Refused requests are recorded as well, so a size of 1 proves that a request was sent, not
    // that it was accepted.
    QList<RecordedRequest> writes(const QString &method, const QString &tail) const
    {
        return f->server.requestsTo(method, hr(tail));
    }
    // Null when no dialog is open, which the delete test waits for after dismissing one.
    static DialogRoute *topRoute()
    {
        const QList<DialogRoute *> routes = openDialogRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }
    // Waits for the form, fills it and clicks save, but doesn't wait for the reply. A null name
    // leaves the name field as it is, while an empty but non-null one would clear it.
    void saveForm(const QString &name, const QString &days)
    {
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays")));
        if (!name.isNull())
            inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeName"))->setText(name);
        inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))->setText(days);
        click(inOpenDialogs<ContentButton>(QStringLiteral("leaveTypeSave")));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // The order matters: dialogs and window go first because the page works on the fixture's
    // container, then the store, then the fixture it was built on. Queued events are handled here
    // instead of during the next test.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void rowsShowAllowanceAndPaidChip()
    {
        signInSampleOwner(*f, *store);
        openTypes();
        // Reads through the pointer unchecked, so it may only be called for types that are listed.
        const auto allowance = [this](const char *id) {
            return inRow<QLabel>(QLatin1String(id), "leaveTypeAllowance")->text();
        };
        QCOMPARE(allowance("lt-nam"), QStringLiteral("12 days/year"));
        QCOMPARE(allowance("lt-om"), QStringLiteral("Unlimited"));
        QCOMPARE(inRow<StatusChip>(QStringLiteral("lt-khong-luong"), "leaveTypePaidChip")->text(), QStringLiteral("Unpaid"));
        QCOMPARE(inRow<StatusChip>(QStringLiteral("lt-om"), "leaveTypePaidChip")->text(), QStringLiteral("Paid"));
        // The retired type is listed too.
        QVERIFY(row(QStringLiteral("lt-bu")));
        QVERIFY(inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeEdit"));
        QVERIFY(inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeDelete"));
    }

    // Reading and operating are granted but writing isn't. The row must still show, without its
    // two buttons.
    void withoutTheRightToWriteNoEditOrDelete()
    {
        signInManager({QStringLiteral("hr.read"), QStringLiteral("hr.operate")});
        openTypes();
        QVERIFY(!inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeEdit"));
        QVERIFY(!inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeDelete"));
        // Proves that the row exists, so the two null results above mean missing buttons and not a
        // missing row.
        QVERIFY(inRow<StatusChip>(QStringLiteral("lt-nam"), "leaveTypePaidChip"));
        // Unlike the buttons in a row, the add button is still created and only hidden.
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("leaveAddType"))->isHidden());
    }

    void theDefaultsOnlyWhenEmptyAndPermitted_data()
    {
        QTest::addColumn<bool>("mayWrite");
        QTest::newRow("owner") << true;
        QTest::newRow("reader") << false;
    }
    void theDefaultsOnlyWhenEmptyAndPermitted()
    {
        QFETCH(bool, mayWrite);
        // Emptied before the sign-in and the first load, so the page never sees the usual sample
        // types.
        standin::sampleTimePayOf(*store).leaveTypes = QJsonArray{};
        if (mayWrite)
            signInSampleOwner(*f, *store);
        else
            signInManager({QStringLiteral("hr.read")});
        openTypes(false);
        // The empty text shows that the load has finished; before that, a missing defaults button
        // would prove nothing.
        QTRY_VERIFY(page->typesList()->findChild<QLabel *>(QStringLiteral("leaveTypesEmptyText")));
        auto *defaults = page->typesList()->findChild<ContentButton *>(QStringLiteral("leaveTypesDefaults"));
        QCOMPARE(defaults != nullptr, mayWrite);
        // The reader's row ends here, as there is no button to click.
        if (!mayWrite)
            return;
        QVERIFY(page->typesList()->findChild<QLabel *>(QStringLiteral("leaveTypesDefaultsNote")));
        click(defaults);
        QTRY_COMPARE(writes(QStringLiteral("POST"), QStringLiteral("/leave-types/defaults")).size(), 1);
        // The request carries no body: which types are created is left to the server.
        QVERIFY(writes(QStringLiteral("POST"), QStringLiteral("/leave-types/defaults")).first().body.isEmpty());
        QTRY_VERIFY(row(QStringLiteral("lt-def-annual")));
        // The offer goes away as soon as the list has rows.
        QVERIFY(!page->typesList()->findChild<ContentButton *>(QStringLiteral("leaveTypesDefaults")));
        QCOMPARE(inRow<QLabel>(QStringLiteral("lt-def-annual"), "leaveTypeAllowance")->text(),
                 QStringLiteral("12 days/year"));
    }

    void theAddFormStartsEmptyAndPaid()
    {
        signInSampleOwner(*f, *store);
        openTypes();
        click(page->findChild<ContentButton *>(QStringLiteral("leaveAddType")));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))->text(), QString());
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeName"))->text(), QString());
        QVERIFY(inOpenDialogs<AppCheckbox>(QStringLiteral("leaveTypePaid"))->value());
        QVERIFY(openDialogShows(QStringLiteral("Add type")));
        // The name is sent trimmed and the comma is read as a decimal point, so "3,5" arrives as
        // 3.5.
        saveForm(QStringLiteral("  Phép cưới "), QStringLiteral("3,5"));
        QTRY_COMPARE(writes(QStringLiteral("POST"), QStringLiteral("/leave-types")).size(), 1);
        QCOMPARE(writes(QStringLiteral("POST"), QStringLiteral("/leave-types")).first().body,
                 QByteArray(R"({"name":"Phép cưới","is_paid":true,"annual_quota_days":3.5,"carry_over":false,"is_active":true})"));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
    }

    void anEditKeepsTheTypesOwnFlags()
    {
        signInSampleOwner(*f, *store);
        // A retired type that carries its days over.
        QJsonArray &types = standin::sampleTimePayOf(*store).leaveTypes;
        // Index 3 has to be lt-bu, the type edited below. toObject gives a copy, so the changed
        // object must be put back with replace.
        QJsonObject retired = types.at(3).toObject();
        retired.insert(QStringLiteral("carry_over"), true);
        types.replace(3, retired);
        openTypes();
        click(inRow<IconTextButton>(QStringLiteral("lt-bu"), "leaveTypeEdit"));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))->text(), QStringLiteral("3"));
        // The type starts out paid, so one click makes it unpaid, and the body must say so.
        click(inOpenDialogs<AppCheckbox>(QStringLiteral("leaveTypePaid")));
        saveForm(QStringLiteral("Nghỉ bù"), QStringLiteral("4"));
        QTRY_COMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/leave-types/lt-bu")).size(), 1);
        // Name, paid and days come from the form; carry_over true and is_active false can only
        // come from the stored type.
        QCOMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/leave-types/lt-bu")).first().body,
                 QByteArray(R"({"name":"Nghỉ bù","is_paid":false,"annual_quota_days":4.0,"carry_over":true,"is_active":false})"));
    }

    // The form shows a plain 0 for a type without a limit, not an empty field, along with the hint
    // that explains it.
    void anUnlimitedTypeEditsAsZero()
    {
        signInSampleOwner(*f, *store);
        openTypes();
        click(inRow<IconTextButton>(QStringLiteral("lt-om"), "leaveTypeEdit"));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))->text(), QStringLiteral("0"));
        QVERIFY(openDialogShows(QStringLiteral("0 = Unlimited")));
    }

    void aDaysTextThatIsNoNumberIsRefusedUnsent()
    {
        signInSampleOwner(*f, *store);
        openTypes();
        click(inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeEdit"));
        saveForm(QString(), QStringLiteral("mười hai"));
        // The field is looked up again on each poll and may be null until the form is open, hence
        // the first half of the condition.
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))
                                     && inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"))->shownError(),
                                 20000);
        auto *days = inOpenDialogs<AppTextField>(QStringLiteral("leaveTypeDays"));
        QVERIFY(days);
        QVERIFY(days->shownError().has_value());
        // Lets the requests under way finish first. Otherwise a PATCH sent by mistake could arrive
        // after the check that there is none.
        QVERIFY(settleRequests(f->server));
        QVERIFY(writes(QStringLiteral("PATCH"), QStringLiteral("/leave-types/lt-nam")).isEmpty());
        days->setText(QStringLiteral("12,5"));
        // Typing alone removes the error; no second save is needed for that.
        QVERIFY(!days->shownError().has_value());
        click(inOpenDialogs<ContentButton>(QStringLiteral("leaveTypeSave")));
        QTRY_COMPARE(writes(QStringLiteral("PATCH"), QStringLiteral("/leave-types/lt-nam")).size(), 1);
        QVERIFY(writes(QStringLiteral("PATCH"), QStringLiteral("/leave-types/lt-nam"))
                    .first()
                    .body.contains("\"annual_quota_days\":12.5"));
    }

    // One click on delete sends the request with no confirming dialog in between. A refusal shows
    // a result dialog and leaves the list alone, and a success makes the row disappear.
    void deleteActsAtOnceAndAFailureKeepsTheList()
    {
        signInSampleOwner(*f, *store);
        openTypes();
        // The number of list reads so far. If it is unchanged after the refusal, the page didn't
        // reload the list.
        const int reads = int(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/leave-types"))).size());
        // Refused: the list stays as it was (a 403 starts no app-wide reload).
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), hr(QStringLiteral("/leave-types/lt-nam")));
        click(inRow<IconTextButton>(QStringLiteral("lt-nam"), "leaveTypeDelete"));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QCOMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/leave-types/lt-nam")).size(), 1);
        QCOMPARE(int(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/leave-types"))).size()), reads);
        // The result dialog has to be gone before the next row is clicked.
        topRoute()->dismiss();
        QTRY_VERIFY(!topRoute());
        click(inRow<IconTextButton>(QStringLiteral("lt-bu"), "leaveTypeDelete"));
        QTRY_COMPARE(writes(QStringLiteral("DELETE"), QStringLiteral("/leave-types/lt-bu")).size(), 1);
        QTRY_VERIFY(!row(QStringLiteral("lt-bu")));
    }
};

QUOVEN_TEST(LeaveTypesTest)
#include "LeaveTypesTest.moc"
