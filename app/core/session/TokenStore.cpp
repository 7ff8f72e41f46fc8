/*
 * Keeps the sign-in tokens and the biometric account in memory over two stores, and judges token
 * expiry against the server's clock. Token reads go from the cache to the secure store to the
 * legacy preference; saves fill the cache first, then write the secure store. A mark in the
 * preferences says that no session is stored, and it must be gone from disk before a token is
 * written. The legacy move runs once per store object, after the install check. The clock offset
 * is one value for the whole process, measured when an access token is saved.
 */
#include "core/session/TokenStore.h"

#include "core/session/AuthLog.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/SignInFailures.h"
#include "core/net/Jwt.h"
#include "core/platform/PreferencesStore.h"
#include "core/platform/SecureStore.h"
#include "core/platform/SecureStoreFailure.h"
#include "core/session/ServiceProviders.h"
#include "core/time/Clock.h"

#include <cmath>
#include <stdexcept>

namespace quoven {

namespace {

qint64 g_clockOffsetMs = 0;

// Limit for the cast in tokenTimeClaim: a double outside the range of qint64 has no defined
// conversion, and this bound lies well inside it.
constexpr double maxInstantMs = 8'640'000'000'000'000.0;

// A legacy preference that is not text.
class LegacyValueNotText : public std::runtime_error
{
public:
    LegacyValueNotText()
        : std::runtime_error("legacy preference is not text")
    {
    }
};

// A copy to co_return: QCoro moves out of a non-const lvalue handed to
// co_return, which would empty a cache.
std::optional<QString> copyOf(const std::optional<QString> &value)
{
    return value;
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// A token without a readable "iat" leaves the earlier offset in place. With the PC at 12:05:00 and
// an "iat" of 12:00:00 the offset is 300,000 ms, which also takes in the time the reply was under
// way.
void measureClockOffset(const QString &token)
{
    if (const auto issuedAt = TokenStore::tokenTimeClaim(token, QStringLiteral("iat")))
        g_clockOffsetMs = appClock().nowMs() - issuedAt->toMSecsSinceEpoch();
}

}  // namespace

const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider(
    "tokenStore",
    [](Ref &ref) { return std::make_shared<TokenStore>(ref.read(secureStoreProvider), ref.read(preferencesStoreProvider)); },
    ProviderLifetime::keepAlive);

TokenStore::TokenStore(SecureStore *secure, PreferencesStore *preferences)
    : m_secure(secure)
    , m_preferences(preferences)
{
}

qint64 TokenStore::clockOffsetMs()
{
    return g_clockOffsetMs;
}

void TokenStore::setClockOffsetMs(qint64 offset)
{
    g_clockOffsetMs = offset;
}

std::optional<QDateTime> TokenStore::tokenTimeClaim(const QString &token, const QString &claim)
{
    const std::optional<QJsonValue> value = readJwtClaim(token, claim);
    if (!value || !value->isDouble())
        return std::nullopt;
    const double ms = std::floor(value->toDouble() * 1000.0);
    if (!std::isfinite(ms) || ms > maxInstantMs || ms < -maxInstantMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

bool TokenStore::isAccessTokenExpiring(const std::optional<QString> &token)
{
    if (!token)
        return false;
    const std::optional<QDateTime> expiry = tokenTimeClaim(*token, QStringLiteral("exp"));
    if (!expiry)
        return false;
    // The expiry is moved onto this PC's clock before comparing. With an "exp" of 13:00:00 and an
    // offset of 300,000 ms the token ends at 13:05:00 PC time, so it counts as expiring once the
    // PC clock is past 13:04:00.
    return appClock().nowMs() + 60'000 > expiry->toMSecsSinceEpoch() + g_clockOffsetMs;
}

std::optional<QString> TokenStore::readLegacy(const QString &key) const
{
    if (!m_preferences->contains(key))
        return std::nullopt;
    const QVariant value = m_preferences->value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A value of another type is reported as a failure, so that readRefreshToken can tell an
    // unusable preference from an absent token.
    if (value.typeId() != QMetaType::QString)
        throw LegacyValueNotText();
    return value.toString();
}

QCoro::Task<std::optional<QString>> TokenStore::readStoredToken(QString key)
{
    // Needs the object to be owned by a shared_ptr, else this throws std::bad_weak_ptr. The local
    // copy lives in the coroutine frame and keeps the store alive across the await.
    const auto self = shared_from_this();
    const std::optional<QString> secure = co_await self->m_secure->read(key);
    // A secure-store failure is thrown before the legacy copy is tried: only an answer of none or
    // an empty text leads to the fallback.
    if (hasText(secure))
        co_return secure;
    co_return self->readLegacy(key);
}

bool TokenStore::startsWithoutSession(const PreferencesStore &preferences)
{
    return !preferences.contains(installMarkerKey) || preferences.value(noStoredSessionKey).toBool();
}

void TokenStore::markNoStoredSession()
{
    // Writes only on a change, so repeated reads without a token do not rewrite the preference.
    // There is no sync here; a lost mark merely makes the next start wait for the stores.
    if (!m_preferences->value(noStoredSessionKey).toBool())
        m_preferences->setValue(noStoredSessionKey, true);
}

QCoro::Task<std::optional<QString>> TokenStore::readAccessToken()
{
    const auto self = shared_from_this();
    if (self->m_accessToken)
        co_return copyOf(self->m_accessToken);
    try {
        const std::optional<QString> token = co_await self->readStoredToken(accessTokenKey);
        // A missing token is not cached: a later writer's token is found by
        // the next read.
        if (token && !self->m_accessToken)
            self->m_accessToken = token;
        // Both stores answered that there is none (not that they could not
        // be read): the next start need not wait for them.
        if (!token && !self->m_accessToken)
            self->markNoStoredSession();
        // A save may fill the cache while the read is suspended. The cached token then wins,
        // because the one just read can be older.
        co_return copyOf(self->m_accessToken ? self->m_accessToken : token);
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[auth] KHÔNG đọc được access token: " + errorTypeName(error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStore::readRefreshToken()
{
    const auto self = shared_from_this();
    if (self->m_refreshToken)
        co_return copyOf(self->m_refreshToken);
    std::exception_ptr failure;
    try {
        const std::optional<QString> token = co_await self->readStoredToken(refreshTokenKey);
        if (token && !self->m_refreshToken)
            self->m_refreshToken = token;
        co_return copyOf(self->m_refreshToken ? self->m_refreshToken : token);
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcAuth).noquote() << "[auth] KHÔNG đọc được refresh token: " + errorTypeName(failure);
    // A throw keeps an unreadable store apart from a missing token, which returns none.
    throw TokenReadFailure(refreshTokenKey, failure);
}

QCoro::Task<> TokenStore::writeSecureValue(QString key, QString value)
{
    const auto self = shared_from_this();
    try {
        co_await self->m_secure->write(key, value);
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[auth] KHÔNG ghi được " + key + ": " + errorTypeName(error);
    }
}

QCoro::Task<> TokenStore::saveAccessToken(QString token)
{
    const auto self = shared_from_this();
    measureClockOffset(token);
    // Cached before the first await, so that requests made during the write already carry the new
    // token.
    self->m_accessToken = token;
    self->forgetNoStoredSession();
    co_await self->writeSecureValue(accessTokenKey, token);
}

QCoro::Task<> TokenStore::saveRefreshToken(QString token)
{
    const auto self = shared_from_this();
    self->m_refreshToken = token;
    self->forgetNoStoredSession();
    co_await self->writeSecureValue(refreshTokenKey, token);
}

void TokenStore::forgetNoStoredSession()
{
    // On disk before the token is: a start never skips a stored session.
    if (m_preferences->contains(noStoredSessionKey)) {
        m_preferences->remove(noStoredSessionKey);
        // Synced before returning: the callers write the token next, and a crash between the two
        // then leaves at worst a wait for a token that is not there.
        m_preferences->sync();
    }
}

QCoro::Task<> TokenStore::saveTokens(QString accessToken, QString refreshToken)
{
    const auto self = shared_from_this();
    co_await self->saveAccessToken(std::move(accessToken));
    co_await self->saveRefreshToken(std::move(refreshToken));
}

QCoro::Task<> TokenStore::clearTokens()
{
    const auto self = shared_from_this();
    self->m_accessToken.reset();
    self->m_refreshToken.reset();
    co_await self->clearBiometricFlag();

    for (const QString &key : {accessTokenKey, refreshTokenKey}) {
        try {
            co_await self->m_secure->remove(key);
        } catch (const std::exception &error) {
            qCWarning(lcAuth).noquote() << "[auth] KHÔNG xoá được " + key + ": " + errorTypeName(error);
        }
    }
    // The legacy copies go too: readStoredToken falls back on them, so one left here would bring
    // the session back.
    for (const QString &key : {accessTokenKey, refreshTokenKey})
        self->m_preferences->remove(key);
    self->markNoStoredSession();
    self->m_preferences->sync();
}

QCoro::Task<std::optional<QString>> TokenStore::readBiometricAccount()
{
    const auto self = shared_from_this();
    if (self->m_biometricLoaded)
        co_return copyOf(self->m_biometricAccount);
    std::optional<QString> value = co_await self->m_secure->read(biometricAccountKey);
    if (value && value->isEmpty())
        value.reset();
    self->m_biometricAccount = value;
    // Set only after the read succeeded: a thrown failure goes to the caller and the next call
    // asks the store again. An answer of none is cached as well, which the optional alone could
    // not show.
    self->m_biometricLoaded = true;
    co_return value;
}

QCoro::Task<> TokenStore::writeBiometricAccount(QString email)
{
    const auto self = shared_from_this();
    if (email.isEmpty())
        throw std::invalid_argument("Invalid argument (khoa): must not be empty");
    co_await self->m_secure->write(biometricAccountKey, email);
    const std::optional<QString> back = co_await self->m_secure->read(biometricAccountKey);
    if (back != email) {
        // What the store holds is uncertain now, so the next read must ask it rather than the
        // cache.
        self->m_biometricLoaded = false;
        throw SinhTracGhiHong();
    }
    self->m_biometricAccount = email;
    self->m_biometricLoaded = true;
}

QCoro::Task<> TokenStore::clearBiometricFlag()
{
    const auto self = shared_from_this();
    self->m_biometricAccount.reset();
    // Loaded, with no account: reads during the removal answer none. If the removal fails the flag
    // drops, and the next read asks the store again.
    self->m_biometricLoaded = true;
    try {
        co_await self->m_secure->remove(biometricAccountKey);
    } catch (const SecureStoreFailure &error) {
        self->m_biometricLoaded = false;
        qCWarning(lcAuth).noquote() << "[auth] KHÔNG xoá được cờ sinh trắc: " + errorTypeName(error);
    }
}

QCoro::Task<> TokenStore::checkInstallMarker()
{
    const auto self = shared_from_this();
    try {
        if (self->m_preferences->contains(installMarkerKey))
            co_return;
        // A new installation: whatever an earlier one left in the secure
        // store (which survives an uninstall) is wiped.
        for (const QString &key : {accessTokenKey, refreshTokenKey, biometricAccountKey, biometricKeyKey})
            co_await self->m_secure->remove(key);
        // Nothing is stored now: the next start need not wait for the
        // secure store to say so (a legacy token the migration then moves
        // in takes the mark away again).
        self->markNoStoredSession();
        // Written last: if one of the removals above throws, the marker stays absent and the next
        // start wipes again.
        self->m_preferences->setValue(installMarkerKey, QStringLiteral("1"));
        self->m_preferences->sync();
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[auth] kiểm dấu cài đặt hỏng: " + errorTypeName(error);
    }
}

// The legacy copy is plain text on disk: once it has been read it is removed,
// whether or not the secure store took it. A token lost that way costs one
// sign-in; a token left behind in clear could be read by anyone.
QCoro::Task<> TokenStore::migrateKey(QString key)
{
    const auto self = shared_from_this();
    if (!self->m_preferences->contains(key))
        co_return;
    try {
        const std::optional<QString> legacy = self->readLegacy(key);
        if (hasText(legacy)) {
            const std::optional<QString> secure = co_await self->m_secure->read(key);
            const bool secureHasValue = hasText(secure);
            // A secure token wins over the legacy one. With "A" secure and "B" legacy, nothing is
            // written, the read-back is checked against "A", and "B" is dropped.
            if (!secureHasValue) {
                self->forgetNoStoredSession();
                co_await self->m_secure->write(key, *legacy);
            }
            const std::optional<QString> back = co_await self->m_secure->read(key);
            const QString expected = secureHasValue ? *secure : *legacy;
            if (back == expected)
                qCInfo(lcAuth).noquote() << "[auth] đã di trú " + key + " sang kho an toàn";
            else
                qCWarning(lcAuth).noquote() << "[auth] di trú " + key + ": đọc ngược KHÔNG khớp ⇒ vẫn xoá bản cũ";
        }
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[auth] di trú " + key + " hỏng ⇒ vẫn xoá bản cũ: " + errorTypeName(error);
    }
    self->m_preferences->remove(key);
    self->m_preferences->sync();
}

QCoro::Task<bool> TokenStore::runMigration()
{
    const auto self = shared_from_this();
    // The order matters: on a new installation the check wipes the secure store, and it would take
    // along a token migrated before it.
    co_await self->checkInstallMarker();
    co_await self->migrateKey(accessTokenKey);
    co_await self->migrateKey(refreshTokenKey);
    co_return true;
}

QCoro::Task<> TokenStore::migrateLegacyTokens()
{
    const auto self = shared_from_this();
    if (!self->m_migration) {
        // Weak, because the run is kept in a member of this same store: a shared pointer in the
        // closure could make the store hold itself alive.
        std::weak_ptr<TokenStore> weak = self;
        self->m_migration = SharedResult<bool>::start([weak] { return migrationOf(weak); });
    }
    const SharedResult<bool> run = *self->m_migration;
    co_await run;
}

QCoro::Task<bool> TokenStore::migrationOf(std::weak_ptr<TokenStore> weak)
{
    if (const auto store = weak.lock())
        co_return co_await store->runMigration();
    co_return true;
}

}  // namespace quoven
