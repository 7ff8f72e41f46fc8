#pragma once

#include "core/session/SignedInUser.h"
#include "core/enums/AuthStatus.h"
#include "core/state/Providers.h"

#include <QStringList>
#include <optional>

namespace quoven {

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
    bool isSignedIn() const { return state().user.has_value(); }

    // The only way the session changes: generation + 1, the user stored, and
    // the sign-in status set to match.
    void setSignedInUser(std::optional<SignedInUser> user);

private:
    ProviderContainer *m_container;
};

// The signed-in user's permission keys, replaced as a whole. Keys keep their
// first order and appear once.
class PermissionsNotifier : public Notifier<QStringList>
{
public:
    PermissionsNotifier()
        : Notifier<QStringList>(QStringList{})
    {
    }
    void set(const QStringList &keys);
    void clear() { set({}); }
    bool has(const QString &key) const { return state().contains(key); }
};

// A gate flag (password change, terms acceptance).
class GateNotifier : public Notifier<bool>
{
public:
    GateNotifier()
        : Notifier<bool>(false)
    {
    }
    void set(bool value) { setState(value); }
};

class MustChangePasswordNotifier final : public GateNotifier
{
};
class TermsRequiredNotifier final : public GateNotifier
{
};

extern const NotifierProvider<SessionHolder> signedInUserProvider;
extern const StateProvider<AuthStatus> authStatusProvider;
extern const NotifierProvider<PermissionsNotifier> permissionSetProvider;
extern const Provider<QString> currentStoreIdProvider;  // "" when no store
extern const NotifierProvider<MustChangePasswordNotifier> mustChangePasswordProvider;
extern const NotifierProvider<TermsRequiredNotifier> termsRequiredProvider;

// The session generation now.
quint64 sessionGeneration(ProviderContainer &container);

// Stores a permission answer fetched for session `generation` unless the
// session changed meanwhile (a sign-out, or a new sign-in whose own answer
// must win). Returns whether the answer was applied.
bool applyPermissionAnswer(ProviderContainer &container, quint64 generation, const QStringList &keys);

// A permission reload for the signed-in user: notes the session generation,
// awaits `fetch` and stores its answer through applyPermissionAnswer. Does
// nothing when nobody is signed in; every failure is ignored and the old set
// stays.
QCoro::Task<> reloadPermissions(ProviderContainer &container, std::function<QCoro::Task<QStringList>()> fetch);

}  // namespace quoven
