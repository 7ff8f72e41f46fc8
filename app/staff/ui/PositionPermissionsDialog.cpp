/*
 * Lets an owner switch a position's default permissions on and off, and shows them read-only to
 * anyone else. The body widget holds three optional values, the rows, an error and the key being
 * saved, and redraw rebuilds all its children from them. load fetches the rows and redraws; save
 * sends one change and then loads again, so the switches show what the store returned and not what
 * was pressed. Both run as detached tasks that may outlast the dialog, so they check that the body
 * and the container still exist before touching either.
 */
#include "staff/ui/PositionPermissionsDialog.h"

#include "ui/Layout.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "staff/HrRepository.h"
#include "staff/Positions.h"
#include "staff/ui/PermissionRowParts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The dialog's body: rows, error or ring, redrawn from its state.
class PositionPermissionsBody final : public QWidget
{
public:
    PositionPermissionsBody(ProviderContainer &container, QString positionId, QString positionName)
        : m_container(container)
        , m_positionId(std::move(positionId))
        , m_positionName(std::move(positionName))
    {
        setObjectName(QStringLiteral("positionPermissionsBody"));
        // At most as wide as the card leaves it, and narrower with a narrow
        // window: a fixed width ran past the card's padding and cut the rows
        // and the note at their right edge.
        setMaximumWidth(520);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        // Drawn first so that the ring is there while the request runs; redraw needs m_layout to
        // be in place.
        redraw();
        load();
    }

    // Fetches the rows and replaces the old ones only on success. A failure leaves m_rows alone
    // and sets m_error, which redraw prefers, so an error after a successful load hides the rows
    // without losing them.
    void load()
    {
        const QPointer<PositionPermissionsBody> self(this);
        ProviderContainer *c = &m_container;
        const QString positionId = m_positionId;
        runDetached(
            [self, c, positionId]() -> QCoro::Task<> {
                // Taken before the first suspension: `c` is a plain pointer, and the token is how
                // the task finds out later that the container is gone.
                const std::weak_ptr<bool> alive = c->aliveToken();
                const QString storeId = c->read(currentStoreIdProvider);
                std::optional<QList<PositionPermission>> rows;
                std::exception_ptr failure;
                try {
                    const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
                    rows = co_await repository->fetchPositionPermissions(storeId, positionId);
                } catch (...) {
                    failure = std::current_exception();
                }
                // The dialog may have closed during the request. Either check failing ends the
                // task before `self` or `c` is used.
                if (!self || alive.expired())
                    co_return;
                if (rows) {
                    self->m_rows = std::move(rows);
                    self->m_error.reset();
                } else {
                    self->m_error = friendlyError(failure, appTextsOf(*c));
                }
                self->redraw();
            },
            QStringLiteral("[staff] quyền vị trí"));
    }

    // Sends one change, either a value or a reset to the default. m_rows is not touched, so while
    // the request runs the rows are redrawn with their stored values and every control held.
    void save(const QString &key, bool allowed, bool reset)
    {
        // One save at a time for the whole dialog, not per row: with one key in flight, a press on
        // another row is dropped. The owner check is repeated here because the signed-in user can
        // change after the rows were drawn.
        if (m_busyKey || !isOwner())
            return;
        m_busyKey = key;
        redraw();
        const QPointer<PositionPermissionsBody> self(this);
        ProviderContainer *c = &m_container;
        const QString positionId = m_positionId;
        runDetached(
            [self, c, positionId, key, allowed, reset]() -> QCoro::Task<> {
                const std::weak_ptr<bool> alive = c->aliveToken();
                const QString storeId = c->read(currentStoreIdProvider);
                // The exception is kept and handled after the block because C++ does not allow
                // co_await inside a catch handler, and the failure path awaits a dialog.
                std::exception_ptr failure;
                try {
                    co_await putPositionPermission(c->read(hrRepositoryProvider), storeId, positionId, key, allowed,
                                                   reset);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!self || alive.expired())
                    co_return;
                // Cleared before either path goes on, as redraw would otherwise draw the rows held
                // again.
                self->m_busyKey.reset();
                if (failure) {
                    // The switch goes back to the stored value, and the owner
                    // learns why it did not stick.
                    self->redraw();
                    const AppLocalizations texts = appTextsOf(*c);
                    co_await showResultDialog(self, texts, false, friendlyError(failure, texts));
                    co_return;
                }
                // There is no redraw between the save and this load, so the controls stay held
                // until the fresh rows or an error arrive.
                self->load();
            },
            QStringLiteral("[staff] lưu quyền vị trí"));
    }

