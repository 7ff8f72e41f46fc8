#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "staff/HrRepository.h"
#include "staff/Positions.h"
#include "staff/ui/PositionPermissionsDialog.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/LabeledSwitch.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The positions list and one position's default permissions against the
// stand-in: what is read, what a switch and a reset send, and who may.
class PositionPermissionsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;

    // The path with its ids filled in, as it appears in recorded requests;
    // keyOutsideTheCatalogueShowsItself registers its reply under the pattern with placeholders
    // instead.
    QString permissionsPath(const QString &position) const
    {
        return QStringLiteral("/stores/%1/hr/positions/%2/permissions").arg(SampleStore::storeId(), position);
    }
    QList<RecordedRequest> puts(const QString &position) const
    {
        return f->server.requestsTo(QStringLiteral("PUT"), permissionsPath(position));
    }
    // Returns once one card is open, which is before the permissions have to be loaded. Tests that
    // touch a row therefore wait for rowsShown() or for the row itself first.
    void openDialog(const QString &id, const QString &name)
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
        runDetachedDialog(id, name);
        QVERIFY(QTest::qWaitFor([] { return openDialogCards().size() == 1; }));
    }
    void runDetachedDialog(const QString &id, const QString &name)
    {
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        // The id and name are captured by value because the dialog outlives this call. The window
        // and the container are captured as plain pointers, so cleanup must delete the dialog
        // routes before it resets either.
        runDetached([context, c, id, name]() { return showPositionPermissionsDialog(context, *c, id, name); },
                    QStringLiteral("test"));
    }
    // Gives null while the row is not there. Look the row up again after a save and do not keep
    // the pointer, since the rows may have been rebuilt.
    QWidget *row(const char *key) const
    {
        return inOpenDialogs<QWidget>(QStringLiteral("permissionRow-") + QLatin1String(key));
    }
    bool rowsShown() const { return row("orders") != nullptr; }
    // Requires the row to exist, as its result is dereferenced at once; waits that may run during
    // a reload test row() first.
    QString tagOf(const char *key) const { return row(key)->findChild<QLabel *>(QStringLiteral("permissionTag"))->text(); }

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
        // Takes the dialogs down while the window and container they were opened with still exist.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void positionsInTheServersOrder()
    {
        signInSampleOwner(*f, *store);
        const QList<Position> positions =
            settle(f->container->read(hrRepositoryProvider)->fetchPositions(SampleStore::storeId()));
        QCOMPARE(positions.size(), 7);
        const Position &lead = positions.first();
        QCOMPARE(lead.id, QStringLiteral("pos-quan-ly-ca"));
        QCOMPARE(lead.departmentName, QString::fromUtf8("Quản lý"));
        QCOMPARE(lead.salaryMode, std::optional<QString>(QStringLiteral("MONTH")));
        QCOMPARE(lead.salaryRate, std::optional<qint64>(9000000));
        QCOMPARE(lead.hasOwnPermissions, std::optional<bool>(true));
        // The optional is tested before its content: a position may carry no permission list at
        // all, as the last one shows.
        QVERIFY(lead.permissions && lead.permissions->contains(QStringLiteral("hr.operate")));
        QCOMPARE(positions.at(1).name, QString::fromUtf8("Thu ngân"));
        // The odd-job position says nothing of its permissions or pay.
        const Position &odd = positions.last();
        QCOMPARE(odd.name, QString::fromUtf8("Tạp vụ"));
        QVERIFY(odd.departmentId.isEmpty());
        // Unstated is kept apart from empty or zero: a missing list must not read as a position
        // with no permissions, nor a missing rate as no pay.
        QCOMPARE(odd.permissions, std::nullopt);
        QCOMPARE(odd.hasOwnPermissions, std::nullopt);
        QCOMPARE(odd.salaryRate, std::nullopt);
    }

    void switchAndResetSendTheirBodies()
    {
        signInSampleOwner(*f, *store);
        openDialog(QStringLiteral("pos-phuc-vu"), QString::fromUtf8("Phục vụ"));
        QVERIFY(QTest::qWaitFor([this] { return rowsShown(); }));
        QCOMPARE(tagOf("menu"), QString::fromUtf8("Mặc định Nhân viên"));
        // A row that follows the role's default has nothing to reset, so the button is absent, not
        // just disabled.
        QVERIFY(!row("menu")->findChild<ContentButton *>(QStringLiteral("permissionReset")));
        // A key with a description shows it under the label.
        QVERIFY(openDialogShows(QString::fromUtf8("Sửa món, giá và công thức — không phải màn làm món")));
        // The menu permission is off by default here, so one press asks for allowed = true. The
        // row then changes its tag and gains a reset button, and pressing that sends reset = true
        // without an allowed value, after which the default tag is back.
        click(row("menu")->findChild<LabeledSwitch *>(QStringLiteral("permissionSwitch")));
        QVERIFY(QTest::qWaitFor([this] { return puts(QStringLiteral("pos-phuc-vu")).size() == 1; }));
        QCOMPARE(puts(QStringLiteral("pos-phuc-vu")).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("permission"), QStringLiteral("menu")}, {QStringLiteral("allowed"), true}}));
        // The recorded PUT proves just that the request arrived. The tag changes later, so it is
        // polled separately, and the reset button is looked up after that.
        QVERIFY(QTest::qWaitFor([this] { return row("menu") && tagOf("menu") == QString::fromUtf8("Đặt riêng"); }));
        click(row("menu")->findChild<ContentButton *>(QStringLiteral("permissionReset")));
        QVERIFY(QTest::qWaitFor([this] { return puts(QStringLiteral("pos-phuc-vu")).size() == 2; }));
        QCOMPARE(puts(QStringLiteral("pos-phuc-vu")).last().jsonObject(),
                 (QJsonObject{{QStringLiteral("permission"), QStringLiteral("menu")}, {QStringLiteral("reset"), true}}));
        QVERIFY(QTest::qWaitFor([this] { return row("menu") && tagOf("menu") == QString::fromUtf8("Mặc định Nhân viên"); }));
    }

    void managerSeesEveryControlDisabled()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser manager = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        // The role is set in the app as well as in the tokens, so the controls are already
        // disabled on this side; refusedSaveIsReportedOverUnchangedRows leaves this line out to
        // get past them.
        manager.role = QStringLiteral("MANAGER");
        f->signIn(manager);
        openDialog(QStringLiteral("pos-thu-ngan"), QString::fromUtf8("Thu ngân"));
        QVERIFY(QTest::qWaitFor([this] { return rowsShown(); }));
        QVERIFY(!row("payments")->findChild<LabeledSwitch *>()->isPressEnabled());
        // This row has a setting of its own and so has a reset button, which lets the test see
        // both controls disabled.
        QVERIFY(!row("payments")->findChild<ContentButton *>(QStringLiteral("permissionReset"))->isEnabled());
        QVERIFY(inOpenDialogs<QLabel>(QStringLiteral("positionPermissionsOwnerNote")));
        click(row("payments")->findChild<LabeledSwitch *>());
        // An absence can be checked only after a PUT sent by the click would have had time to
        // arrive, hence a full exchange with the server first.
        QVERIFY(roundTrip(*f));
        QVERIFY(puts(QStringLiteral("pos-thu-ngan")).isEmpty());
    }

    void refusedSaveIsReportedOverUnchangedRows()
    {
        // The app takes the login for the owner; the server knows the token
        // is the manager's and refuses the write.
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-manager-1"), SampleStore::storeId()));
        openDialog(QStringLiteral("pos-phuc-vu"), QString::fromUtf8("Phục vụ"));
        QVERIFY(QTest::qWaitFor([this] { return rowsShown(); }));
        auto *menuSwitch = row("menu")->findChild<LabeledSwitch *>();
        QVERIFY(menuSwitch->isPressEnabled());
        click(menuSwitch);
        // The server records the request even though it refuses it, so the message is waited for
        // on its own.
        QVERIFY(QTest::qWaitFor([this] { return puts(QStringLiteral("pos-phuc-vu")).size() == 1; }));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QLabel>(QStringLiteral("resultMessage")) != nullptr; }));
        QVERIFY(!inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text().isEmpty());
        QCOMPARE(tagOf("menu"), QString::fromUtf8("Mặc định Nhân viên"));
        // After the refusal the switch stands at its old value, off, and can be pressed again. The
        // row is looked up anew because the earlier pointer may be stale.
        QVERIFY(!row("menu")->findChild<LabeledSwitch *>()->value());
        QVERIFY(row("menu")->findChild<LabeledSwitch *>()->isPressEnabled());
    }

    void keyOutsideTheCatalogueShowsItself()
    {
        signInSampleOwner(*f, *store);
        // Replaces the answer to the permissions request with two rows. The second has a key the
        // app has no label for, and its customized flag is what yields the tag for an own setting.
        const QJsonObject rows{
            {QStringLiteral("permissions"),
             QJsonArray{QJsonObject{{QStringLiteral("permission"), QStringLiteral("orders")}, {QStringLiteral("allowed"), true}},
                        QJsonObject{{QStringLiteral("permission"), QStringLiteral("loyalty.points")},
                                    {QStringLiteral("allowed"), true},
                                    {QStringLiteral("customized"), true}}}}};
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions"),
                     Reply::json(rows));
        openDialog(QStringLiteral("pos-phuc-vu"), QString::fromUtf8("Phục vụ"));
        QVERIFY(QTest::qWaitFor([this] { return row("loyalty.points") != nullptr; }));
        // Direct children alone are read, so that text labels inside the row's switch or button
        // cannot disturb the count of two.
        QStringList texts;
        for (const QLabel *label : row("loyalty.points")->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("loyalty.points")));
        QCOMPARE(tagOf("loyalty.points"), QString::fromUtf8("Đặt riêng"));
        // Label and tag only: no description line.
        QCOMPARE(texts.size(), 2);
    }

    void failedLoadRetries()
    {
        signInSampleOwner(*f, *store);
        // The number of failures is limited so that the load started by the button can succeed.
        // The failures are tied to this position's path and leave other requests alone.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), permissionsPath(QStringLiteral("pos-bep")));
        openDialog(QStringLiteral("pos-bep"), QString::fromUtf8("Bếp trưởng"));
        QVERIFY(QTest::qWaitFor([this] {
            // The retries wait on the fixture's clock, which is moved on by a second at each poll;
            // real time passing would not be enough to reach the error face.
            f->clock.advance(std::chrono::milliseconds(1000));
            return inOpenDialogs<QWidget>(QStringLiteral("positionPermissionsError")) != nullptr;
        }));
        click(inOpenDialogs<QWidget>(QStringLiteral("positionPermissionsError"))->findChild<ContentButton *>());
        QVERIFY(QTest::qWaitFor([this] { return rowsShown(); }));
        // A tag for an own setting shows that the rows came from the server's answer for this
        // position and not from plain role defaults.
        QCOMPARE(tagOf("inventory"), QString::fromUtf8("Đặt riêng"));
    }
};

QUOVEN_TEST(PositionPermissionsDialogTest)
#include "PositionPermissionsDialogTest.moc"
