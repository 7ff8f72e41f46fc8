/*
 * Shows what an invite code will grant and builds the checklist rows for single permissions. The
 * block takes one of three modes when it is built. With a position it watches the role's preview
 * and the position's rows and counts through placedInviteGrantCount; without one it either binds a
 * view to the role's preview or, for a custom choice, states the number of ticked keys. The first
 * and last modes draw through redraw(), which rebuilds the face from nothing. Position, role and
 * ticks are fixed at construction, so a changed tick needs a new block.
 */
#include "staff/ui/InvitePermissionsBlock.h"

#include "staff/HrProviders.h"
#include "staff/InviteRepository.h"
#include "staff/Positions.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCheckbox.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The leading space belongs to the word: callers put the number directly before it.
QString grantsWord(const AppLocalizations &t)
{
    return pickText(t, QStringLiteral(" quyền"), QStringLiteral(" permissions"));
}

// Plain text is forced because QLabel guesses the format by default, and a label or description
// that looks like markup would be rendered instead of shown as written.
QLabel *wrapped(QLabel *label)
{
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The light card around the block.
class GrantsCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset centres the 1 px pen inside the widget: at a width of 100 the path runs
    // from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100. On the bare rect half of each
    // edge would be clipped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(path, palette::pageBackground);
        p.setPen(QPen(palette::border, 1));
        p.drawPath(path);
    }
};

}  // namespace

// Walks the catalogue instead of adding up the inputs, so a key that is both ticked and in the
// preview counts once and a key outside the catalogue counts nothing. With catalogue A, B, C, D, a
// custom tick on A, a customised row denying B and a preview of B and C, the result is 2: A by its
// tick, C by the preview.
int placedInviteGrantCount(const QList<PositionPermission> &positionRows, const QStringList &preview,
                           const QSet<QString> &chosen, bool custom)
{
    int count = 0;
    for (const QString &key : permissionCatalogue()) {
        // A tick is settled before the rows are looked at, so it wins even over a customised row
        // that denies the key. With `custom` off, the ticks are ignored altogether.
        if (custom && chosen.contains(key)) {
            ++count;
            continue;
        }
        const PositionPermission *customised = nullptr;
        for (const PositionPermission &row : positionRows) {
            // A row that is not customised is passed over, whatever its `allowed` says, and the
            // key falls back to the role's preview.
            if (row.permission == key && row.customized) {
                customised = &row;
                break;
            }
        }
        if (customised ? customised->allowed : preview.contains(key))
            ++count;
    }
    return count;
}

QWidget *invitePermissionRow(const QString &key, const AppLocalizations &t, bool chosen, bool notHeld, bool busy,
                             std::function<void(bool)> onToggle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("invite-perm-") + key);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    auto *box = new AppCheckbox(row);
    box->setObjectName(QStringLiteral("invite-perm-box-") + key);
    box->setValue(chosen);
    auto *labels = new QWidget;
    auto *texts = new QVBoxLayout(labels);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(wrapped(plainLabel(permissionLabel(key, t.isVietnamese()), 13, 500, palette::ink)));
    const QString description = permissionDescription(key, t.isVietnamese());
    if (!description.isEmpty())
        texts->addWidget(wrapped(plainLabel(description, 11, 400, palette::muted)));
    box->setLabel(labels);
    // The handler is attached just when the key may be changed; a row built while busy, or for a
    // key not held, reports no toggles to the caller.
    if (!notHeld && !busy)
        box->setOnChanged(std::move(onToggle));
    column->addWidget(box);
    if (notHeld) {
        QLabel *note = wrapped(plainLabel(pickText(t, QStringLiteral("Bạn không có quyền này nên không cấp được."),
                                                   QStringLiteral("You do not hold this permission, so you cannot "
                                                                  "grant it.")),
                                          11, 500, palette::muted, row));
        note->setObjectName(QStringLiteral("invite-perm-not-held-") + key);
        note->setContentsMargins(30, 0, 0, 0);
        column->addWidget(note);
    }
    return row;
}

