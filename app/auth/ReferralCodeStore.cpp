/*
 * Cleans referral codes and keeps one in the preferences store together with the time it was
 * saved. Saving and reading both pass through the same normalising step, so a stored text that
 * does not fit the format is not handed out. Reading also enforces the age limit and removes an
 * expired code as it goes.
 */
#include "auth/ReferralCodeStore.h"

#include "core/platform/PreferencesStore.h"
#include "core/session/ServiceProviders.h"
#include "core/time/Clock.h"

#include <QRegularExpression>

namespace quoven {

std::optional<QString> normaliseReferralCode(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[\\s-]"));
    static const QRegularExpression accepted(QStringLiteral("^[A-Z0-9]{4,12}$"));
    QString code = *text;
    // Separators go before the match, so "ab-12 cd" becomes "AB12CD" and passes, while "a-b-1"
    // shrinks to three characters and fails.
    code.remove(separators);
    code = code.toUpper();
    if (!accepted.match(code).hasMatch())
        return std::nullopt;
    return code;
}

const Provider<std::shared_ptr<ReferralCodeStore>> referralCodeStoreProvider(
    "referralCodeStore",
    [](Ref &ref) {
        // The lambda keeps the container's address, not the Ref, and looks the preferences store
        // up at each use; the container must therefore outlive such calls.
        ProviderContainer *container = &ref.container();
        return std::make_shared<ReferralCodeStore>(
            [container]() -> PreferencesStore & { return *container->read(preferencesStoreProvider); });
    },
    ProviderLifetime::keepAlive);

ReferralCodeStore::ReferralCodeStore(StoreOpener openStore)
    : m_openStore(std::move(openStore))
{
}

void ReferralCodeStore::saveReferralCode(const QString &text) const
{
    // A text that is no valid code leaves an earlier saved code in place.
    const std::optional<QString> code = normaliseReferralCode(text);
    if (!code)
        return;
    try {
        PreferencesStore &store = m_openStore();
        store.setValue(codeKey, *code);
        store.setValue(storedAtKey, appClock().nowMs());
        store.sync();
    } catch (...) {
    }
}

std::optional<QString> ReferralCodeStore::readReferralCode() const
{
    try {
        PreferencesStore &store = m_openStore();
        const QString code = store.value(codeKey).toString();
        if (code.isEmpty())
            return std::nullopt;
        // Without its time the code's age cannot be judged, so it is dropped.
        if (!store.contains(storedAtKey)) {
            clearReferralCode();
            return std::nullopt;
        }
        bool ok = false;
        const qint64 storedAt = store.value(storedAtKey).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        const qint64 age = appClock().nowMs() - storedAt;
        // Both ends count: a code exactly 2,592,000,000 ms old is still returned, one millisecond
        // more removes it.
        if (age >= 0 && age <= keepForMs)
            return normaliseReferralCode(code);
        // Expired, or stored "in the future" by a clock that was wrong.
        clearReferralCode();
    } catch (...) {
    }
    return std::nullopt;
}

void ReferralCodeStore::clearReferralCode() const
{
    try {
        PreferencesStore &store = m_openStore();
        store.remove(codeKey);
        store.remove(storedAtKey);
        store.sync();
    } catch (...) {
    }
}

}  // namespace quoven
