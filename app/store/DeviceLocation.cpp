/*
 * Reads the position in three steps that must keep their order: is the service on, is the
 * permission given, where is the PC. Each step that fails ends the reading with its own
 * StoreLocationError. The questions with a time limit go through askWithinLimit, which runs the
 * question as a detached task and sleeps on a shared LocationAnswer until the task or the timer
 * wakes it.
 */
#include "store/DeviceLocation.h"

#include "core/errors/StoreLocationException.h"
#include "core/net/OneShotWait.h"
#include "core/platform/LocationService.h"
#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/time/Clock.h"

#include <exception>
#include <memory>
#include <optional>

namespace quoven {

namespace {

// One question to the location service racing its time limit. The question
// is not cancelled when the limit comes first: its late answer is dropped.
template<class T>
struct LocationAnswer
{
    std::optional<T> value;
    std::exception_ptr error;
    bool timedOut = false;
    // Finished by the task or by the timer, and by both when a late answer follows the limit. It
    // is also the timer's context object.
    LaterPtr<OneShotWait> wait{new OneShotWait};
};

// Catches every failure so that finish() is reached in that case too; otherwise the waiting side
// would learn of an error only when the limit ran out.
template<class T>
QCoro::Task<> collectLocationAnswer(QCoro::Task<T> question, std::shared_ptr<LocationAnswer<T>> answer)
{
    try {
        answer->value = co_await std::move(question);
    } catch (...) {
        answer->error = std::current_exception();
    }
    answer->wait->finish();
}

// The answer, or none when the limit came first; the question's own failure
// is thrown.
template<class T>
QCoro::Task<std::optional<T>> askWithinLimit(QCoro::Task<T> question, std::chrono::milliseconds limit)
{
    auto answer = std::make_shared<LocationAnswer<T>>();
    // The timer holds the answer weakly, so a question answered early does not keep its record in
    // memory until the limit.
    std::weak_ptr<LocationAnswer<T>> weak = answer;
    appClock().singleShot(limit, answer->wait.get(), [weak] {
        if (const auto a = weak.lock()) {
            a->timedOut = true;
            a->wait->finish();
        }
    });
    // A QCoro::Task can be moved but not copied; behind a shared pointer the lambda that carries
    // it stays copyable.
    auto shared = std::make_shared<QCoro::Task<T>>(std::move(question));
    runDetached([shared, answer]() { return collectLocationAnswer(std::move(*shared), answer); },
                QStringLiteral("[onboarding] hỏi dịch vụ vị trí"));
    co_await *answer->wait;
    if (answer->value)
        co_return answer->value;
    if (answer->error)
        std::rethrow_exception(answer->error);
    co_return std::nullopt;
}

[[noreturn]] void failLocation(StoreLocationError error, const QString &detail)
{
    throw StoreLocationException(error, detail);
}

bool permissionGranted(LocationPermission permission)
{
    return permission == LocationPermission::whileInUse || permission == LocationPermission::always;
}

}  // namespace

// The service is held by reference across every wait, so it must outlive the whole reading.
QCoro::Task<DevicePosition> readDeviceLocation(LocationService &service)
{
    std::optional<bool> enabled;
    // A failure here leaves the value empty and counts as no answer. The throw stands after the
    // try block, since the catch-all would swallow it inside.
    try {
        enabled = co_await askWithinLimit(service.isServiceEnabled(), locationServiceWait);
    } catch (...) {
    }
    if (!enabled || !*enabled)
        failLocation(StoreLocationError::serviceOff, enabled ? QStringLiteral("off") : QStringLiteral("no answer"));

    std::optional<LocationPermission> permission;
    try {
        permission = co_await askWithinLimit(service.checkPermission(), locationServiceWait);
        // Only a plain denied leads to the user being asked. Any other state without permission,
        // or no answer in time, goes straight to the failure below.
        if (permission && *permission == LocationPermission::denied)
            permission = co_await service.requestPermission();
    } catch (...) {
        // If the request itself throws, the value still holds denied; clearing it makes the detail
        // "no answer" instead of "refused".
        permission.reset();
    }
    if (!permission || !permissionGranted(*permission))
        failLocation(StoreLocationError::denied, permission ? QStringLiteral("refused") : QStringLiteral("no answer"));

    std::optional<GeoPosition> position;
    try {
        // The service is told 15 s while the wait lasts 20 s, which leaves it 5 s to report its
        // own timeout before it is given up on.
        position = co_await askWithinLimit(service.currentPosition(locationFixLimit), locationFixWait);
    } catch (const std::exception &e) {
        failLocation(StoreLocationError::failed, QString::fromUtf8(e.what()));
    } catch (...) {
        failLocation(StoreLocationError::failed, QStringLiteral("unknown"));
    }
    if (!position)
        failLocation(StoreLocationError::failed, QStringLiteral("no position in time"));
    co_return DevicePosition{position->latitude, position->longitude};
}

QCoro::Task<DevicePosition> readDeviceLocation(ProviderContainer &container)
{
    PlatformServices *services = container.read(platformServicesProvider);
    co_return co_await readDeviceLocation(services->location());
}

QString storeLocationErrorText(StoreLocationError error, const AppLocalizations &texts)
{
    switch (error) {
    case StoreLocationError::serviceOff:
        return pickText(texts, QStringLiteral("Hãy bật dịch vụ vị trí (GPS) để dùng tính năng này."),
                        QStringLiteral("Turn on location services to use this."));
    case StoreLocationError::denied:
        return pickText(texts, QStringLiteral("Bị từ chối quyền vị trí. Vui lòng nhập toạ độ thủ công."),
                        QStringLiteral("Location permission denied. Enter coordinates manually instead."));
    case StoreLocationError::failed:
        break;
    }
    return pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
}

}  // namespace quoven