InvitePermissionsBlock::InvitePermissionsBlock(ProviderContainer &container, QString positionId,
                                               QSet<QString> chosen, QString role, bool custom, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_positionId(std::move(positionId))
    , m_chosen(std::move(chosen))
    , m_role(std::move(role))
    , m_custom(custom)
{
    setObjectName(QStringLiteral("invite-grants-block"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrantsCard(this);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    const AppLocalizations t = appTextsOf(m_container);
    column->addWidget(plainLabel(pickText(t, QStringLiteral("Mã này sẽ cấp"), QStringLiteral("This code will grant")),
                                 13, 700, palette::ink));
    auto *face = new QWidget(card);
    face->setLayout(new QVBoxLayout);
    face->layout()->setContentsMargins(0, 0, 0, 0);
    m_face = face;
    column->addWidget(face);
    outer->addWidget(card);

    // The guard makes a late notification harmless once the block is gone. The lambda is generic
    // because the two watched providers deliver different value types, and it ignores the value
    // since redraw() reads both afresh.
    const QPointer<InvitePermissionsBlock> self(this);
    const auto redrawLater = [self](const auto &) {
        if (self)
            self->redraw();
    };
    if (!m_positionId.isEmpty()) {
        watch(this, m_container, invitePreviewProvider(m_role), redrawLater);
        watch(this, m_container, positionPermissionsProvider(m_positionId), redrawLater);
    } else if (!m_custom) {
        const QString role = m_role;
        ProviderContainer *c = &m_container;
        AsyncViewSettings settings = loadViewSettings(t);
        settings.errorText = [t](const std::exception_ptr &) -> std::optional<QString> {
            return pickText(t,
                            QStringLiteral("Chưa đọc được danh sách quyền từ máy chủ. Vẫn sinh mã được — bộ quyền do "
                                           "máy chủ quyết định, không phải màn này."),
                            QStringLiteral("Could not read the permission list from the server. You can still create "
                                           "the code — the server decides the permissions, not this screen."));
        };
        // Retry holds the container and a copy of the role, not the block, and invalidates the
        // same provider key that the view is bound to.
        settings.onRetry = [c, role] { c->invalidate(invitePreviewProvider(role)); };
        settings.padding = 4;
        auto *view = asyncValueView<QStringList>(
            m_container.read(invitePreviewProvider(role)),
            [t](const QStringList &keys, bool) -> QWidget * {
                QStringList labels;
                for (const QString &key : keys)
                    labels.append(permissionLabel(key, t.isVietnamese()));
                // Two keys labelled X and Y read "X · Y (2 permissions)"; an empty preview gets
                // its own sentence instead of a bare "(0 permissions)".
                const QString text = keys.isEmpty()
                                         ? pickText(t, QStringLiteral("Không quyền nào."), QStringLiteral("No permissions."))
                                         : labels.join(QStringLiteral(" · ")) + QStringLiteral(" (")
                                               + QString::number(keys.size()) + grantsWord(t) + QStringLiteral(")");
                QLabel *label = wrapped(plainLabel(text, 12, 500, palette::ink));
                label->setObjectName(QStringLiteral("invite-grants-preview"));
                return label;
            },
            settings, face);
        bindAsyncValue(view, m_container, invitePreviewProvider(role));
        face->layout()->addWidget(view);
        return;
    }
    redraw();
}

void InvitePermissionsBlock::redraw()
{
    // This check must stay ahead of the clearing below, which would otherwise wipe the bound
    // preview view out of the face.
    if (m_positionId.isEmpty() && !m_custom)
        return;
    clearLayoutWidgets(m_face->layout());
    const AppLocalizations t = appTextsOf(m_container);
    if (m_positionId.isEmpty()) {
        // The number is the size of the ticked set itself; no catalogue, preview or position row
        // takes part in this mode.
        QLabel *exact = wrapped(plainLabel(
            pickText(t, QStringLiteral("Đúng những ô bạn tick bên dưới, không hơn."),
                     QStringLiteral("Exactly the boxes you tick below, nothing more."))
                + QStringLiteral(" (") + QString::number(m_chosen.size()) + grantsWord(t) + QStringLiteral(")"),
            12, 500, palette::ink));
        exact->setObjectName(QStringLiteral("invite-grants-exact"));
        m_face->layout()->addWidget(exact);
        return;
    }
    const AsyncValue<QStringList> preview = m_container.read(invitePreviewProvider(m_role));
    const AsyncValue<QList<PositionPermission>> rows = m_container.read(positionPermissionsProvider(m_positionId));
    // An error counts here just when no earlier value is left; a failed reload that kept its data
    // goes on to the count. The test comes before the waiting one, so one failed source shows this
    // sentence even while the other is still without a value.
    if ((preview.hasError() && !preview.value) || (rows.hasError() && !rows.value)) {
        QLabel *unknown = wrapped(plainLabel(
            pickText(t,
                     QStringLiteral("Chưa đọc được bộ quyền của vị trí này, nên chưa tính được con số. Thử lại, hoặc nhờ "
                                    "chủ quán xem giúp."),
                     QStringLiteral("Couldn't read this position's permissions, so the count isn't available. Retry, "
                                    "or ask the owner to check.")),
            12, 500, palette::errorText));
        unknown->setObjectName(QStringLiteral("invite-grants-unknown"));
        m_face->layout()->addWidget(unknown);
        return;
    }
    // Past this point both optionals hold a value, which the dereferences in the count below rely
    // on.
    if (!preview.value || !rows.value) {
        QLabel *waiting = wrapped(plainLabel(pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"),
                                                      QStringLiteral("Connection lost. Retrying…")),
                                             12, 500, palette::muted));
        waiting->setObjectName(QStringLiteral("invite-grants-waiting"));
        m_face->layout()->addWidget(waiting);
        return;
    }
    const int count = placedInviteGrantCount(*rows.value, *preview.value, m_chosen, m_custom);
    QLabel *total = wrapped(plainLabel(QString::number(count)
                                           + pickText(t, QStringLiteral(" quyền (đã gộp quyền của vị trí)"),
                                                      QStringLiteral(" permissions (position grants included)")),
                                       13, 600, palette::ink));
    total->setObjectName(QStringLiteral("invite-grants-count"));
    m_face->layout()->addWidget(total);
    QLabel *note = wrapped(plainLabel(
        pickText(t,
                 QStringLiteral("Mã có vị trí: các ô bạn tick chỉ CẤP THÊM. Bỏ tick không thu được quyền nào — muốn thu, "
                                "hãy sửa ở màn phân quyền sau khi người đó vào quán."),
                 QStringLiteral("This code has a position: the boxes you tick only ADD. Unticking removes nothing — to "
                                "remove access, use the permissions screen after they join.")),
        11, 400, palette::muted));
    note->setObjectName(QStringLiteral("invite-add-only-note"));
    m_face->layout()->addWidget(note);
}

}  // namespace quoven