    // False when nobody is signed in.
    bool isOwner() const
    {
        const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
        return user && user->isOwner();
    }

private:
    // Drops every child and builds one of three faces, in this order: the error, the ring while
    // there are no rows, then the rows. The order matters because m_error and m_rows can both be
    // set after a failed reload.
    void redraw()
    {
        clearLayoutWidgets(m_layout);
        const AppLocalizations t = appTextsOf(m_container);
        if (m_error) {
            // The error is cleared before redrawing, so a retry shows the ring, or the earlier
            // rows if some had been loaded.
            auto *view = new ErrorRetryView(*m_error, [this] {
                m_error.reset();
                redraw();
                load();
            }, std::nullopt, this);
            view->setObjectName(QStringLiteral("positionPermissionsError"));
            view->setMinimumHeight(220);
            m_layout->addWidget(view);
            return;
        }
        if (!m_rows) {
            m_layout->addWidget(permissionsLoadingFace(QStringLiteral("positionPermissionsLoading"), this));
            return;
        }
        // Worked out once per redraw and shared by all rows, which is why save redraws right after
        // setting m_busyKey.
        const bool readOnly = m_busyKey.has_value() || !isOwner();
        const QString intro =
            pickText(t,
                     QStringLiteral("Mọi tài khoản gắn vị trí ") + m_positionName
                         + QStringLiteral(" nhận sẵn các quyền bật ở đây. Chỉnh riêng từng người ở hồ sơ nhân viên."),
                     QStringLiteral("Every account assigned to ") + m_positionName
                         + QStringLiteral(" gets the permissions switched on here. Fine-tune per person on their "
                                          "employee profile."));
        // Capturing `t` by reference is fine here because addPermissionList calls this before it
        // returns.
        addPermissionList(m_layout, intro, [this, readOnly, &t](QVBoxLayout *column, QWidget *list) {
            for (const PositionPermission &row : *m_rows)
                column->addWidget(buildRow(row, readOnly, t, list));
        }, this);
        m_layout->addSpacing(12);
        QLabel *note = plainLabel(pickText(t, QStringLiteral("Chỉ CHỦ QUÁN sửa được — quản lý chỉnh từng người ở hồ sơ."),
                                           QStringLiteral("Only the OWNER can edit — managers adjust per person in the profile.")),
                                  12, 400, palette::muted, this);
        note->setWordWrap(true);
        note->setObjectName(QStringLiteral("positionPermissionsOwnerNote"));
        m_layout->addWidget(note);
    }

    // Turns one stored row into its look. A customized row gets the amber tag and a reset button;
    // any other gets the muted default tag and no button, as there is nothing to reset.
    QWidget *buildRow(const PositionPermission &row, bool readOnly, const AppLocalizations &t, QWidget *parent)
    {
        PermissionRowLook look;
        look.rowName = QStringLiteral("permissionRow-") + row.permission;
        look.labelColour = palette::ink;
        look.descriptionMaxLines = kPermissionTextMaxLines;
        if (row.customized) {
            look.tagText = pickText(t, QStringLiteral("Đặt riêng"), QStringLiteral("Set here"));
            look.tagWeight = 700;
            look.tagColour = QColor(0xB4, 0x6A, 0x00);
        } else {
            look.tagText = pickText(t, QStringLiteral("Mặc định Nhân viên"), QStringLiteral("Staff default"));
            look.tagColour = palette::muted;
        }
        look.tagName = QStringLiteral("permissionTag");
        const QString key = row.permission;
        if (row.customized) {
            // The key is captured by value because the row belongs to m_rows, which the next load
            // replaces. The last argument marks a reset, and the false before it only fills the
            // value's place.
            look.onReset = [this, key] { save(key, false, true); };
            look.resetEnabled = !readOnly;
            look.resetName = QStringLiteral("permissionReset");
        }
        look.allowed = row.allowed;
        if (!readOnly)
            look.onToggle = [this, key](bool on) { save(key, on, false); };
        look.switchName = QStringLiteral("permissionSwitch");
        return permissionRow(row.permission, t, look, parent);
    }

    ProviderContainer &m_container;
    QString m_positionId;
    QString m_positionName;
    QVBoxLayout *m_layout;
    // Empty until the first successful load; an empty list counts as loaded and shows the intro
    // and the note without rows.
    std::optional<QList<PositionPermission>> m_rows;
    std::optional<QString> m_error;
    // The permission being saved. While it is set, every row is read-only and save refuses to
    // start.
    std::optional<QString> m_busyKey;
};

}  // namespace

QCoro::Task<> showPositionPermissionsDialog(QWidget *context, ProviderContainer &container, QString positionId,
                                            QString positionName)
{
    // Not a coroutine itself: the builder holds its own copies of the texts,
    // made here, and the dialog's task is handed back as it is.
    ProviderContainer *c = &container;
    // Read once, before the dialog opens, so the title and the close button keep this language,
    // while the body reads the texts anew at each redraw.
    const AppLocalizations t = appTextsOf(container);
    DialogBuilder builder = [c, t, positionId, positionName](DialogRoute &route) -> QWidget * {
        auto *body = new PositionPermissionsBody(*c, positionId, positionName);
        return permissionsDialog(route, t,
                                 pickText(t, QStringLiteral("Quyền mặc định"), QStringLiteral("Default permissions"))
                                     + QStringLiteral(" · ") + positionName,
                                 body, QStringLiteral("positionPermissionsClose"));
    };
    return showPermissionsDialog(context, std::move(builder));
}

}  // namespace quoven
