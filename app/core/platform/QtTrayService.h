/*
 * The tray service's state: the Qt icon, its menu and two click handlers. The Qt classes are only
 * forward-declared, which the unique_ptr members allow because the constructor and destructor are
 * defined in the source file, where the types are complete.
 */
#pragma once

#include "core/platform/TrayService.h"

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quoven {

// The tray icon through QSystemTrayIcon.
class QtTrayService final : public TrayService
{
public:
    QtTrayService();
    ~QtTrayService() override;

    bool isAvailable() const override;
    bool setIcon(const QStringList &pictureFiles) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void setClickHandler(std::function<void()> handler) override;
    bool show() override;
    void hide() override;
    bool showMessage(const QString &title, const QString &body) override;
    void setMessageClickHandler(std::function<void()> handler) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    // Owned here, as the icon only refers to its menu; null until setMenu() is called.
    std::unique_ptr<QMenu> m_menu;
    // While a handler is empty, its click is ignored.
    std::function<void()> m_clicked;
    std::function<void()> m_messageClicked;
};

}  // namespace quoven
