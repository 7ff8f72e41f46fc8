#include "core/platform/PlatformServices.h"

#include "core/platform/Autostart.h"
#include "core/platform/BiometricPrompt.h"
#include "core/platform/Clipboard.h"
#include "core/platform/CrashReportingService.h"
#include "core/platform/FileSelector.h"
#include "core/platform/LocationService.h"
#include "core/platform/NullServices.h"
#include "core/platform/PreferencesStore.h"
#include "core/platform/PrintService.h"
#include "core/platform/PushService.h"
#include "core/platform/SaveImageService.h"
#include "core/platform/ScreenInfo.h"
#include "core/platform/SecureStore.h"
#include "core/platform/ShareService.h"
#include "core/platform/Toaster.h"
#include "core/platform/TrayService.h"
#include "core/platform/UrlLauncher.h"
#include "core/platform/WindowManager.h"

#include <QSet>

namespace quoven {

namespace {

// One service: the registered instance, or the stand-in made on first use.
template <class Service>
struct Slot
{
    std::unique_ptr<Service> instance;
};

}  // namespace

// Members are destroyed in reverse order: first the replaced instances, then the slots from
// crashReporting back to fileSelector. Moving a member changes that order.
struct PlatformServices::Slots
{
    Slot<FileSelector> fileSelector;
    Slot<SecureStore> secureStore;
    Slot<SaveImageService> saveImage;
    Slot<LocationService> location;
    Slot<PrintService> print;
    Slot<ScreenInfo> screenInfo;
    Slot<ShareService> share;
    Slot<TrayService> tray;
    Slot<UrlLauncher> urlLauncher;
    Slot<WindowManager> windowManager;
    Slot<PreferencesStore> preferences;
    Slot<Clipboard> clipboard;
    Slot<Toaster> toaster;
    Slot<Autostart> autostart;
    Slot<BiometricPrompt> biometricPrompt;
    Slot<PushService> push;
    Slot<CrashReportingService> crashReporting;

    // Gets one entry for each setter call, so setting the tray twice lists its name twice.
    QStringList order;
    QSet<QString> registered;
    // Keeps former instances alive until Slots is destroyed, since callers may still hold
    // references from the getters. A shared_ptr<void> can hold each service type and still deletes
    // it as its own type.
    std::vector<std::shared_ptr<void>> replaced;

    template <class Service>
    void install(Slot<Service> &slot, std::unique_ptr<Service> service, const QString &name)
    {
        if (slot.instance)
            replaced.push_back(std::shared_ptr<Service>(std::move(slot.instance)));
        slot.instance = std::move(service);
        order.append(name);
        if (slot.instance)
            registered.insert(name);
        else
            registered.remove(name);
    }

    template <class Service, class Make>
    static Service &resolve(Slot<Service> &slot, Make makeStandIn)
    {
        if (!slot.instance)
            slot.instance = makeStandIn();
        return *slot.instance;
    }
};

const QStringList &PlatformServices::hostPluginOrder()
{
    // The setters do not check against this list; registrationOrder() tells the order that was
    // really used.
    static const QStringList order{fileSelectorName, secureStoreName, saveImageName, locationName,
                                   printName,        screenInfoName,  shareName,     trayName,
                                   urlLauncherName,  windowManagerName};
    return order;
}

PlatformServices::PlatformServices() : m_slots(std::make_unique<Slots>()) {}
PlatformServices::~PlatformServices() = default;
// Only the pointer moves, so references from the getters stay valid. The moved-from object has no
// slots and must not be used until it is assigned to again.
PlatformServices::PlatformServices(PlatformServices &&) noexcept = default;
PlatformServices &PlatformServices::operator=(PlatformServices &&) noexcept = default;

// The getter is const yet can fill a slot, because a const unique_ptr still gives access to a
// non-const Slots.
#define QUOVEN_PLATFORM_SLOT(Type, member, Setter, name, makeNull)              \
    void PlatformServices::Setter(std::unique_ptr<Type> service)              \
    {                                                                          \
        m_slots->install(m_slots->member, std::move(service), name);           \
    }                                                                          \
    Type &PlatformServices::member() const                                     \
    {                                                                          \
        return Slots::resolve(m_slots->member, makeNull);                      \
    }

QUOVEN_PLATFORM_SLOT(FileSelector, fileSelector, setFileSelector, fileSelectorName, makeNullFileSelector)
QUOVEN_PLATFORM_SLOT(SecureStore, secureStore, setSecureStore, secureStoreName, makeNullSecureStore)
QUOVEN_PLATFORM_SLOT(SaveImageService, saveImage, setSaveImage, saveImageName, makeNullSaveImage)
QUOVEN_PLATFORM_SLOT(LocationService, location, setLocation, locationName, makeNullLocation)
QUOVEN_PLATFORM_SLOT(PrintService, print, setPrint, printName, makeNullPrint)
QUOVEN_PLATFORM_SLOT(ScreenInfo, screenInfo, setScreenInfo, screenInfoName, makeNullScreenInfo)
QUOVEN_PLATFORM_SLOT(ShareService, share, setShare, shareName, makeNullShare)
QUOVEN_PLATFORM_SLOT(TrayService, tray, setTray, trayName, makeNullTray)
QUOVEN_PLATFORM_SLOT(UrlLauncher, urlLauncher, setUrlLauncher, urlLauncherName, makeNullUrlLauncher)
QUOVEN_PLATFORM_SLOT(WindowManager, windowManager, setWindowManager, windowManagerName, makeNullWindowManager)
QUOVEN_PLATFORM_SLOT(PreferencesStore, preferences, setPreferences, preferencesName, makeNullPreferences)
QUOVEN_PLATFORM_SLOT(Clipboard, clipboard, setClipboard, clipboardName, makeNullClipboard)
QUOVEN_PLATFORM_SLOT(Toaster, toaster, setToaster, toasterName, makeNullToaster)
QUOVEN_PLATFORM_SLOT(Autostart, autostart, setAutostart, autostartName, makeNullAutostart)
QUOVEN_PLATFORM_SLOT(BiometricPrompt, biometricPrompt, setBiometricPrompt, biometricPromptName,
                     makeNullBiometricPrompt)
QUOVEN_PLATFORM_SLOT(PushService, push, setPush, pushName, makeNullPush)
QUOVEN_PLATFORM_SLOT(CrashReportingService, crashReporting, setCrashReporting, crashReportingName,
                     makeNullCrashReporting)

#undef QUOVEN_PLATFORM_SLOT

bool PlatformServices::isRegistered(const QString &name) const
{
    return m_slots->registered.contains(name);
}

QStringList PlatformServices::registrationOrder() const
{
    return m_slots->order;
}

}  // namespace quoven
