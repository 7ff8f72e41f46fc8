/*
 * Gives shell tests a container over fake platform services and ready-made replacements for its
 * data sources. The override helpers turn a fixed value or a failure into a provider override; a
 * test passes these to ShellFixture, which adds the platform override and builds the container.
 * After that the test signs in or out through the fixture and calls settle() to let posted work
 * run.
 */
#pragma once

#include "store/AttendanceNetworks.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/Providers.h"
#include "ui/theme/Motion.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakePreferencesStore.h"

#include <QCoreApplication>
#include <memory>
#include <stdexcept>

namespace quoven::test {

// The value is taken by copy because it then lives in the coroutine's own frame, not in a caller
// that may be gone.
template<class T>
QCoro::Task<T> readyValue(T value)
{
    co_return value;
}

template<class T>
QCoro::Task<T> failingValue()
{
    // Thrown inside a coroutine, so the error is kept in the task and reaches whoever awaits it,
    // not the code that creates the task.
    throw std::runtime_error("source failed");
    // Not reached, but its co_return is what makes this function a coroutine. Without it the throw
    // would escape at the call itself.
    co_return T{};
}

// A source that answers `value` at once.
template<class T>
ProviderOverride sourceWith(const AsyncProvider<T> &provider, T value)
{
    // The lambda keeps its own copy of the value, so the source can be built again with the same
    // answer.
    return overrideProvider(provider, [value](Ref &) { return readyValue<T>(value); });
}

// A keyed source that answers `value` for `key` and an empty value otherwise.
template<class T>
ProviderOverride keyedSourceWith(const AsyncFamily<T> &family, const QString &key, T value)
{
    return overrideProvider(family, [key, value](Ref &, const QString &asked) {
        return readyValue<T>(asked == key ? value : T{});
    });
}

template<class T>
ProviderOverride failingSource(const AsyncProvider<T> &provider)
{
    return overrideProvider(provider, [](Ref &) { return failingValue<T>(); });
}

// A store network status whose on-site gate is or is not in force.
inline AttendanceNetworkStatus networksWithGate(bool gate)
{
    AttendanceNetworkStatus status;
    status.gateEffective = gate;
    return status;
}

// Store and full name are fixed, so users made here differ by role and id alone.
inline SignedInUser shellUser(const QString &role, const QString &id = QStringLiteral("u-1"))
{
    SignedInUser u;
    u.id = id;
    u.storeId = QStringLiteral("s-1");
    u.fullName = QStringLiteral("Nguyễn Văn An");
    u.role = role;
    return u;
}

// A container over fake platform services, with sources overridden.
struct ShellFixture
{
    // Caller overrides come first in the list and the platform override is appended last.
    explicit ShellFixture(QList<ProviderOverride> overrides = {})
        : platform(std::make_unique<FakePlatform>(makeFakePlatformServices()))
    {
        overrideAnimationsDisabled(true);
        PlatformServices *services = &platform->services;
        // Hands out a plain pointer into `platform`, which must therefore outlive the container.
        overrides.append(overrideProvider(platformServicesProvider, [services](Ref &) { return services; }));
        container = std::make_unique<ProviderContainer>(overrides);
    }
    ~ShellFixture()
    {
        // The container is torn down while the platform it points into still exists and animations
        // are still off.
        container.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    void signIn(const QString &role, const QStringList &permissions, const QString &id = QStringLiteral("u-1"))
    {
        container->notifier(permissionSetProvider).set(permissions);
        container->notifier(signedInUserProvider).setSignedInUser(shellUser(role, id));
    }
    // Reverses signIn(): the user goes first, then the permissions, so no signed-in user is seen
    // with the permissions already cleared.
    void signOut()
    {
        container->notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        container->notifier(permissionSetProvider).clear();
    }

    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<ProviderContainer> container;
};

// Runs posted events and deferred deletions.
inline void settle()
{
    // Deferred deletions need their own call, because a plain sendPostedEvents() may leave them
    // queued. A destructor run there can post further events, which the next round delivers;
    // chains longer than three rounds stay pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace quoven::test
