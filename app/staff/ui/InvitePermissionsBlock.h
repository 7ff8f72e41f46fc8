#pragma once

#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

namespace quoven {

class AppLocalizations;
class ProviderContainer;
struct PositionPermission;

// "Mã này sẽ cấp" / "This code will grant": with a position, the count of
// what the code grants over the catalogue (position rows and the role's
// preview, plus ticked keys); without one, the role's preview, or exactly
// the ticked keys when the choice is custom.
class InvitePermissionsBlock final : public QWidget
{
    Q_OBJECT
public:
    InvitePermissionsBlock(ProviderContainer &container, QString positionId, QSet<QString> chosen, QString role,
                           bool custom, QWidget *parent = nullptr);

private:
    void redraw();

    ProviderContainer &m_container;
    QString m_positionId;
    QSet<QString> m_chosen;
    QString m_role;
    bool m_custom;
    QWidget *m_face = nullptr;
};

// How many catalogue keys a placed code grants: ticked keys (custom choice
// on), else the position's customised rows where they exist and the role's
// preview elsewhere.
int placedInviteGrantCount(const QList<PositionPermission> &positionRows, const QStringList &preview,
                           const QSet<QString> &chosen, bool custom);

// One checklist row: the box with the key's label and description; a key
// not held is disabled with its note.
QWidget *invitePermissionRow(const QString &key, const AppLocalizations &texts, bool chosen, bool notHeld, bool busy,
                             std::function<void(bool)> onToggle, QWidget *parent = nullptr);

}  // namespace quoven
