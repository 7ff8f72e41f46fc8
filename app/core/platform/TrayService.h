#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QStringList>
#include <functional>

namespace quoven {

// One entry of the tray icon's context menu.
struct TrayMenuItem
{
    QString key;    // names the entry for the app and its tests
    QString label;  // empty for a separator
    std::function<void()> onTriggered;
    bool separator = false;

    static TrayMenuItem separatorItem() { return {QString(), QString(), {}, true}; }
};

// The notification-area icon with its tooltip and context menu.
class TrayService
{
public:
    virtual ~TrayService() = default;

    // Whether this desktop has a notification area at all.
    virtual bool isAvailable() const = 0;
    // The picture, one file per size. Answers false when none of them can
    // be loaded.
    virtual bool setIcon(const QStringList &pictureFiles) = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual void setMenu(const QList<TrayMenuItem> &items) = 0;
    // A plain (left) click on the icon; the right click opens the menu.
    virtual void setClickHandler(std::function<void()> handler) = 0;
    // Answers false when there is no notification area to show it in.
    virtual bool show() = 0;
    virtual void hide() = 0;

    // A balloon message at the icon, where the desktop has no notification
    // service of its own. Answers false when it cannot be shown.
    virtual bool showMessage(const QString &title, const QString &body)
    {
        Q_UNUSED(title);
        Q_UNUSED(body);
        return false;
    }
    // A click on the last balloon message.
    virtual void setMessageClickHandler(std::function<void()> handler) { Q_UNUSED(handler); }
};

}  // namespace quoven
