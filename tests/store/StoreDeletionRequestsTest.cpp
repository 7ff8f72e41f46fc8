#include "auth/ReauthProof.h"
#include "core/enums/EnumText.h"
#include "core/net/NetLog.h"
#include "core/net/NetTestKit.h"
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "store/StoreDeleteFailure.h"
#include "store/StoreDeletionRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreDeletionArea.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// Lets QTest keep this type in a data column. The optional matters to the tests: no list of
// methods and an empty list are different answers.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// At file scope because the handler and the filter are plain function pointers and can't carry an
// object. It outlives a single test, so it is cleared before a capture.
QStringList g_traffic;
// Serves two purposes: other messages are passed on to it during the capture, and it is put back
// afterwards.
QtMessageHandler g_previousHandler = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// Takes the traffic lines out of the normal output and hands the rest to the previous handler, so
// that QTest's own handling of messages goes on.
void captureTraffic(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null, so it is tested first. Wrapping it in a QByteArray compares the
    // text and not the pointer.
    if (context.category && QByteArray(context.category) == "quoven.net.traffic")
        g_traffic.append(message);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Qt calls this for a category to decide what it may log. When an earlier filter is known it runs
// first, so that its choices hold for other categories but can't turn the traffic lines off again.
void trafficOn(QLoggingCategory *category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    if (QByteArray(category->categoryName()) == "quoven.net.traffic")
        category->setEnabled(QtDebugMsg, true);
}

// Bytes that don't parse, or that hold something other than an object, give an empty object and no
// error.
QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Builds the failure of a request the server did answer. The parsed JSON comes from the same bytes
// as the body, so an empty body leaves an empty object, in which no error code can be found.
HttpFailure answered(int status, const QByteArray &body)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.body = body;
    failure.json = QJsonDocument::fromJson(body).object();
    return failure;
}

}  // namespace

