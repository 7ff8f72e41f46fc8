#include "store/AttendanceNetworks.h"
#include "attendance/ui/ShopNetworksScreen.h"
#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"
#include "support/RoomCheck.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"
#include "core/net/RecordFields.h"
#include "core/texts/AppTexts.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ClampedLabel.h"
#include "ui/DialogRoute.h"
#include "ui/IconTextButton.h"
#include "ui/StatusChip.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

// The shop networks card over the stand-in: the reader's defaults, the
// faces a status gives, a learned network's Confirm and Remove, and one
// write at a time.
class ShopNetworksScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built over f->server, as the screen is built over f->container, so the fixture has to
    // outlive both. The members are declared in that order and cleanup() resets them in reverse.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<ShopNetworksScreen> screen;

    // Reading and confirming share this path, so the tests tell them apart by method. A removal
    // adds the network's id, as in "/net-l".
    QString networksPath() const { return QStringLiteral("/stores/%1/networks").arg(SampleStore::newStoreId()); }
    void open()
    {
        // The source "clock_in" marks the network as learned, and that is what gives its row a
        // Confirm button. The id "net-l" turns up again in the path of the DELETE.
        standin::setSampleNetworks(*store, SampleStore::newStoreId(),
                                   QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("net-l")},
                                                          {QStringLiteral("ip"), QStringLiteral("198.51.100.7")},
                                                          {QStringLiteral("source"), QStringLiteral("clock_in")}}});
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::newStoreOwnerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-owner-new"), SampleStore::newStoreId()));
        screen = std::make_unique<ShopNetworksScreen>(*f->container);
        QVERIFY(showWindow(*screen, QSize(700, 600)));
        // The Remove button exists only once a row has been built, so its arrival shows that the
        // list has loaded and can be clicked.
        QVERIFY(QTest::qWaitFor([this] { return button("removeNetwork") != nullptr; }));
    }
    // Finds the first button of that name anywhere below the screen, or nullptr. The tests use
    // nullptr as proof of absence. With several rows it gives just one of them, so tests about a
    // certain row search inside that row instead.
    PressScaleButton *button(const char *name) const
    {
        return screen->findChild<PressScaleButton *>(QLatin1String(name));
    }
    bool showsLabel(const QString &text) const
    {
        // The whole text has to match and the label has to be visible, so a label that was built
        // but is hidden does not count as shown.
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    }
    // The card over a status of the test's own making, for the new store.
    void openWith(const QJsonObject &status)
    {
        f->server.failNext(20, standin::Reply::json(status), networksPath());
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::newStoreOwnerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-owner-new"), SampleStore::newStoreId()));
        // The language is changed and settled before the screen is made, so its first texts are
        // already English and the wait below can look for an English line.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        screen = std::make_unique<ShopNetworksScreen>(*f->container);
        QVERIFY(showWindow(*screen, QSize(700, 600)));
        // No single widget appears for every status, so one of three signs is enough. A known,
        // usable network has no gate notice but has a row with Remove. A status with no networks
        // has no Remove but shows the gate notice.
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("networkGateOff")) || button("removeNetwork")
                    || showsLabel(QStringLiteral("You are connecting from 203.0.113.24")));
    }
    // Gives the first open dialog, or nullptr when none is open, so that the tests can wait on it.
    // They open one dialog at a time, so the first is the one meant.
    static DialogRoute *openRoute()
    {
        const QList<DialogRoute *> routes = openDialogRoutes();
        return routes.isEmpty() ? nullptr : routes.first();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The clock is set to the present before the store is created and before tokens are
        // issued, so the rest of the setup runs on today's time.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Dialogs are top-level windows, so they are looked for in the application and not below
        // the screen. They are dismissed while the screen, store and fixture still exist, since
        // closing one may resume code that uses them.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *route = qobject_cast<DialogRoute *>(top))
                route->dismiss();
        // Users go before what they use: the screen, then the store, then the fixture with its
        // server and container. Another order would leave references to destroyed objects.
        screen.reset();
        store.reset();
        f.reset();
        // Events posted during the teardown run here and not inside the next test.
        QCoreApplication::processEvents();
    }

    void confirmingALearnedNetworkSendsItsAddress()
    {
        // Confirming a learned row names the address in the request, unlike confirming the current
        // network, which sends the label alone. The label is an empty string, not a missing key.
        open();
        click(button("confirmNetwork"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), networksPath());
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{QStringLiteral("ip"), QStringLiteral("198.51.100.7")},
                                                          {QStringLiteral("label"), QString()}}));
        // Busy until the result is closed: a second write sends nothing.
        QVERIFY(screen->isBusy());
        // Called directly and not through a click, so the guard in the method itself is tested
        // whatever the state of the button.
        screen->confirmCurrentNetwork();
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), networksPath()).size(), 1);
        // Closing the result dialog is what ends the busy state. Until then the one POST counted
        // above must stay the only one.
        openRoute()->dismiss();
        QVERIFY(QTest::qWaitFor([this] { return !screen->isBusy(); }));
        // Reloaded: confirmed now, so no Confirm on the row.
        QVERIFY(QTest::qWaitFor([this] { return button("confirmNetwork") == nullptr; }));
    }

    void removingAsksFirst()
    {
        // Goes through the question twice: dismissed it must send nothing, accepted it must send
        // exactly one DELETE.
        open();
        click(button("removeNetwork"));
        QVERIFY(QTest::qWaitFor([] { return openRoute() != nullptr; }));
        // The question names the address, so the owner can see which network is about to go.
        QVERIFY(openDialogShows(QStringLiteral("Xoá mạng 198.51.100.7 khỏi danh sách?")));
        openRoute()->dismiss();
        // Waits until the server has no request under way. Without this the check for no DELETE
        // could pass just because the request had not arrived yet.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), networksPath() + QStringLiteral("/net-l")).isEmpty());
        click(button("removeNetwork"));
        QVERIFY(QTest::qWaitFor([] { return openRoute() != nullptr; }));
        // Closes the dialog with the accepting answer without pressing its button. The result true
        // stands for yes, while dismiss() above counts as no.
        openRoute()->closeWith(true);
        QVERIFY(QTest::qWaitFor([this] {
            return f->server.requestsTo(QStringLiteral("DELETE"), networksPath() + QStringLiteral("/net-l")).size() == 1;
        }));
        QVERIFY(QTest::qWaitFor([this] { return button("removeNetwork") == nullptr; }));
    }
    // The rows leave fields out or send null to pin the defaults. An empty source means that the
    // list is empty and its first entry is not looked at.
    void readerDefaults_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<int>("known");  // -1: not sent
        QTest::newRow("nothing") << "{}" << false << "" << false << -1;
        // Neither "usable" nor "gate_effective" is sent. The network counts as usable, one usable
        // network turns the gate on, and the missing source reads as "owner".
        QTest::newRow("one usable network") << R"({"networks": [{"ip": "198.51.100.7"}]})" << true << "owner" << false << -1;
        QTest::newRow("only unusable") << R"({"networks": [{"usable": false}]})" << false << "owner" << false << -1;
        // The empty network object alone would count as usable and turn the gate on, but a
        // gate_effective that was sent goes before the derived value.
        QTest::newRow("the server's gate wins") << R"({"gate_effective": false, "networks": [{}]})" << false << "owner"
                                                << false << -1;
        // A null is read just like a missing key: the gate is derived as true, the source falls
        // back to "owner" and the caller stays undecided.
        QTest::newRow("nulls") << R"({"gate_effective": null, "client_is_known": null, "networks": [{"source": null}]})"
                               << true << "owner" << false << -1;
        QTest::newRow("a learned one seen") << R"({"client_is_known": true, "networks": [{"source": "clock_in", "seen_at": "2026-06-03T08:00:00Z"}]})"
                                            << true << "clock_in" << true << 1;
        // A moment that cannot be read leaves seenAt empty and does not fail the whole status.
        // Here client_is_known is sent as false, giving 0, which must stay distinct from the -1 of
        // a key that was not sent.
        QTest::newRow("an invalid moment") << R"({"networks": [{"seen_at": "hôm qua"}], "client_is_known": false})" << true
                                           << "owner" << false << 0;
    }
    void readerDefaults()
    {
        QFETCH(QString, json);
        QFETCH(bool, gate);
        QFETCH(QString, source);
        QFETCH(bool, seen);
        QFETCH(int, known);
        const AttendanceNetworkStatus status = parseAttendanceNetworkStatus(QJsonDocument::fromJson(json.toUtf8()).object());
        QCOMPARE(status.gateEffective, gate);
        // No row sends client_ip_usable, so this pins its default: an address is usable unless the
        // server says otherwise.
        QCOMPARE(status.clientIpUsable, true);
        // The optional keeps three states apart: not sent, false and true. It is read below only
        // when a value is expected.
        QCOMPARE(status.clientIsKnown.has_value(), known >= 0);
        if (known >= 0)
            QCOMPARE(*status.clientIsKnown, known == 1);
        // Calling first() on an empty list is not allowed, so the row without networks has to skip
        // both checks.
        if (!source.isEmpty()) {
            QCOMPARE(status.networks.first().source, source);
            QCOMPARE(status.networks.first().seenAt.has_value(), seen);
        }
    }

    // A missing or null field gets a default, but a value of the wrong kind has to throw. There is
    // no conversion: neither the number 1 nor the text "true" passes for a bool.
    void readerRefusesWrongKinds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("networks not a list") << R"({"networks": {}})";
        QTest::newRow("an element not an object") << R"({"networks": ["1.2.3.4"]})";
        QTest::newRow("ip a number") << R"({"networks": [{"ip": 7}]})";
        QTest::newRow("usable a text") << R"({"networks": [{"usable": "yes"}]})";
        QTest::newRow("client_ip a bool") << R"({"client_ip": true})";
        QTest::newRow("gate a number") << R"({"gate_effective": 1})";
        QTest::newRow("known a text") << R"({"client_is_known": "true"})";
    }
    void readerRefusesWrongKinds()
    {
        // Each text is valid JSON, so the exception comes from the reader's check of kinds and not
        // from a failed JSON parse.
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure,
                                 parseAttendanceNetworkStatus(QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    // When the server does not say whether it knows the caller, the answer comes from the list: a
    // network has to be usable and have the caller's exact address.
    void clientNetworkKnown_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("known");
        QTest::newRow("usable network with the caller's address")
            << R"({"client_ip": "203.0.113.24", "networks": [{"ip": "203.0.113.24"}]})" << true;
        QTest::newRow("unusable one with that address")
            << R"({"client_ip": "203.0.113.24", "networks": [{"ip": "203.0.113.24", "usable": false}]})" << false;
        QTest::newRow("another address") << R"({"client_ip": "203.0.113.24", "networks": [{"ip": "203.0.113.25"}]})" << false;
        // No list is sent here, so comparing addresses would give false. The true can only come
        // from client_is_known.
        QTest::newRow("the server's word") << R"({"client_ip": "203.0.113.24", "client_is_known": true})" << true;
    }
    void clientNetworkKnown()
    {
        QFETCH(QString, json);
        QFETCH(bool, known);
        QCOMPARE(isClientNetworkKnown(parseAttendanceNetworkStatus(QJsonDocument::fromJson(json.toUtf8()).object())), known);
    }

    // Each row gives one status and the whole face expected for it, absent parts included, so a
    // notice that shows up where it should not also fails.
    void faces_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("gateNotice");
        QTest::addColumn<bool>("noNetworksLine");
        QTest::addColumn<bool>("connectingFrom");
        QTest::addColumn<bool>("privateNotice");
        QTest::addColumn<int>("confirmCurrent");  // 0 absent, 1 disabled, 2 enabled
        QTest::newRow("nothing yet") << R"({"client_ip": "203.0.113.24"})" << true << true << true << false << 2;
        // An unusable address is still shown in the connecting line, but a notice is added and the
        // confirm button stays visible while disabled, hence 1.
        QTest::newRow("private address") << R"({"client_ip": "10.0.0.5", "client_ip_usable": false})" << true << true << true
                                         << true << 1;
        // With an empty address there is no connecting line at all, yet the confirm button stays
        // enabled. The one usable network keeps the gate notice away.
        QTest::newRow("no address") << R"({"client_ip": "", "networks": [{"id": "n1", "ip": "198.51.100.7"}]})" << false
                                    << false << false << false << 2;
        // The caller's address matches a usable network, so there is nothing left to confirm and
        // the button is missing, not just disabled.
        QTest::newRow("known network")
            << R"({"client_ip": "203.0.113.24", "networks": [{"id": "n1", "ip": "203.0.113.24"}]})" << false << false << true
            << false << 0;
        // The list is not empty, so the line about no networks stays away. An unusable match does
        // not count as known, so the gate notice shows and confirming is still offered.
        QTest::newRow("known but unusable")
            << R"({"client_ip": "203.0.113.24", "networks": [{"id": "n1", "ip": "203.0.113.24", "usable": false}]})"
            << true << false << true << false << 2;
    }
    void faces()
    {
        QFETCH(QString, json);
        QFETCH(bool, gateNotice);
        QFETCH(bool, noNetworksLine);
        QFETCH(bool, connectingFrom);
        QFETCH(bool, privateNotice);
        QFETCH(int, confirmCurrent);
        const QJsonObject status = QJsonDocument::fromJson(json.toUtf8()).object();
        openWith(status);
        // Positive faces are waited for; the data face then holds the rest.
        QTRY_COMPARE(screen->findChild<QWidget *>(QStringLiteral("networkGateOff")) != nullptr, gateNotice);
        // The expected line is built from the status itself. For an empty address the search is
        // for the bare prefix, which must not be on show either.
        QTRY_COMPARE(showsLabel(QStringLiteral("You are connecting from ") + status.value(QStringLiteral("client_ip")).toString()),
                     connectingFrom);
        QTRY_COMPARE(showsLabel(QStringLiteral("No networks yet. Open this page while at the shop and tap “Confirm the network I'm on”.")),
                     noNetworksLine);
        QTRY_COMPARE(screen->findChild<QWidget *>(QStringLiteral("privateAddress")) != nullptr, privateNotice);
        PressScaleButton *confirm = button("confirmCurrentNetwork");
        // Turns the button into the number used in the table: 0 for no button, 1 for a disabled
        // one, 2 for an enabled one. It is read without waiting because the checks above have
        // already seen the face load.
        QCOMPARE(confirm == nullptr ? 0 : (confirm->isEnabled() ? 2 : 1), confirmCurrent);
    }

    void aNetworkRowShowsWhatItIs()
    {
        // The first network has every field and a label far too long for its row. The second has
        // little more than an address, plus a moment that cannot be read.
        const QJsonObject status = QJsonDocument::fromJson(R"({"client_ip": "203.0.113.24", "networks": [
            {"id": "n1", "ip": "198.51.100.7", "label": "Wi-Fi quầy tầng một và tầng hai, cạnh cửa sổ lớn nhìn ra đường", "source": "clock_in", "usable": false, "seen_at": "2026-06-03T01:05:00Z"},
            {"id": "n2", "ip": "203.0.113.9", "seen_at": "không rõ"}]})").object();
        openWith(status);
        QTRY_COMPARE(screen->findChildren<QWidget *>(QStringLiteral("networkRow")).size(), 2);
        const QList<QWidget *> rows = screen->findChildren<QWidget *>(QStringLiteral("networkRow"));
        // Looks for the chip inside the given row, since every row has its own.
        const auto chipOf = [](QWidget *row) { return row->findChild<StatusChip *>()->text(); };
        // Unusable wins the chip, but the learned note and Confirm follow the source.
        QCOMPARE(chipOf(rows.at(0)), QStringLiteral("Unusable"));
        QVERIFY(rows.at(0)->findChild<PressScaleButton *>(QStringLiteral("confirmNetwork")));
        // The moment is sent in UTC but shown in local time, so the expected text is converted too
        // and the test holds in any time zone. At UTC+7, for example, 01:05Z becomes "08:05
        // 03/06".
        const QString lastSeen = QStringLiteral("Last seen: ")
                                 + QDateTime::fromString(QStringLiteral("2026-06-03T01:05:00Z"), Qt::ISODate)
                                       .toLocalTime()
                                       .toString(QStringLiteral("HH:mm dd/MM"));
        bool seenShown = false;
        for (QLabel *label : rows.at(0)->findChildren<QLabel *>())
            seenShown = seenShown || label->text() == lastSeen;
        QVERIFY(seenShown);
        auto *label = rows.at(0)->findChild<ElidedLabel *>(QStringLiteral("networkLabel"));
        QVERIFY(label);
        // Equal preferred and minimum heights show that the long label asks for no second line and
        // so cannot make the row taller.
        QCOMPARE(label->sizeHint().height(), label->minimumSizeHint().height());
        // No source: confirmed, no note, no Confirm; an invalid moment: no last-seen line.
        QCOMPARE(chipOf(rows.at(1)), QStringLiteral("Confirmed"));
        QVERIFY(!rows.at(1)->findChild<PressScaleButton *>(QStringLiteral("confirmNetwork")));
        for (QLabel *line : rows.at(1)->findChildren<QLabel *>())
            QVERIFY(!line->text().startsWith(QStringLiteral("Last seen")) && !line->text().startsWith(QStringLiteral("Learned")));
        // Remove is the icon button with its tooltip.
        auto *remove = rows.at(1)->findChild<IconTextButton *>(QStringLiteral("removeNetwork"));
        QVERIFY(remove);
        QCOMPARE(remove->toolTip(), QStringLiteral("Remove"));
    }

    // A long IPv6 address wraps at its colons over up to three lines (the
    // third ends in an ellipsis when even three are too few), and its row
    // is as high as those lines at every width: nothing in the row is
    // clipped or lies over another piece.
    void aLongAddressWraps_data()
    {
        // "wraps" means more than one line. "whole" means that the full address is drawn, which
        // fails only at the narrowest width.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("whole");
        QTest::addRow("too narrow for three lines") << 380 << true << false;
        QTest::addRow("narrow") << 560 << true << true;
        QTest::addRow("middle") << 720 << true << true;
        QTest::addRow("wide") << 1100 << false << true;
    }
    void aLongAddressWraps()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        QFETCH(bool, whole);
        // Both addresses have eight full groups, 39 characters with the colons. The second one is
        // learned, so its row also has to find room for a Confirm button.
        const QString confirmed = QStringLiteral("2001:0db8:85a3:0000:0000:8a2e:0370:7334");
        const QString learned = QStringLiteral("fd12:3456:789a:0001:0000:0000:0000:00ff");
        openWith(QJsonObject{
            {QStringLiteral("client_ip"), QStringLiteral("203.0.113.24")},
            {QStringLiteral("networks"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("n1")}, {QStringLiteral("ip"), confirmed}},
                        QJsonObject{{QStringLiteral("id"), QStringLiteral("n2")},
                                    {QStringLiteral("ip"), learned},
                                    {QStringLiteral("source"), QStringLiteral("clock_in")}}}}});
        QTRY_COMPARE(screen->findChildren<QWidget *>(QStringLiteral("networkRow")).size(), 2);
        // The resize comes after the rows exist, so the rows have to lay themselves out again for
        // the new width.
        screen->resize(width, 900);
        QTRY_COMPARE(screen->width(), width);
        const QList<QWidget *> rows = screen->findChildren<QWidget *>(QStringLiteral("networkRow"));
        const QStringList addresses{confirmed, learned};
        // Pairs the rows with the addresses by index, which relies on the card keeping the order
        // of the list in the status.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto *label = rows.at(i)->findChild<QLabel *>(QStringLiteral("networkIp"));
            QVERIFY(label);
            // The label's height follows the new width only when the layout has run, so this is
            // retried. The height must be enough for the lines at the width the label has now.
            QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1: %2 px high, its lines need %3")
                                        .arg(addresses.at(i))
                                        .arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
            // The generic label is enough for the height check, but only ClampedLabel can say
            // which lines it draws at a width.
            auto *ip = qobject_cast<ClampedLabel *>(label);
            QVERIFY(ip);
            const QStringList lines = ip->linesFor(ip->width());
            QVERIFY2(lines.size() <= 3, qPrintable(lines.join(u'|')));
            QCOMPARE(lines.size() > 1, wraps);
            // U+200B is a zero-width space, an invisible place where a line may break. It is
            // removed so that the joined lines can be compared with the plain address.
            const QString drawn = lines.join(QString()).remove(QChar(0x200B));
            if (whole) {
                QCOMPARE(drawn, addresses.at(i));
            } else {
                QCOMPARE(lines.size(), 3);
                // With the ellipsis cut off, the rest must be the start of the address.
                // "2001:0db8:…" would pass, because "2001:0db8:" is how the first address begins.
                QVERIFY2(drawn.endsWith(u'…') && addresses.at(i).startsWith(drawn.chopped(1)), qPrintable(drawn));
            }
            // An empty text means that nothing in the row is clipped or overlapping. Otherwise the
            // text describes the fault and becomes the failure message.
            const QString fault = roomFaultIn(rows.at(i));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void confirmingTheCurrentNetworkSendsOnlyTheLabel()
    {
        openWith(QJsonDocument::fromJson(R"({"client_ip": "203.0.113.24"})").object());
        QTRY_VERIFY(button("confirmCurrentNetwork"));
        f->server.clearFaults();
        click(button("confirmCurrentNetwork"));
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), networksPath()).size(), 1);
        // The body has no "ip" key at all, in contrast to confirming a learned row. The exact
        // comparison would catch one that was added.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), networksPath()).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("label"), QString()}}));
        // Busy until the result closes: the button's second tap sends nothing.
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        screen->confirmCurrentNetwork();
        // The busy state blocks removal as well. No question may open, so the result dialog stays
        // the only route counted below.
        screen->askToRemoveNetwork(QStringLiteral("net-x"), QStringLiteral("1.2.3.4"));
        QVERIFY(settleRequests(f->server));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), networksPath()).size(), 1);
        QCOMPARE(openDialogRoutes().size(), 1);
    }

    void theRemovalQuestionIsDestructive()
    {
        open();
        click(button("removeNetwork"));
        QTRY_VERIFY(openRoute());
        // The removal dialog has to warn that the step cannot be undone, and its accept button has
        // to name the act and not just say yes.
        QVERIFY(openDialogShows(QStringLiteral("Hành động không thể hoàn tác.")));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept"))->text(), QStringLiteral("Xoá"));
    }

    void anEmptyIdIsRefusedUnsent()
    {
        // The network is sent without an id. The reader accepts that and the row still offers
        // Remove, so the refusal comes only after the owner has said yes.
        openWith(QJsonDocument::fromJson(R"({"client_ip": "203.0.113.24", "networks": [{"ip": "198.51.100.7"}]})").object());
        QTRY_VERIFY(button("removeNetwork"));
        click(button("removeNetwork"));
        QTRY_VERIFY(openRoute());
        openRoute()->closeWith(true);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        // Looks at every recorded request by method alone, so a DELETE sent to an unexpected path
        // would be caught too.
        for (const RecordedRequest &r : f->server.requests())
            QVERIFY(r.method != u"DELETE");
    }

    void withoutAStoreNothingIsAsked()
    {
        // The owner is signed in with an empty store id, and no tokens or networks are set up. The
        // card must show its empty face at once, with confirming disabled.
        f->signIn(owner(QStringLiteral("acc-owner-new"), QString()));
        screen = std::make_unique<ShopNetworksScreen>(*f->container);
        QVERIFY(showWindow(*screen, QSize(700, 600)));
        QTRY_VERIFY(button("confirmCurrentNetwork"));
        QVERIFY(!button("confirmCurrentNetwork")->isEnabled());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("networkGateOff")));
        QVERIFY(showsLabel(QStringLiteral("Chưa có mạng nào. Hãy mở trang này khi đang ở quán rồi bấm “Xác nhận mạng tôi đang dùng”.")));
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/networks")).isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated .moc has to be included after it for
// its slots to be found and linked.
QUOVEN_TEST(ShopNetworksScreenTest)
#include "ShopNetworksScreenTest.moc"
