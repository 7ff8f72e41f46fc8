#include "store/AttendanceNetworks.h"
#include "attendance/ui/ShopNetworksScreen.h"
#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QApplication>
#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

// The shop networks card over the stand-in: a learned network's Confirm and
// Remove, and one write at a time.
class ShopNetworksScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<ShopNetworksScreen> screen;

    QString networksPath() const { return QStringLiteral("/stores/%1/networks").arg(SampleStore::newStoreId()); }
    void open()
    {
        standin::setSampleNetworks(*store, SampleStore::newStoreId(),
                                   QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("net-l")},
                                                          {QStringLiteral("ip"), QStringLiteral("198.51.100.7")},
                                                          {QStringLiteral("source"), QStringLiteral("clock_in")}}});
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::newStoreOwnerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-owner-new"), SampleStore::newStoreId()));
        screen = std::make_unique<ShopNetworksScreen>(*f->container);
        QVERIFY(showWindow(*screen, QSize(700, 600)));
        QVERIFY(QTest::qWaitFor([this] { return button("removeNetwork") != nullptr; }));
    }
    ContentButton *button(const char *name) const { return screen->findChild<ContentButton *>(QLatin1String(name)); }
    static DialogRoute *openRoute()
    {
        const QList<DialogRoute *> routes = openDialogRoutes();
        return routes.isEmpty() ? nullptr : routes.first();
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
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *route = qobject_cast<DialogRoute *>(top))
                route->dismiss();
        screen.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void confirmingALearnedNetworkSendsItsAddress()
    {
        open();
        click(button("confirmNetwork"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), networksPath());
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{QStringLiteral("ip"), QStringLiteral("198.51.100.7")},
                                                          {QStringLiteral("label"), QString()}}));
        // Busy until the result is closed: a second write sends nothing.
        QVERIFY(screen->isBusy());
        screen->confirmCurrentNetwork();
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), networksPath()).size(), 1);
        openRoute()->dismiss();
        QVERIFY(QTest::qWaitFor([this] { return !screen->isBusy(); }));
        // Reloaded: confirmed now, so no Confirm on the row.
        QVERIFY(QTest::qWaitFor([this] { return button("confirmNetwork") == nullptr; }));
    }

    void removingAsksFirst()
    {
        open();
        click(button("removeNetwork"));
        QVERIFY(QTest::qWaitFor([] { return openRoute() != nullptr; }));
        QVERIFY(openDialogShows(QStringLiteral("Xoá mạng 198.51.100.7 khỏi danh sách?")));
        openRoute()->dismiss();
        QTest::qWait(50);
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), networksPath() + QStringLiteral("/net-l")).isEmpty());
        click(button("removeNetwork"));
        QVERIFY(QTest::qWaitFor([] { return openRoute() != nullptr; }));
        openRoute()->closeWith(true);
        QVERIFY(QTest::qWaitFor([this] {
            return f->server.requestsTo(QStringLiteral("DELETE"), networksPath() + QStringLiteral("/net-l")).size() == 1;
        }));
        QVERIFY(QTest::qWaitFor([this] { return button("removeNetwork") == nullptr; }));
    }
};

QUOVEN_TEST(ShopNetworksScreenTest)
#include "ShopNetworksScreenTest.moc"
