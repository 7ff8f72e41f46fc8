#include "host/RegisterPlugins.h"

#include "host/SystemAutostart.h"
#include "host/SystemLocation.h"
#include "host/SystemToaster.h"

#include "core/platform/BiometricPrompt.h"
#include "core/platform/DeferredPrintService.h"
#include "core/platform/AfterFirstFrame.h"
#include "core/platform/DesktopReducedMotion.h"
#include "core/platform/DesktopTextScale.h"
#include "core/platform/DesktopShareService.h"
#include "core/platform/DesktopUrlLauncher.h"
#include "core/platform/FileSaveImageService.h"
#include "core/platform/IniPreferencesStore.h"
#include "core/platform/KeychainSecureStore.h"
#include "core/platform/LocalCrashReportService.h"
#include "core/platform/LocationService.h"
#include "core/platform/NullServices.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/PushService.h"
#include "core/platform/QtClipboard.h"
#include "core/platform/QtFileSelector.h"
#include "core/platform/QtScreenInfo.h"
#include "core/platform/QtTrayService.h"
#include "core/platform/QtWindowManager.h"

#include "ui/theme/Motion.h"
#include "ui/theme/TextScale.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

namespace quoven {

void registerPlugins(PlatformServices &services, QMainWindow &window)
{
    services.setFileSelector(std::make_unique<QtFileSelector>(&window));
    services.setSecureStore(std::make_unique<KeychainSecureStore>());
    services.setSaveImage(std::make_unique<FileSaveImageService>(services.fileSelector()));
    // Where the system's location service does not answer, the store set-up
    // reports it as off and the coordinates can be typed in the settings.
    services.setLocation(makeSystemLocation());
    services.setPrint(std::make_unique<DeferredPrintService>(&window));
    services.setScreenInfo(std::make_unique<QtScreenInfo>());
    services.setShare(std::make_unique<DesktopShareService>());
    services.setTray(std::make_unique<QtTrayService>());
    services.setUrlLauncher(std::make_unique<DesktopUrlLauncher>());
    services.setWindowManager(std::make_unique<QtWindowManager>(window));

    services.setPreferences(std::make_unique<IniPreferencesStore>());
    services.setClipboard(std::make_unique<QtClipboard>());
    // Desktop builds have neither biometrics nor a vendor push channel; the
    // stand-ins are the real answers here.
    services.setBiometricPrompt(makeNullBiometricPrompt());
    services.setPush(makeNullPush());
    services.setAutostart(makeSystemAutostart());
    // No outside crash service is configured: reports stay in small files
    // in the app's data folder.
    services.setCrashReporting(std::make_unique<LocalCrashReportService>(
        LocalCrashReportService::defaultFolder(), QCoreApplication::applicationVersion()));
    // After the tray: where the desktop has no notification service, toasts
    // fall back to the tray's balloon message.
    services.setToaster(makeSystemToaster(services.tray()));

    // The system's wish for reduced motion, asked by every animation.
    auto *motion = new DesktopReducedMotion(&window);
    QPointer<DesktopReducedMotion> motionReader(motion);
    setReducedMotionSource([motionReader] { return motionReader && motionReader->animationsDisabled(); });
    // The system's text size, read by the rows that grow with it.
    auto *textSize = new DesktopTextScale(&window);
    QPointer<DesktopTextScale> textSizeReader(textSize);
    setTextScaleSource([textSizeReader] { return textSizeReader ? textSizeReader->textScaleFactor() : 1.0; });
    // Both ask a settings tool of the desktop, a process each. Starting one
    // copies this process's page tables and holds up the GUI thread while it
    // does, so not before the window's first frame, nor in the frames just
    // after it: half a second later the window has settled.
    AfterFirstFrame::run(
        &window,
        [motionReader, textSizeReader] {
            if (motionReader)
                motionReader->askDesktop();
            if (textSizeReader)
                textSizeReader->askDesktop();
        },
        std::chrono::milliseconds(500));
}

}  // namespace quoven
