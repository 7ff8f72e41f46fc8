#include "core/net/HttpFailure.h"
#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "support/MarketingRepository.h"
#include "core/net/RunWithRequestId.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleMarketingArea.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QSet>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// An event body in the documented order, each value written as JSON.
MarketingEventBody sampleBody(const QString &name)
{
    // A list of pairs rather than a QJsonObject, because QJsonObject keeps its keys sorted and
    // would lose the order that the byte comparisons below depend on.
    const QList<QPair<QString, QJsonValue>> members{
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), QString()},
        {QStringLiteral("banner_image_url"), QString()},
        {QStringLiteral("type"), QStringLiteral("VOUCHER")},
        {QStringLiteral("status"), QStringLiteral("DRAFT")},
        {QStringLiteral("start_date"), QStringLiteral("2026-12-16")},
        {QStringLiteral("end_date"), QStringLiteral("2026-12-23")},
        {QStringLiteral("start_time"), QString()},
        {QStringLiteral("end_time"), QString()},
        {QStringLiteral("target_type"), QStringLiteral("STORE")},
        {QStringLiteral("target_category_ids"), QJsonArray()},
        {QStringLiteral("target_item_ids"), QJsonArray()},
        {QStringLiteral("rules"), QJsonObject{{QStringLiteral("discount_percent"), 10}}}};
    MarketingEventBody body;
    // Values are stored as JSON text, so a name is held with its quotes and the nested rules as
    // {"discount_percent":10}. The pieces can then be joined without being parsed or reordered.
    for (const auto &[key, value] : members)
        body.append({key, compactJsonText(value)});
    return body;
}

// One member's value replaced in place.
void setMember(MarketingEventBody &body, const QString &key, const QJsonValue &value)
{
    // A key that is not in the body changes nothing, so this cannot add a member; extra keys have
    // to be appended, which also puts them last.
    for (auto &member : body) {
        if (member.first == key)
            member.second = compactJsonText(value);
    }
}

// The status of the failure a task ends with; 0 when it succeeds.
template<class T>
int statusOf(QCoro::Task<T> task)
{
    // Awaiting the task inside a Pending<bool> drops its result, so one helper serves tasks of
    // whatever result type. The task is passed as a parameter, not captured: parameters are moved
    // into the coroutine frame, while the temporary lambda and its captures would be gone once
    // this statement ends, before the coroutine may have resumed.
    Pending<bool> pending([](QCoro::Task<T> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    }(std::move(task)));
    // A task that does not finish in time gives -1 and an exception other than HttpFailure gives
    // -2. Neither can be mistaken for success (0) or an HTTP status, so the comparison in the
    // calling test fails with a telling number.
    if (!pending.waitDone())
        return -1;
    if (!pending.error())
        return 0;
    try {
        // An exception pointer does not reveal its type; it has to be thrown again for the catch
        // clauses to sort it.
        std::rethrow_exception(pending.error());
    } catch (const HttpFailure &failure) {
        return failure.status;
    } catch (...) {
        return -2;
    }
}

// Only the id and name are set, which is enough for the overlay test to tell which version of an
// event is shown.
MarketingEvent named(const QString &id, const QString &name)
{
    MarketingEvent event;
    event.id = id;
    event.name = name;
    return event;
}

// Joining id and name, as in "b:B2", lets one list comparison check the order, the identity and
// the version of the events together.
QStringList namesOf(const QList<MarketingEvent> &events)
{
    QStringList names;
    for (const MarketingEvent &event : events)
        names << event.id + u':' + event.name;
    return names;
}

}  // namespace

