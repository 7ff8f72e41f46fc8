#pragma once

#include "auth/SignedInUser.h"
#include "core/state/Providers.h"

#include <QSet>
#include <optional>

namespace quoven {

enum class AuthStatus { unknown, authenticated, unauthenticated };

// Who is signed in, and the session generation: it grows by one at every
// sign-in and sign-out and never goes back, so work started for an older
// session can recognise that its answer no longer matters.
struct SessionState
{
    std::optional<SignedInUser> user;
    quint64 generation = 0;
    bool operator==(const SessionState &) const = default;
};

class SessionHolder : public Notifier<SessionState>
{
public:
    explicit SessionHolder(ProviderContainer &container)
        : Notifier<SessionState>(SessionState{})
        , m_container(&container)
    {
    }
    quint64 generation() const { return state().generation; }
    const std::optional<SignedInUser> &user() const { return state().user; }

    // The only way the session changes: generation + 1, the user stored, and
    // the sign-in status set to match.
    void setSignedInUser(std::optional<SignedInUser> user);

private:
    ProviderContainer *m_container;
};

extern const NotifierProvider<SessionHolder> signedInUserProvider;
extern const StateProvider<AuthStatus> authStatusProvider;
extern const StateProvider<QStringList> permissionSetProvider;  // insertion order kept, no duplicates
extern const Provider<QString> currentStoreIdProvider;          // "" when no store
extern const StateProvider<bool> mustChangePasswordProvider;
extern const StateProvider<bool> termsRequiredProvider;

}  // namespace quoven
