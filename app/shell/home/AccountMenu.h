#pragma once

#include "core/session/SignedInUser.h"
#include "shell/home/ShellWidgets.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace quoven {

class AppLocalizations;
class AppRouter;
class ProviderContainer;

// One row of the account menu; `key` is what the row hands back.
struct AccountMenuRow
{
    QString key;
    QString text;
    bool danger = false;         // the ways out, in dark red
    bool dividerBefore = false;  // the sign-out group starts after a line
    bool operator==(const AccountMenuRow &) const = default;
};

// The rows for a user, in their fixed order.
// The icon of an account-menu row, by the row's key.
QString accountMenuIconOf(const QString &key);

QList<AccountMenuRow> accountMenuRows(const QString &role, const QString &languageCode, bool biometricSupported,
                                      bool fullScreen, const AppLocalizations &texts);
// The role label, with " · " and the store name when a store with a name is chosen.
QString accountMenuRoleLine(const QString &role, const QString &storeName, const AppLocalizations &texts);

// The panel: who is signed in and the account actions. Each row calls
// `onSelect` with its key.
class AccountMenu : public ShellCard
{
    Q_OBJECT
public:
    AccountMenu(ProviderContainer &container, const std::optional<SignedInUser> &user,
                std::function<void(const QString &key)> onSelect, QWidget *parent = nullptr);
    QStringList rowKeys() const { return m_keys; }

private:
    QStringList m_keys;
};

// What an account action needs from the screen that runs it.
struct ShellActionContext
{
    ProviderContainer *container = nullptr;
    QPointer<AppRouter> router;
    QPointer<QWidget> from;  // the calling screen; nothing runs once it is gone
};

// The language code in force ("vi" when none is chosen).
QString currentLanguageCode(ProviderContainer &container);

// Runs the action of an account-menu key; unknown keys do nothing.
void handleAccountMenuAction(const ShellActionContext &context, const QString &key);

// Opens the personal-profile dialog from a widget (the one opener).
std::function<void(QWidget *)> personalProfileOpener(ProviderContainer *c);

// The account menu as a centred sheet (narrow windows); a chosen key runs
// through handleAccountMenuAction.
void openAccountMenu(const ShellActionContext &context, const std::optional<SignedInUser> &user);
// The account menu as a flyout next to `anchor`; `beforeAction` runs with the
// key before the action (the rail sheet closes itself there).
void openAccountMenuFlyout(const ShellActionContext &context, const std::optional<SignedInUser> &user,
                           QWidget *anchor, bool above, Qt::Alignment alignment,
                           std::function<void(const QString &key)> beforeAction = {});

// Asks, then signs out of this PC.
void confirmSignOut(const ShellActionContext &context);

}  // namespace quoven
