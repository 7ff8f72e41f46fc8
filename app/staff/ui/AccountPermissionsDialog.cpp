/*
 * Shows one account's permissions in a dialog and saves each change to the server. The body first
 * draws a loading face, then load fetches the rows and redraw builds the list from them. A switch
 * or a reset runs save, which holds the whole list read-only, sends the one change and, on
 * success, loads the rows again. What is on screen is derived from the body's optional fields, so
 * a change to one of them has to be followed by redraw. The coroutines may outlive the dialog and
 * check a guarded pointer after they wait.
 */
#include "staff/ui/AccountPermissionsDialog.h"

#include "staff/InviteRepository.h"
#include "staff/Positions.h"
#include "staff/ui/PermissionRowParts.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/Layout.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Holds the dialog's state and draws it. load and save are static and take a QPointer, because a
// member coroutine would go on using this after the dialog had been closed.
class AccountPermissionsBody final : public QWidget
{
public:
    AccountPermissionsBody(ProviderContainer &container, QString role, QString accountId, QString name,
                           std::optional<QStringList> grantable)
        : m_container(container)
        , m_role(std::move(role))
        , m_accountId(std::move(accountId))
        , m_name(std::move(name))
    {
        setObjectName(QStringLiteral("accountPermissionsBody"));
        setMaximumWidth(520);
        // A viewer who is not the owner grants only from their own loaded
        // set, even where the caller offered more (or nothing).
        const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
        const bool owner = user && user->isOwner();
        if (!owner) {
            // Keeps the viewer's own keys that the caller also offered. Own keys A and B with an
            // offer of B and C give B; with no offer given they give A and B. A viewer with no
            // keys ends up with an empty list, which locks each row, and not with an absent one,
            // which would lock none.
            const QStringList own = m_container.read(permissionSetProvider);
            QStringList allowed;
            for (const QString &key : own) {
                if (!grantable || grantable->contains(key))
                    allowed.append(key);
            }
            grantable = allowed;
        }
        m_grantable = std::move(grantable);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        // Draws the loading face before the request starts, as m_rows is still empty.
        redraw();
        runDetached([self = QPointer<AccountPermissionsBody>(this)]() { return load(self); },
                    QStringLiteral("[staff] quyền tài khoản"));
    }

private:
    static QCoro::Task<> load(QPointer<AccountPermissionsBody> self)
    {
        if (!self)
            co_return;
        // What the request needs is taken from the body before the wait, since the body may be
        // destroyed during it. The shared pointer keeps the repository alive until the call
        // returns, and c may be used afterwards only if the alive token has not expired.
        ProviderContainer *c = &self->m_container;
        const std::weak_ptr<bool> alive = c->aliveToken();
        const QString storeId = c->read(currentStoreIdProvider);
        const QString accountId = self->m_accountId;
        const std::shared_ptr<InviteRepository> repository = c->read(inviteRepositoryProvider);
        std::optional<QList<StaffPermission>> rows;
        std::exception_ptr failure;
        try {
            rows = co_await repository->fetchStaffPermissions(storeId, accountId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || alive.expired())
            co_return;
        // A failure leaves rows from an earlier load in m_rows, but redraw looks at m_error first
        // and shows the error view instead of them.
        if (rows) {
            self->m_rows = std::move(rows);
            self->m_error.reset();
        } else {
            self->m_error = friendlyError(failure, appTextsOf(*c));
        }
        self->redraw();
    }

    static QCoro::Task<> save(QPointer<AccountPermissionsBody> self, QString key, bool allowed, bool reset)
    {
        // m_busyKey is one field for the whole list, so a second change is dropped while the first
        // is under way, also when it is for another permission. The lock is checked here as well
        // as in buildRow, so a locked key is not sent whichever way the call came.
        if (!self || self->m_busyKey || self->locked(key))
            co_return;
        // Set before the first wait, so that a second press finds it. The redraw then builds the
        // rows without toggle handlers.
        self->m_busyKey = key;
        self->redraw();
        ProviderContainer *c = &self->m_container;
        const std::weak_ptr<bool> alive = c->aliveToken();
        const QString storeId = c->read(currentStoreIdProvider);
        const QString accountId = self->m_accountId;
        const std::shared_ptr<InviteRepository> repository = c->read(inviteRepositoryProvider);
        std::exception_ptr failure;
        try {
            co_await repository->putStaffPermission(storeId, accountId, key, allowed, reset);
        } catch (...) {
            // C++ does not allow co_await inside a catch block, so the exception is kept and shown
            // after it.
            failure = std::current_exception();
        }
        if (!self || alive.expired())
            co_return;
        if (failure) {
            // The rows stay as they were read: the switch goes back, and the
            // failure says why.
            self->redraw();
            const AppLocalizations t = appTextsOf(*c);
            co_await showResultDialog(self, t, false, friendlyError(failure, t));
        } else {
            // The rows are read again and not edited in place, so the switches and tags show what
            // the server now holds. m_busyKey is still set during this load, which keeps the new
            // rows read-only until the redraw at the end.
            co_await load(self);
        }
        // Both branches wait, for the result dialog or for the reload, and the body may have been
        // closed in the meantime.
        if (!self)
            co_return;
        self->m_busyKey.reset();
        self->redraw();
    }

    // An absent list locks nothing, while an empty one locks each key.
    bool locked(const QString &key) const { return m_grantable && !m_grantable->contains(key); }

    // Clears the layout and builds it anew from the fields. The order of the checks sets what is
    // shown: the owner's sentence, then an error, then the loading face, and the list only when
    // none of these applies.
    void redraw()
    {
        clearLayoutWidgets(m_layout);
        const AppLocalizations t = appTextsOf(m_container);
        if (m_role == u"OWNER") {
            QLabel *owner = plainLabel(pickText(t, QStringLiteral("Chủ quán luôn có đủ mọi quyền và không thể bị thu."),
                                                QStringLiteral("The owner always has every permission and cannot be "
                                                               "restricted.")),
                                       13, 400, palette::muted, this);
            owner->setWordWrap(true);
            owner->setObjectName(QStringLiteral("accountPermissionsOwner"));
            m_layout->addWidget(owner);
            return;
        }
        if (m_error) {
            const QPointer<AccountPermissionsBody> self(this);
            auto *view = new ErrorRetryView(*m_error, [self] {
                if (!self)
                    return;
                // The error has to go before the redraw, or the error view would be drawn again.
                // What appears during the retry is the loading face, or the earlier rows if there
                // were some.
                self->m_error.reset();
                self->redraw();
                runDetached([self]() { return load(self); }, QStringLiteral("[staff] quyền tài khoản"));
            }, std::nullopt, this);
            view->setObjectName(QStringLiteral("accountPermissionsError"));
            view->setMinimumHeight(220);
            m_layout->addWidget(view);
            return;
        }
        if (!m_rows) {
            m_layout->addWidget(permissionsLoadingFace(QStringLiteral("accountPermissionsLoading"), this));
            return;
        }
        const QString intro =
            pickText(t,
                     QStringLiteral("Chọn chức năng ") + m_name
                         + QStringLiteral(" được dùng. Bỏ trống nghĩa là dùng quyền mặc định của vai trò."),
                     QStringLiteral("Choose which functions ") + m_name
                         + QStringLiteral(" may use. Untouched means the role's default applies."));
        // The callback borrows the local t, so addPermissionList has to run it before redraw
        // returns.
        addPermissionList(m_layout, intro, [this, &t](QVBoxLayout *column, QWidget *list) {
            for (const StaffPermission &row : *m_rows) {
                // Rows for permissions that are not offered to this role are left out, even though
                // the server sent them.
                if (isInvitePermissionOffered(m_role, row.permission))
                    column->addWidget(buildRow(row, t, list));
            }
        }, this);
    }

    QWidget *buildRow(const StaffPermission &row, const AppLocalizations &t, QWidget *parent)
    {
        const bool isLocked = locked(row.permission);
        // A lock lasts as long as the dialog, a save only for a moment. Both take the toggle away,
        // but only a lock greys the label and changes the tag.
        const bool readOnly = m_busyKey.has_value() || isLocked;
        PermissionRowLook look;
        look.rowName = QStringLiteral("accountPermissionRow-") + row.permission;
        look.labelColour = isLocked ? palette::muted : palette::ink;
        look.tagPixelSize = 10;
        look.tagWeight = 700;
        look.tagColour = palette::muted;
        // The first match wins, so a row that is both customized and given by a position reads
        // "Manual", and a locked row shows the lock whatever else holds.
        if (isLocked) {
            look.tagText = pickText(t, QStringLiteral("bạn không có quyền này"), QStringLiteral("you don't have this"));
        } else if (row.customized) {
            look.tagText = pickText(t, QStringLiteral("Chỉnh tay"), QStringLiteral("Manual"));
            look.tagColour = chipToneText(ChipTone::warning);
        } else if (row.fromPosition) {
            look.tagText = pickText(t, QStringLiteral("Vị trí cấp"), QStringLiteral("From position"));
        } else {
            look.tagText = pickText(t, QStringLiteral("Mặc định"), QStringLiteral("Default"));
        }
        look.tagName = QStringLiteral("accountPermissionTag");
        const QString key = row.permission;
        const QPointer<AccountPermissionsBody> self(this);
        // Reset is offered just where there is a manual setting to undo. During a save it stays in
        // place but disabled.
        if (row.customized && !isLocked) {
            look.onReset = [self, key] {
                runDetached([self, key]() { return save(self, key, false, true); },
                            QStringLiteral("[staff] lưu quyền tài khoản"));
            };
            look.resetEnabled = !m_busyKey;
            look.resetName = QStringLiteral("accountPermissionReset");
        }
        look.allowed = row.allowed;
        // Without onToggle the row has no handler to start a save with. When there is one, it
        // passes the new switch position and reset as false.
        if (!readOnly)
            look.onToggle = [self, key](bool on) {
                runDetached([self, key, on]() { return save(self, key, on, false); },
                            QStringLiteral("[staff] lưu quyền tài khoản"));
            };
        look.switchName = QStringLiteral("accountPermissionSwitch");
        return permissionRow(row.permission, t, look, parent);
    }

    ProviderContainer &m_container;
    QString m_role;
    QString m_accountId;
    QString m_name;
    // The keys the viewer may change; absent means no limit.
    std::optional<QStringList> m_grantable;
    QVBoxLayout *m_layout;
    // Absent until the first load succeeds, which is what brings up the loading face.
    std::optional<QList<StaffPermission>> m_rows;
    std::optional<QString> m_error;
    // The key being saved; while it is set, the whole list is read-only.
    std::optional<QString> m_busyKey;
};

}  // namespace

QCoro::Task<> showAccountPermissionsDialog(QWidget *context, ProviderContainer &container, QString role,
                                           QString accountId, QString fullName, std::optional<QStringList> grantable)
{
    // The builder copies the texts and the account's data but holds only a pointer to the
    // container, which the body then keeps as a reference. The container therefore has to outlive
    // the dialog.
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    DialogBuilder builder = [c, t, role, accountId, fullName, grantable](DialogRoute &route) -> QWidget * {
        auto *body = new AccountPermissionsBody(*c, role, accountId, fullName, grantable);
        AppDialog *card = permissionsDialog(
            route, t,
            pickText(t, QStringLiteral("Phân quyền chức năng"), QStringLiteral("Function permissions"))
                + QStringLiteral(" · ") + fullName,
            body, QStringLiteral("accountPermissionsClose"));
        card->setObjectName(QStringLiteral("accountPermissionsDialog"));
        return card;
    };
    return showPermissionsDialog(context, std::move(builder));
}

}  // namespace quoven
