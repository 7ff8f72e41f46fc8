#pragma once

#include "core/platform/PlatformServices.h"

namespace quoven::test {

class FakeAutostart;
class FakeClipboard;
class FakeCrashReportingService;
class FakeFileSelector;
class FakeLocationService;
class FakePreferencesStore;
class FakePrintService;
class FakeSaveImageService;
class FakeScreenInfo;
class FakeSecureStore;
class FakeShareService;
class FakeToaster;
class FakeTrayService;
class FakeUrlLauncher;
class RecordingWindowManager;

// A registry filled with fakes, and direct access to each of them. The
// pointers stay valid as long as `services` lives (also after a move).
// Biometric prompt and push keep the registry's stand-ins.
struct FakePlatform
{
    PlatformServices services;
    FakeFileSelector *fileSelector = nullptr;
    FakeSecureStore *secureStore = nullptr;
    FakeSaveImageService *saveImage = nullptr;
    FakeLocationService *location = nullptr;
    FakePrintService *print = nullptr;
    FakeScreenInfo *screenInfo = nullptr;
    FakeShareService *share = nullptr;
    FakeTrayService *tray = nullptr;
    FakeUrlLauncher *urlLauncher = nullptr;
    RecordingWindowManager *windowManager = nullptr;
    FakePreferencesStore *preferences = nullptr;
    FakeClipboard *clipboard = nullptr;
    FakeToaster *toaster = nullptr;
    FakeAutostart *autostart = nullptr;
    FakeCrashReportingService *crashReporting = nullptr;
};

FakePlatform makeFakePlatformServices();

}  // namespace quoven::test
