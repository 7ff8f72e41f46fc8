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
        setFixedWidth(520);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        redraw();
        load();
    }

    void load()
    {
        const QPointer<PositionPermissionsBody> self(this);
        ProviderContainer *c = &m_container;
        const QString positionId = m_positionId;
        runDetached(
            [self, c, positionId]() -> QCoro::Task<> {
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

    void save(const QString &key, bool allowed, bool reset)
    {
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
                std::exception_ptr failure;
                try {
                    co_await putPositionPermission(c->read(hrRepositoryProvider), storeId, positionId, key, allowed,
                                                   reset);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!self || alive.expired())
                    co_return;
                self->m_busyKey.reset();
                if (failure) {
                    // The switch goes back to the stored value, and the owner
                    // learns why it did not stick.
                    self->redraw();
                    const AppLocalizations texts = appTextsOf(*c);
                    co_await showResultDialog(self, texts, false, friendlyError(failure, texts));
                    co_return;
                }
                self->load();
            },
            QStringLiteral("[staff] lưu quyền vị trí"));
    }

    bool isOwner() const
    {
        const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
        return user && user->isOwner();
    }

private:
    void redraw()
    {
        clearLayoutWidgets(m_layout);
        const AppLocalizations t = appTextsOf(m_container);
        if (m_error) {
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
        const bool readOnly = m_busyKey.has_value() || !isOwner();
        QLabel *intro = plainLabel(
            pickText(t,
                     QStringLiteral("Mọi tài khoản gắn vị trí ") + m_positionName
                         + QStringLiteral(" nhận sẵn các quyền bật ở đây. Chỉnh riêng từng người ở hồ sơ nhân viên."),
                     QStringLiteral("Every account assigned to ") + m_positionName
                         + QStringLiteral(" gets the permissions switched on here. Fine-tune per person on their "
                                          "employee profile.")),
            12, 400, palette::muted, this);
        intro->setWordWrap(true);
        m_layout->addWidget(intro);
        m_layout->addSpacing(10);
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 8, 0);
        column->setSpacing(0);
        for (const PositionPermission &row : *m_rows)
            column->addWidget(buildRow(row, readOnly, t, list));
        m_layout->addWidget(permissionRowsScroll(list, this));
        m_layout->addSpacing(12);
        QLabel *note = plainLabel(pickText(t, QStringLiteral("Chỉ CHỦ QUÁN sửa được — quản lý chỉnh từng người ở hồ sơ."),
                                           QStringLiteral("Only the OWNER can edit — managers adjust per person in the profile.")),
                                  12, 400, palette::muted, this);
        note->setWordWrap(true);
        note->setObjectName(QStringLiteral("positionPermissionsOwnerNote"));
        m_layout->addWidget(note);
    }

    QWidget *buildRow(const PositionPermission &row, bool readOnly, const AppLocalizations &t, QWidget *parent)
    {
        auto *box = new QWidget(parent);
        box->setObjectName(QStringLiteral("permissionRow-") + row.permission);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 5, 0, 5);
        line->setSpacing(0);
        QVBoxLayout *texts = permissionTextColumn(row.permission, t, palette::ink, box);
        QLabel *tag = row.customized
                          ? plainLabel(pickText(t, QStringLiteral("Đặt riêng"), QStringLiteral("Set here")), 11, 700,
                                       QColor(0xB4, 0x6A, 0x00), box)
                          : plainLabel(pickText(t, QStringLiteral("Mặc định Nhân viên"), QStringLiteral("Staff default")),
                                       11, 600, palette::muted, box);
        tag->setObjectName(QStringLiteral("permissionTag"));
        texts->addWidget(tag);
        line->addLayout(texts, 1);
        const QString key = row.permission;
        if (row.customized) {
            auto *reset = new SecondaryButton(pickText(t, QStringLiteral("Về mặc định"), QStringLiteral("Reset to default")),
                                              [this, key] { save(key, false, true); }, box);
            reset->setObjectName(QStringLiteral("permissionReset"));
            reset->setEnabled(!readOnly);
            line->addWidget(reset, 0, Qt::AlignVCenter);
        }
        line->addSpacing(8);
        auto *toggle = new LabeledSwitch(
            row.allowed, readOnly ? std::function<void(bool)>() : [this, key](bool on) { save(key, on, false); },
            permissionLabel(row.permission, t.isVietnamese()), box);
        toggle->setObjectName(QStringLiteral("permissionSwitch"));
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        return box;
    }

    ProviderContainer &m_container;
    QString m_positionId;
    QString m_positionName;
    QVBoxLayout *m_layout;
    std::optional<QList<PositionPermission>> m_rows;
    std::optional<QString> m_error;
    std::optional<QString> m_busyKey;
};

QCoro::Task<> dropDialogValue(QCoro::Task<QVariant> dialog)
{
    co_await std::move(dialog);
}

}  // namespace

QCoro::Task<> showPositionPermissionsDialog(QWidget *context, ProviderContainer &container, QString positionId,
                                            QString positionName)
{
    // Not a coroutine itself: the builder holds its own copies of the texts,
    // made here, and the dialog's task is handed back as it is.
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    DialogBuilder builder = [c, t, positionId, positionName](DialogRoute &route) -> QWidget * {
        auto *body = new PositionPermissionsBody(*c, positionId, positionName);
        QPointer<DialogRoute> r(&route);
        auto *close = new AccentButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), dismissRouteAction(r));
        close->setObjectName(QStringLiteral("positionPermissionsClose"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Quyền mặc định"), QStringLiteral("Default permissions"))
                         + QStringLiteral(" · ") + positionName;
        settings.content = body;
        settings.actions = {close};
        settings.maxWidth = 560;
        return new AppDialog(settings);
    };
    return dropDialogValue(showAppDialog(context, std::move(builder)));
}

}  // namespace quoven
