/*
 * Supplies objects for platform services that have no real implementation, so callers always have
 * something to call. Most classes hold a FirstUseLog and answer in one of two ways: note() logs
 * and the method returns an empty or false result, or fail() logs and throws PlatformFailure. The
 * secure store and the preferences keep real values in memory. Biometrics, push and crash
 * reporting answer silently. The classes are private to this code and are reached through the make
 * functions at the end.
 */
#include "core/platform/NullServices.h"

#include "core/platform/Autostart.h"
#include "core/platform/BiometricPrompt.h"
#include "core/platform/Clipboard.h"
#include "core/platform/CrashReportingService.h"
#include "core/platform/FileSelector.h"
#include "core/platform/LocationService.h"
#include "core/platform/PlatformFailure.h"
#include "core/platform/PlatformLog.h"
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

#include <QHash>
#include <QVariantMap>

namespace quoven {

namespace {

// Logs the first use of a missing service, once per stand-in.
class FirstUseLog
{
public:
    // Only the pointer is kept, so the text must outlive this object; the string literals passed
    // below do.
    explicit FirstUseLog(const char *service) : m_service(service) {}

    // Only the first call logs, whatever the operation: after show() has logged, hide() on the
    // same object stays quiet.
    void note(const char *operation) const
    {
        if (m_logged)
            return;
        m_logged = true;
        qCWarning(lcPlatform).noquote() << QStringLiteral("[platform] no %1 on this system; %2 does nothing")
                                               .arg(QLatin1String(m_service), QLatin1String(operation));
    }