// The deletion state, its requests and what a refusal becomes, against the
// stand-in's store.
class StoreDeletionRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    QString deletionPath() const { return QStringLiteral("/stores/%1/deletion").arg(SampleStore::storeId()); }
    std::shared_ptr<StoreDeletionRepository> repository() { return f->container->read(storeDeletionRepositoryProvider); }
    // Sets up both sides: the tokens, issued for the manager's e-mail, tell the server who is
    // calling, and the user tells the app.
    void signInManager()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        // owner() fills in a user with the owner's role, so the role is replaced before the
        // sign-in.
        SignedInUser user = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        user.role = QStringLiteral("MANAGER");
        f->signIn(user);
    }
    // Gives the cancel call a bool result that a Pending<bool> can hold. It becomes true only when
    // the call didn't throw. The repository comes by value, so the coroutine frame keeps it alive
    // while the request is under way.
    static QCoro::Task<bool> restored(std::shared_ptr<StoreDeletionRepository> repository)
    {
        co_await repository->cancelStoreDeletion(SampleStore::storeId());
        co_return true;
    }
    // The fields go by position: store name, method, id token, e-mail code, password. The two in
    // the middle stay empty for a password proof.
    StoreDeletionRequest byPassword(const QString &name, const QString &password)
    {
        return StoreDeletionRequest{name, reauth::password, {}, {}, password};
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("mat-khau-chu"));
        store->installAll();
    }
    void cleanup()
    {
        // Same order as the members' own destruction: the store before the server it was built on.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The id has to stay one path segment, so its slash is escaped.
    void pathEncodesTheStoreId()
    {
        QCOMPARE(storeDeletionPath(QStringLiteral("s/1")), QStringLiteral("/stores/s%2F1/deletion"));
    }

    void readingTheState_data()
    {
        // Readable false means that the read has to throw. The columns after it aren't compared in
        // that case.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<bool>("hasPurge");
        QTest::addColumn<QString>("requestedBy");
        QTest::addColumn<std::optional<QStringList>>("methods");
        QTest::newRow("empty") << QByteArray("{}") << true << false << 0 << false << QString()
                               << std::optional<QStringList>();
        // The days are cut, not rounded: 59.9 gives 59.
        QTest::newRow("pending with every field")
            << QByteArray(R"({"pending":true,"purge_after":"2027-02-14T03:00:00Z","days_left":59.9,)"
                          R"("requested_at":"2026-12-16T03:00:00Z","requested_by_name":"Chủ","reauth_methods":["password","email_otp"]})")
            << true << true << 59 << true << QStringLiteral("Chủ")
            << std::optional<QStringList>(QStringList{QStringLiteral("password"), QStringLiteral("email_otp")});
        // A value of the wrong type falls back to its default and doesn't fail the read: the text
        // "true" is not pending, "3" gives 0 days, "soon" gives no date and the number 7 gives an
        // empty name.
        QTest::newRow("pending as a text is not pending")
            << QByteArray(R"({"pending":"true","days_left":"3","purge_after":"soon","requested_by_name":7})") << true
            << false << 0 << false << QString() << std::optional<QStringList>();
        // A list that is present but empty has to stay distinct from no list at all.
        QTest::newRow("an empty list is kept")
            << QByteArray(R"({"reauth_methods":[]})") << true << false << 0 << false << QString()
            << std::optional<QStringList>(QStringList{});
        QTest::newRow("a list that is not a list is none")
            << QByteArray(R"({"reauth_methods":"password"})") << true << false << 0 << false << QString()
            << std::optional<QStringList>();
        // Stricter than the row above: once there is a list, one entry that isn't a text fails the
        // whole read. The JSON says pending, yet the column holds false, because nothing after the
        // throw is compared.
        QTest::newRow("a method that is not a text fails the read")
            << QByteArray(R"({"pending":true,"reauth_methods":["password",3]})") << false << false << 0 << false
            << QString() << std::optional<QStringList>();
    }
    void readingTheState()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(bool, pending);
        QFETCH(int, daysLeft);
        QFETCH(bool, hasPurge);
        QFETCH(QString, requestedBy);
        QFETCH(std::optional<QStringList>, methods);
        // Both ways out are checked: coming back with a state requires a readable row, and
        // throwing requires an unreadable one. Other exception types aren't caught here.
        try {
            const StoreDeletionState state = StoreDeletionState::fromJson(objectOf(json));
            QVERIFY(readable);
            QCOMPARE(state.pending, pending);
            QCOMPARE(state.daysLeft, daysLeft);
            QCOMPARE(state.purgeAfter.has_value(), hasPurge);
            QCOMPARE(state.requestedByName, requestedBy);
            QCOMPARE(state.reauthMethods, methods);
            if (hasPurge)
                QCOMPARE(state.purgeAfter->toUTC(), QDateTime(QDate(2027, 2, 14), QTime(3, 0), Qt::UTC));
        } catch (const RecordParseFailure &) {
            QVERIFY(!readable);
        }
    }

    void failureOfAnError_data()
    {
        // The rows follow one order: a known code decides, wherever it stands (error.code, a code
        // at the top, or the error itself as text), and without one the status decides.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("wrong password code") << 401 << QByteArray(R"({"error":{"code":"REAUTH_WRONG_PASSWORD"}})")
                                             << QStringLiteral("wrongPassword");
        QTest::newRow("code at the top") << 400 << QByteArray(R"({"code":"REAUTH_OTP_EXPIRED"})")
                                         << QStringLiteral("otpExpired");
        QTest::newRow("code as error text") << 403 << QByteArray(R"({"error":"REAUTH_METHOD_UNSUPPORTED"})")
                                            << QStringLiteral("methodUnsupported");
        QTest::newRow("cooldown") << 429 << QByteArray(R"({"error":{"code":"REAUTH_OTP_COOLDOWN","retry_after":45}})")
                                  << QStringLiteral("otpCooldown");
        // The code sets this apart from a refused password, which has the same status.
        QTest::newRow("session over") << 401 << QByteArray(R"({"error":{"code":"UNAUTHORIZED"}})")
                                      << QStringLiteral("sessionExpired");
        // Without a code, a 401 is taken for a wrong password and a 400 for a wrong store name.
        QTest::newRow("401 without a code") << 401 << QByteArray("{}") << QStringLiteral("wrongPassword");
        QTest::newRow("400 without a code") << 400 << QByteArray(R"({"message":"no"})") << QStringLiteral("nameMismatch");
        // A code that isn't known doesn't end in "unknown": the status still gets its say, and 404
        // gives notFound.
        QTest::newRow("unknown code, 404") << 404 << QByteArray(R"({"error":{"code":"SOMETHING_ELSE"}})")
                                           << QStringLiteral("notFound");
        QTest::newRow("409") << 409 << QByteArray() << QStringLiteral("alreadyDeleting");
        QTest::newRow("429 without a code") << 429 << QByteArray() << QStringLiteral("rateLimited");
        QTest::newRow("500") << 500 << QByteArray() << QStringLiteral("unknown");
        QTest::newRow("no answer") << 0 << QByteArray() << QStringLiteral("network");
    }
    void failureOfAnError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        HttpFailure error = answered(status, body);
        // answered() always says badResponse, so the row without an answer gets the connection
        // kind here.
        if (status == 0)
            error.kind = HttpFailureKind::connectionError;
        // The mapping takes an exception pointer, the form in which Pending::error() hands over a
        // failure. Comparing by name lets the table hold plain texts.
        QCOMPARE(enumName(storeDeleteFailureOf(std::make_exception_ptr(error))), failure);
    }

    // An error that isn't an HTTP failure has neither code nor status, so it maps to unknown. The
    // second check covers enumText, which puts the type's name in front, unlike the enumName used
    // in the table above.
    void failureOfOtherErrors()
    {
        QCOMPARE(storeDeleteFailureOf(std::make_exception_ptr(std::runtime_error("boom"))), StoreDeleteFailure::unknown);
        QCOMPARE(enumText(StoreDeleteFailure::otpCooldown), QStringLiteral("StoreDeleteFailure.otpCooldown"));
    }

    void failureSentences_data()
    {
        // The e-mail and the wait matter only to the sentences that mention them. The other rows
        // pass an empty text and 0.
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("mismatch with the e-mail")
            << true << QStringLiteral("identityMismatch") << QStringLiteral("chu@quan.vn") << 0
            << QStringLiteral("Tài khoản vừa dùng không phải tài khoản của quán này. Hãy chọn đúng chu@quan.vn, hoặc xác "
                              "minh bằng mật khẩu.");
        // Without an address to name, the sentence is worded differently and leaves no gap where
        // the e-mail would stand.
        QTest::newRow("mismatch without an e-mail, English")
            << false << QStringLiteral("identityMismatch") << QString() << 0
            << QStringLiteral("The account you just used is not the one that owns this store. Pick the account you are "
                              "signed in with, or verify with your password.");
        QTest::newRow("cooldown with its wait")
            << true << QStringLiteral("otpCooldown") << QString() << 45
            << QStringLiteral("Vừa gửi một mã rồi. Chờ 45 giây rồi thử lại.");
        // From a minute on the wait is split: 90 s is 1 min 30 s, while the 45 s above stay in
        // seconds.
        QTest::newRow("cooldown in English")
            << false << QStringLiteral("otpCooldown") << QString() << 90
            << QStringLiteral("A code was just sent. Wait 1 min 30 s and try again.");
        // A session that is over and a wrong password can both arrive as 401, so this sentence
        // says outright that the password wasn't at fault.
        QTest::newRow("session") << true << QStringLiteral("sessionExpired") << QString() << 0
                                 << QStringLiteral("Phiên đăng nhập đã hết hạn. Hãy đăng nhập lại rồi mở lại màn này — "
                                                   "mật khẩu của bạn không có gì sai.");
        QTest::newRow("unknown") << false << QStringLiteral("unknown") << QString() << 0
                                 << QStringLiteral("Could not send the deletion request. Try again later.");
    }
    void failureSentences()
    {
        QFETCH(bool, vietnamese);
        QFETCH(QString, failure);
        QFETCH(QString, email);
        QFETCH(int, wait);
        QFETCH(QString, sentence);
        const AppLocalizations texts = vietnamese ? AppLocalizations(AppLocalizationsVi()) : AppLocalizations(AppLocalizationsEn());
        // The lookup's result is dereferenced directly, so a name in the table has to be a real
        // StoreDeleteFailure name.
        QCOMPARE(storeDeleteFailureMessage(*enumFromName<StoreDeleteFailure>(failure), texts, email, wait), sentence);
    }

    // Only the chosen method's evidence goes out; the code without its
    // blanks, the name and the password as typed.
    void bodyPerMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("password")
            << reauth::password
            << QByteArray(R"({"store_name":" quán ","reauth_method":"password","password":" mk "})");
        QTest::newRow("google") << reauth::google
                                << QByteArray(R"({"store_name":" quán ","reauth_method":"google","id_token":"tok"})");
        QTest::newRow("apple") << reauth::apple
                               << QByteArray(R"({"store_name":" quán ","reauth_method":"apple","id_token":"tok"})");
        QTest::newRow("email code") << reauth::emailOtp
                                    << QByteArray(R"({"store_name":" quán ","reauth_method":"email_otp","otp":"123456"})");
        // A method the app doesn't know goes out by name but without any evidence.
        QTest::newRow("other") << QStringLiteral("sms")
                               << QByteArray(R"({"store_name":" quán ","reauth_method":"sms"})");
    }
    void bodyPerMethod()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        // Token, code and password are all filled in, whatever the method, so evidence that
        // belongs to another method would show up in the body. The code loses its blanks, "
        // 123456 " becoming "123456", while the name and the password keep theirs.
        const StoreDeletionRequest request{QStringLiteral(" quán "), method, QStringLiteral("tok"),
                                           QStringLiteral("  123456 "), QStringLiteral(" mk ")};
        // Compared as JSON objects, so the order of the keys doesn't matter but an extra key does.
        QCOMPARE(storeDeletionBody(request), objectOf(body));
    }

    void stateOfTheSampleStore()
    {
        signInSampleOwner(*f, *store);
        const StoreDeletionState state = settle(futureOf(*f->container, storeDeletionStateProvider));
        QVERIFY(!state.pending);
        // The order counts as well, since string lists are compared entry by entry.
        QCOMPARE(state.reauthMethods, std::optional<QStringList>({reauth::password, reauth::emailOtp}));
    }

    // A refused password is a refused proof: the session stays, nothing is
    // refreshed, and a later right password schedules the deletion.
    void schedulingWithThePassword()
    {
        signInSampleOwner(*f, *store);
        // The name is right and just the password is wrong, so the failure can come from nothing
        // else. The next attempt turns this round.
        Pending<StoreDeletionState> wrong(
            repository()->scheduleStoreDeletion(SampleStore::storeId(), byPassword(SampleStore::storeName(), QStringLiteral("sai"))));
        QVERIFY(wrong.waitDone());
        QCOMPARE(wrong.failure().status, 401);
        QCOMPARE(storeDeleteFailureOf(wrong.error()), StoreDeleteFailure::wrongPassword);
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")).isEmpty());
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());

        Pending<StoreDeletionState> nameOff(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), byPassword(QStringLiteral("Quán khác"), QStringLiteral("mat-khau-chu"))));
        QVERIFY(nameOff.waitDone());
        QCOMPARE(storeDeleteFailureOf(nameOff.error()), StoreDeleteFailure::nameMismatch);

        // The name goes out as typed, so it is the server that overlooks the outer blanks and the
        // capitals when it compares.
        const StoreDeletionState scheduled = settle(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), byPassword(QStringLiteral("  quán cà phê MẪU "), QStringLiteral("mat-khau-chu"))));
        QVERIFY(scheduled.pending);
        QCOMPARE(scheduled.daysLeft, 60);
        QVERIFY(scheduled.purgeAfter.has_value());
        QCOMPARE(scheduled.requestedByName, QStringLiteral("Chủ Quán Mẫu"));
        // Read back with a request of its own: the deletion has to be stored, not just reported in
        // the answer to the scheduling.
        QVERIFY(settle(repository()->fetchStoreDeletionState(SampleStore::storeId())).pending);

        settle(repository()->cancelStoreDeletion(SampleStore::storeId()));
        QVERIFY(!settle(repository()->fetchStoreDeletionState(SampleStore::storeId())).pending);
    }

    void codeRequestsAndTheirWait()
    {
        signInSampleOwner(*f, *store);
        // The result is the number of seconds to wait before another code may be asked for. The
        // second request follows at once and therefore falls inside that wait.
        QCOMPARE(settle(repository()->requestReauthCode()), 60);
        Pending<int> again(repository()->requestReauthCode());
        QVERIFY(again.waitDone());
        QCOMPARE(storeDeleteFailureOf(again.error()), StoreDeleteFailure::otpCooldown);
        // Checked as more than 0 and not as exactly 60, because some of the wait may have passed
        // by now.
        QVERIFY(again.failure().json.toObject().value(QStringLiteral("error")).toObject().value(QStringLiteral("retry_after")).toInt() > 0);

        // Reduces an attempt to one text, the failure's name or "scheduled", so that refusals and
        // successes are compared in the same way.
        const auto codeFailure = [this](const QString &otp) {
            Pending<StoreDeletionState> attempt(repository()->scheduleStoreDeletion(
                SampleStore::storeId(),
                StoreDeletionRequest{SampleStore::storeName(), reauth::emailOtp, {}, otp, {}}));
            attempt.waitDone();
            return attempt.error() ? enumName(storeDeleteFailureOf(attempt.error())) : QStringLiteral("scheduled");
        };
        // The x keeps this from matching a code made of digits. The attempt doesn't use up the
        // real code, which still works below.
        QCOMPARE(codeFailure(QStringLiteral("000000x")), QStringLiteral("otpInvalid"));
        const QString code = standin::lastReauthCode(*store, SampleStore::ownerEmail());
        // The blanks around the code are dropped when the body is built, so a code pasted with
        // spaces is accepted.
        QCOMPARE(codeFailure(QStringLiteral(" ") + code + QStringLiteral(" ")), QStringLiteral("scheduled"));
    }

    void methodsTheServerDoesNotOffer()
    {
        // Leaves Google as the one method on offer. The password sent next is the right one and is
        // refused all the same, so the method counts before the evidence does.
        standin::setSampleDeletionMethods(*store, QStringList{reauth::google});
        signInSampleOwner(*f, *store);
        Pending<StoreDeletionState> attempt(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), byPassword(SampleStore::storeName(), QStringLiteral("mat-khau-chu"))));
        QVERIFY(attempt.waitDone());
        QCOMPARE(storeDeleteFailureOf(attempt.error()), StoreDeleteFailure::methodUnsupported);
        // No code was ever requested, yet the answer is about the method and not about a wrong
        // code.
        Pending<StoreDeletionState> code(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), StoreDeletionRequest{SampleStore::storeName(), reauth::emailOtp, {}, QStringLiteral("1"), {}}));
        QVERIFY(code.waitDone());
        QCOMPARE(storeDeleteFailureOf(code.error()), StoreDeleteFailure::methodUnsupported);
    }

    // Owner-only is the server's rule, whatever the app shows.
    void aManagerIsRefused()
    {
        signInManager();
        Pending<StoreDeletionState> schedule(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), byPassword(SampleStore::storeName(), QStringLiteral("mat-khau-chu"))));
        QVERIFY(schedule.waitDone());
        QCOMPARE(schedule.failure().status, 403);
        standin::setSampleStorePendingDeletion(*store, SampleStore::storeId());
        Pending<bool> restore(restored(repository()));
        QVERIFY(restore.waitDone());
        QCOMPARE(restore.failure().status, 403);
        // The refusal must also leave the deletion standing, not just answer 403.
        QVERIFY(standin::isSampleStorePendingDeletion(*store, SampleStore::storeId()));
    }

    // Neither the password nor the code reaches the development log.
    void evidenceIsMaskedInTheLog()
    {
        signInSampleOwner(*f, *store);
        g_traffic.clear();
        // The handler goes in before the filter, so that traffic lines have somewhere to go from
        // the moment they are switched on.
        g_previousHandler = qInstallMessageHandler(captureTraffic);
        g_previousFilter = QLoggingCategory::installFilter(trafficOn);
        // Whether the two attempts succeed doesn't matter, only that their bodies were sent and
        // logged. Both secrets are distinctive, so a match in the log can't be chance.
        Pending<StoreDeletionState> password(repository()->scheduleStoreDeletion(
            SampleStore::storeId(), byPassword(SampleStore::storeName(), QStringLiteral("Mat-Khau-Bi-Mat-9"))));
        password.waitDone();
        Pending<StoreDeletionState> code(repository()->scheduleStoreDeletion(
            SampleStore::storeId(),
            StoreDeletionRequest{SampleStore::storeName(), reauth::emailOtp, {}, QStringLiteral("918273"), {}}));
        code.waitDone();
        // Put back in reverse order, and before the first check: a failed QVERIFY returns at once
        // and would leave the capture in place for later tests.
        QLoggingCategory::installFilter(g_previousFilter);
        qInstallMessageHandler(g_previousHandler);

        const QString log = g_traffic.join(u'\n');
        // Proves that something was captured, since the absence checks below would pass on an
        // empty log too.
        QVERIFY2(log.contains(deletionPath()), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("Mat-Khau-Bi-Mat-9")));
        QVERIFY(!log.contains(QStringLiteral("918273")));
        QVERIFY(log.contains(QStringLiteral("\"password\":\"***\"")));
        QVERIFY(log.contains(QStringLiteral("\"otp\":\"***\"")));
        // The store name isn't evidence and has to stay readable in the log.
        QVERIFY(log.contains(QStringLiteral("\"store_name\":\"") + SampleStore::storeName()));
    }
};

QUOVEN_TEST(StoreDeletionRequestsTest)
#include "StoreDeletionRequestsTest.moc"
