#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class PreferencesStore;

// A referral code as the service accepts it: blanks and "-" removed, upper
// case, 4 to 12 letters A-Z or digits; none otherwise.
std::optional<QString> normaliseReferralCode(const std::optional<QString> &text);

// The referral code that reached the sign-up page, kept on this PC for 30
// days: "affiliate_ref_code" and "affiliate_ref_at" (epoch milliseconds),
// written and removed together. Storage failures are ignored: the code is
// then simply not kept or not found.
class ReferralCodeStore
{
public:
    using StoreOpener = std::function<PreferencesStore &()>;

    explicit ReferralCodeStore(StoreOpener openStore);

    void saveReferralCode(const QString &text) const;
    std::optional<QString> readReferralCode() const;
    void clearReferralCode() const;

    static inline const QString codeKey = QStringLiteral("affiliate_ref_code");
    static inline const QString storedAtKey = QStringLiteral("affiliate_ref_at");
    static constexpr qint64 keepForMs = 30LL * 24 * 60 * 60 * 1000;

private:
    StoreOpener m_openStore;
};

extern const Provider<std::shared_ptr<ReferralCodeStore>> referralCodeStoreProvider;

}  // namespace quoven
