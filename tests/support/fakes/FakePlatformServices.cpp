/*
 * Builds a registry of fakes and hands out a plain pointer to each one alongside it. Each setter
 * receives a new fake from made(), which first notes its address in the matching field of the
 * result. The registry owns the fakes; the fields only observe them and must not be deleted.
 */
#include "support/fakes/FakePlatformServices.h"

#include "support/fakes/FakeAutostart.h"
#include "support/fakes/FakeClipboard.h"
#include "support/fakes/FakeCrashReportingService.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/fakes/FakeLocationService.h"
#include "support/fakes/FakePreferencesStore.h"
#include "support/fakes/FakePrintService.h"
#include "support/fakes/FakeSaveImageService.h"
#include "support/fakes/FakeScreenInfo.h"
#include "support/fakes/FakeSecureStore.h"
#include "support/fakes/FakeShareService.h"
#include "support/fakes/FakeToaster.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/FakeUrlLauncher.h"
#include "support/fakes/RecordingWindowManager.h"

namespace quoven::test {

namespace {

// The type of the pointer field passed in decides which fake is built, so a call needs no explicit
// template argument. Creating the object takes the complete class, hence the include of every fake
// above.
template <class Fake>
std::unique_ptr<Fake> made(Fake *&access)
{
    auto fake = std::make_unique<Fake>();
    // Taken before ownership leaves this function; handing on the unique_ptr does not move the
    // object itself, so the address stays right.
    access = fake.get();
    return fake;
}

}  // namespace

FakePlatform makeFakePlatformServices()
{
    FakePlatform fake;
    PlatformServices &services = fake.services;
    // Same order as the host, so order-sensitive code sees what it would see.
    services.setFileSelector(made(fake.fileSelector));
    services.setSecureStore(made(fake.secureStore));
    services.setSaveImage(made(fake.saveImage));
    services.setLocation(made(fake.location));
    services.setPrint(made(fake.print));
    services.setScreenInfo(made(fake.screenInfo));
    services.setShare(made(fake.share));
    services.setTray(made(fake.tray));
    services.setUrlLauncher(made(fake.urlLauncher));
    services.setWindowManager(made(fake.windowManager));
    services.setPreferences(made(fake.preferences));
    services.setClipboard(made(fake.clipboard));
    services.setToaster(made(fake.toaster));
    services.setAutostart(made(fake.autostart));
    services.setCrashReporting(made(fake.crashReporting));
    return fake;
}

}  // namespace quoven::test
