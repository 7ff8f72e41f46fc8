#include "host/SystemToaster.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/Toaster.h"
#include "core/platform/TrayService.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <windows.h>
#include <NotificationActivationCallback.h>
#include <shobjidl.h>

#include <atomic>

#include <winrt/Windows.Data.Xml.Dom.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.UI.Notifications.h>

namespace quoven {

namespace {

namespace wdx = winrt::Windows::Data::Xml::Dom;
namespace wun = winrt::Windows::UI::Notifications;

winrt::hstring toastText(const QString &text)
{
    return winrt::hstring(reinterpret_cast<const wchar_t *>(text.utf16()), uint32_t(text.size()));
}

QString fromToastText(const winrt::hstring &text)
{
    return QString::fromWCharArray(text.c_str(), int(text.size()));
}

// The app user model id must be known to the notification centre before it
// shows a toast of an unpackaged program: its display name and activator
// are kept under the current user's classes.
void registerToastIdentity(const ToasterRegistration &registration)
{
    const std::wstring keyPath = L"Software\\Classes\\AppUserModelId\\" + registration.appId.toStdWString();
    HKEY key = nullptr;
    const LSTATUS opened = RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                           &key, nullptr);
    if (opened != ERROR_SUCCESS)
        throw PlatformFailure(QStringLiteral("toast identity: registry open failed, Windows error %1").arg(qint64(opened)));
    const auto writeText = [key](const wchar_t *name, const QString &value) {
        const std::wstring text = value.toStdWString();
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                              DWORD((text.size() + 1) * sizeof(wchar_t)));
    };
    LSTATUS written = writeText(L"DisplayName", registration.appName);
    if (written == ERROR_SUCCESS && !registration.activatorId.isEmpty())
        written = writeText(L"CustomActivator", QLatin1Char('{') + registration.activatorId + QLatin1Char('}'));
    RegCloseKey(key);
    if (written != ERROR_SUCCESS)
        throw PlatformFailure(QStringLiteral("toast identity: registry write failed, Windows error %1").arg(qint64(written)));
}

// Where clicks on toasts end up, on the UI thread. Set by the toaster; a
// click that arrives before (Windows starts the program to deliver it) waits
// for it.
std::function<void(const std::optional<QString> &)> &toastActivationSink()
{
    static std::function<void(const std::optional<QString> &)> sink;
    return sink;
}
std::optional<std::optional<QString>> &pendingToastActivation()
{
    static std::optional<std::optional<QString>> pending;
    return pending;
}

void deliverToastActivation(const std::optional<QString> &payload)
{
    if (toastActivationSink())
        toastActivationSink()(payload);
    else
        pendingToastActivation() = payload;
}

