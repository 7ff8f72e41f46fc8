/*
 * Puts an icon with a menu, a tooltip and balloon messages into the notification area through one
 * QSystemTrayIcon, created with the service. Its signals are connected once, in the constructor,
 * to lambdas that look up the current handler when they fire, so a handler can be set or replaced
 * at any time. Showing the icon first checks that the desktop has a tray, and a message also needs
 * the icon to be visible.
 */
#include "core/platform/QtTrayService.h"

#include "core/platform/PngPictures.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace quoven {

QtTrayService::QtTrayService() : m_icon(std::make_unique<QSystemTrayIcon>())
{
    // The icon is also the context object of the connections, so they end with it and cannot call
    // into a service that is gone.
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Trigger is the plain click; a double click or a request for the context
                         // menu arrives with another reason and is passed over.
                         if (reason == QSystemTrayIcon::Trigger && m_clicked)
                             m_clicked();
                     });
    QObject::connect(m_icon.get(), &QSystemTrayIcon::messageClicked, m_icon.get(), [this] {
        if (m_messageClicked)
            m_messageClicked();
    });
}

QtTrayService::~QtTrayService()
{
    if (m_icon)
        m_icon->hide();
}

bool QtTrayService::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayService::setIcon(const QStringList &pictureFiles)
{
    // PNG files are read as PNG (PngPictures.h: no image-format plugin is
    // loaded); any other kind, the Windows build's .ico, through its plugin.
    QStringList png;
    QIcon icon;
    for (const QString &file : pictureFiles) {
        if (!QFileInfo(file).isFile())
            continue;
        if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            png << file;
        else
            icon.addFile(file);
    }
    if (!png.isEmpty())
        icon = iconFromPngFiles(png);
    // No sizes means that no picture could be read; the icon set earlier then stays in place.
    if (icon.availableSizes().isEmpty())
        return false;
    m_icon->setIcon(icon);
    return true;
}

void QtTrayService::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
}

void QtTrayService::setMenu(const QList<TrayMenuItem> &items)
{
    auto menu = std::make_unique<QMenu>();
    for (const TrayMenuItem &item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.label);
        // The callback is copied into the connection because the items belong to the caller and
        // may be gone when the entry is clicked.
        if (item.onTriggered)
            QObject::connect(action, &QAction::triggered, action, [callback = item.onTriggered] { callback(); });
    }
    // The icon does not take ownership of its menu, so m_menu keeps it alive. The icon is switched
    // to the new menu before the assignment destroys the old one.
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

void QtTrayService::setClickHandler(std::function<void()> handler)
{
    m_clicked = std::move(handler);
}

bool QtTrayService::show()
{
    if (!isAvailable())
        return false;
    m_icon->show();
    return true;
}

bool QtTrayService::showMessage(const QString &title, const QString &body)
{
    if (!isAvailable() || !m_icon->isVisible())
        return false;
    m_icon->showMessage(title, body, QSystemTrayIcon::Information);
    return true;
}

void QtTrayService::setMessageClickHandler(std::function<void()> handler)
{
    m_messageClicked = std::move(handler);
}

void QtTrayService::hide()
{
    m_icon->hide();
}

}  // namespace quoven
