#include "host/SystemToaster.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/Toaster.h"
#include "core/platform/TrayService.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <windows.h>
#include <shobjidl.h>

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

// Toasts of the Windows notification centre: two text lines, the payload as
// the launch argument, the audio source, and the toast's id as its tag so
// that a toast with the same id replaces the earlier one. Clicks arrive on a
// notification-centre thread and are handed to the UI thread.
class WindowsToaster final : public Toaster
{
public:
    explicit WindowsToaster(TrayService &tray) : m_tray(tray)
    {
        m_guard = new QObject();
        m_tray.setMessageClickHandler([this] {
            if (m_activated)
                m_activated(m_trayPayload);
        });
    }
    ~WindowsToaster() override
    {
        m_tray.setMessageClickHandler({});
        delete m_guard;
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
            QPointer<QObject> guard(m_guard);
            const std::optional<QString> payload = toast.payload;
            notification.Activated([this, guard, payload](const wun::ToastNotification &, const auto &) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, guard, payload] {
                        if (guard && m_activated)
                            m_activated(payload);
                    },
                    Qt::QueuedConnection);
            });
            m_notifier.Show(notification);
        } catch (const winrt::hresult_error &error) {
            throw PlatformFailure(QStringLiteral("toast refused: ") + fromToastText(error.message()));
        }
        co_return;
    }

    void setActivationHandler(std::function<void(const std::optional<QString> &)> handler) override
    {
        m_activated = std::move(handler);
    }

private:
    TrayService &m_tray;
    QObject *m_guard = nullptr;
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