// The promotion requests against the stand-in: the list and its reading,
// the five writes with their paths and bodies, the saved event they answer
// with, the repeated create and what the server refuses; the saved answers
// shown over the list until a later list holds them.
class MarketingRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // The store is built on the fixture's server, so it must go first. Being declared after the
    // fixture gives that order in the destructor too.
    std::unique_ptr<SampleStore> store;

    std::shared_ptr<MarketingRepository> repository() { return f->container->read(marketingRepositoryProvider); }
    QString eventsPath() const { return QStringLiteral("/stores/%1/events").arg(SampleStore::storeId()); }
    // Asks the repository directly instead of reading marketingEventsProvider, so each call sends
    // a fresh request and sees the effect of earlier writes. It also adds to the GET requests the
    // server has recorded.
    QList<MarketingEvent> list() { return settle(repository()->fetchMarketingEvents(SampleStore::storeId())); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so events, permissions and
    // canned replies set by one case do not reach the next.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The reverse of the order in init. Events still queued are then handled here, not in the
        // middle of the next test.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void idsGoIntoPathsEncoded()
    {
        // The slash inside an id becomes %2F, so the id stays a single path segment. "../x" turns
        // into "..%2Fx" and cannot step up to another path.
        QCOMPARE(marketingEventsPath(QStringLiteral("s/1")), QStringLiteral("/stores/s%2F1/events"));
        QCOMPARE(marketingEventPath(QStringLiteral("s1"), QStringLiteral("../x")), QStringLiteral("/stores/s1/events/..%2Fx"));
    }

    void sampleListHasEveryTypeAndPhase()
    {
        signInSampleOwner(*f, *store);
        const QList<MarketingEvent> events = settle(futureOf(*f->container, marketingEventsProvider));
        QVERIFY(events.size() >= 15);
        QSet<QString> types;
        QSet<QString> phases;
        // Phases are judged by the calendar day at UTC+7 (7 * 3600 seconds), not the UTC day. At
        // 18:00 UTC on 16 December it is already 01:00 on the 17th there, so using the UTC date
        // could put an event in the wrong phase.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date();
        for (const MarketingEvent &e : events) {
            types.insert(e.type);
            phases.insert(eventPhase(e, today));
        }
        // The sets fold duplicates, so these are exact counts of distinct values. Adding a type or
        // phase to the sample data means changing them.
        QCOMPARE(types.size(), 6);
        QCOMPARE(phases.size(), 5);
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), eventsPath());
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().query.isEmpty());
    }

    // A missing or null "events" key reads as an empty list, while a malformed reply is an error.
    void listReplies_data()
    {
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<int>("count");  // -1: the list fails
        QTest::newRow("no key") << QJsonValue(QJsonObject{}) << 0;
        QTest::newRow("null") << QJsonValue(QJsonObject{{QStringLiteral("events"), QJsonValue::Null}}) << 0;
        // The first element is valid and only the second lacks an id. Expecting a failure and not
        // a count of 1 pins down that a bad element fails the whole list instead of being skipped.
        QTest::newRow("element without id")
            << QJsonValue(QJsonObject{{QStringLiteral("events"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}},
                                                                            QJsonObject{{QStringLiteral("name"), QStringLiteral("b")}}}}})
            << -1;
        QTest::newRow("element not an object") << QJsonValue(QJsonObject{{QStringLiteral("events"), QJsonArray{1}}}) << -1;
        QTest::newRow("not an object") << QJsonValue(QJsonArray{}) << -1;
    }
    void listReplies()
    {
        QFETCH(QJsonValue, reply);
        QFETCH(int, count);
        signInSampleOwner(*f, *store);
        // The canned reply has to be in place before the provider is read below, since that read
        // starts the load.
        f->server.on(QStringLiteral("GET"), eventsPath(), Reply::json(reply));
        Pending<QList<MarketingEvent>> pending(futureOf(*f->container, marketingEventsProvider));
        QVERIFY(pending.waitDone());
        // A failure must show twice: in the future the caller waits on and in the state the
        // container keeps for the provider.
        if (count < 0) {
            QVERIFY(pending.error());
            QVERIFY(f->container->read(marketingEventsProvider).hasError());
        } else {
            QVERIFY(!pending.error());
            QCOMPARE(pending.value().size(), count);
        }
    }

    void noStoreSendsNothing()
    {
        // The owner is signed in with an empty store id. The load is then expected to stay
        // pending, neither finishing with an empty list nor failing.
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        Pending<QList<MarketingEvent>> pending(futureOf(*f->container, marketingEventsProvider));
        // Runs before the checks, because finding no list request proves little until a wrongly
        // sent one has had time to arrive.
        QVERIFY(roundTrip(*f));
        QVERIFY(!pending.isDone());
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), eventsPath()).isEmpty());
    }

    void writesSendTheirPathsAndBodies()
    {
        signInSampleOwner(*f, *store);
        const QString id = QStringLiteral("ev-03");
        const QString one = eventsPath() + u'/' + id;
        // The order of the writes matters. The copy is made after the status became DISABLED and
        // before the rename, and the delete comes last because the other writes need the event to
        // exist.
        QCOMPARE(statusOf(repository()->setMarketingEventStatus(SampleStore::storeId(), id, QStringLiteral("DISABLED"))), 0);
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), one + QStringLiteral("/status")).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("status"), QStringLiteral("DISABLED")}}));
        QCOMPARE(statusOf(repository()->duplicateMarketingEvent(SampleStore::storeId(), id)), 0);
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), one + QStringLiteral("/duplicate")).first().body.isEmpty());
        MarketingEventBody body = sampleBody(QStringLiteral("Đổi tên"));
        QCOMPARE(statusOf(repository()->updateMarketingEvent(SampleStore::storeId(), id, body)), 0);
        // As written, in its order, without a request id.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), one).first().body, orderedJsonObjectFromTexts(body));
        QCOMPARE(statusOf(repository()->deleteMarketingEvent(SampleStore::storeId(), id)), 0);
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), one).first().body.isEmpty());
        const QList<MarketingEvent> after = list();
        QVERIFY(std::none_of(after.begin(), after.end(), [&](const MarketingEvent &e) { return e.id == id; }));
        // The copy heads the list. It carries the name from before the rename plus a suffix, and
        // it is a DRAFT although its source was DISABLED when copied.
        QCOMPARE(after.first().name, QStringLiteral("Mua 2 tặng 1 trà sữa (bản sao)"));
        QCOMPARE(after.first().status, QStringLiteral("DRAFT"));
    }

    void writesAnswerWithTheSavedEvent()
    {
        signInSampleOwner(*f, *store);
        const std::optional<MarketingEvent> created =
            settle(repository()->createMarketingEvent(SampleStore::storeId(), sampleBody(QStringLiteral("Mới")), QStringLiteral("req-9")));
        QVERIFY(created);
        QCOMPARE(created->name, QStringLiteral("Mới"));
        // A new event is listed first, so the id in the reply can be checked against the head of a
        // fresh list.
        QCOMPARE(created->id, list().first().id);
        MarketingEventBody body = sampleBody(QStringLiteral("Đổi tên"));
        // The banner is sent as a bare path but comes back as a full address on the local server,
        // as checked below. The update's result must have gone through the same conversion as the
        // list for the two events to compare equal.
        setMember(body, QStringLiteral("banner_image_url"), QStringLiteral("/sample-images/events/ev-01.png"));
        const std::optional<MarketingEvent> updated = settle(repository()->updateMarketingEvent(SampleStore::storeId(), QStringLiteral("ev-01"), body));
        QVERIFY(updated);
        // As the list serves it, banner address and all.
        const QList<MarketingEvent> after = list();
        const auto listed = std::find_if(after.begin(), after.end(), [](const MarketingEvent &e) { return e.id == u"ev-01"; });
        QVERIFY(listed != after.end());
        QVERIFY(*updated == *listed);
        QVERIFY(updated->bannerImageUrl.startsWith(u"http://127.0.0.1"));
        // A reply without an event is still a save.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}), QStringLiteral("/stores/{s}/events/{e}"));
        // The replacement reply is served once. The update then succeeds with an empty optional,
        // so callers must not take a missing event for a failed save.
        QVERIFY(!settle(repository()->updateMarketingEvent(SampleStore::storeId(), QStringLiteral("ev-01"), body)));
    }

    void savedAnswersShowOverTheListUntilALaterLoad()
    {
        // Saved events are kept per store together with their place in time. A mark taken when a
        // load begins tells which of them that load must already contain.
        MarketingSavedEvents saved;
        const QList<MarketingEvent> listed{named(QStringLiteral("a"), QStringLiteral("A")), named(QStringLiteral("b"), QStringLiteral("B"))};
        saved.remember(QStringLiteral("s1"), named(QStringLiteral("b"), QStringLiteral("B2")));
        const quint64 loadBegun = saved.mark();
        saved.remember(QStringLiteral("s1"), named(QStringLiteral("n"), QStringLiteral("New")));
        saved.remember(QStringLiteral("s2"), named(QStringLiteral("a"), QStringLiteral("Other store")));
        // The unlisted event goes on top and the edited one replaces its entry in place. The entry
        // for s2 has the same id as a listed event but must not show under s1.
        QCOMPARE(namesOf(saved.shownOver(QStringLiteral("s1"), listed)), (QStringList{"n:New", "a:A", "b:B2"}));
        // The load begun after the edit holds it; the create came after.
        saved.dropUpTo(loadBegun);
        // B2 was remembered before the mark, so it is dropped and the listed B shows again. The
        // new event was remembered after the mark and stays.
        QCOMPARE(namesOf(saved.shownOver(QStringLiteral("s1"), listed)), (QStringList{"n:New", "a:A", "b:B"}));
        // Remembering the same id again replaces the earlier answer, so one entry results and not
        // two.
        saved.remember(QStringLiteral("s1"), named(QStringLiteral("n"), QStringLiteral("Newer")));
        QCOMPARE(namesOf(saved.shownOver(QStringLiteral("s1"), {})), QStringList{"n:Newer"});
        saved.dropUpTo(saved.mark());
        QVERIFY(saved.isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("status");
        QTest::newRow("blank name") << "blank" << 400;
        QTest::newRow("end before start") << "reversed" << 400;
        QTest::newRow("unknown status") << "status" << 400;
        QTest::newRow("unknown event") << "missing" << 404;
        QTest::newRow("manager without marketing") << "manager" << 403;
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(int, status);
        // Signs in as the manager without granting the marketing permission, with the manager's
        // own tokens and session. The create below is then refused with 403.
        if (what == u"manager") {
            const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
            f->storeTokens(tokens.accessToken, tokens.refreshToken);
            f->signIn(owner(QStringLiteral("acc-manager-1"), SampleStore::storeId()));
        } else {
            signInSampleOwner(*f, *store);
        }
        // The blank name is two spaces and not an empty string, so the refusal also covers names
        // that are only whitespace.
        MarketingEventBody body = sampleBody(what == u"blank" ? QStringLiteral("  ") : QStringLiteral("Tên"));
        // The sample body starts on 2026-12-16, so an end on 2026-12-01 comes before the start.
        if (what == u"reversed")
            setMember(body, QStringLiteral("end_date"), QStringLiteral("2026-12-01"));
        if (what == u"status")
            setMember(body, QStringLiteral("status"), QStringLiteral("PAUSED"));
        // The unknown event is tried with a delete, since a create names no existing event. The
        // body is not used in that case.
        const int answered = what == u"missing"
            ? statusOf(repository()->deleteMarketingEvent(SampleStore::storeId(), QStringLiteral("ev-none")))
            : statusOf(repository()->createMarketingEvent(SampleStore::storeId(), body, QStringLiteral("req-1")));
        QCOMPARE(answered, status);
    }

    void managerWithMarketingMayList()
    {
        // The counterpart of the manager row in refusals: with the permission added, the same
        // account can read the list. The grant is made on the store object, which init builds
        // anew.
        store->account(SampleStore::managerEmail())->permissions << QStringLiteral("marketing");
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-manager-1"), SampleStore::storeId()));
        QVERIFY(!list().isEmpty());
    }

    void resentCreateIsOneEventAndAnotherBodyIs409()
    {
        signInSampleOwner(*f, *store);
        const qsizetype before = list().size();
        auto holder = std::make_shared<ClientRequestId>();
        // One id is taken and reused for every create here, as a client would when it sends the
        // same request again after losing the reply.
        const QString first = holder->current;
        const std::shared_ptr<MarketingRepository> repo = repository();
        const MarketingEventBody body = sampleBody(QStringLiteral("Voucher mới"));
        QCOMPARE(statusOf(repo->createMarketingEvent(SampleStore::storeId(), body, first)), 0);
        // The repeat also answers with success, yet the list grows by one in total: the server
        // recognises the id and does not create a second event.
        QCOMPARE(statusOf(repo->createMarketingEvent(SampleStore::storeId(), body, first)), 0);
        QCOMPARE(list().size(), before + 1);
        // The request id goes after the body's own keys.
        MarketingEventBody sent = body;
        // Appending to a copy of the body gives the expected bytes, with the id as the last key.
        // The parsed check after it confirms that the id is sent as a plain string.
        sent.append({QStringLiteral("client_request_id"), compactJsonText(first)});
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), eventsPath()).last().body, orderedJsonObjectFromTexts(sent));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), eventsPath()).last().jsonObject().value(
                     QStringLiteral("client_request_id")).toString(),
                 first);
        // The same id with a different body is a conflict, not a repeat, and must leave the list
        // as it was.
        QCOMPARE(statusOf(repo->createMarketingEvent(SampleStore::storeId(), sampleBody(QStringLiteral("Khác")), first)), 409);
        QCOMPARE(list().size(), before + 1);
    }
};

// The test class is defined in a .cpp file, so its generated meta-object code has to be included
// after it; without that the Q_OBJECT class does not link.
QUOVEN_TEST(MarketingRequestsTest)
#include "MarketingRequestsTest.moc"