// The notification centre's callback for a click, also on toasts that sit in
// the action centre after the program that showed them ended. It arrives on
// a COM thread and is handed to the UI thread.
class ToastActivationCallback final : public INotificationActivationCallback
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == __uuidof(INotificationActivationCallback)) {
            *object = static_cast<INotificationActivationCallback *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Activate(LPCWSTR, LPCWSTR invokedArgs, const NOTIFICATION_USER_INPUT_DATA *,
                                       ULONG) override
    {
        std::optional<QString> payload;
        if (invokedArgs && *invokedArgs)
            payload = QString::fromWCharArray(invokedArgs);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [payload] { deliverToastActivation(payload); }, Qt::QueuedConnection);
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

class ToastActivatorFactory final : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One static instance for the life of the process.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *callback = new ToastActivationCallback();
        const HRESULT result = callback->QueryInterface(riid, object);
        callback->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// Makes the activator known: the class under the current user's classes,
// started as this program, and registered in this process so that clicks
// reach the running instance.
bool registerToastActivator(const QString &activatorId)
{
    if (activatorId.isEmpty())
        return false;
    const std::wstring braced = (QLatin1Char('{') + activatorId + QLatin1Char('}')).toStdWString();
    CLSID clsid{};
    if (FAILED(CLSIDFromString(braced.c_str(), &clsid)))
        return false;
    const std::wstring keyPath = L"Software\\Classes\\CLSID\\" + braced + L"\\LocalServer32";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring command =
        (QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + QLatin1Char('"'))
            .toStdWString();
    const LSTATUS written = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(command.c_str()),
                                           DWORD((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (written != ERROR_SUCCESS)
        return false;
    static ToastActivatorFactory factory;
    DWORD cookie = 0;
    return SUCCEEDED(CoRegisterClassObject(clsid, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
}

// Toasts of the Windows notification centre: two text lines, the payload as
// the launch argument, the audio source, and the toast's id as its tag so
// that a toast with the same id replaces the earlier one. Clicks arrive on a
// notification-centre thread and are handed to the UI thread.
class WindowsToaster final : public Toaster
{
public:
    explicit WindowsToaster(TrayService &tray) : m_tray(tray)
    {
        m_tray.setMessageClickHandler([this] {
            if (m_activated)
                m_activated(m_trayPayload);
        });
    }
    ~WindowsToaster() override
    {
        m_tray.setMessageClickHandler({});
        toastActivationSink() = {};
    }

    QCoro::Task<bool> initialize(ToasterRegistration registration) override
    {
        m_appId = registration.appId;
        try {
            winrt::init_apartment(winrt::apartment_type::single_threaded);
        } catch (const winrt::hresult_error &) {
            // The host already set the thread's apartment up.
        }
        const HRESULT set = SetCurrentProcessExplicitAppUserModelID(reinterpret_cast<PCWSTR>(m_appId.utf16()));
        if (FAILED(set))
            throw PlatformFailure(QStringLiteral("toast identity: app id refused, HRESULT %1").arg(qint64(set)));
        registerToastIdentity(registration);
        // Without the activator, clicks are taken from the toasts this
        // process still holds.
        m_comActivation = registerToastActivator(registration.activatorId);
        try {
            m_notifier = wun::ToastNotificationManager::CreateToastNotifier(toastText(m_appId));
        } catch (const winrt::hresult_error &error) {
            m_notifier = nullptr;
            throw PlatformFailure(QStringLiteral("toast notifier: ") + fromToastText(error.message()));
        }
        co_return true;
    }

    QCoro::Task<> show(Toast toast) override
    {
        if (!m_notifier) {
            if (!m_tray.showMessage(toast.title, toast.body))
                throw PlatformFailure(QStringLiteral("toasts are not initialised"));
            m_trayPayload = toast.payload;
            co_return;
        }
        try {
            wdx::XmlDocument document;
            document.LoadXml(L"<toast><visual><binding template=\"ToastGeneric\"><text/><text/></binding></visual>"
                             L"<audio/></toast>");
            // Texts go in as text nodes, never as markup.
            const auto texts = document.GetElementsByTagName(L"text");
            texts.Item(0).AppendChild(document.CreateTextNode(toastText(toast.title)));
            texts.Item(1).AppendChild(document.CreateTextNode(toastText(toast.body)));
            const auto audio = document.GetElementsByTagName(L"audio").Item(0).as<wdx::XmlElement>();
            if (!toast.sound.isEmpty())
                audio.SetAttribute(L"src", toastText(toast.sound));
            audio.SetAttribute(L"loop", L"false");
            audio.SetAttribute(L"silent", L"false");
            const auto root = document.DocumentElement();
            if (toast.payload)
                root.SetAttribute(L"launch", toastText(*toast.payload));

            wun::ToastNotification notification(document);
            // Tags are limited to 64 characters; the ids are short numbers.
            notification.Tag(toastText(toast.id.left(64)));
            if (!m_comActivation) {
                const std::optional<QString> payload = toast.payload;
                notification.Activated([payload](const wun::ToastNotification &, const winrt::Windows::Foundation::IInspectable &) {
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [payload] { deliverToastActivation(payload); },
                        Qt::QueuedConnection);
                });
            }
            m_notifier.Show(notification);
        } catch (const winrt::hresult_error &error) {
            throw PlatformFailure(QStringLiteral("toast refused: ") + fromToastText(error.message()));
        }
        co_return;
    }

    void setActivationHandler(std::function<void(const std::optional<QString> &)> handler) override
    {
        m_activated = std::move(handler);
        toastActivationSink() = m_activated;
        if (m_activated && pendingToastActivation()) {
            const std::optional<QString> payload = *std::exchange(pendingToastActivation(), std::nullopt);
            m_activated(payload);
        }
    }

private:
    TrayService &m_tray;
    bool m_comActivation = false;
    QString m_appId;
    wun::ToastNotifier m_notifier{nullptr};
    std::function<void(const std::optional<QString> &)> m_activated;
    std::optional<QString> m_trayPayload;
};

}  // namespace

std::unique_ptr<Toaster> makeSystemToaster(TrayService &tray)
{
    return std::make_unique<WindowsToaster>(tray);
}

}  // namespace quoven
