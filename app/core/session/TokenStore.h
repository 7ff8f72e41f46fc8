#pragma once

#include "core/net/SharedResult.h"
#include "core/state/Providers.h"

#include <QDateTime>
#include <QString>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class PreferencesStore;
class SecureStore;

// The only owner, on this PC, of the access token, the refresh token and the
// biometric account flag. Tokens are written only to the secure store; the
// preferences store, where earlier versions kept them in plain text, is read
// as a fallback, emptied by the one-time migration and by clearTokens.
// Values are cached, so that every request can carry the token without a
// platform round trip.
//
// Held by shared pointer: operations in flight keep the store alive.
class TokenStore : public std::enable_shared_from_this<TokenStore>
{
public:
    static inline const QString accessTokenKey = QStringLiteral("access_token");
    static inline const QString refreshTokenKey = QStringLiteral("refresh_token");
    static inline const QString biometricAccountKey = QStringLiteral("sinh_trac_tai_khoan");
    static inline const QString biometricKeyKey = QStringLiteral("khoa_sinh_trac_rieng");
    static inline const QString installMarkerKey = QStringLiteral("quoven_da_cai");
    // In the preferences: set once the stores hold no session (after a
    // sign-out, or a read that found none), removed before tokens are saved.
    static inline const QString noStoredSessionKey = QStringLiteral("quoven_khong_phien");

    // True when the preferences show that no session can be stored: a new
    // installation (whose start-up wipes what the secure store kept) or the
    // mark above. A start like that opens the sign-in page without waiting
    // for the secure store.
    static bool startsWithoutSession(const PreferencesStore &preferences);

    TokenStore(SecureStore *secure, PreferencesStore *preferences);

    // The cached token, else the stored one (secure store first, then the
    // legacy copy). Never fails: an unreadable store gives none (logged).
    QCoro::Task<std::optional<QString>> readAccessToken();
    // The token this run has read or saved, without asking the stores.
    std::optional<QString> cachedAccessToken() const { return m_accessToken; }
    // Like readAccessToken, but an unreadable store throws TokenReadFailure.
    QCoro::Task<std::optional<QString>> readRefreshToken();

    // The access token first (measuring the clock offset from its "iat"),
    // then the refresh token. Write failures are logged, not raised; the
    // caches keep the new values either way.
    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    QCoro::Task<> saveAccessToken(QString token);
    QCoro::Task<> saveRefreshToken(QString token);

    // Sign-out: the caches, the biometric flag, and both tokens from both
    // stores, each delete on its own (a failure is logged, the next goes on).
    QCoro::Task<> clearTokens();

    QCoro::Task<std::optional<QString>> readBiometricAccount();
    // Throws std::invalid_argument for an empty e-mail and SinhTracGhiHong
    // when the stored value does not read back.
    QCoro::Task<> writeBiometricAccount(QString email);
    QCoro::Task<> clearBiometricFlag();

    // The one-time start-up work: the install check, then the move of legacy
    // tokens into the secure store. The first call starts it; every call
    // awaits the same run. Never fails.
    QCoro::Task<> migrateLegacyTokens();

    // True when the token's "exp", corrected by the clock offset, is earlier
    // than now + 60 s; false when there is no readable "exp".
    static bool isAccessTokenExpiring(const std::optional<QString> &token);
    // A numeric "iat" or "exp" claim as a UTC time, or none.
    static std::optional<QDateTime> tokenTimeClaim(const QString &token, const QString &claim);

    // This PC's clock minus the server's, in milliseconds, as measured at the
    // last save of an access token with an "iat". 0 at start.
    static qint64 clockOffsetMs();
    static void setClockOffsetMs(qint64 offset);

private:
    void markNoStoredSession();
    void forgetNoStoredSession();
    QCoro::Task<std::optional<QString>> readStoredToken(QString key);
    std::optional<QString> readLegacy(const QString &key) const;
    QCoro::Task<> writeSecureValue(QString key, QString value);
    QCoro::Task<> checkInstallMarker();
    QCoro::Task<> migrateKey(QString key);
    QCoro::Task<bool> runMigration();
    static QCoro::Task<bool> migrationOf(std::weak_ptr<TokenStore> weak);

    SecureStore *m_secure;
    PreferencesStore *m_preferences;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    std::optional<SharedResult<bool>> m_migration;
    std::optional<QString> m_biometricAccount;
    bool m_biometricLoaded = false;
};

// True when the token's "exp", corrected by the measured clock offset, is
// earlier than now + 60 s; false when it has no readable "exp".
inline bool isAccessTokenExpiring(const std::optional<QString> &token)
{
    return TokenStore::isAccessTokenExpiring(token);
}

// The container's token store, over the registered secure and preferences
// stores, built exactly as start-up builds its own copy for the migration.
extern const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider;

}  // namespace quoven
