#pragma once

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

// Stand-ins for services that nobody registered. Each logs one line at its
// first use. Stores keep values in memory for the run; operations that give
// the user a result (print, share, save, position, autostart) fail with
// PlatformFailure so callers show their usual error; the rest do nothing.
std::unique_ptr<FileSelector> makeNullFileSelector();
std::unique_ptr<SecureStore> makeNullSecureStore();
std::unique_ptr<SaveImageService> makeNullSaveImage();
std::unique_ptr<LocationService> makeNullLocation();
std::unique_ptr<PrintService> makeNullPrint();
std::unique_ptr<ScreenInfo> makeNullScreenInfo();
std::unique_ptr<ShareService> makeNullShare();
std::unique_ptr<TrayService> makeNullTray();
std::unique_ptr<UrlLauncher> makeNullUrlLauncher();
std::unique_ptr<WindowManager> makeNullWindowManager();
std::unique_ptr<PreferencesStore> makeNullPreferences();
std::unique_ptr<Clipboard> makeNullClipboard();
std::unique_ptr<Toaster> makeNullToaster();
std::unique_ptr<Autostart> makeNullAutostart();
std::unique_ptr<BiometricPrompt> makeNullBiometricPrompt();
std::unique_ptr<PushService> makeNullPush();
std::unique_ptr<CrashReportingService> makeNullCrashReporting();

}  // namespace quoven
