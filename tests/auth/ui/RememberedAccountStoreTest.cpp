/*
 * Checks how the remembered account and the referral code are kept in the preferences, without a
 * page or a server. Each store reaches its preferences through a callback, so a test can look
 * straight into prefs.values after a call, or hand over preferences that throw. The account is one
 * JSON text under one key; the referral code has a second key for the time it was stored, which a
 * virtual clock lets the test outlive.
 */
#include "auth/ReferralCodeStore.h"
#include "auth/RememberedAccountStore.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakePreferencesStore.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// A preferences store whose every call fails, as a broken settings file would.
class BrokenPreferences final : public PreferencesStore
{
public:
    QVariant value(const QString &, const QVariant &) const override { throw std::runtime_error("unreadable"); }
    void setValue(const QString &, const QVariant &) override { throw std::runtime_error("unwritable"); }
    void remove(const QString &) override { throw std::runtime_error("unwritable"); }
    bool contains(const QString &) const override { throw std::runtime_error("unreadable"); }
    // The one call that doesn't throw; the failures come from reading, writing and removing.
    void sync() override {}
};

}  // namespace

// The preference-backed stores of the sign-in and sign-up pages.
class RememberedAccountStoreTest : public QObject
{
    Q_OBJECT

    FakePreferencesStore prefs;
    // The callback returns the member itself, so whatever a test puts into prefs.values is what
    // the store reads next.
    RememberedAccountStore store{[this]() -> PreferencesStore & { return prefs; }};

private Q_SLOTS:
    // One test object serves all the tests, so values left by the last one have to go first.
    void init() { prefs.values.clear(); }

    void readsWhatIsStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("email");  // "" for none
        QTest::addColumn<QString>("ten");
        // The blanks around the e-mail come back untouched: reading does not trim it.
        QTest::newRow("both") << QVariant(QStringLiteral("{\"email\":\" a@b.vn \",\"ten\":\"Lan\"}"))
                              << QStringLiteral(" a@b.vn ") << QStringLiteral("Lan");
        QTest::newRow("no name") << QVariant(QStringLiteral("{\"email\":\"a@b.vn\"}")) << QStringLiteral("a@b.vn") << QString();
        // The name is optional. A number in its place reads as an empty name and the account still
        // counts.
        QTest::newRow("name not text") << QVariant(QStringLiteral("{\"email\":\"a@b.vn\",\"ten\":5}"))
                                       << QStringLiteral("a@b.vn") << QString();
        // Without a usable e-mail there is no account at all, even though a name is stored.
        QTest::newRow("blank email") << QVariant(QStringLiteral("{\"email\":\"  \",\"ten\":\"Lan\"}")) << QString() << QString();
        QTest::newRow("no email") << QVariant(QStringLiteral("{\"ten\":\"Lan\"}")) << QString() << QString();
        QTest::newRow("not json") << QVariant(QStringLiteral("a@b.vn")) << QString() << QString();
        QTest::newRow("a list") << QVariant(QStringLiteral("[\"a@b.vn\"]")) << QString() << QString();
        QTest::newRow("nothing") << QVariant() << QString() << QString();
    }
    void readsWhatIsStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, email);
        QFETCH(QString, ten);
        // An invalid variant stands for a key that was never written, so nothing is inserted for
        // the "nothing" row.
        if (stored.isValid())
            prefs.values.insert(RememberedAccountStore::preferenceKey, stored);
        const auto account = store.readRememberedAccount();
        QCOMPARE(account.has_value(), !email.isEmpty());
        if (account) {
            QCOMPARE(account->email, email);
            QCOMPARE(account->ten, ten);
        }
    }

    void savesBothKeysInOrderAndForgets()
    {
        SignedInUser user;
        user.email = QStringLiteral("chu@quan.vn");
        user.fullName = QString();
        rememberAfterSignIn(store, user, true);
        // Compared as text and not as parsed JSON, so the order of the keys, the spacing and the
        // empty name all count.
        QCOMPARE(prefs.values.value(RememberedAccountStore::preferenceKey).toString(),
                 QStringLiteral("{\"email\":\"chu@quan.vn\",\"ten\":\"\"}"));
        store.saveRememberedAccount({QStringLiteral("  "), QStringLiteral("X")});  // kept as it was
        QCOMPARE(store.readRememberedAccount(), std::optional(RememberedAccount{QStringLiteral("chu@quan.vn"), QString()}));
        // False stands for an unticked box: it removes an account that was already kept, and does
        // not merely skip saving.
        rememberAfterSignIn(store, user, false);
        QVERIFY(!prefs.values.contains(RememberedAccountStore::preferenceKey));
    }

    void brokenStoreFailsQuietly()
    {
        BrokenPreferences broken;
        RememberedAccountStore onBroken([&broken]() -> PreferencesStore & { return broken; });
        // Has to be set before the call that logs. The test also fails if the message never comes,
        // so this proves that the failure was logged as well as swallowed. The pattern fixes only
        // the beginning, and the text after the colon is free.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\[ghi-nho\\] đọc bản nhớ hỏng: ")));
        QVERIFY(!onBroken.readRememberedAccount());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\[ghi-nho\\] ghi bản nhớ hỏng: ")));
        onBroken.saveRememberedAccount({QStringLiteral("a@b.vn"), QString()});
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\[ghi-nho\\] xoá bản nhớ hỏng: ")));
        onBroken.forgetRememberedAccount();
    }

    void referralCodeNormalises_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");  // "" for none
        // Blanks and the dash are dropped and the letters raised, which turns " ab-cd 12 " into
        // "ABCD12".
        QTest::newRow("dash and blanks") << QStringLiteral(" ab-cd 12 ") << QStringLiteral("ABCD12");
        QTest::newRow("three") << QStringLiteral("abc") << QString();
        QTest::newRow("thirteen") << QStringLiteral("ABCDEFGHIJKLM") << QString();
        // One letter outside A-Z gives no code at all.
        QTest::newRow("outside A-Z") << QStringLiteral("ABÇD") << QString();
    }
    void referralCodeNormalises()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(normaliseReferralCode(input).value_or(QString()), expected);
    }

    // Kept for 30 days to the millisecond, then cleared.
    void referralCodeExpires()
    {
        VirtualClock clock;
        // Installed before the save, so the stored time is the virtual one and the steps below
        // measure its exact age.
        clock.install();
        ReferralCodeStore referral([this]() -> PreferencesStore & { return prefs; });
        referral.saveReferralCode(QStringLiteral("ab-cd12"));
        QCOMPARE(prefs.values.value(ReferralCodeStore::storedAtKey).toLongLong(), clock.nowMs());
        clock.advance(std::chrono::milliseconds(ReferralCodeStore::keepForMs));
        QCOMPARE(referral.readReferralCode(), std::optional<QString>(QStringLiteral("ABCD12")));
        // The limit is inclusive: an age of exactly keepForMs still reads, and one millisecond
        // more does not.
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(!referral.readReferralCode());
        QVERIFY(!prefs.values.contains(ReferralCodeStore::codeKey));
        QVERIFY(!prefs.values.contains(ReferralCodeStore::storedAtKey));

        // A code without a time has no known age, so it is treated like an expired one and
        // removed.
        prefs.values.insert(ReferralCodeStore::codeKey, QStringLiteral("ABCD12"));  // no time stored
        QVERIFY(!referral.readReferralCode());
        QVERIFY(!prefs.values.contains(ReferralCodeStore::codeKey));
    }
};

QUOVEN_TEST(RememberedAccountStoreTest)
#include "RememberedAccountStoreTest.moc"
