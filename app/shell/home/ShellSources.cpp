#include "shell/home/ShellSources.h"

#include "auth/AppLockService.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

namespace {

template<class T>
QCoro::Task<T> nothingYet(Ref &)
{
    co_return T{};
}

template<class T>
QCoro::Task<T> nothingYetKeyed(Ref &, const QString &)
{
    co_return T{};
}

}  // namespace

const AsyncFamily<QList<AccountDeletionRequest>> deletionRequestsProvider(
    "deletionRequests", nothingYetKeyed<QList<AccountDeletionRequest>>);
const AsyncFamily<QList<StaffTicket>> staffTicketsProvider("staffTickets", nothingYetKeyed<QList<StaffTicket>>);

const StateProvider<std::shared_ptr<DesktopShellHandle>> desktopShellProvider(
    "desktopShell", [](Ref &) { return std::shared_ptr<DesktopShellHandle>(); });

namespace {
// Every source above is a data list an app-wide reload reloads.
const AppResetListEntry shellSourceLists{
    &deletionRequestsProvider,
    &staffTicketsProvider,
};
}  // namespace

bool biometricSupported(ProviderContainer &container)
{
    const auto service = container.read(appLockServiceProvider);
    return service && service->isBiometricAvailable();
}

}  // namespace quoven
