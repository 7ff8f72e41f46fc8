#pragma once

#include <QStringList>
#include <memory>

namespace quoven {

class Autostart;
class BiometricPrompt;
class Clipboard;
class CrashReportingService;
class FileSelector;
class LocationService;
class PreferencesStore;
class PrintService;
class PushService;
class SaveImageService;
class ScreenInfo;
class SecureStore;
class ShareService;
class Toaster;
class TrayService;
class UrlLauncher;
class WindowManager;

// The registry of platform services: the host fills it with the real
// implementations, tests with fakes, and app code reaches the platform only
// through it. A service nobody registered answers with a stand-in that does
// nothing harmful and logs once when first used, so a missing service never
// crashes the app.
//
// Registering a service again replaces it; the earlier instance stays alive
// until the registry goes, as callers may still hold references to it.
class PlatformServices
{
public:
    // Registration names, as registrationOrder() reports them.
    static inline const QString fileSelectorName = QStringLiteral("file_selector");
    static inline const QString secureStoreName = QStringLiteral("secure_store");
    static inline const QString saveImageName = QStringLiteral("save_image");
    static inline const QString locationName = QStringLiteral("location");
    static inline const QString printName = QStringLiteral("print");
    static inline const QString screenInfoName = QStringLiteral("screen_info");
    static inline const QString shareName = QStringLiteral("share");
    static inline const QString trayName = QStringLiteral("tray");
    static inline const QString urlLauncherName = QStringLiteral("url_launcher");
    static inline const QString windowManagerName = QStringLiteral("window_manager");
    static inline const QString preferencesName = QStringLiteral("preferences");
    static inline const QString clipboardName = QStringLiteral("clipboard");
    static inline const QString toasterName = QStringLiteral("toaster");
    static inline const QString autostartName = QStringLiteral("autostart");
    static inline const QString biometricPromptName = QStringLiteral("biometric_prompt");
    static inline const QString pushName = QStringLiteral("push");
    static inline const QString crashReportingName = QStringLiteral("crash_reporting");

    // The ten services the host registers first, in this fixed order.
    static const QStringList &hostPluginOrder();

    PlatformServices();
    ~PlatformServices();
    PlatformServices(PlatformServices &&) noexcept;
    PlatformServices &operator=(PlatformServices &&) noexcept;
    PlatformServices(const PlatformServices &) = delete;
    PlatformServices &operator=(const PlatformServices &) = delete;

    void setFileSelector(std::unique_ptr<FileSelector> service);
    void setSecureStore(std::unique_ptr<SecureStore> service);
    void setSaveImage(std::unique_ptr<SaveImageService> service);
    void setLocation(std::unique_ptr<LocationService> service);
    void setPrint(std::unique_ptr<PrintService> service);
    void setScreenInfo(std::unique_ptr<ScreenInfo> service);
    void setShare(std::unique_ptr<ShareService> service);
    void setTray(std::unique_ptr<TrayService> service);
    void setUrlLauncher(std::unique_ptr<UrlLauncher> service);
    void setWindowManager(std::unique_ptr<WindowManager> service);
    void setPreferences(std::unique_ptr<PreferencesStore> service);
    void setClipboard(std::unique_ptr<Clipboard> service);
    void setToaster(std::unique_ptr<Toaster> service);
    void setAutostart(std::unique_ptr<Autostart> service);
    void setBiometricPrompt(std::unique_ptr<BiometricPrompt> service);
    void setPush(std::unique_ptr<PushService> service);
    void setCrashReporting(std::unique_ptr<CrashReportingService> service);

    FileSelector &fileSelector() const;
    SecureStore &secureStore() const;
    SaveImageService &saveImage() const;
    LocationService &location() const;
    PrintService &print() const;
    ScreenInfo &screenInfo() const;
    ShareService &share() const;
    TrayService &tray() const;
    UrlLauncher &urlLauncher() const;
    WindowManager &windowManager() const;
    PreferencesStore &preferences() const;
    Clipboard &clipboard() const;
    Toaster &toaster() const;
    Autostart &autostart() const;
    BiometricPrompt &biometricPrompt() const;
    PushService &push() const;
    CrashReportingService &crashReporting() const;

    // Whether a real (or fake) service was registered under the name.
    bool isRegistered(const QString &name) const;
    // Names in the order of the set…() calls; a replaced service appears again.
    QStringList registrationOrder() const;

    struct Slots;

private:
    std::unique_ptr<Slots> m_slots;
};

}  // namespace quoven
