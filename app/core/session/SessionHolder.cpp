/*
 * Keeps the session state: the user with a generation number, the sign-in status, the permission
 * set and two gate flags. setSignedInUser changes user, generation and status together but leaves
 * the permissions alone; those arrive separately. Permission answers fetched over time are matched
 * against the generation, so a late one cannot overwrite a newer session's set.
 */
#include "core/session/SessionHolder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "quoven.session")

namespace quoven {

const NotifierProvider<SessionHolder> signedInUserProvider(
    "signedInUser", [](Ref &ref) { return std::make_unique<SessionHolder>(ref.container()); });

const StateProvider<AuthStatus> authStatusProvider("authStatus", [](Ref &) { return AuthStatus::unknown; });

const NotifierProvider<PermissionsNotifier> permissionSetProvider(
    "permissionSet", [](Ref &) { return std::make_unique<PermissionsNotifier>(); });

const Provider<QString> currentStoreIdProvider(
    "currentStoreId",
    [](Ref &ref) {
        // Watching the session recomputes the id at sign-in, sign-out and change of store. Signed
        // out gives an empty string, on which loadForChosenStore waits.
        const SessionState session = ref.watch(signedInUserProvider);
        return session.user ? session.user->storeId : QString();
    },
    ProviderLifetime::keepAlive);

const NotifierProvider<MustChangePasswordNotifier> mustChangePasswordProvider(
    "mustChangePassword", [](Ref &) { return std::make_unique<MustChangePasswordNotifier>(); });

const NotifierProvider<TermsRequiredNotifier> termsRequiredProvider(
    "termsRequired", [](Ref &) { return std::make_unique<TermsRequiredNotifier>(); });

void SessionHolder::setSignedInUser(std::optional<SignedInUser> user)
{
    const bool signedIn = user.has_value();
    // One batch, so that readers of both the session and the status rebuild
    // once and never see one without the other.
    m_container->beginBatch();
    // The generation grows even when the same user signs in again, so the new state never equals
    // the old one.
    setState(SessionState{std::move(user), state().generation + 1});
    m_container->notifier(authStatusProvider)
        .set(signedIn ? AuthStatus::authenticated : AuthStatus::unauthenticated);
    m_container->endBatch();
    qCDebug(lcSession).noquote() << "[auth] phiên" << state().generation
                                 << (signedIn ? "đăng nhập" : "đăng xuất");
}

void PermissionsNotifier::set(const QStringList &keys)
{
    // Keeps the first of each key: menu, orders, menu becomes menu, orders. An empty list clears
    // the set.
    QStringList unique;
    unique.reserve(keys.size());
    for (const QString &key : keys) {
        if (!unique.contains(key))
            unique.append(key);
    }
    setState(std::move(unique));
}

quint64 sessionGeneration(ProviderContainer &container)
{
    return container.notifier(signedInUserProvider).generation();
}

bool applyPermissionAnswer(ProviderContainer &container, quint64 generation, const QStringList &keys)
{
    // If a fetch starts in generation 4 and the user signs out and in again, the generation is 6
    // and the answer for 4 is dropped.
    if (sessionGeneration(container) != generation) {
        qCDebug(lcSession).noquote() << "[auth] bỏ quyền của phiên cũ" << generation;
        return false;
    }
    container.notifier(permissionSetProvider).set(keys);
    return true;
}

}  // namespace quoven

namespace quoven {

QCoro::Task<> reloadPermissions(ProviderContainer &container, std::function<QCoro::Task<QStringList>()> fetch)
{
    if (!fetch || !container.notifier(signedInUserProvider).isSignedIn())
        co_return;
    // Noted before the await. Read afterwards, it would be the number of whatever session is
    // current by then, and the comparison would always succeed.
    const quint64 generation = sessionGeneration(container);
    const std::weak_ptr<bool> alive = container.aliveToken();
    QStringList keys;
    try {
        // `fetch` was passed by value, so the callable lives in the coroutine frame for as long as
        // its task runs.
        keys = co_await fetch();
    } catch (const std::exception &e) {
        qCDebug(lcSession).noquote() << "[auth] tải lại quyền hỏng:" << e.what();
        co_return;
    } catch (...) {
        co_return;
    }
    // The container may have been destroyed during the await; the reference must not be touched
    // once the token has expired.
    if (alive.expired())
        co_return;
    applyPermissionAnswer(container, generation, keys);
}

}  // namespace quoven
