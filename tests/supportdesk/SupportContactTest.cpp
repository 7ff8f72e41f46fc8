/*
 * Follows the support contact from the fixture's server through supportContactProvider to the card
 * and the strip. The tests script GET /support/contact, build the widgets on the fixture's
 * container and look at visibility, label texts and the requests the server recorded. Retries and
 * the copied mark run on the fixture's clock, which the tests move by hand. A contact that was
 * fetched is reused by later cards, while a failed load is asked for again, either by a new card
 * or by one already on screen.
 */
#include "core/net/NetTestKit.h"
#include "support/SettleKit.h"
#include "support/SupportContactProvider.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeClipboard.h"
#include "support/standin/SampleStore.h"
#include "ui/contact/ContactCopyButton.h"
#include "ui/contact/ContactRow.h"
#include "support/ui/SupportContactCard.h"
#include "core/net/ServerReachability.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;

// The support contact: its reading, the provider that never fails, and the
// "Need help?" card over the stand-in's sample contacts.
class SupportContactTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;

    // Lets the provider settle, moving the clock past the GET retries.
    SupportContact settledContact()
    {
        // The load is started before the clock is stepped, because a request waiting for its next
        // retry goes on only when that clock moves.
        Pending<SupportContact> pending(futureOf(*f->container, supportContactProvider));
        stepClockUntil(*f, [&] { return pending.isDone(); }, 20);
        return pending.value();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<NetFixture>(); }
    void cleanup()
    {
        f.reset();
        // Delivers what the torn-down fixture left in the event queue, so that it does not run
        // inside the next test.
        QCoreApplication::processEvents();
    }

    void cardShowsTheStandInContacts()
    {
        standin::SampleStore store(f->server, QStringLiteral("pw"));
        // The answers must be on the server before the card is built, or its first request would
        // miss them.
        store.installAll();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new SupportContactCard(*f->container, false);
        // Adding to the layout makes the window the card's parent, so the card is deleted with the
        // window at the end of the test.
        layout->addWidget(card);
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The card appears only once a contact has arrived, so its visibility is polled and not
        // checked at once.
        QTRY_VERIFY(card->isVisible());

        // The indexes below also fix the order of the rows. The mail address must be underlined
        // and the phone number must not.
        const QList<ContactRow *> rows = card->findChildren<ContactRow *>();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->valueLabel()->text(), QStringLiteral("hotro@quoven.example"));
        QVERIFY(rows[0]->valueLabel()->font().underline());
        QCOMPARE(rows[1]->valueLabel()->text(), QStringLiteral("1900 6868"));
        QVERIFY(!rows[1]->valueLabel()->font().underline());
        QCOMPARE(rows[2]->valueLabel()->text(), QStringLiteral("0901 234 567"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("support-contact-title"))->text(), QStringLiteral("Cần hỗ trợ?"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("support-contact-hours"))->text(),
                 QStringLiteral("Giờ hỗ trợ: 8:00 – 22:00"));

        // The copy button puts the value on the clipboard and says so for 1.5 s.
        ContactCopyButton *copy = rows[1]->copyButton();
        QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
        QCOMPARE(f->platform->clipboard->content, QStringLiteral("1900 6868"));
        QVERIFY(copy->showsCopied());
        QCOMPARE(copy->toolTip(), QStringLiteral("Đã sao chép"));
        // Moves to the exact end of the mark: at 1500 ms it must already be gone.
        f->clock.advance(1500ms);
        QVERIFY(!copy->showsCopied());

        // Fetched once per run: a second card reuses the answer.
        auto *second = new SupportContactCard(*f->container, true);
        layout->addWidget(second);
        QTRY_VERIFY(second->isVisible());
        // Counted after the second card has become visible, so a request made on its behalf would
        // be in the record.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/support/contact")).size(), 1);
    }

    void failuresGiveTheEmptyContact_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray("{\"error\":{\"code\":\"BOOM\"}}");
        QTest::newRow("a list") << 200 << QByteArray("[{\"email\":\"a@b.vn\"}]");
        // One field of the wrong type spoils the whole answer: the good mail address beside it is
        // not kept.
        QTest::newRow("phone a number") << 200 << QByteArray("{\"email\":\"a@b.vn\",\"phone\":123}");
        // Readable, but opening hours alone give no way to reach anyone, so the contact does not
        // count as present.
        QTest::newRow("hours only") << 200 << QByteArray("{\"hours\":\"8-22\"}");
    }
    void failuresGiveTheEmptyContact()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        f->server.on(QStringLiteral("GET"), QStringLiteral("/support/contact"),
                     Reply::raw(body, "application/json", status));
        // The failure arrives as an ordinary empty value and not as an error, so even the 500 row
        // can be asked isPresent.
        const SupportContact contact = settledContact();
        QVERIFY(!contact.isPresent());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new SupportContactCard(*f->container, false);
        auto *strip = new SupportContactStrip(*f->container);
        layout->addWidget(card);
        layout->addWidget(strip);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!card->isVisible());
        QVERIFY(!strip->isVisible());
    }

    // Started while the server was down: the next showing of the card asks
    // again instead of keeping the failure for the whole run.
    void cardAsksAgainAfterAFailedLoad()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/support/contact"),
                     Reply::error(503, QStringLiteral("UNAVAILABLE")));
        {
            // The inner scope destroys the first card with its window, so the card built later is
            // a new showing.
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            auto *card = new SupportContactCard(*f->container, false);
            layout->addWidget(card);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Takes the first load through its retries to its end. Otherwise the second card could
            // meet a load that is still running.
            QVERIFY(!settledContact().isPresent());
            QVERIFY(!card->isVisible());
        }
        standin::SampleStore store(f->server, QStringLiteral("pw"));
        store.installAll();
        // Read after the failed load has finished, so that only a request made for the second card
        // can raise the number.
        const int asked = int(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/support/contact")).size());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new SupportContactCard(*f->container, false);
        layout->addWidget(card);
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(card->isVisible());
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/support/contact")).size() > asked);
    }

    // A card already on screen while the server was down asks again as soon
    // as any request of the app gets an answer.
    void shownCardAsksAgainWhenTheServerAnswers()
    {
        // Stopped before the card exists, so its first load finds no server to connect to.
        f->server.stopListening();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new SupportContactCard(*f->container, false);
        layout->addWidget(card);
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Makes sure the failed connection has been noted, since the test is about what happens
        // when this state ends.
        QTRY_COMPARE(f->container->read(serverReachabilityProvider), ServerReachability::unreachable);
        // The load's own retries run out on the clock.
        QVERIFY(QTest::qWaitFor([this] {
            // Each poll moves the fixture's clock by 5 seconds, and qWaitFor runs the event loop
            // in between. Both are needed: the gaps between retries pass on the clock, the failed
            // connections are reported through events.
            f->clock.advance(std::chrono::seconds(5));
            return !f->container->read(supportContactProvider).isLoading;
        }));
        QVERIFY(!card->isVisible());

        standin::SampleStore store(f->server, QStringLiteral("pw"));
        // The answers are in place before the server listens again, so the first request to get
        // through already finds a contact.
        store.installAll();
        QVERIFY(f->server.resumeListening());
        // Goes to another path on purpose. Nothing here asks for the contact, so the card can only
        // appear by loading again itself.
        settle(f->client()->get(QStringLiteral("/health")));
        QTRY_VERIFY(card->isVisible());
    }

    void readsMissingAndNullFieldsAsEmpty()
    {
        const SupportContact contact = SupportContact::fromJson(
            QJsonObject{{QStringLiteral("zalo"), QStringLiteral("0901")}, {QStringLiteral("phone"), QJsonValue::Null}});
        // An absent field and an explicit null both end as empty text, and the one filled field is
        // enough for isPresent.
        QCOMPARE(contact, (SupportContact{QString(), QString(), QStringLiteral("0901"), QString()}));
        QVERIFY(contact.isPresent());
    }
};

QUOVEN_TEST(SupportContactTest)
#include "SupportContactTest.moc"