    // Shares the single log line with note() but throws on every call, so a repeated attempt still
    // reaches the caller as an error.
    [[noreturn]] void fail(const char *operation) const
    {
        note(operation);
        throw PlatformFailure(QStringLiteral("%1 is not available on this system").arg(QLatin1String(m_service)));
    }

private:
    const char *m_service;
    // Mutable because const queries such as screens() and text() log through note() as well.
    mutable bool m_logged = false;
};

// Answers with no file rather than an error, so a caller must treat an empty result as nothing
// chosen.
class NullFileSelector final : public FileSelector
{
public:
    QCoro::Task<std::optional<QString>> openFile(FileDialogOptions) override
    {
        m_log.note("openFile");
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> openFiles(FileDialogOptions) override
    {
        m_log.note("openFiles");
        co_return {};
    }
    QCoro::Task<std::optional<QString>> savePath(FileDialogOptions) override
    {
        m_log.note("savePath");
        co_return std::nullopt;
    }

private:
    FirstUseLog m_log{"file selector"};
};

// Secrets stay in this process only: never in a file.
class MemorySecureStore final : public SecureStore
{
public:
    // The reference parameters are used before the call returns: QCoro tasks start at once and
    // this body never suspends. A co_await placed before their use would call for copies.
    QCoro::Task<std::optional<QString>> read(const QString &key) override
    {
        noteUse();
        // contains() tells a missing key from a stored empty string: a key written as empty
        // returns an empty string, an unknown key returns nullopt.
        co_return m_values.contains(key) ? std::optional(m_values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(const QString &key, const QString &value) override
    {
        noteUse();
        m_values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(const QString &key) override
    {
        noteUse();
        m_values.remove(key);
        co_return;
    }

private:
    // Has its own flag and message instead of a FirstUseLog, because this store does work; the
    // secrets are lost only when the store is destroyed.
    void noteUse()
    {
        if (m_logged)
            return;
        m_logged = true;
        qCWarning(lcPlatform) << "[auth] no secure store on this system; secrets are kept in memory for this run only";
    }

    bool m_logged = false;
    QHash<QString, QString> m_values;
};

// Fails instead of returning nullopt, so a caller cannot take the missing service for an ordinary
// empty result.
class NullSaveImage final : public SaveImageService
{
public:
    QCoro::Task<std::optional<QString>> saveImage(QByteArray, QString) override
    {
        m_log.fail("saveImage");
        // Not reached, since fail() does not return. The co_return makes this function a
        // coroutine, so the exception is kept in the task and thrown at co_await; without it the
        // call itself would throw.
        co_return std::nullopt;
    }

private:
    FirstUseLog m_log{"image saving"};
};

// The queries answer that location is off and denied, and only currentPosition() throws. A caller
// that checks first and stops there does not meet the exception.
class NullLocation final : public LocationService
{
public:
    QCoro::Task<bool> isServiceEnabled() override
    {
        m_log.note("isServiceEnabled");
        co_return false;
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        m_log.note("checkPermission");
        co_return LocationPermission::denied;
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        m_log.note("requestPermission");
        co_return LocationPermission::denied;
    }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds) override
    {
        m_log.fail("currentPosition");
        co_return GeoPosition{};
    }

private:
    FirstUseLog m_log{"location service"};
};

// Throws rather than returning PrintOutcome::cancelled, which would look like the user's own
// choice.
class NullPrint final : public PrintService
{
public:
    QCoro::Task<PrintOutcome> print(PrintDocument) override
    {
        m_log.fail("print");
        co_return PrintOutcome::cancelled;
    }

private:
    FirstUseLog m_log{"printing"};
};

// The screen list is empty, so callers must not take a first screen without checking.
class NullScreenInfo final : public ScreenInfo
{
public:
    QList<ScreenDescription> screens() const override
    {
        m_log.note("screens");
        return {};
    }

private:
    FirstUseLog m_log{"screen information"};
};

// Both operations throw but share one log line: once shareFile() has logged, shareText() throws
// without logging.
class NullShare final : public ShareService
{
public:
    QCoro::Task<> shareFile(QString, QString) override
    {
        m_log.fail("shareFile");
        co_return;
    }
    QCoro::Task<> shareText(QString, QString) override
    {
        m_log.fail("shareText");
        co_return;
    }

private:
    FirstUseLog m_log{"share facility"};
};

// isAvailable(), setIcon() and show() return false, which tells callers that no tray icon will
// appear. The void methods drop their arguments, so a click handler set here is never called.
class NullTray final : public TrayService
{
public:
    bool isAvailable() const override
    {
        m_log.note("isAvailable");
        return false;
    }
    bool setIcon(const QStringList &) override
    {
        m_log.note("setIcon");
        return false;
    }
    void setToolTip(const QString &) override { m_log.note("setToolTip"); }
    void setMenu(const QList<TrayMenuItem> &) override { m_log.note("setMenu"); }
    void setClickHandler(std::function<void()>) override { m_log.note("setClickHandler"); }
    bool show() override
    {
        m_log.note("show");
        return false;
    }
    void hide() override { m_log.note("hide"); }

private:
    FirstUseLog m_log{"tray"};
};

class NullUrlLauncher final : public UrlLauncher
{
public:
    QCoro::Task<bool> openUrl(const QUrl &) override
    {
        m_log.note("openUrl");
        // Nothing was opened; the caller learns it from this result, not from an exception.
        co_return false;
    }

private:
    FirstUseLog m_log{"URL launcher"};
};

// Acts as a window that is never shown: the commands change nothing, and the state queries stay
// false even after show() or maximize(). Only the prevent-close flag is remembered.
class NullWindowManager final : public WindowManager
{
public:
    QMainWindow *mainWindow() const override
    {
        m_log.note("mainWindow");
        // Callers must check for null before using the window.
        return nullptr;
    }
    void show() override { m_log.note("show"); }
    void hide() override { m_log.note("hide"); }
    void focus() override { m_log.note("focus"); }
    void restore() override { m_log.note("restore"); }
    void minimize() override { m_log.note("minimize"); }
    void maximize() override { m_log.note("maximize"); }
    void unmaximize() override { m_log.note("unmaximize"); }
    // The state queries do not log, so polling them does not use up the one warning.
    bool isVisible() const override { return false; }
    bool isMinimized() const override { return false; }
    bool isMaximized() const override { return false; }
    void setFullScreen(bool) override { m_log.note("setFullScreen"); }
    bool isFullScreen() const override { return false; }
    void setPreventClose(bool on) override
    {
        m_log.note("setPreventClose");
        m_preventClose = on;
    }
    bool isPreventClose() const override { return m_preventClose; }
    // The handler is dropped, so close() and destroy() do not call it.
    void setCloseRequestedHandler(std::function<void()>) override { m_log.note("setCloseRequestedHandler"); }
    void close() override { m_log.note("close"); }
    void destroy() override { m_log.note("destroy"); }
    void setTitle(const QString &) override { m_log.note("setTitle"); }

private:
    FirstUseLog m_log{"window manager"};
    bool m_preventClose = false;
};

// Values set here can be read back during the run, but nothing is loaded at the start or written
// by sync().
class MemoryPreferences final : public PreferencesStore
{
public:
    QVariant value(const QString &key, const QVariant &defaultValue) const override
    {
        m_log.note("value");
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value) override
    {
        m_log.note("setValue");
        m_values.insert(key, value);
    }
    void remove(const QString &key) override { m_values.remove(key); }
    bool contains(const QString &key) const override { return m_values.contains(key); }
    void sync() override {}

private:
    FirstUseLog m_log{"preferences file (values last for this run)"};
    QVariantMap m_values;
};

// Text set here is not kept: text() returns an empty string even right after setText().
class NullClipboard final : public Clipboard
{
public:
    void setText(const QString &) override { m_log.note("setText"); }
    QString text() const override
    {
        m_log.note("text");
        return {};
    }

private:
    FirstUseLog m_log{"clipboard"};
};

// initialize() returns false to say that toasts will not appear. show() still completes normally,
// and the activation handler is dropped because no toast can be activated.
class NullToaster final : public Toaster
{
public:
    QCoro::Task<bool> initialize(ToasterRegistration) override
    {
        m_log.note("initialize");
        co_return false;
    }
    QCoro::Task<> show(Toast) override
    {
        m_log.note("show");
        co_return;
    }
    void setActivationHandler(std::function<void(const std::optional<QString> &)>) override {}

private:
    FirstUseLog m_log{"toaster"};
};

// Only enable() throws, because the requested state cannot be reached. disable() just logs:
// autostart is already off, as isEnabled() reports.
class NullAutostart final : public Autostart
{
public:
    QCoro::Task<bool> isEnabled(QString) override
    {
        m_log.note("isEnabled");
        co_return false;
    }
    QCoro::Task<> enable(AutostartEntry) override
    {
        m_log.fail("enable");
        co_return;
    }
    QCoro::Task<> disable(QString) override
    {
        m_log.note("disable");
        co_return;
    }
    QCoro::Task<std::optional<QString>> readCommand(QString) override
    {
        m_log.note("readCommand");
        co_return std::nullopt;
    }

private:
    FirstUseLog m_log{"autostart"};
};

// Also the real answer on desktop builds: no biometrics.
class NullBiometricPrompt final : public BiometricPrompt
{
public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<BiometricResult> authenticate(QString) override { co_return BiometricResult::unavailable; }
};

// Also the real answer on desktop builds: no vendor push channel.
class NullPush final : public PushService
{
public:
    // initialize() and reset() complete normally, so callers learn that push is missing from this
    // result or from the empty token.
    bool isSupported() const override { return false; }
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<std::optional<QString>> deviceToken() override { co_return std::nullopt; }
    QCoro::Task<> reset() override { co_return; }
};

// Drops reports without a log line or an exception, so reporting an error cannot raise another
// one.
class NullCrashReporting final : public CrashReportingService
{
public:
    bool isInitialized() const override { return false; }
    QCoro::Task<> setCollectionEnabled(bool) override { co_return; }
    QCoro::Task<> setUser(QString) override { co_return; }
    QCoro::Task<> recordError(QString, QString) override { co_return; }
};

}  // namespace

// Each call makes a new object with its own state: two stores from makeNullSecureStore() do not
// see each other's secrets. The caller owns the result.
std::unique_ptr<FileSelector> makeNullFileSelector() { return std::make_unique<NullFileSelector>(); }
std::unique_ptr<SecureStore> makeNullSecureStore() { return std::make_unique<MemorySecureStore>(); }
std::unique_ptr<SaveImageService> makeNullSaveImage() { return std::make_unique<NullSaveImage>(); }
std::unique_ptr<LocationService> makeNullLocation() { return std::make_unique<NullLocation>(); }
std::unique_ptr<PrintService> makeNullPrint() { return std::make_unique<NullPrint>(); }
std::unique_ptr<ScreenInfo> makeNullScreenInfo() { return std::make_unique<NullScreenInfo>(); }
std::unique_ptr<ShareService> makeNullShare() { return std::make_unique<NullShare>(); }
std::unique_ptr<TrayService> makeNullTray() { return std::make_unique<NullTray>(); }
std::unique_ptr<UrlLauncher> makeNullUrlLauncher() { return std::make_unique<NullUrlLauncher>(); }
std::unique_ptr<WindowManager> makeNullWindowManager() { return std::make_unique<NullWindowManager>(); }
std::unique_ptr<PreferencesStore> makeNullPreferences() { return std::make_unique<MemoryPreferences>(); }
std::unique_ptr<Clipboard> makeNullClipboard() { return std::make_unique<NullClipboard>(); }
std::unique_ptr<Toaster> makeNullToaster() { return std::make_unique<NullToaster>(); }
std::unique_ptr<Autostart> makeNullAutostart() { return std::make_unique<NullAutostart>(); }
std::unique_ptr<BiometricPrompt> makeNullBiometricPrompt() { return std::make_unique<NullBiometricPrompt>(); }
std::unique_ptr<PushService> makeNullPush() { return std::make_unique<NullPush>(); }
std::unique_ptr<CrashReportingService> makeNullCrashReporting() { return std::make_unique<NullCrashReporting>(); }

}  // namespace quoven
