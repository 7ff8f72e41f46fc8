#pragma once

#include "core/platform/TrayService.h"

#include <QStringList>

namespace quoven::test {

// A tray that records what the app set up and lets a test click it.
class FakeTrayService final : public TrayService
{
public:
    bool isAvailable() const override { return available; }
    bool setIcon(const QStringList &pictureFiles) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void setClickHandler(std::function<void()> handler) override;
    bool show() override;
    void hide() override;
    // Records the message; answers false without a notification area or
    // before show().
    bool showMessage(const QString &title, const QString &body) override;
    void setMessageClickHandler(std::function<void()> handler) override;

    // A click on the last balloon message.
    void clickMessage();
    // A left click on the icon.
    void click();
    // Picks the menu entry with the key; false when there is none.
    bool trigger(const QString &key);
    // The menu's keys, "-" for separators.
    QStringList menuKeys() const;

    bool available = true;     // show() answers false without
    bool iconLoads = true;     // setIcon() answers false without
    QStringList calls;
    QStringList iconFiles;
    QString toolTip;
    QList<TrayMenuItem> menu;
    bool shown = false;
    QStringList messages;  // "title|body"

private:
    std::function<void()> m_clicked;
    std::function<void()> m_messageClicked;
};

}  // namespace quoven::test
