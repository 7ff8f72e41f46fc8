/*
 * Runs TokenStore against a fake secure store, a fake preferences store and a virtual clock. A
 * test seeds one or both stores, runs a store coroutine to its end, then checks what it returned,
 * what each store now holds and which calls the secure store saw. The tests follow a token through
 * its life: read with fallback to the old plain copy, cached, saved, judged for expiry, cleared,
 * and moved from preferences to the secure store on start. Warnings are part of what is tested, so
 * they are announced before the call that logs them.
 */
#include "core/session/TokenStore.h"
#include "core/errors/SignInFailures.h"
#include "core/net/NetTestKit.h"
#include "core/platform/SecureStoreFailure.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

namespace {

// Takes every write and forgets it: a read-back never matches.
class ForgetfulSecureStore final : public SecureStore
{
public:
    // None of the three throws, so a migration gets as far as comparing its read-back instead of
    // taking its failure path: it writes "r-legacy" and then reads std::nullopt.
    QCoro::Task<std::optional<QString>> read(const QString &) override { co_return std::nullopt; }
    QCoro::Task<> write(const QString &, const QString &) override { co_return; }
    QCoro::Task<> remove(const QString &) override { co_return; }
};

// The same key names a token in both stores; the tests seed the secure store and fill the
// preferences under it.
const QString accessKey = TokenStore::accessTokenKey;
const QString refreshKey = TokenStore::refreshTokenKey;

}  // namespace

// Qt Test runs the private slots in the order they stand here, with init() and cleanup() around
// each test and each data row, so rows do not see each other's stores.
class TokenStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    // The store works on raw pointers to these two fakes. Members are destroyed in reverse order,
    // so keep the store declared after them.
    std::unique_ptr<FakeSecureStore> secure;
    std::unique_ptr<FakePreferencesStore> prefs;
    std::shared_ptr<TokenStore> store;

    // The virtual clock's time in whole seconds, the unit a token's "iat" is written in.
    qint64 nowSeconds() const { return clock->now().toSecsSinceEpoch(); }

