/*
 * Imitates the tray in memory: setters keep what the app supplied, and click(), trigger() and
 * clickMessage() run the stored handlers as a user's action would. Icon, tooltip, menu, click
 * handler, show and hide calls go to `calls` in order, balloon messages to `messages` instead. A
 * message is accepted only after a successful show() with no hide() since.
 */
#include "support/fakes/FakeTrayService.h"

namespace quoven::test {

bool FakeTrayService::setIcon(const QStringList &pictureFiles)
{
    calls.append(QStringLiteral("setIcon ") + pictureFiles.join(u' '));
    // A refused icon is logged yet leaves the previous files in iconFiles.
    if (!iconLoads)
        return false;
    iconFiles = pictureFiles;
    return true;
}

void FakeTrayService::setToolTip(const QString &text)
{
    calls.append(QStringLiteral("setToolTip ") + text);
    toolTip = text;
}

void FakeTrayService::setMenu(const QList<TrayMenuItem> &items)
{
    calls.append(QStringLiteral("setMenu"));
    menu = items;
}

void FakeTrayService::setClickHandler(std::function<void()> handler)
{
    calls.append(QStringLiteral("setClickHandler"));
    m_clicked = std::move(handler);
}

bool FakeTrayService::show()
{
    calls.append(QStringLiteral("show"));
    shown = available;
    return available;
}

void FakeTrayService::hide()
{
    calls.append(QStringLiteral("hide"));
    shown = false;
}

void FakeTrayService::click()
{
    if (m_clicked)
        m_clicked();
}

bool FakeTrayService::trigger(const QString &key)
{
    for (const TrayMenuItem &item : std::as_const(menu)) {
        // Separators are skipped even if their key matches. The first matching entry answers true
        // even without a handler, since true means found, not run.
        if (!item.separator && item.key == key) {
            if (item.onTriggered)
                item.onTriggered();
            return true;
        }
    }
    return false;
}

QStringList FakeTrayService::menuKeys() const
{
    QStringList keys;
    for (const TrayMenuItem &item : menu)
        keys.append(item.separator ? QStringLiteral("-") : item.key);
    return keys;
}

}  // namespace quoven::test

namespace quoven::test {

bool FakeTrayService::showMessage(const QString &title, const QString &body)
{
    // `available` is checked again because a test may turn it off after show() succeeded, which
    // leaves `shown` true.
    if (!available || !shown)
        return false;
    messages.append(title + QLatin1Char('|') + body);
    return true;
}

void FakeTrayService::setMessageClickHandler(std::function<void()> handler)
{
    m_messageClicked = std::move(handler);
}

void FakeTrayService::clickMessage()
{
    if (m_messageClicked)
        m_messageClicked();
}

}  // namespace quoven::test
