#pragma once

#include "staff/Invite.h"
#include "staff/StaffAccount.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quoven {

class InviteHistoryPanel;
class OpenInvitesPanel;
class PageRefresh;
class ProviderContainer;

// "/staff": with "hr.write" the create button, the open codes with Revoke
// and the history; then every sign-in account of the store with its role
// and state and the way into its permissions.
class StoreAccountsScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit StoreAccountsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<QString> &revokingId() const { return m_revoking; }
    // Revokes at once (there is no confirmation); one revoke at a time.
    void revokeInviteWithFeedback(const Invite &invite);

private:
    bool canWriteHr() const;
    void rebuildTop();
    void setRevoking(const std::optional<QString> &id);
    static QCoro::Task<> runRevoke(QPointer<StoreAccountsScreen> self, ProviderContainer *container, QWidget *host,
                                   Invite invite);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QVBoxLayout *m_top;
    QPointer<OpenInvitesPanel> m_open;
    QPointer<InviteHistoryPanel> m_history;
    std::optional<bool> m_shownWrite;
    std::optional<QString> m_revoking;
    PageRefresh *m_refresh;
};

// Drops the account list and every invite list, so both load again.
void refreshStoreAccounts(ProviderContainer &container);

// A row's account: the role chip's text, and whether its login is gone.
bool isErasedAccount(const StaffAccount &account);

}  // namespace quoven
