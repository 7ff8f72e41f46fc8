#pragma once

#include "staff/Invite.h"

#include "core/state/AsyncValue.h"
#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class SecondaryButton;

// "Số liệu có thể đã cũ…": the amber note over data kept from an earlier
// load after a failed reload.
QLabel *staleDataNote(const AppLocalizations &texts, QWidget *parent = nullptr);

// "Mã mời đang mở": the open codes with their Revoke buttons, or the list's
// loading and failure faces. The revoking id disables every Revoke and
// renames the one in flight.
class OpenInvitesPanel final : public QWidget
{
    Q_OBJECT
public:
    OpenInvitesPanel(const AppLocalizations &texts, std::function<void(const Invite &)> onRevoke,
                     std::function<void()> onRetry, QWidget *parent = nullptr);

    void setValue(const AsyncValue<QList<Invite>> &value);
    void setRevokingId(const std::optional<QString> &id);

private:
    QWidget *buildCards(const QList<Invite> &invites, bool stale);
    void applyRevoking();

    AppLocalizations m_texts;
    AsyncValueView<QList<Invite>> *m_view;
    std::function<void(const Invite &)> m_onRevoke;
    std::optional<QString> m_revoking;
    QList<QPointer<SecondaryButton>> m_buttons;
};

// "Lịch sử mã mời": the used, revoked and expired codes; nothing until the
// list holds data.
class InviteHistoryPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit InviteHistoryPanel(const AppLocalizations &texts, QWidget *parent = nullptr);

    void setValue(const AsyncValue<QList<Invite>> &value);

private:
    AppLocalizations m_texts;
    QVBoxLayout *m_layout;
    std::optional<QList<Invite>> m_shown;
};

// The history row's time line: consumed_at for "used", revoked_at for
// "revoked", expires_at otherwise; none when that moment is absent.
std::optional<QDateTime> inviteEventTime(const Invite &invite);

}  // namespace quoven