private slots:
    void init()
    {
        clock = std::make_unique<VirtualClock>();
        clock->install();
        // Replacing the fakes destroys those of the test before; cleanup() has already dropped the
        // store that pointed to them.
        secure = std::make_unique<FakeSecureStore>();
        prefs = std::make_unique<FakePreferencesStore>();
        store = std::make_shared<TokenStore>(secure.get(), prefs.get());
        // The offset is static, shared by every TokenStore in the process. A 5000 left by one test
        // would shift the limit in the next expiry check.
        TokenStore::setClockOffsetMs(0);
    }
    void cleanup()
    {
        store.reset();
        clock.reset();
    }

    // An invalid QVariant leaves a store untouched, while QVariant(QString()) is valid and seeds
    // an empty string. That keeps "nothing stored" apart from "stored but empty", and the empty
    // row still has to fall back to the legacy "l".
    void readsSecureFirstThenTheLegacyCopy_data()
    {
        QTest::addColumn<QVariant>("secureValue");  // invalid: nothing stored
        QTest::addColumn<QVariant>("legacyValue");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("secure value") << QVariant(QStringLiteral("s")) << QVariant(QStringLiteral("l")) << QVariant(QStringLiteral("s"));
        QTest::newRow("empty secure value") << QVariant(QString()) << QVariant(QStringLiteral("l")) << QVariant(QStringLiteral("l"));
        QTest::newRow("only legacy") << QVariant() << QVariant(QStringLiteral("l")) << QVariant(QStringLiteral("l"));
        QTest::newRow("nothing") << QVariant() << QVariant() << QVariant();
    }
    void readsSecureFirstThenTheLegacyCopy()
    {
        QFETCH(QVariant, secureValue);
        QFETCH(QVariant, legacyValue);
        QFETCH(QVariant, expected);
        if (secureValue.isValid())
            secure->seed(accessKey, secureValue.toString());
        if (legacyValue.isValid())
            prefs->values.insert(accessKey, legacyValue);
        const std::optional<QString> token = settle(store->readAccessToken());
        // QCOMPARE leaves the test when it fails, so the dereference below is not reached with an
        // empty optional.
        QCOMPARE(token.has_value(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(*token, expected.toString());
    }

    // The first read finds nothing and must not remember that, or the token seeded next would stay
    // unseen. The second read caches "written-later", so the value put into the fake behind the
    // store's back no longer shows.
    void aFoundTokenIsCachedAMissingOneIsNot()
    {
        QVERIFY(!settle(store->readAccessToken()).has_value());
        secure->seed(accessKey, QStringLiteral("written-later"));
        QCOMPARE(settle(store->readAccessToken()), std::optional(QStringLiteral("written-later")));
        secure->seed(accessKey, QStringLiteral("changed-behind-the-cache"));
        QCOMPARE(settle(store->readAccessToken()), std::optional(QStringLiteral("written-later")));
        QCOMPARE(settle(store->readAccessToken()), std::optional(QStringLiteral("written-later")));
    }

    // The two reads treat the same failure differently: the access token comes back as missing,
    // with a warning, while the refresh token read also throws. A caller can thus tell "no refresh
    // token" from "could not look".
    void unreadableStore()
    {
        secure->setReadsFail(true);
        // An announced message has to arrive, or Qt Test fails the test; this checks that the
        // failure is logged, besides keeping the output quiet.
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG đọc được access token: SecureStoreFailure");
        QVERIFY(!settle(store->readAccessToken()).has_value());

        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG đọc được refresh token: SecureStoreFailure");
        // Pending keeps the exception for a look at its type and text, which the lines below need.
        Pending<std::optional<QString>> read(store->readRefreshToken());
        QVERIFY(read.waitDone());
        try {
            std::rethrow_exception(read.error());
        } catch (const TokenReadFailure &failure) {
            QCOMPARE(failure.key(), refreshKey);
            QCOMPARE(failure.text(), QStringLiteral("TokenReadFailure(refresh_token: SecureStoreFailure)"));
        } catch (...) {
            QFAIL("not a TokenReadFailure");
        }
    }

    void legacyValueThatIsNotTextCountsAsUnreadable()
    {
        // The secure store is empty, so the read goes on to this legacy value. It is a number, and
        // it must end as an error instead of turning into the text "42".
        prefs->values.insert(refreshKey, 42);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[auth\\] KHÔNG đọc được refresh token: ")));
        Pending<std::optional<QString>> read(store->readRefreshToken());
        QVERIFY(read.waitDone());
        QVERIFY(read.error());
    }

    void savingWritesOnlyTheSecureStoreAndMeasuresTheClockOffset()
    {
        // Issued 120 s before the PC's present time, so the offset comes out as local time minus
        // "iat": 120 s, or 120'000 ms. A positive offset means that the PC's clock runs ahead of
        // the server's.
        const QString token = makeJwt(QJsonObject{{QStringLiteral("iat"), double(nowSeconds() - 120)}});
        settle(store->saveTokens(token, QStringLiteral("r-2")));
        // The exact list also shows that saving neither reads nor removes anything in the secure
        // store, and that the access token goes first.
        QCOMPARE(secure->calls, (QStringList{QStringLiteral("write access_token"), QStringLiteral("write refresh_token")}));
        QCOMPARE(secure->stored(accessKey), std::optional(token));
        QCOMPARE(secure->stored(refreshKey), std::optional(QStringLiteral("r-2")));
        QVERIFY(prefs->values.isEmpty());
        QCOMPARE(TokenStore::clockOffsetMs(), 120'000);
    }

    void tokensWithoutANumericIatKeepTheOffset_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("two parts") << QStringLiteral("aGVhZA.eyJpYXQiOjF9");
        QTest::newRow("payload not JSON") << QStringLiteral("aGVhZA.bm90IGpzb24.c2ln");
        // Digits in quotes are a JSON string; they are not converted, so this token measures
        // nothing.
        QTest::newRow("text iat") << makeJwt(QJsonObject{{QStringLiteral("iat"), QStringLiteral("1700000000")}});
    }
    void tokensWithoutANumericIatKeepTheOffset()
    {
        QFETCH(QString, token);
        // A value other than 0 tells "kept" from "reset to 0". The token itself is still stored,
        // since a missing time is no reason to refuse it.
        TokenStore::setClockOffsetMs(5000);
        settle(store->saveAccessToken(token));
        QCOMPARE(TokenStore::clockOffsetMs(), 5000);
        QCOMPARE(secure->stored(accessKey), std::optional(token));
    }

    // Both writes fail, yet saveTokens() ends normally and the second token is still tried after
    // the first failure. The reads then have to come from the cache, and the empty preferences
    // show that the tokens were not put there in plain form instead.
    void aFailedWriteIsLoggedAndTheCacheKeepsTheNewToken()
    {
        secure->setWritesFail(true);
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG ghi được access_token: SecureStoreFailure");
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG ghi được refresh_token: SecureStoreFailure");
        settle(store->saveTokens(QStringLiteral("a-new"), QStringLiteral("r-new")));
        QCOMPARE(settle(store->readAccessToken()), std::optional(QStringLiteral("a-new")));
        QCOMPARE(settle(store->readRefreshToken()), std::optional(QStringLiteral("r-new")));
        QVERIFY(prefs->values.isEmpty());
    }

    // A token counts as expiring when exp < PC time - offset + 60 s. With the PC 40 s ahead and
    // exp at server time + 90 s, a measured offset leaves 90 s, so it is not expiring; unmeasured,
    // just 50 s seem left, so it is. With the PC 40 s behind and exp at server time + 30 s,
    // ignoring the offset would show 70 s and miss the expiry.
    void expiryIsJudgedWithTheOffset_data()
    {
        QTest::addColumn<double>("expOffsetSeconds");  // server's exp - (server's now + 60 s)
        QTest::addColumn<qint64>("skewMs");             // how far the PC's clock runs ahead
        QTest::addColumn<qint64>("measuredOffsetMs");
        QTest::addColumn<bool>("expiring");
        QTest::newRow("exactly now + 60 s") << 0.0 << qint64(0) << qint64(0) << false;
        // Together with the row above this pins the limit: equal is not yet expiring, and the
        // fraction counts. Rounded to milliseconds, this exp would equal the limit and give false.
        QTest::newRow("a microsecond earlier") << -0.000001 << qint64(0) << qint64(0) << true;
        QTest::newRow("expires in 30 s") << -30.0 << qint64(0) << qint64(0) << true;
        QTest::newRow("PC 40 s ahead, offset measured") << 30.0 << qint64(40'000) << qint64(40'000) << false;
        QTest::newRow("PC 40 s ahead, offset not measured") << 30.0 << qint64(40'000) << qint64(0) << true;
        QTest::newRow("PC 40 s behind, offset measured") << -30.0 << qint64(-40'000) << qint64(-40'000) << true;
    }
    void expiryIsJudgedWithTheOffset()
    {
        QFETCH(double, expOffsetSeconds);
        QFETCH(qint64, skewMs);
        QFETCH(qint64, measuredOffsetMs);
        QFETCH(bool, expiring);
        TokenStore::setClockOffsetMs(measuredOffsetMs);
        // The fake clock plays the PC's, so the server's time is that minus the skew. Dividing by
        // 1000.0 keeps the milliseconds that an integer division would drop.
        const double serverNow = double(clock->now().toMSecsSinceEpoch() - skewMs) / 1000.0;
        const QString token = makeJwt(QJsonObject{{QStringLiteral("exp"), serverNow + 60.0 + expOffsetSeconds}});
        QCOMPARE(TokenStore::isAccessTokenExpiring(token), expiring);
    }

    // Covers a token with no "exp", a text that is no JWT, and no token at all. A false answer
    // therefore does not mean that a token exists; callers have to check that separately.
    void aTokenWithoutExpiryIsNeverExpiring()
    {
        QVERIFY(!TokenStore::isAccessTokenExpiring(makeJwt(QJsonObject{{QStringLiteral("iat"), 1.0}})));
        QVERIFY(!TokenStore::isAccessTokenExpiring(QStringLiteral("opaque")));
        QVERIFY(!TokenStore::isAccessTokenExpiring(std::nullopt));
    }

    // Sign-out leaves no token in either store, and goes on past a failed
    // delete.
    void clearTokensDeletesEverywhere()
    {
        secure->seed(accessKey, QStringLiteral("a"));
        secure->seed(refreshKey, QStringLiteral("r"));
        secure->seed(TokenStore::biometricAccountKey, QStringLiteral("chu@quan.vn"));
        secure->seed(TokenStore::biometricKeyKey, QStringLiteral("k"));
        prefs->values.insert(accessKey, QStringLiteral("a-old"));
        prefs->values.insert(refreshKey, QStringLiteral("r-old"));
        prefs->values.insert(TokenStore::installMarkerKey, QStringLiteral("1"));
        // Fills the cache, so that the last read of this test shows the cached copy is cleared
        // too, not just the stored ones.
        settle(store->readAccessToken());

        settle(store->clearTokens());
        QVERIFY(!secure->stored(accessKey) && !secure->stored(refreshKey) && !secure->stored(TokenStore::biometricAccountKey));
        // The biometric account goes with the session, but the key entry stays in the secure
        // store.
        QCOMPARE(secure->stored(TokenStore::biometricKeyKey), std::optional(QStringLiteral("k")));
        QStringList left = prefs->values.keys();
        // Sorted, so the comparison does not hang on the order in which the container lists its
        // keys. The installation marker survives, and the no-session mark is new.
        left.sort();
        QCOMPARE(left, (QStringList{TokenStore::installMarkerKey, TokenStore::noStoredSessionKey}));
        QVERIFY(!settle(store->readAccessToken()).has_value());
    }

    // The preferences' mark that no session is stored, which lets the next
    // start open the sign-in page without the secure store: set when both
    // stores answer that there is none or on sign-out, never when a store
    // could not be read, and gone before a token is written.
    void noStoredSessionMarkFollowsTheStores()
    {
        // Without the installation marker the answer would be true from the start, as the last
        // check here shows, and the mark itself would not be tested.
        prefs->values.insert(TokenStore::installMarkerKey, QStringLiteral("1"));
        QVERIFY(!TokenStore::startsWithoutSession(*prefs));

        secure->setReadsFail(true);
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG đọc được access token: SecureStoreFailure");
        QVERIFY(!settle(store->readAccessToken()).has_value());
        QVERIFY(!TokenStore::startsWithoutSession(*prefs));

        // The read returns no value, just as the failed one did, but this time both stores could
        // answer, so the mark may be set.
        secure->setReadsFail(false);
        QVERIFY(!settle(store->readAccessToken()).has_value());
        QVERIFY(TokenStore::startsWithoutSession(*prefs));

        settle(store->saveTokens(QStringLiteral("a"), QStringLiteral("r")));
        QVERIFY(!prefs->values.contains(TokenStore::noStoredSessionKey));
        QVERIFY(!TokenStore::startsWithoutSession(*prefs));

        settle(store->clearTokens());
        QVERIFY(TokenStore::startsWithoutSession(*prefs));
        // A new installation holds none either: its start wipes the store.
        prefs->values.clear();
        QVERIFY(TokenStore::startsWithoutSession(*prefs));
    }

    void clearTokensGoesOnPastFailures()
    {
        prefs->values.insert(refreshKey, QStringLiteral("r-old"));
        // The fake records a call even when it fails, so three "remove" entries show that each
        // deletion was tried: the biometric flag, then the two tokens. The plain copy in the
        // preferences goes as well.
        secure->setRemovesFail(true);
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG xoá được cờ sinh trắc: SecureStoreFailure");
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG xoá được access_token: SecureStoreFailure");
        QTest::ignoreMessage(QtWarningMsg, "[auth] KHÔNG xoá được refresh_token: SecureStoreFailure");
        settle(store->clearTokens());
        QVERIFY(!prefs->values.contains(refreshKey));
        QCOMPARE(secure->calls.filter(QStringLiteral("remove")).size(), 3);
    }

    void firstStartWipesTheSecureStore()
    {
        // No installation marker is set here, which makes this a first start: whatever the secure
        // store holds is taken as left over from an earlier installation.
        for (const QString &key : {accessKey, refreshKey, TokenStore::biometricAccountKey, TokenStore::biometricKeyKey})
            secure->seed(key, QStringLiteral("left over"));
        settle(store->migrateLegacyTokens());
        QVERIFY(secure->values().isEmpty());
        QCOMPARE(prefs->values.value(TokenStore::installMarkerKey), QVariant(QStringLiteral("1")));
        // The wiped store holds no session: the next start need not ask it.
        QVERIFY(TokenStore::startsWithoutSession(*prefs));
    }

    // A legacy token moved in by the same first start is a stored session.
    void aMigratedTokenTakesTheMarkAway()
    {
        // Again without the installation marker, so the wipe runs too. It has to come before the
        // move, or it would delete the refresh token just moved in.
        prefs->values.insert(accessKey, QStringLiteral("a-legacy"));
        prefs->values.insert(refreshKey, QStringLiteral("r-legacy"));
        settle(store->migrateLegacyTokens());
        QCOMPARE(secure->stored(refreshKey), std::optional(QStringLiteral("r-legacy")));
        QVERIFY(!TokenStore::startsWithoutSession(*prefs));
    }

    // The marker may be written only after a complete wipe. Without it the next start counts as a
    // first start again and repeats the wipe. The no-session mark stays away as well, since old
    // tokens may still be there.
    void aFailedWipeLeavesNoMarker()
    {
        secure->setRemovesFail(true);
        QTest::ignoreMessage(QtWarningMsg, "[auth] kiểm dấu cài đặt hỏng: SecureStoreFailure");
        settle(store->migrateLegacyTokens());
        QVERIFY(!prefs->values.contains(TokenStore::installMarkerKey));
        QVERIFY(!prefs->values.contains(TokenStore::noStoredSessionKey));
    }

    void migrationMovesLegacyTokens()
    {
        // With the marker in place no wipe runs, so the seeded "a-secure" is still there when the
        // migration compares the two stores.
        prefs->values.insert(TokenStore::installMarkerKey, QStringLiteral("1"));
        prefs->values.insert(accessKey, QStringLiteral("a-legacy"));
        prefs->values.insert(refreshKey, QStringLiteral("r-legacy"));
        secure->seed(accessKey, QStringLiteral("a-secure"));
        settle(store->migrateLegacyTokens());
        // The secure token wins; the plain copies are gone.
        QCOMPARE(secure->stored(accessKey), std::optional(QStringLiteral("a-secure")));
        QCOMPARE(secure->stored(refreshKey), std::optional(QStringLiteral("r-legacy")));
        QCOMPARE(prefs->values.keys(), QStringList{TokenStore::installMarkerKey});
        QVERIFY(prefs->syncCount > 0);
        // It runs once per store.
        const int calls = secure->calls.size();
        settle(store->migrateLegacyTokens());
        QCOMPARE(secure->calls.size(), calls);
    }

    // The plain copy is removed once read, even when the secure store did
    // not take it.
    void legacyCopyIsRemovedWhateverTheOutcome_data()
    {
        QTest::addColumn<bool>("writesFail");
        QTest::newRow("write fails") << true;
        QTest::newRow("read-back differs") << false;
    }
    void legacyCopyIsRemovedWhateverTheOutcome()
    {
        QFETCH(bool, writesFail);
        // Declared before the store that points to it, so it is destroyed after it.
        ForgetfulSecureStore forgetful;
        if (writesFail)
            secure->setWritesFail(true);
        // A TokenStore gets its secure store at construction, so the read-back row needs one of
        // its own. The cast gives both branches of the choice the common type SecureStore *.
        auto migrating = std::make_shared<TokenStore>(writesFail ? static_cast<SecureStore *>(secure.get()) : &forgetful,
                                                      prefs.get());
        prefs->values.insert(TokenStore::installMarkerKey, QStringLiteral("1"));
        prefs->values.insert(refreshKey, QStringLiteral("r-legacy"));
        if (writesFail)
            QTest::ignoreMessage(QtWarningMsg, "[auth] di trú refresh_token hỏng ⇒ vẫn xoá bản cũ: SecureStoreFailure");
        else
            QTest::ignoreMessage(QtWarningMsg, "[auth] di trú refresh_token: đọc ngược KHÔNG khớp ⇒ vẫn xoá bản cũ");
        settle(migrating->migrateLegacyTokens());
        QVERIFY(!prefs->values.contains(refreshKey));
    }

    void biometricAccount()
    {
        // The store comes in as a parameter because parameters live in the coroutine's frame,
        // while the lambda object is gone after this statement. The co_return gives Pending<bool>
        // a value to hold.
        Pending<bool> empty([](std::shared_ptr<TokenStore> s) -> QCoro::Task<bool> {
            co_await s->writeBiometricAccount(QString());
            co_return true;
        }(store));
        QVERIFY(empty.waitDone());
        QVERIFY(empty.error());
        // An empty account is refused before the secure store is touched.
        QVERIFY(secure->calls.isEmpty());

        settle(store->writeBiometricAccount(QStringLiteral("chu@quan.vn")));
        QCOMPARE(secure->stored(TokenStore::biometricAccountKey), std::optional(QStringLiteral("chu@quan.vn")));
        QCOMPARE(settle(store->readBiometricAccount()), std::optional(QStringLiteral("chu@quan.vn")));
        settle(store->clearBiometricFlag());
        QVERIFY(!settle(store->readBiometricAccount()).has_value());
        QVERIFY(!secure->stored(TokenStore::biometricAccountKey));
    }
};

// A Q_OBJECT class in a .cpp file needs its generated .moc included after the class, as below.
QUOVEN_TEST(TokenStoreTest)
#include "TokenStoreTest.moc"
