#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "payroll/PositionPay.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/ui/OrganisationForms.h"
#include "staff/ui/OrganisationTab.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SamplePositions.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/StatusChip.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The departments and positions tab against the stand-in's sample store:
// layouts by width, rows, notes, offers by permission, the forms and the
// deletes, driven by real events.
class OrganisationTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside `f`, so it has to be released before the fixture is.
    std::unique_ptr<SampleStore> store;
    // Owns the tab through its layout. It stays null until open() runs, which tab() and find()
    // allow for.
    std::unique_ptr<QWidget> window;

    // Builds paths for the main sample store's id alone. Tests signed in as the new store's owner
    // build theirs from newStoreId().
    QString hr(const QString &tail) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + tail; }
    QList<RecordedRequest> requests(const char *method, const QString &path) const
    {
        // The path must match the whole address after the host part, as hr() makes it. Tests that
        // don't know an id ask the server directly with a `{p}` segment instead.
        return f->server.requestsTo(QString::fromLatin1(method), path);
    }
    // The permission set is put straight into the provider, so the rights that a test runs with
    // are spelled out here and don't depend on a load.
    void signInOwner()
    {
        signInSampleOwner(*f, *store);
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
    }
    void signInManager()
    {
        // Has hr.operate but not hr.write: enough for some row buttons, not for the two Add
        // buttons.
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.operate")});
    }
    // Puts the tab alone in a new window and returns null if that window does not show, so callers
    // wrap it in QVERIFY. Failures and data changes meant for the first load must be set up before
    // this call, because the tab starts reading once it is open.
    OrganisationTab *open(int width)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The pay functions are handed in by the caller of the tab. With these two, saving a
        // position's form sends the real salary PUT or DELETE that the pay tests count.
        OrganisationTab::Settings settings;
        settings.pay.save = &savePositionPayRate;
        settings.pay.clear = &clearPositionPayRate;
        auto *tab = new OrganisationTab(*f->container, settings);
        column->addWidget(tab);
        // The width decides the layout: at 1100 and 1000 the cards stand side by side, at 700
        // there is one column.
        if (!showWindow(*window, QSize(width, 800)))
            return nullptr;
        return tab;
    }
    OrganisationTab *tab() const { return window ? window->findChild<OrganisationTab *>() : nullptr; }
    QWidget *find(const QString &name) const { return window ? window->findChild<QWidget *>(name) : nullptr; }
    // A missing row gives an empty string, so the function can be polled while lists reload, and a
    // comparison fails with a readable text.
    QString subtitleOf(const QString &row) const
    {
        QWidget *w = find(row);
        return w ? w->findChild<QLabel *>(QStringLiteral("org-row-subtitle"))->text() : QString();
    }
    // Tells that the departments list has arrived, by one row known to be in the sample data. It
    // says nothing about the positions, which load separately, and it cannot serve for the new
    // store, which starts without departments.
    bool loaded() const { return find(QStringLiteral("org-dept-dep-bep")) != nullptr; }
    // Presses the last button in the result card and leaves other open cards, such as the form
    // beneath, alone. With no result open it does nothing, so tests wait for the result first.
    void closeResult()
    {
        for (QWidget *card : openDialogCards())
            if (card->objectName() == u"resultDialog")
                click(card->findChildren<ContentButton *>().last());
    }
    // A result dialog of that outcome is open.
    static bool resultShown(bool success)
    {
        // With no result open this is false for both outcomes. `!resultShown(false)` therefore
        // means "no failure is showing", not "a success is showing".
        auto *title = inOpenDialogs<QLabel>(QStringLiteral("resultTitle"));
        return title && title->text() == (success ? QString::fromUtf8("Thành công") : QString::fromUtf8("Thất bại"));
    }
    // Sets the text at once instead of key by key, replacing what the field held. A failed QVERIFY
    // in here leaves this helper only: the failure is recorded, but the calling test runs on.
    void typeInto(const char *field, const QString &text)
    {
        auto *box = inOpenDialogs<AppTextField>(QString::fromLatin1(field));
        QVERIFY(box);
        box->lineEdit()->setText(text);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so changes made to the sample
    // store in one test never reach the next. The clock starts at the present and then moves when
    // a test advances it.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Also runs after a failed test, which may leave dialogs open. The order matters: dialogs and
    // window go first, since the tab works on the container in the fixture, then the store that
    // uses the fixture's server, then the fixture. Events still posted are handled before the next
    // test starts.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void wideShowsBothCardsWithCountsAndPay()
    {
        signInOwner();
        QVERIFY(open(1100));
        // The hint stands in the positions card while no department is picked. Waiting for it
        // together with the rows makes sure both cards have been drawn.
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("org-pick-hint")); }));
        QVERIFY(tab()->isWide());
        // Two lists feed this line: the first part counts the positions of the department, the
        // second is its staff count. positionsErrorStaysInItsCard shows it with the first part
        // gone.
        QCOMPARE(subtitleOf(QStringLiteral("org-dept-dep-bep")), QString::fromUtf8("2 vị trí · 1 nhân viên"));
        // Tạp vụ has no department.
        QCOMPARE(subtitleOf(QStringLiteral("org-dept-none")), QString::fromUtf8("1 vị trí"));
        // The point is near the row's top left corner. The row also holds its own Edit and Delete
        // buttons, and this press is meant to pick the row.
        click(find(QStringLiteral("org-dept-dep-bep")), QPoint(20, 10));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-bep")) != nullptr; }));
        QCOMPARE(tab()->selectedDepartment(), std::optional<QString>(QStringLiteral("dep-bep")));
        // The title is read as a property because find() returns a plain QWidget; this way the
        // test need not name the title's class.
        QCOMPARE(find(QStringLiteral("org-positions-title"))->property("text").toString(),
                 QString::fromUtf8("Vị trí · Bếp"));
        QVERIFY(find(QStringLiteral("org-pos-pos-phu-bep")));
        // This position belongs to another department, so its absence shows that the pick really
        // filters the list.
        QVERIFY(!find(QStringLiteral("org-pos-pos-thu-ngan")));
        // The chip joins the rate, grouped by dots, with its unit: 450000 a day is written as
        // below. The next position has no pay set, a difference that noPaySetClearsOnlyWhatHadPay
        // builds on.
        QCOMPARE(find(QStringLiteral("org-pos-pos-bep"))->findChild<StatusChip *>()->text(),
                 QString::fromUtf8("450.000đ/ngày"));
        QCOMPARE(find(QStringLiteral("org-pos-pos-phu-bep"))->findChild<StatusChip *>()->text(),
                 QString::fromUtf8("Chưa đặt lương"));
        // The owner sees Access and the note about it.
        QVERIFY(find(QStringLiteral("org-pos-pos-bep"))->findChild<QWidget *>(QStringLiteral("org-pos-access")));
        QVERIFY(find(QStringLiteral("position-access-note")));
        // The row for positions without a department can be picked like a real department.
        click(find(QStringLiteral("org-dept-none")), QPoint(20, 10));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-tap-vu")) != nullptr; }));
    }

    // In one column the two cards take turns: picking a department replaces the departments card
    // with its positions, and the back bar returns to the list and clears the pick.
    void narrowIsOneColumnWithTheBackBar()
    {
        signInOwner();
        QVERIFY(open(700));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        QVERIFY(!tab()->isWide());
        QVERIFY(!tab()->positionsShown());
        click(find(QStringLiteral("org-dept-dep-thu-ngan")), QPoint(20, 10));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-back")) != nullptr; }));
        // The departments card is gone from the window, not just covered.
        QVERIFY(!find(QStringLiteral("org-departments")));
        // The filter is the picked department's id. When the departments can't be loaded it is `*`
        // instead, as failedDepartmentsShowAllPositionsAndRetry checks.
        QCOMPARE(tab()->shownPositionsFilter(), std::optional<QString>(QStringLiteral("dep-thu-ngan")));
        QVERIFY(find(QStringLiteral("org-pos-pos-thu-ngan")));
        click(find(QStringLiteral("org-back")));
        // Both conditions are needed: the rows must be back, and the back bar must have left.
        QVERIFY(QTest::qWaitFor([this] { return loaded() && !find(QStringLiteral("org-back")); }));
        QCOMPARE(tab()->selectedDepartment(), std::nullopt);
        // Widened, the same tab puts the cards side by side.
        window->resize(1000, 800);
        // The hint appears again because going back cleared the pick; a kept pick would show
        // positions here.
        QVERIFY(QTest::qWaitFor([this] { return tab()->isWide() && find(QStringLiteral("org-pick-hint")); }));
    }

    // Without its departments the tab cannot filter, so it falls back to one flat list of
    // positions under a notice, until a retry brings the departments.
    void failedDepartmentsShowAllPositionsAndRetry()
    {
        signInOwner();
        // Three answers in a row fail, and the retry press further down gets the store's own
        // answer. The path is the list's alone, so the positions load normally.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), hr(QStringLiteral("/departments")));
        QVERIFY(open(1100));
        // Each poll moves the fixture's clock on by a second, so that whatever waits on that clock
        // gets its turn while the test looks for the notice.
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("org-flat-notice")) != nullptr;
        }));
        QCOMPARE(tab()->shownPositionsFilter(), std::optional<QString>(QStringLiteral("*")));
        // Every position, named with its department.
        QVERIFY(find(QStringLiteral("org-pos-pos-thu-ngan")));
        // The department's name is shown although the departments list failed, so in the flat list
        // it can't depend on that list.
        QCOMPARE(subtitleOf(QStringLiteral("org-pos-pos-thu-ngan")), QString::fromUtf8("Thu ngân · 2 người"));
        // Either card can show a retry button of the same name, so the button is looked up inside
        // its card and not in the whole window.
        QWidget *departments = find(QStringLiteral("org-departments"));
        QVERIFY(departments->findChild<QWidget *>(QStringLiteral("org-error")));
        click(departments->findChild<QWidget *>(QStringLiteral("org-retry")));
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("org-pick-hint")); }));
        // With the departments back, the tab leaves the flat list and asks for a pick again.
        QVERIFY(!find(QStringLiteral("org-flat-notice")));
    }

    // The mirror case: the positions fail and the departments still work, with the error and its
    // retry kept inside the positions card.
    void positionsErrorStaysInItsCard()
    {
        signInOwner();
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), hr(QStringLiteral("/positions")));
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            QWidget *positions = find(QStringLiteral("org-positions"));
            // loaded() is part of the condition to prove that the departments card is usable while
            // the other one shows its error.
            return loaded() && positions && positions->findChild<QWidget *>(QStringLiteral("org-retry"));
        }));
        // Without the positions there is no count and no "No department" row.
        QCOMPARE(subtitleOf(QStringLiteral("org-dept-dep-bep")), QString::fromUtf8("1 nhân viên"));
        click(find(QStringLiteral("org-positions"))->findChild<QWidget *>(QStringLiteral("org-retry")));
        // The row counts positions without a department, so it can appear only after the retry has
        // brought the positions.
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-dept-none")) != nullptr; }));
    }

    // With hr.operate alone, the Add buttons stay visible but disabled. Row buttons depend on the
    // position: one that carries its own permissions can be edited but not deleted, while an
    // ordinary one can be deleted too.
    void managerSeesDisabledAddsAndNoOwnDeletes()
    {
        signInManager();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        // Picks without a mouse press, for tests where the press itself is not the subject.
        tab()->selectDepartmentFilter(QStringLiteral("dep-bep"));
        // This note explains the missing Delete. It shows for dep-bep, whose position has
        // permissions of its own, and is gone for dep-phuc-vu below.
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("position-delete-owner-only")) != nullptr; }));
        QWidget *add = find(QStringLiteral("org-departments-add"));
        QVERIFY(!add->isEnabled());
        // The tooltip names the permission that is needed, so the disabled button explains itself.
        QCOMPARE(add->toolTip(), QString::fromUtf8("Cần quyền \"Thêm/sửa hồ sơ & lương\""));
        QVERIFY(!find(QStringLiteral("org-positions-add"))->isEnabled());
        // Both have their own permissions: Edit only, no Access.
        QWidget *chef = find(QStringLiteral("org-pos-pos-bep"));
        QVERIFY(chef->findChild<QWidget *>(QStringLiteral("org-pos-edit")));
        QVERIFY(!chef->findChild<QWidget *>(QStringLiteral("org-pos-delete")));
        QVERIFY(!chef->findChild<QWidget *>(QStringLiteral("org-pos-access")));
        // The note about Access goes with the Access buttons: an account that isn't offered them
        // gets no note either.
        QVERIFY(!find(QStringLiteral("position-access-note")));
        tab()->selectDepartmentFilter(QStringLiteral("dep-phuc-vu"));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-phuc-vu")) != nullptr; }));
        // The counterpart to the checks above: the same account does get Delete on a position
        // without its own permissions.
        QVERIFY(find(QStringLiteral("org-pos-pos-phuc-vu"))->findChild<QWidget *>(QStringLiteral("org-pos-delete")));
        QVERIFY(!find(QStringLiteral("position-delete-owner-only")));
    }

    void standInRefusesAManagersDeleteOfAnOwnPermissionsPosition()
    {
        // The provider is left alone here: the subject is the server's answer, not what the tab
        // offers.
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        // Even with the right to write, the position's own permissions are the owner's.
        store->account(SampleStore::managerEmail())->permissions = QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.write")};
        QVERIFY(open(1100));
        // Id and name are enough: the id makes the request's path, and no other field is needed to
        // get as far as the DELETE.
        Position chef;
        chef.id = QStringLiteral("pos-bep");
        chef.name = QString::fromUtf8("Bếp trưởng");
        // Called directly, since a manager's row for this position has no Delete to press. The
        // question still comes up first, and accepting it does send the request.
        tab()->deletePosition(chef);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")) != nullptr; }));
        click(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QVERIFY(QTest::qWaitFor([] { return resultShown(false); }));
        // The request went out once and was refused, and the position is still in the store. Both
        // are checked, since a failure dialog alone could also come from a request that never
        // left.
        QCOMPARE(requests("DELETE", hr(QStringLiteral("/positions/pos-bep"))).size(), 1);
        QVERIFY(standin::samplePositionById(*store, QStringLiteral("pos-bep")));
    }

    // Deleting a department changes the positions as well, since they lose their department, so
    // both lists have to be read again.
    void deleteDepartmentReloadsBothLists()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        // The department is picked when it goes.
        click(find(QStringLiteral("org-dept-dep-bep")), QPoint(20, 10));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-bep")) != nullptr; }));
        // Counted before the delete, so the check below proves a new read and not the one made on
        // opening.
        const qsizetype positionReads = requests("GET", hr(QStringLiteral("/positions"))).size();
        click(find(QStringLiteral("org-dept-dep-bep"))->findChild<QWidget *>(QStringLiteral("org-dept-delete")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")) != nullptr; }));
        // The question names the department and says what stays: staff are only unassigned, and
        // the transfer history keeps the old name.
        QVERIFY(openDialogShows(QString::fromUtf8("Xoá phòng ban \"Bếp\"? Nhân viên thuộc phòng ban này sẽ không bị "
                                                  "xoá, chỉ bỏ gán. Lịch sử điều chuyển vẫn giữ nguyên tên cũ.")));
        click(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        // The second row has to be there too. Without it, the wait could end while the list is
        // empty or being rebuilt, when every row is missing.
        QVERIFY(QTest::qWaitFor([this] { return !find(QStringLiteral("org-dept-dep-bep")) && find(QStringLiteral("org-dept-dep-quan-ly")); }));
        QCOMPARE(requests("DELETE", hr(QStringLiteral("/departments/dep-bep"))).size(), 1);
        QVERIFY(requests("GET", hr(QStringLiteral("/positions"))).size() > positionReads);
        // Its two positions now count under "No department" with Tạp vụ.
        QVERIFY(QTest::qWaitFor([this] { return subtitleOf(QStringLiteral("org-dept-none")) == QString::fromUtf8("3 vị trí"); }));
        // The vanished pick is dropped after the frame: nothing picked.
        QVERIFY(QTest::qWaitFor([this] { return !tab()->selectedDepartment() && find(QStringLiteral("org-pick-hint")); }));
    }

    // After a refused delete the tab shows the failure and still reads the lists again, and the
    // row remains.
    void failedDeleteShowsTheSentenceAndReloads()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        tab()->selectDepartmentFilter(QStringLiteral("dep-phuc-vu"));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-phuc-vu")) != nullptr; }));
        // The departments are counted although a position is being deleted: the reload is expected
        // to cover both lists.
        const qsizetype departmentReads = requests("GET", hr(QStringLiteral("/departments"))).size();
        // One conflict answer, bound to this position's path, so that the reads of the lists can't
        // use it up.
        f->server.failNext(1, Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("busy")),
                           hr(QStringLiteral("/positions/pos-phuc-vu")));
        click(find(QStringLiteral("org-pos-pos-phuc-vu"))->findChild<QWidget *>(QStringLiteral("org-pos-delete")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")) != nullptr; }));
        click(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("resultDialog")) != nullptr; }));
        // The reload may come after the dialog appears, so it is polled for and not checked at
        // once.
        QVERIFY(QTest::qWaitFor([this, departmentReads] {
            return requests("GET", hr(QStringLiteral("/departments"))).size() > departmentReads;
        }));
        QVERIFY(find(QStringLiteral("org-pos-pos-phuc-vu")));
    }

    // The DELETE goes from the open question, its buttons held meanwhile;
    // once it has gone through, the row cannot be deleted a second time,
    // even while a list still shows it.
    void deleteRunsFromTheOpenQuestionAndOnlyOnce()
    {
        // Needs the owner's rights, since the delete starts from the row's own button.
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        const QString path = hr(QStringLiteral("/departments/dep-bep"));
        // The server says yes late (its answer held back until the dialog has
        // been looked at), and leaves the department in its list.
        f->server.failNext(1, Reply::empty(204), path);
        // Holds answers on this one department's path. The 204 set above is given in place of the
        // store's own handling, which is why the department stays in the list although the answer
        // says success.
        f->server.holdAnswers(path);
        const qsizetype reads = requests("GET", hr(QStringLiteral("/departments"))).size();
        click(find(QStringLiteral("org-dept-dep-bep"))->findChild<QWidget *>(QStringLiteral("org-dept-delete")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")) != nullptr; }));
        QVERIFY(openDialogShows(QString::fromUtf8("Xoá phòng ban \"Bếp\"? Nhân viên thuộc phòng ban này sẽ không bị "
                                                  "xoá, chỉ bỏ gán. Lịch sử điều chuyển vẫn giữ nguyên tên cũ.")));
        QWidget *accept = inOpenDialogs<QWidget>(QStringLiteral("confirmAccept"));
        click(accept);
        // The second press comes before any answer. The count is checked here and again at the
        // end, so a late second DELETE would show up as well.
        click(accept);
        QVERIFY(QTest::qWaitFor([this, path] { return requests("DELETE", path).size() == 1; }));
        // Sent with the question still up and its buttons held.
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("org-delete-dialog")));
        // Accept and Cancel are both disabled while the request is on its way: neither a repeat
        // nor a retreat is possible until the answer comes.
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("confirmAccept"))->isEnabled());
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("confirmCancel"))->isEnabled());
        f->server.releaseHeldAnswers();
        // The question closes by itself once the answer has come in.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("org-delete-dialog")) == nullptr; }));
        QVERIFY(!resultShown(false));
        // Waits for the reload to be complete: a new read was made, the row is there, and the
        // provider has fresh data with no load running. Stopping earlier could pick up a button of
        // the old list, which the reload then replaces.
        QVERIFY(QTest::qWaitFor([this, reads] {
            return requests("GET", hr(QStringLiteral("/departments"))).size() > reads && loaded()
                && f->container->read(departmentsProvider).hasFreshData()
                && !f->container->read(departmentsProvider).isLoading;
        }));
        // The reloaded row still there: its Delete is held, a press asks nothing.
        QWidget *again = find(QStringLiteral("org-dept-dep-bep"))->findChild<QWidget *>(QStringLiteral("org-dept-delete"));
        QVERIFY(!again->isEnabled());
        click(again);
        // The same block must hold without the button. Calling the method directly for an id that
        // has already been deleted opens no question and sends nothing.
        tab()->deleteDepartment(Department{QStringLiteral("dep-bep"), QString::fromUtf8("Bếp"), 0});
        // The id still counts as being deleted after the success, and that mark is what the held
        // button reflects.
        QVERIFY(tab()->isDeleting(true, QStringLiteral("dep-bep")));
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QCOMPARE(requests("DELETE", path).size(), 1);
    }

    // Adds a department from a suggestion and then from typed text, and follows it to the single
    // POST, the reload and the closing of the form.
    void departmentFormSendsTrimmedOnceAndReloads()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        click(find(QStringLiteral("org-departments-add")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("department-save")) != nullptr; }));
        // The store has five of the six: only "Kho" is suggested.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("org-suggest-Kho")) != nullptr; }));
        QVERIFY(!inOpenDialogs<QWidget>(QString::fromUtf8("org-suggest-Bếp")));
        QWidget *save = inOpenDialogs<QWidget>(QStringLiteral("department-save"));
        QVERIFY(!save->isEnabled());
        // Three blanks are an empty name once trimmed, so Save stays disabled.
        typeInto("department-name", QStringLiteral("   "));
        QVERIFY(!save->isEnabled());
        click(inOpenDialogs<QWidget>(QStringLiteral("org-suggest-Kho")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("department-name"))->text(), QStringLiteral("Kho"));
        // Two blanks in front and one behind, to be gone in the request: "  Kho lạnh " is sent as
        // "Kho lạnh".
        typeInto("department-name", QStringLiteral("  Kho lạnh "));
        QVERIFY(save->isEnabled());
        // Counted with the form already open, because opening it reads the departments too; a
        // count from before would be passed without any reload after saving.
        const qsizetype reads = requests("GET", hr(QStringLiteral("/departments"))).size();
        // A double press makes one department.
        click(save);
        click(save);
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        const QList<RecordedRequest> posts = requests("POST", hr(QStringLiteral("/departments")));
        QCOMPARE(posts.size(), 1);
        // The whole body is compared, so an additional field would fail the test. A department
        // added here goes out with an empty parent_id, not without one.
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{QStringLiteral("name"), QString::fromUtf8("Kho lạnh")},
                                                          {QStringLiteral("parent_id"), QString()}}));
        QVERIFY(QTest::qWaitFor([this, reads] { return requests("GET", hr(QStringLiteral("/departments"))).size() > reads; }));
        closeResult();
        // Closing the success result leaves no form behind, unlike a refusal.
        QVERIFY(QTest::qWaitFor([] { return !inOpenDialogs<QWidget>(QStringLiteral("department-save")); }));
    }

    // A refused save must not lose what was typed: after the failure dialog is closed, the form
    // still holds the name and can be sent again.
    void departmentFormRefusalKeepsTheForm()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        // Bound to the department's own path, so the list read that the form makes on opening
        // doesn't use up the refusal. The first PATCH gets it, the second reaches the store.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed")),
                           hr(QStringLiteral("/departments/dep-bep")));
        click(find(QStringLiteral("org-dept-dep-bep"))->findChild<QWidget *>(QStringLiteral("org-dept-edit")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("department-save")) != nullptr; }));
        // Editing shows no suggestions.
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("org-suggest-Kho")));
        typeInto("department-name", QString::fromUtf8("Bếp nóng"));
        click(inOpenDialogs<QWidget>(QStringLiteral("department-save")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("resultDialog")) != nullptr; }));
        closeResult();
        // Waits for the result to leave before going back to the form, which stayed open beneath
        // it.
        QVERIFY(QTest::qWaitFor([] { return !inOpenDialogs<QWidget>(QStringLiteral("resultDialog")); }));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("department-name"))->text(), QString::fromUtf8("Bếp nóng"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("department-save"))->isEnabled(); }));
        click(inOpenDialogs<QWidget>(QStringLiteral("department-save")));
        // Two in total: the refused one and the repeat.
        QVERIFY(QTest::qWaitFor([this] { return requests("PATCH", hr(QStringLiteral("/departments/dep-bep"))).size() == 2; }));
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
    }

    // Saving a new position with pay takes two requests, a POST for the position and then a PUT
    // for its salary. If the second fails, the position already exists, so pressing Save again has
    // to change that one and not create another.
    void newPositionWhosePayFailsIsEditedOnRetry()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        tab()->selectDepartmentFilter(QStringLiteral("dep-thu-ngan"));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-thu-ngan")) != nullptr; }));
        click(find(QStringLiteral("org-positions-add")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("position-save")) != nullptr; }));
        // The picked department is pre-selected.
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("position-department"))->selected().toString(),
                 QStringLiteral("dep-thu-ngan"));
        typeInto("position-name", QString::fromUtf8(" Thu ngân ca tối "));
        auto *mode = inOpenDialogs<AppComboBox>(QStringLiteral("position-salary-mode"));
        // The rate field is hidden as long as no pay kind is chosen.
        QVERIFY(inOpenDialogs<AppTextField>(QStringLiteral("position-rate"))->isHidden());
        mode->comboBox()->setCurrentIndex(2);  // Theo ca
        QVERIFY(!inOpenDialogs<AppTextField>(QStringLiteral("position-rate"))->isHidden());
        QWidget *save = inOpenDialogs<QWidget>(QStringLiteral("position-save"));
        // A pay kind without a rate is incomplete, so Save is disabled although the name is filled
        // in.
        QVERIFY(!save->isEnabled());
        // Over the stand-in's limit: the pay request fails after the create.
        typeInto("position-rate", QStringLiteral("200000000"));
        // The field groups digits while it holds them: 200000000 reads 200.000.000. The requests
        // carry the bare number, as the salary body below shows with 25000.
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("position-rate"))->text(), QStringLiteral("200.000.000"));
        QVERIFY(save->isEnabled());
        // A double press makes one position.
        click(save);
        click(save);
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QString::fromUtf8("Đã có lỗi xảy ra")); }));
        const QList<RecordedRequest> creates = requests("POST", hr(QStringLiteral("/positions")));
        QCOMPARE(creates.size(), 1);
        // The name is trimmed and the pay is absent: it travels in the salary request alone.
        QCOMPARE(creates.first().jsonObject(), (QJsonObject{{QStringLiteral("name"), QString::fromUtf8("Thu ngân ca tối")},
                                                            {QStringLiteral("department_id"), QStringLiteral("dep-thu-ngan")}}));
        closeResult();
        QVERIFY(QTest::qWaitFor([] { return !inOpenDialogs<QWidget>(QStringLiteral("resultDialog")); }));
        typeInto("position-rate", QStringLiteral("25000"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("position-save"))->isEnabled(); }));
        click(inOpenDialogs<QWidget>(QStringLiteral("position-save")));
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        // The retry edits the position the first press made.
        QCOMPARE(requests("POST", hr(QStringLiteral("/positions"))).size(), 1);
        // The new position's id is not known to the test, so `{p}` stands for that segment of the
        // path. The list holds the failed request too, which is why the last one is used below.
        const QList<RecordedRequest> salaryPuts = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/positions/{p}/salary")));
        QVERIFY(!salaryPuts.isEmpty());
        // Takes the second segment from the end: for `.../positions/abc/salary`, -1 is `salary`
        // and -2 is `abc`. That id then proves that the PATCH went to the position the salary
        // belongs to.
        const QString created = salaryPuts.last().path.section(u'/', -2, -2);
        QCOMPARE(requests("PATCH", hr(QStringLiteral("/positions/") + created)).size(), 1);
        // The per-shift choice is sent as SHIFT, and the overtime rate, which was never filled in,
        // goes out as 0.
        QCOMPARE(salaryPuts.last().jsonObject(), (QJsonObject{{QStringLiteral("salary_mode"), QStringLiteral("SHIFT")},
                                                              {QStringLiteral("salary_rate"), 25000},
                                                              {QStringLiteral("ot_rate_per_hour"), 0}}));
        closeResult();
        // The row is found by the id taken from the request, and its chip has to show the second
        // rate, 25.000đ per shift, not the rejected one.
        QVERIFY(QTest::qWaitFor([this, created] {
            QWidget *row = find(QStringLiteral("org-pos-") + created);
            return row && row->findChild<StatusChip *>()->text() == QString::fromUtf8("25.000đ/ca");
        }));
    }

    void positionOfAVanishedDepartmentKeepsItsId()
    {
        // Its department is not in the list: it counts under "No department",
        // and an edit sends the id back as it was.
        standin::samplePositionById(*store, QStringLiteral("pos-phuc-vu"))->departmentId = QStringLiteral("dep-gone");
        // The position was changed in the store before the tab reads anything, so the first load
        // already contains the unknown department id.
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("org-dept-none")); }));
        // Two, because this position now joins Tạp vụ, which never had a department.
        QCOMPARE(subtitleOf(QStringLiteral("org-dept-none")), QString::fromUtf8("2 vị trí"));
        // Its former department loses the position from its count. Only the start is compared, as
        // the staff figure after it isn't the subject here.
        QVERIFY(subtitleOf(QStringLiteral("org-dept-dep-phuc-vu")).startsWith(QString::fromUtf8("0 vị trí · ")));
        click(find(QStringLiteral("org-dept-none")), QPoint(20, 10));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-phuc-vu")) != nullptr; }));
        QCOMPARE(find(QStringLiteral("org-positions-title"))->property("text").toString(),
                 QString::fromUtf8("Vị trí · Chưa thuộc phòng ban"));
        click(find(QStringLiteral("org-pos-pos-phuc-vu"))->findChild<QWidget *>(QStringLiteral("org-pos-edit")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("position-save")) != nullptr; }));
        // The department box has no entry from the list for this id, yet must keep it as its
        // selection. Falling back to the empty choice would wipe the department on the next save.
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("position-department"))->selected().toString(),
                 QStringLiteral("dep-gone"));
        // Editing offers no ready-made names.
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("org-suggestions")));
        // Saved without touching a field, so whatever is sent comes from how the form was filled
        // on opening.
        click(inOpenDialogs<QWidget>(QStringLiteral("position-save")));
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        const QList<RecordedRequest> patches = requests("PATCH", hr(QStringLiteral("/positions/pos-phuc-vu")));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().jsonObject().value(QStringLiteral("department_id")).toString(), QStringLiteral("dep-gone"));
        // It had pay and still has it: the same pay goes out again.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/positions/pos-phuc-vu/salary"))).size(), 1);
    }

    void positionSuggestionsCompareOnlyPositions()
    {
        // The store has a "Thu ngân" department but no such position.
        standin::samplePositionsOf(*store).removeIf(
            [](const standin::SamplePosition &position) { return position.id == u"pos-thu-ngan"; });
        // The position was removed before the first load, so the form finds its name free among
        // the positions.
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("org-pick-hint")); }));
        click(find(QStringLiteral("org-positions-add")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QString::fromUtf8("org-suggest-Thu ngân")) != nullptr; }));
        QVERIFY(inOpenDialogs<QWidget>(QString::fromUtf8("org-suggest-Lễ tân")));
        // A position of this name exists in the store, so it isn't offered again.
        QVERIFY(!inOpenDialogs<QWidget>(QString::fromUtf8("org-suggest-Phục vụ")));
        // Nothing picked: the department starts at "— None —".
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("position-department"))->selected().toString(), QString());
        click(inOpenDialogs<QWidget>(QString::fromUtf8("org-suggest-Thu ngân")));
        auto *name = inOpenDialogs<AppTextField>(QStringLiteral("position-name"));
        QCOMPARE(name->text(), QString::fromUtf8("Thu ngân"));
        // The cursor is placed behind the inserted name, so that typing goes on from there. The
        // cast gives both sides of QCOMPARE the same type.
        QCOMPARE(name->lineEdit()->cursorPosition(), int(name->text().size()));
    }

    // Saves two positions with "no pay" chosen. The one that had pay gets a salary DELETE; the one
    // that had none needs no salary request, only its PATCH.
    void noPaySetClearsOnlyWhatHadPay()
    {
        signInOwner();
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        tab()->selectDepartmentFilter(QStringLiteral("dep-bep"));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-bep")) != nullptr; }));
        for (const char *id : {"pos-bep", "pos-phu-bep"}) {
            const QString row = QStringLiteral("org-pos-") + QLatin1String(id);
            // Saving the first position can rebuild the rows, so the second row is waited for and
            // looked up anew in each round.
            QVERIFY(QTest::qWaitFor([this, row] { return find(row) != nullptr; }));
            click(find(row)->findChild<QWidget *>(QStringLiteral("org-pos-edit")));
            QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("position-save")) != nullptr; }));
            // Index 0 is the choice without pay. For pos-phu-bep this is what it had already.
            inOpenDialogs<AppComboBox>(QStringLiteral("position-salary-mode"))->comboBox()->setCurrentIndex(0);
            click(inOpenDialogs<QWidget>(QStringLiteral("position-save")));
            QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
            closeResult();
            // Dialog widgets are looked up by name across the open dialogs, so the first form must
            // be gone before the second one opens.
            QVERIFY(QTest::qWaitFor([] { return openDialogCards().isEmpty(); }));
        }
        QCOMPARE(requests("DELETE", hr(QStringLiteral("/positions/pos-bep/salary"))).size(), 1);
        QCOMPARE(requests("DELETE", hr(QStringLiteral("/positions/pos-phu-bep/salary"))).size(), 0);
        QCOMPARE(requests("PATCH", hr(QStringLiteral("/positions/pos-phu-bep"))).size(), 1);
    }

    // A manager may edit the position they hold themselves but not its pay: the pay part is
    // locked, and saving sends the position without a salary request.
    void managersOwnPositionLocksThePay()
    {
        signInManager();
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        store->account(SampleStore::managerEmail())->permissions = QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.write")};
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        tab()->selectDepartmentFilter(QStringLiteral("dep-quan-ly"));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-pos-pos-quan-ly-ca")) != nullptr; }));
        click(find(QStringLiteral("org-pos-pos-quan-ly-ca"))->findChild<QWidget *>(QStringLiteral("org-pos-edit")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("position-save")) != nullptr; }));
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("position-self-pay-locked")));
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("position-salary-mode"))->isEnabled());
        // Save works in spite of the locked part, and the missing PUT below shows that the locked
        // pay isn't sent along, not even unchanged.
        click(inOpenDialogs<QWidget>(QStringLiteral("position-save")));
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        QCOMPARE(requests("PATCH", hr(QStringLiteral("/positions/pos-quan-ly-ca"))).size(), 1);
        QVERIFY(f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/positions/pos-quan-ly-ca/salary"))).isEmpty());
    }

    // The position form doesn't open without the departments. Here both the tab's load and the
    // form's own read fail, and a sentence takes the form's place.
    void positionFormNeedsTheDepartments()
    {
        signInOwner();
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), hr(QStringLiteral("/departments")));
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("org-flat-notice")) != nullptr;
        }));
        // The first three failures went to the tab's load. Three more are set for the read that
        // the press on Add starts; without them the form would open, as the next test shows.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), hr(QStringLiteral("/departments")));
        click(find(QStringLiteral("org-positions-add")));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return openDialogShows(QString::fromUtf8("Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết nối rồi thử lại."));
        }));
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("position-save")));
    }

    // The forms read the departments anew when they open: one failed load
    // of the list does not keep them shut.
    void formsOpenAfterAFailedDepartmentsLoad_data()
    {
        // `row` names the row that holds the button and is empty for the buttons outside the rows;
        // `save` names the Save button by which the opened form is recognised.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("save");
        QTest::newRow("add position") << QString() << QStringLiteral("org-positions-add") << QStringLiteral("position-save");
        QTest::newRow("edit position") << QStringLiteral("org-pos-pos-thu-ngan") << QStringLiteral("org-pos-edit")
                                       << QStringLiteral("position-save");
        QTest::newRow("add department") << QString() << QStringLiteral("org-departments-add")
                                        << QStringLiteral("department-save");
    }
    void formsOpenAfterAFailedDepartmentsLoad()
    {
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QString, save);
        signInOwner();
        // Enough failures for the tab's load and none beyond it, so the form's own read of the
        // same list succeeds.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), hr(QStringLiteral("/departments")));
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("org-flat-notice")) != nullptr;
        }));
        // Edit buttons share one name across the rows, so the search has to start in the right
        // row; the Add buttons are unique and are found from the window.
        QWidget *where = row.isEmpty() ? window.get() : find(row);
        QVERIFY(where);
        click(where->findChild<QWidget *>(button));
        QVERIFY(QTest::qWaitFor([save] { return inOpenDialogs<QWidget>(save) != nullptr; }));
        // The form and the refusal exclude each other, so the sentence of the previous test must
        // not be showing.
        QVERIFY(!openDialogShows(QString::fromUtf8("Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết nối rồi thử lại.")));
        if (save == u"position-save") {
            // The department choice lists the list read when it opened.
            auto *choice = inOpenDialogs<AppComboBox>(QStringLiteral("position-department"));
            QVERIFY(choice);
            // More than one entry, because the empty choice is there even without any departments.
            QVERIFY(choice->findChild<QComboBox *>()->count() > 1);
        }
    }

    // A store with no departments and no positions is offered a ready-made set in either card. The
    // positions set creates the departments it needs, so one press fills both.
    void newStoreOffersTheDefaultSets()
    {
        signInSampleAccount(*f, *store, SampleStore::newStoreOwnerEmail());
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] {
            return find(QStringLiteral("org-defaults-departments")) && find(QStringLiteral("org-defaults-positions"));
        }));
        QVERIFY(find(QStringLiteral("org-departments-empty")));
        QVERIFY(find(QStringLiteral("org-positions-empty")));
        // hr() is tied to the other sample store, so the path is built here.
        const QString base = QStringLiteral("/stores/%1/hr").arg(SampleStore::newStoreId());
        click(find(QStringLiteral("org-defaults-positions")));
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), base + QStringLiteral("/positions/defaults")).size(), 1);
        closeResult();
        // The positions set made their departments as well.
        QVERIFY(QTest::qWaitFor([this] {
            // With departments in place, the offer of their default set has to disappear along
            // with the empty state, even though that button was never pressed.
            return !find(QStringLiteral("org-departments-empty")) && find(QStringLiteral("org-pick-hint"))
                   && !find(QStringLiteral("org-defaults-departments"));
        }));
        // The value can be taken without a check, since the wait above has seen the loaded
        // departments on screen.
        const QList<Department> departments = *f->container->read(departmentsProvider).value;
        QCOMPARE(departments.size(), 6);
        QCOMPARE(f->container->read(positionsProvider).value->size(), 8);
        // Running the departments set now adds nothing twice.
        settle(createDefaultDepartments(f->container->read(hrRepositoryProvider), SampleStore::newStoreId()));
        // The direct call bypasses the tab, so nothing else would make the provider read the list
        // again, and the old value would pass the count unchecked.
        f->container->invalidate(departmentsProvider);
        QVERIFY(QTest::qWaitFor([this] {
            const auto v = f->container->read(departmentsProvider);
            // An older value may stay readable during a reload, so the data must be fresh and no
            // load may be running before the count is compared.
            return v.hasFreshData() && !v.isLoading;
        }));
        QCOMPARE(f->container->read(departmentsProvider).value->size(), 6);
    }

    // With read access alone the empty states appear, but without the buttons for the default
    // sets. At 700 wide both empty cards are found together, though picking a department at this
    // width shows one card at a time.
    void withoutWriteTheEmptyStatesOfferNothing()
    {
        signInSampleAccount(*f, *store, SampleStore::newStoreOwnerEmail());
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read")});
        QVERIFY(open(700));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-positions-empty")) != nullptr; }));
        QVERIFY(find(QStringLiteral("org-departments-empty")));
        QVERIFY(!find(QStringLiteral("org-defaults-departments")));
        QVERIFY(!find(QStringLiteral("org-defaults-positions")));
    }

    // A refused default set shows a failure, creates nothing, and leaves the offer in place for
    // another try.
    void failedDefaultSetShowsTheSentence()
    {
        signInSampleAccount(*f, *store, SampleStore::newStoreOwnerEmail());
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(open(1100));
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("org-defaults-departments")) != nullptr; }));
        const QString path = QStringLiteral("/stores/%1/hr/departments/defaults").arg(SampleStore::newStoreId());
        // Set after the tab has loaded and bound to the defaults path, so it meets the press that
        // follows.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed")), path);
        click(find(QStringLiteral("org-defaults-departments")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("resultDialog")) != nullptr; }));
        closeResult();
        QVERIFY(QTest::qWaitFor([] { return openDialogCards().isEmpty(); }));
        QVERIFY(find(QStringLiteral("org-defaults-departments")));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included at the
// end, where the class is already defined.
QUOVEN_TEST(OrganisationTabTest)
#include "OrganisationTabTest.moc"
