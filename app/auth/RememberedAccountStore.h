#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class PreferencesStore;
struct SignedInUser;

// The last account that signed in with "Remember account" ticked: only the
// e-mail and the display name, never a secret.
struct RememberedAccount
{
    QString email;  // never blank
    QString ten;    // display name, "" when none

    bool operator==(const RememberedAccount &) const = default;
};

// The remembered account in the preferences store, under
// "tai_khoan_da_nho" as {"email": …, "ten": …}. Keeps no state: every call
// opens the store. No operation fails towards its caller: a broken record
// reads as none, and failed writes are logged and leave things as they were.
class RememberedAccountStore
{
public:
    using StoreOpener = std::function<PreferencesStore &()>;

    explicit RememberedAccountStore(StoreOpener openStore);

    std::optional<RememberedAccount> readRememberedAccount() const;
    void saveRememberedAccount(const RememberedAccount &account) const;
    void forgetRememberedAccount() const;

    static inline const QString preferenceKey = QStringLiteral("tai_khoan_da_nho");

private:
    StoreOpener m_openStore;
};

extern const Provider<std::shared_ptr<RememberedAccountStore>> rememberedAccountStoreProvider;

// The step after every successful sign-in of the sign-in page (the role
// check passed): remember this user, or forget whoever was remembered.
void rememberAfterSignIn(const RememberedAccountStore &store, const SignedInUser &user, bool remember);

}  // namespace quoven
