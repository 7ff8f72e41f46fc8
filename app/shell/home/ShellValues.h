#pragma once

#include "core/session/SignedInUser.h"
#include "core/router/NavCatalogue.h"
#include "shell/home/ShellPaths.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace quoven {

// What the shell works out on every rebuild and hands to its parts.
struct ShellValues
{
    bool vietnamese = true;
    QString location;
    std::optional<SignedInUser> user;
    QStringList permissions;
    QString role;
    QString languageCode = QStringLiteral("vi");
    QStringList attentionRoutes;
    QList<NavGroup> allowedGroups;
    QString title;
    QString subtitle;
    bool gateOn = false;
    ShellWidth width = ShellWidth::wide;
    bool onTables = false;

    QList<NavEntry> allowedEntries() const;
    QString userName() const { return user ? user->fullName : QString(); }
};

// The catalogue's groups reduced to the entries the role and permission set
// may open; empty groups dropped, order kept.
QList<NavGroup> allowedNavGroups(const QString &role, const QStringList &permissions);

// The shell's actions, handed to the parts.
struct ShellCallbacks
{
    std::function<void(const QString &path)> navigate;
    // The account menu as a sheet (narrow windows).
    std::function<void()> openAccountSheet;
    // The account menu as a flyout next to `anchor`; `beforeAction` runs with
    // the chosen key first.
    std::function<void(QWidget *anchor, bool above, Qt::Alignment alignment,
                       std::function<void(const QString &)> beforeAction)>
        openAccountFlyout;
    std::function<void()> signOut;
    std::function<void(const QString &key)> accountAction;
};

}  // namespace quoven
