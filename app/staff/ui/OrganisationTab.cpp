/*
 * Draws a store's departments and positions as two cards and runs the adds, edits, deletes and
 * ready-made sets offered on them. Provider changes, a new pick and a width change that switches
 * the layout go through scheduleRebuild, which folds them into one rebuild on a later event-loop
 * turn. A rebuild discards the whole body and reads the providers again, so whatever must outlast
 * it lives in the tab: the picked department, the deletes under way and the flag of a running
 * default set. Button handlers hold the tab weakly and start detached coroutines, which may
 * outlast the widgets. A delete passes from the row to a question, marks the row, sends the
 * request and then invalidates both lists, which leads back to a rebuild.
 */
#include "staff/ui/OrganisationTab.h"

#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/StaffLog.h"
#include "staff/ui/OrganisationForms.h"
#include "staff/ui/PositionPermissionsDialog.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"
#include "ui/AppDialog.h"
#include "ui/DialogRoute.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/HeldDialogAction.h"
#include "ui/FieldFrame.h"
#include "ui/NamedIcons.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Compared with the tab's own width, not the window's: at 900 the cards stand side by side, at 899
// they are stacked or shown one at a time.
constexpr int wideFrom = 900;

// The texts hold Vietnamese letters, so both are decoded as UTF-8 before pickText chooses between
// them.
QString orgPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// A row that picks on a press outside its buttons, tinted when picked.
class OrgPickRow final : public QWidget
{
public:
    OrgPickRow(bool selected, std::function<void()> onPick)
        : m_selected(selected)
        , m_onPick(std::move(onPick))
    {
        // The fill depends on underMouse(), so the row must be repainted when the pointer enters
        // or leaves; WA_Hover makes Qt do that.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }
    bool isSelected() const { return m_selected; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the row, so pressing and then dragging off it cancels the
        // pick. The timer's context is the parent where there is one: the pick still arrives if
        // this row is deleted first, and is dropped if the list itself is gone.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPick) {
            // Picking rebuilds the list this row is in: after this event.
            QTimer::singleShot(0, parentWidget() ? parentWidget() : this, m_onPick);
        }
        QWidget::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        // A row neither picked nor hovered paints nothing and lets the card show through.
        if (!m_selected && !underMouse())
            return;
        QPainter painter(this);
        QColor fill = palette::brandTeal;
        // Alpha is out of 255, so a picked row gets about 12 % teal and a hovered one about 5 %.
        // Being picked wins, so hovering a picked row changes nothing.
        fill.setAlpha(m_selected ? 30 : 12);
        painter.fillRect(rect(), fill);
    }

private:
    bool m_selected;
    std::function<void()> m_onPick;
};

QWidget *elidedTitle(const QString &text, bool selected)
{
    auto *title = new ElidedLabel(text, appFont(14, 700), selected ? palette::brandTeal : palette::ink);
    title->setObjectName(QStringLiteral("org-row-title"));
    // The small minimum lets a long name shrink and elide instead of pushing the row's actions out
    // of the card.
    title->setMinimumWidth(40);
    return title;
}

// The look shared by the row links (Edit, Delete, Access). `key` becomes the object name and is
// the same on every row, so a single link is found through its row's name, which carries the id.
TextLinkButton *rowAction(const QString &text, const QString &key, const QColor &colour, std::function<void()> onTap)
{
    auto *action = new TextLinkButton(text, std::move(onTap));
    action->setObjectName(key);
    action->setLook(colour, 13, 600);
    action->setUnderlineOnHover(true);
    action->setMinimumWidth(44);
    return action;
}

}  // namespace

OrganisationTab::OrganisationTab(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("org-tab"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // The new value is ignored on purpose: rebuild reads all the providers itself, so one callback
    // serves the four types.
    const auto changed = [this](const auto &) { scheduleRebuild(); };
    watch(this, container, departmentsProvider, changed);
    watch(this, container, positionsProvider, changed);
    watch(this, container, permissionSetProvider, changed);
    watch(this, container, signedInUserProvider, changed);
    // Called directly, not queued, so the tab has a body as soon as it is constructed.
    rebuild();
}

// Stores the pick without checking that it still exists; rebuild does that through
// organisationSelectionOf. Nothing picked is nullopt, while a set but empty choice stands for the
// positions without a department, so the two must not be merged.
void OrganisationTab::selectDepartmentFilter(const DepartmentChoice &choice)
{
    if (m_selected == choice)
        return;
    m_selected = choice;
    scheduleRebuild();
}

void OrganisationTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit rebuilds: going from 880 to 920 does, going from 920 to 1400 leaves
    // the work to the layouts. m_wide holds what the last build used, and rebuild measures the
    // width again, so after several quick resizes the last one counts.
    if ((width() >= wideFrom) != m_wide)
        scheduleRebuild();
}

// Folds all requests made before the timer fires into one rebuild. Invalidating both lists after a
// delete, for example, can notify several times and still costs one build. It also keeps a rebuild
// from running inside the event handler of a widget it is about to replace.
void OrganisationTab::scheduleRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the build, so a change reported while rebuild runs queues another one
        // instead of being lost.
        m_rebuildQueued = false;
        rebuild();
    });
}

// Replaces the whole body from the current provider values. Call it through scheduleRebuild: the
// constructor is the only place that may call it directly, as no old body exists there yet.
void OrganisationTab::rebuild()
{
    const AsyncValue<QList<Department>> departments = m_container.read(departmentsProvider);
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    // Settles the stored pick against the loaded lists. From here on the build uses `selection`,
    // not m_selected, which may still hold a choice that is about to be cleared.
    const OrganisationSelection selection = organisationSelectionOf(m_selected, departments, positions);
    // A choice the lists no longer hold is dropped after this frame; this
    // build already shows nothing picked.
    if (selection.clearStored && !m_clearQueued) {
        // Another rebuild may run before the timer fires; the flag keeps it from queuing a second
        // clearing.
        m_clearQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_clearQueued = false;
            if (!m_selected)
                return;
            // Judged again with fresh values, because the user may have picked something else or a
            // list may have reloaded since the timer was set. Only a choice that is still stale is
            // cleared.
            const OrganisationSelection now = organisationSelectionOf(m_selected, m_container.read(departmentsProvider),
                                                                      m_container.read(positionsProvider));
            if (now.clearStored)
                selectDepartmentFilter(std::nullopt);
        });
    }
    const std::optional<SignedInUser> user = m_container.notifier(signedInUserProvider).user();
    // The custom-permissions map matters only to someone who is not the owner, so it is watched
    // from the first build with such a user, or with no known user. The flag makes that happen
    // once per tab; without it each rebuild would add another watcher.
    if (!(user && user->isOwner()) && !m_watchingCustom) {
        m_watchingCustom = true;
        watch(this, m_container, positionHasCustomPermissionsProvider, [this](const auto &) { scheduleRebuild(); });
    }

    m_wide = width() >= wideFrom;
    if (m_body) {
        // deleteLater leaves the old body in the layout until control returns to the event loop.
        // Hiding it takes it out of the layout's sums now, so the old and the new body never share
        // the space.
        m_body->hide();
        m_body->deleteLater();
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("org-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // These two record what the build puts on screen. They are reset here because some narrow
    // layouts show no positions card at all, and addPositions sets them when one is added.
    m_positionsShown = false;
    m_shownFilter.reset();
    const auto addPositions = [this](QBoxLayout *into, const DepartmentChoice &filter) {
        m_positionsShown = true;
        m_shownFilter = filter;
        into->addWidget(positionsPanel(filter), 1, Qt::AlignTop);
    };
    // Side by side, both cards are always built, and the positions card takes the filter that
    // organisationSelectionOf worked out. The top alignment keeps the shorter card from stretching
    // to the height of the other.
    if (m_wide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(departmentsPanel(selection.shown), 1, Qt::AlignTop);
        addPositions(row, selection.positionsFilter);
        column->addLayout(row);
    } else if (departments.hasError()) {
        // Without a department list there is nothing to pick, so the error card is followed by
        // every position: "*" is the filter that matches all.
        column->addWidget(departmentsPanel(selection.shown));
        addPositions(column, QStringLiteral("*"));
    } else if (!selection.shown) {
        column->addWidget(departmentsPanel(selection.shown));
        // Narrow with nothing picked normally shows the departments alone. The positions card
        // joins them only when a pick could not lead there or has nothing to show: a failed load
        // needs its Retry, an empty department list leaves no row to press, and an empty position
        // list has to offer its default set. While positions are still loading the card stays
        // away.
        const bool departmentsEmpty = departments.hasValue() && departments.value->isEmpty();
        if (positions.hasError() || departmentsEmpty)
            addPositions(column, QStringLiteral("*"));
        else if (positions.hasValue() && positions.value->isEmpty())
            addPositions(column, std::nullopt);
    } else {
        const AppLocalizations texts = appTextsOf(m_container);
        // A narrow window with a pick shows only that department's positions, so this link is the
        // way back to the list. It sits in the body that the change replaces, hence the timer;
        // with the tab as context, nothing fires once the tab is gone.
        auto *back = new TextLinkButton(QStringLiteral("← ") + orgPick(texts, "Tất cả phòng ban", "All departments"),
                                        [this] { QTimer::singleShot(0, this, [this] { selectDepartmentFilter(std::nullopt); }); });
        back->setObjectName(QStringLiteral("org-back"));
        back->setUnderlineOnHover(true);
        // The bar sits closer to its card than the column's other pieces.
        auto *picked = new QVBoxLayout;
        picked->setSpacing(8);
        picked->addWidget(back, 0, Qt::AlignLeft);
        addPositions(picked, selection.shown);
        column->addLayout(picked);
    }
    // Takes up the spare height, so the cards stay at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(content);
    m_body = scroll;
    m_root->addWidget(scroll);
}

// The title bar shared by both cards. `key` prefixes the object names, so "org-departments" gives
// "org-departments-title" and "org-departments-add".
QWidget *OrganisationTab::header(const QString &title, const QString &key, std::function<void()> onAdd)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool mayAdd = m_container.notifier(permissionSetProvider).has(QStringLiteral("hr.write"));
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel *label = plainLabel(title, 15, 700, palette::ink);
    label->setObjectName(key + QStringLiteral("-title"));
    row->addWidget(label, 1);
    // Without hr.write the button gets an empty function as well as being disabled below, so the
    // add handler is not reachable through it at all.
    auto *add = new SecondaryButton(orgPick(texts, "Thêm", "Add"), mayAdd ? std::move(onAdd) : std::function<void()>());
    add->setObjectName(key + QStringLiteral("-add"));
    add->setIcon(AppIcon::plus);
    add->setBodyHeight(34);
    if (mayAdd) {
        add->setTextColour(palette::brandTeal);
    } else {
        add->setEnabled(false);
        const QString tip = requiresPermissionTooltip(texts, QStringLiteral("hr.write"));
        add->setToolTip(tip);
        // Set on the bar too, so the reason also appears when the pointer rests beside the button.
        bar->setToolTip(tip);
    }
    row->addWidget(add);
    return bar;
}

// Shows a general message without the cause. `onRetry` is expected to invalidate the provider that
// failed; its watcher then brings the rebuild that removes this view.
QWidget *OrganisationTab::errorView(std::function<void()> onRetry)
{
    const AppLocalizations texts = appTextsOf(m_container);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("org-error"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);
    column->addWidget(plainLabel(orgPick(texts, "Đã có lỗi xảy ra", "Something went wrong"), 14, 600,
                                 palette::errorText),
                      0, Qt::AlignHCenter);
    auto *retry = new SecondaryButton(orgPick(texts, "Thử lại", "Retry"), std::move(onRetry));
    retry->setObjectName(QStringLiteral("org-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

// `offer` may be null, which is what defaultSetOffer returns to a user without hr.write; the box
// then holds only the icon and the message. A given offer is owned by the box through its layout.
QWidget *OrganisationTab::emptyState(const QString &message, const QString &key, const QString &icon, QWidget *offer)
{
    auto *box = new QWidget;
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(10);
    auto *glyph = new QLabel;
    // Drawn for the screen's pixel ratio, so the 32-unit icon stays sharp: at a ratio of 2 it
    // needs 64 pixels a side.
    glyph->setPixmap(namedIconPixmap(icon, 32, palette::muted, devicePixelRatioF()));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    QLabel *label = plainLabel(message, 14, 500, palette::muted);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    if (offer)
        column->addWidget(offer);
    return box;
}

// The link that creates the ready-made set, with a note on what it adds. Returns null without
// hr.write, and emptyState copes with that. `departments` chooses the texts, the object name and
// the method called, so the three cannot drift apart.
QWidget *OrganisationTab::defaultSetOffer(bool departments)
{
    if (!m_container.notifier(permissionSetProvider).has(QStringLiteral("hr.write")))
        return nullptr;
    const AppLocalizations texts = appTextsOf(m_container);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QPointer<OrganisationTab> self(this);
    auto *action = new IconLabelAction(
        departments ? orgPick(texts, "Tạo bộ phòng ban mặc định", "Create default departments")
                    : orgPick(texts, "Tạo bộ vị trí mặc định", "Create default positions"),
        AppIcon::plus, [self, departments] {
            if (!self)
                return;
            if (departments)
                self->applyDefaultDepartments();
            else
                self->applyDefaultPositions();
        });
    action->setObjectName(departments ? QStringLiteral("org-defaults-departments")
                                      : QStringLiteral("org-defaults-positions"));
    column->addWidget(action, 0, Qt::AlignHCenter);
    QLabel *note = plainLabel(
        departments
            ? orgPick(texts, "Tạo sẵn Phục vụ, Bếp, Pha chế, Thu ngân, Kho, Quản lý. Bấm lại không tạo trùng.",
                      "Creates Phục vụ, Bếp, Pha chế, Thu ngân, Kho, Quản lý — the standard Vietnamese names, kept "
                      "as-is so reports do not split. Re-running adds nothing.")
            : orgPick(texts,
                      "Tạo sẵn Phục vụ, Lễ tân, Bếp trưởng, Phụ bếp, Pha chế, Thu ngân, Thủ kho, Quản lý ca. Mỗi vị "
                      "trí được gắn sẵn phòng ban tương ứng, phòng ban nào chưa có sẽ được tạo luôn. Bấm lại không tạo "
                      "trùng.",
                      "Creates Phục vụ, Lễ tân, Bếp trưởng, Phụ bếp, Pha chế, Thu ngân, Thủ kho, Quản lý ca — the "
                      "standard Vietnamese names, kept as-is so reports do not split. Each one arrives linked to its "
                      "department, and any missing department is created too. Re-running adds nothing."),
        12, 500, palette::muted);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    // Full width, centred text: an aligned wrapping label is given its
    // one-line height and loses its last lines.
    column->addWidget(note);
    return box;
}

// Builds the departments card for its three states: failed, loading and loaded. `shown` only
// decides which row is tinted. The position list is read as well, because the counts come from it,
// but the card does not wait for it.
QWidget *OrganisationTab::departmentsPanel(const DepartmentChoice &shown)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const AsyncValue<QList<Department>> departments = m_container.read(departmentsProvider);
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QPointer<OrganisationTab> self(this);
    column->addWidget(header(orgPick(texts, "Phòng ban", "Departments"), QStringLiteral("org-departments"), [self] {
        if (self)
            self->addDepartment();
    }));
    column->addWidget(organisationRule());
    // The retry handler needs only the container, so it captures that pointer and not the tab. The
    // container has to outlive the tab, which keeps a reference to it.
    ProviderContainer *c = &m_container;
    // The error is tested before the value, so a list that has both shows Retry and not its old
    // rows.
    if (departments.hasError()) {
        column->addWidget(errorView([c] { c->invalidate(departmentsProvider); }));
    } else if (!departments.hasValue()) {
        column->addWidget(new ProgressRing(22, 3, palette::brandTeal), 0, Qt::AlignHCenter);
    } else {
        // Unset means the positions have not loaded, which differs from a known zero. It counts
        // with effectiveDepartmentOf, the function positionsPanel filters with, so the number on
        // the "No department" row matches the list that the row opens. With three positions of
        // which one has an empty effective department, it ends at 1.
        std::optional<qint64> withoutDepartment;
        if (positions.hasValue()) {
            withoutDepartment = 0;
            for (const Position &position : *positions.value)
                if (effectiveDepartmentOf(position, departments.value).isEmpty())
                    ++*withoutDepartment;
        }
        if (departments.value->isEmpty()) {
            column->addWidget(emptyState(orgPick(texts, "Chưa có phòng ban", "No departments yet"),
                                         QStringLiteral("org-departments-empty"), QStringLiteral("layers"),
                                         defaultSetOffer(true)));
        }
        bool first = true;
        // The rules go between rows, not after each one: for three departments, two are drawn.
        for (const Department &department : *departments.value) {
            if (!first)
                column->addWidget(organisationRule());
            first = false;
            const bool selected = shown && *shown == department.id;
            // The handlers below copy the id or the whole record, because the list they come from
            // is a local copy that is gone when this method returns.
            const QString id = department.id;
            auto *row = new OrgPickRow(selected, [self, id] {
                if (self)
                    self->selectDepartmentFilter(id);
            });
            row->setObjectName(QStringLiteral("org-dept-") + department.id);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(8, 6, 8, 6);
            auto *textsColumn = new QVBoxLayout;
            textsColumn->setSpacing(2);
            textsColumn->addWidget(elidedTitle(department.name, selected));
            // Left unset until the positions load, so departmentSubtitle can tell "not known yet"
            // from a department with 0 positions.
            std::optional<qint64> count;
            if (positions.hasValue()) {
                count = 0;
                for (const Position &position : *positions.value)
                    if (position.departmentId == department.id)
                        ++*count;
            }
            QLabel *subtitle = plainLabel(departmentSubtitle(texts, count, department.headCount), 12, 500,
                                          palette::muted);
            subtitle->setObjectName(QStringLiteral("org-row-subtitle"));
            textsColumn->addWidget(subtitle);
            line->addLayout(textsColumn, 1);
            line->addWidget(rowAction(orgPick(texts, "Sửa", "Edit"), QStringLiteral("org-dept-edit"),
                                      palette::deepTeal, [self, department] {
                                          if (self)
                                              self->editDepartment(department);
                                      }));
            TextLinkButton *remove = rowAction(orgPick(texts, "Xoá", "Delete"), QStringLiteral("org-dept-delete"),
                                               palette::errorText, [self, department] {
                                                   if (self)
                                                       self->deleteDepartment(department);
                                               });
            // The link goes dead while this department's DELETE runs. beginDelete and endDelete
            // schedule the rebuild that brings this line up to date.
            remove->setEnabled(!isDeleting(true, department.id));
            line->addWidget(remove);
            line->addWidget(plainLabel(QStringLiteral("›"), 18, 600, palette::muted));
            column->addWidget(row);
        }
        // The row is left out while the count is unknown or zero, so it disappears by itself when
        // the last such position is given a department.
        if (withoutDepartment && *withoutDepartment > 0) {
            column->addWidget(organisationRule());
            const bool selected = shown && shown->isEmpty();
            // No record stands behind this row, so it has no Edit or Delete and only picks.
            auto *row = new OrgPickRow(selected, [self] {
                if (self)
                    self->selectDepartmentFilter(QString(""));
            });
            row->setObjectName(QStringLiteral("org-dept-none"));
            auto *textsColumn = new QVBoxLayout(row);
            textsColumn->setContentsMargins(8, 6, 8, 6);
            textsColumn->setSpacing(2);
            textsColumn->addWidget(elidedTitle(orgPick(texts, "Chưa thuộc phòng ban", "No department"), selected));
            QLabel *subtitle = plainLabel(positionCountText(texts, *withoutDepartment), 12, 500, palette::muted);
            subtitle->setObjectName(QStringLiteral("org-row-subtitle"));
            textsColumn->addWidget(subtitle);
            column->addWidget(row);
        }
    }
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("org-departments"));
    return card;
}

// Builds the positions card and the notes under it. `filter` has four forms: nullopt for nothing
// picked, "*" for all positions, a set but empty string for those without a department, and
// otherwise a department id. Test for nullopt before dereferencing it.
QWidget *OrganisationTab::positionsPanel(const DepartmentChoice &filter)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const AsyncValue<QList<Department>> departments = m_container.read(departmentsProvider);
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    const std::optional<SignedInUser> user = m_container.notifier(signedInUserProvider).user();
    const bool isOwner = user && user->isOwner();
    // Unset while the map is not loaded; the delete rule below treats that as "may not". For the
    // owner the map is neither read nor needed.
    std::optional<PerPosition<bool>> custom;
    if (!isOwner) {
        const AsyncValue<PerPosition<bool>> map = m_container.read(positionHasCustomPermissionsProvider);
        if (map.hasValue())
            custom = *map.value;
    }
    // Stays empty for nullopt, for "*", and for an id the loaded list does not hold, and the title
    // is then plain "Positions". A department named Kitchen gives "Positions · Kitchen".
    QString name;
    if (filter && filter->isEmpty()) {
        name = orgPick(texts, "Chưa thuộc phòng ban", "No department");
    } else if (filter && *filter != u"*" && departments.hasValue()) {
        for (const Department &department : *departments.value)
            if (department.id == *filter)
                name = department.name;
    }
    const QString title = name.isEmpty() ? orgPick(texts, "Vị trí", "Positions")
                                         : orgPick(texts, "Vị trí · ", "Positions · ") + name;

    auto *outer = new QWidget;
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(8);
    // Two nested columns: `inner` goes into the card, while `outer` also carries the notes, which
    // stand below the card and not in it.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QPointer<OrganisationTab> self(this);
    // The header gets the filter as it is, so a position added from a department's view can start
    // with that department selected.
    column->addWidget(header(title, QStringLiteral("org-positions"), [self, filter] {
        if (self)
            self->addPosition(filter);
    }));
    column->addWidget(organisationRule());
    ProviderContainer *c = &m_container;
    // Filled only in the last branch below. In the others it stays empty, so the note about
    // positions with their own permissions does not appear there either.
    QList<Position> listed;
    if (positions.hasError()) {
        column->addWidget(errorView([c] { c->invalidate(positionsProvider); }));
    } else if (!positions.hasValue()) {
        column->addWidget(new ProgressRing(22, 3, palette::brandTeal), 0, Qt::AlignHCenter);
    } else if (positions.value->isEmpty()) {
        // Has to come before the test for a missing filter: rebuild passes nullopt for an empty
        // list in a narrow window, and the default set must be offered then, not the hint to pick
        // a department.
        column->addWidget(emptyState(orgPick(texts, "Chưa có vị trí", "No positions yet"),
                                     QStringLiteral("org-positions-empty"), QStringLiteral("group"),
                                     defaultSetOffer(false)));
    } else if (!filter) {
        QLabel *hint = plainLabel(orgPick(texts, "Chọn một phòng ban để xem các vị trí của phòng ban đó.",
                                          "Pick a department to see its positions."),
                                  13, 500, palette::muted);
        hint->setObjectName(QStringLiteral("org-pick-hint"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    } else {
        // Filtering uses the effective department, which may differ from the stored departmentId,
        // and keeps the order of the loaded list. "*" skips the comparison.
        for (const Position &position : *positions.value) {
            if (*filter == u"*" || effectiveDepartmentOf(position, departments.value) == *filter)
                listed.append(position);
        }
        // There are positions, only none under this filter; the case of no positions at all was
        // handled above.
        if (listed.isEmpty() && *filter != u"*") {
            QLabel *none = plainLabel(orgPick(texts, "Phòng ban này chưa có vị trí nào.",
                                              "This department has no positions yet."),
                                      13, 500, palette::muted);
            none->setObjectName(QStringLiteral("org-dept-empty"));
            column->addWidget(none);
        }
        // "*" is also used when the department list is merely empty, so the error is checked
        // before a failed load is blamed. While a retry is loading the notice stays away.
        if (*filter == u"*" && departments.hasError() && !departments.isLoading) {
            QLabel *flat = plainLabel(orgPick(texts, "Chưa tải được danh sách phòng ban — tạm hiện mọi vị trí.",
                                              "Could not load departments, so all positions are shown for now."),
                                      13, 500, palette::errorText);
            flat->setObjectName(QStringLiteral("org-flat-notice"));
            flat->setWordWrap(true);
            column->addWidget(flat);
            column->addWidget(organisationRule());
        }
        bool first = true;
        for (const Position &position : listed) {
            if (!first)
                column->addWidget(organisationRule());
            first = false;
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("org-pos-") + position.id);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(8, 6, 8, 6);
            auto *textsColumn = new QVBoxLayout;
            textsColumn->setSpacing(4);
            QLabel *nameLabel = plainLabel(position.name, 14, 700, palette::ink);
            nameLabel->setObjectName(QStringLiteral("org-row-title"));
            nameLabel->setWordWrap(true);
            // Wrapped names are cut after two lines: with a line spacing of 18 the limit is 38,
            // two to spare so the second line is not clipped.
            nameLabel->setMaximumHeight(nameLabel->fontMetrics().lineSpacing() * 2 + 2);
            textsColumn->addWidget(nameLabel);
            auto *second = new QHBoxLayout;
            second->setSpacing(8);
            const QString people = pickText(texts, QStringLiteral("%1 người").arg(position.headCount),
                                            QStringLiteral("%1 people").arg(position.headCount));
            // The department is named only in the view of all positions. Under a single department
            // the title already says it, so the row reads "3 people" and not "Kitchen · 3 people".
            const QString subtitleText = (*filter == u"*" && !position.departmentName.isEmpty())
                                             ? position.departmentName + QStringLiteral(" · ") + people
                                             : people;
            QLabel *subtitle = plainLabel(subtitleText, 12, 500, palette::muted);
            subtitle->setObjectName(QStringLiteral("org-row-subtitle"));
            second->addWidget(subtitle);
            // A missing rate and a rate below 1, such as 0, are both shown as no pay set. This
            // test also guards the dereference in the chip's label.
            const bool paid = position.salaryRate && *position.salaryRate >= 1;
            auto *chip = new StatusChip(paid ? positionPayLabel(texts, *position.salaryRate, position.salaryMode)
                                             : orgPick(texts, "Chưa đặt lương", "No pay set"),
                                        paid ? ChipTone::info : ChipTone::neutral, std::nullopt, true);
            chip->setObjectName(QStringLiteral("org-pay-chip"));
            second->addWidget(chip);
            second->addStretch(1);
            textsColumn->addLayout(second);
            line->addLayout(textsColumn, 1);
            line->addWidget(rowAction(orgPick(texts, "Sửa", "Edit"), QStringLiteral("org-pos-edit"), palette::deepTeal,
                                      [self, position] {
                                          if (self)
                                              self->editPosition(position);
                                      }));
            // Only the owner gets the link to a position's permissions, in line with the note
            // under the card.
            if (isOwner) {
                TextLinkButton *access = rowAction(orgPick(texts, "Quyền", "Access"), QStringLiteral("org-pos-access"),
                                                   palette::brandTeal, [self, position] {
                                                       if (self)
                                                           self->openPositionPermissions(position);
                                                   });
                access->setMinimumSize(44, 44);
                line->addWidget(access);
            }
            // A non-owner may not delete a position with its own permissions;
            // until the map has loaded it is not known, so Delete waits.
            const bool mayDelete = isOwner || (custom && !custom->value(position.id).value_or(false));
            // The owner always gets the link. For others, with the map loaded, true for this
            // position hides it, and false or no value shows it. The link is left out rather than
            // disabled, and the note under the card gives the reason.
            if (mayDelete) {
                TextLinkButton *remove = rowAction(orgPick(texts, "Xoá", "Delete"), QStringLiteral("org-pos-delete"),
                                                   palette::errorRed, [self, position] {
                                                       if (self)
                                                           self->deletePosition(position);
                                                   });
                remove->setEnabled(!isDeleting(false, position.id));
                line->addWidget(remove);
            }
            column->addWidget(row);
        }
    }
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("org-positions"));
    outerColumn->addWidget(card);
    // Looks only at the rows listed, so the note appears just when a row on screen lacks its
    // Delete for this reason. While the map is loading no row has the link, yet no reason is
    // claimed.
    bool someOwn = false;
    if (!isOwner && custom) {
        for (const Position &position : listed)
            someOwn = someOwn || custom->value(position.id).value_or(false);
    }
    if (someOwn) {
        QLabel *note = plainLabel(orgPick(texts,
                                          "Vị trí đang mang quyền riêng chỉ chủ quán xoá được, nên những hàng ấy không "
                                          "có nút Xoá.",
                                          "Positions with their own permissions can only be deleted by the owner, so "
                                          "those rows have no Delete button."),
                                  12, 500, palette::muted);
        note->setObjectName(QStringLiteral("position-delete-owner-only"));
        note->setWordWrap(true);
        outerColumn->addWidget(note);
    }
    if (isOwner) {
        QLabel *note = plainLabel(orgPick(texts,
                                          "Nút \"Quyền\" = quyền mặc định theo vị trí (đồng bộ sống) — chỉ CHỦ QUÁN "
                                          "thấy.",
                                          "The \"Permissions\" button = position-default permissions (live sync) — "
                                          "owner only."),
                                  12, 500, palette::muted);
        note->setObjectName(QStringLiteral("position-access-note"));
        note->setWordWrap(true);
        outerColumn->addWidget(note);
    }
    return outer;
}

void OrganisationTab::addDepartment()
{
    // The form is a coroutine that can outlast this tab, so it holds the tab weakly and checks it
    // before using it as the dialog's context.
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    runDetached([from, c]() -> QCoro::Task<> {
        if (from)
            co_await showDepartmentForm(from, *c);
    }, QStringLiteral("[staff] thêm phòng ban"));
}

void OrganisationTab::editDepartment(const Department &department)
{
    // The record is copied into the coroutine: a reload may replace the list while the form is
    // open, and the form must keep what the user pressed.
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    runDetached([from, c, department]() -> QCoro::Task<> {
        if (from)
            co_await showDepartmentForm(from, *c, department);
    }, QStringLiteral("[staff] sửa phòng ban"));
}

void OrganisationTab::addPosition(const DepartmentChoice &filter)
{
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    // Taken now, because m_settings belongs to the tab and the coroutine must not reach back into
    // it.
    const PositionPayRequests pay = m_settings.pay;
    runDetached([from, c, pay, filter]() -> QCoro::Task<> {
        if (from)
            co_await showPositionForm(from, *c, pay, std::nullopt, filter);
    }, QStringLiteral("[staff] thêm vị trí"));
}

void OrganisationTab::editPosition(const Position &position)
{
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    const PositionPayRequests pay = m_settings.pay;
    runDetached([from, c, pay, position]() -> QCoro::Task<> {
        if (from)
            co_await showPositionForm(from, *c, pay, position);
    }, QStringLiteral("[staff] sửa vị trí"));
}

void OrganisationTab::openPositionPermissions(const Position &position)
{
    // Passes only the id and the name, which is all the dialog is given; the rest of the position
    // stays here.
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    runDetached([from, c, position]() -> QCoro::Task<> {
        if (from)
            co_await showPositionPermissionsDialog(from, *c, position.id, position.name);
    }, QStringLiteral("[staff] quyền vị trí"));
}

namespace {

// What an organisation delete needs once it is confirmed: the container it
// reports to (while it lives), the tab that marks the row (while it is
// there) and the record's id. Ids, not the row: a reload may rebuild the
// list while the question is open.
struct OrgDeleteTarget
{
    // A plain pointer, to be used only after `alive` has been checked.
    ProviderContainer *container = nullptr;
    // Expires with the container. It is checked at the press and again after the request, since
    // the container may go away in between.
    std::weak_ptr<bool> alive;
    // If the tab is gone before the press, nothing is sent. If it goes while the request runs, the
    // lists still reload and only the release of the row is skipped.
    QPointer<OrganisationTab> tab;
    // True for a department, false for a position; it selects the request, the key prefix and
    // which list reloads first.
    bool department = false;
    QString id;
};

// The DELETE itself; a failure is noted in `failed` and thrown on.
QCoro::Task<> sendOrgDelete(std::shared_ptr<HrRepository> repository, QString storeId, bool department, QString id,
                            std::shared_ptr<bool> failed)
{
    // The arguments are taken by value, so they live in the coroutine's frame across the wait. The
    // flag is set before the exception travels on, because the reload step reads it to decide
    // whether to release the row.
    try {
        // These are the free functions that take a repository, not the tab's methods of the same
        // names, which only open the question.
        if (department)
            co_await deleteDepartment(repository, storeId, id);
        else
            co_await deletePosition(repository, storeId, id);
    } catch (...) {
        *failed = true;
        qCWarning(lcStaff) << "[staff] không xoá được" << (department ? "phòng ban" : "vị trí") << id;
        throw;
    }
}

// The DELETE runs from the open question with its buttons held; whatever
// the outcome both lists reload and the question closes, and a failure is
// then shown over the window. The row's Delete is held from the press on,
// and stays held after a success until the reload drops the row.
void orgDeleteConfirmed(QWidget *confirm, QPointer<QWidget> cancel, const AppLocalizations &t,
                        const OrgDeleteTarget &target)
{
    // Stops when the button or the container is gone, and when a second press arrives while the
    // first is still running.
    if (!confirm || target.alive.expired() || isDialogActionRunning(confirm))
        return;
    // Comes last among the checks because it has a side effect: it marks the row. It returns false
    // when the same record is already being deleted, so one record never has two requests under
    // way from this tab. Once it succeeds, the reload step has to run, or a failed delete would
    // leave the row disabled.
    if (!target.tab || !target.tab->beginDelete(target.department, target.id))
        return;
    ProviderContainer *c = target.container;
    const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
    const QString storeId = c->read(currentStoreIdProvider);
    // `target` belongs to the press handler of a button that goes away with the dialog, so what
    // runs later needs its own copy.
    const OrgDeleteTarget held = target;
    // Shared between the request, which writes it, and the reload step, which reads it afterwards.
    auto failed = std::make_shared<bool>(false);
    const auto reload = [held, failed] {
        if (held.alive.expired())
            return;
        // The mark is lifted only after a failure, so the user can try again. After a success it
        // stays, since the old row is still on screen until the new list arrives.
        if (*failed && held.tab)
            held.tab->endDelete(held.department, held.id);
        // Both lists are stale after either delete: department rows show how many positions they
        // have, and position rows show and filter by their department. The list the record came
        // from reloads first.
        if (held.department) {
            held.container->invalidate(departmentsProvider);
            held.container->invalidate(positionsProvider);
        } else {
            held.container->invalidate(positionsProvider);
            held.container->invalidate(departmentsProvider);
        }
    };
    const bool department = target.department;
    const QString id = target.id;
    // Not itself a coroutine: it hands copies to sendOrgDelete, whose frame keeps them, so the
    // request does not depend on how long this function object lives.
    const std::function<QCoro::Task<>()> action = [repository, storeId, department, id, failed] {
        return sendOrgDelete(repository, storeId, department, id, failed);
    };
    runHeldDialogAction(confirm, cancel, t, action, reload, QStringLiteral("[staff] xoá phòng ban hay vị trí"));
}

// "Xoá" / "Delete" with the record's sentence, "Huỷ" and the red "Xoá".
QWidget *orgDeleteCard(DialogRoute &route, const AppLocalizations &t, const QString &message,
                       const OrgDeleteTarget &target)
{
    QLabel *text = plainLabel(message, 13, 400, palette::muted);
    text->setObjectName(QStringLiteral("confirmMessage"));
    text->setWordWrap(true);
    // Cancel reaches the route weakly, so the handler does not rely on the route still being
    // there.
    QPointer<DialogRoute> r(&route);
    auto *cancel = new SecondaryButton(orgPick(t, "Huỷ", "Cancel"), dismissRouteAction(r));
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    auto *confirm = new AccentButton(orgPick(t, "Xoá", "Delete"));
    confirm->setObjectName(QStringLiteral("confirmAccept"));
    confirm->setColour(palette::errorText);
    // The handler is stored in the very button it refers to, and the dialog can close at any time.
    // Weak pointers become null then, which orgDeleteConfirmed checks for the confirm button.
    const QPointer<AccentButton> confirming(confirm);
    const QPointer<QWidget> cancelling(cancel);
    confirm->setOnPressed([confirming, cancelling, t, target] {
        orgDeleteConfirmed(confirming, cancelling, t, target);
    });
    AppDialog::Settings settings;
    settings.title = orgPick(t, "Xoá", "Delete");
    settings.content = text;
    settings.actions = {cancel, confirm};
    settings.maxWidth = 460;
    auto *dialog = new AppDialog(settings);
    dialog->setObjectName(QStringLiteral("org-delete-dialog"));
    return dialog;
}

}  // namespace

bool OrganisationTab::isDeleting(bool department, const QString &id) const
{
    // The prefix keeps the two kinds apart in one set: department 7 is "d:7" and position 7 is
    // "p:7", so deleting one does not disable the other. beginDelete and endDelete must build the
    // key in the same way.
    return m_deleting.contains((department ? QStringLiteral("d:") : QStringLiteral("p:")) + id);
}

// Claims the record for one delete and returns false if it is already claimed. A caller that gets
// true must call endDelete if the delete fails. The rebuild is what shows the row's Delete as
// disabled.
bool OrganisationTab::beginDelete(bool department, const QString &id)
{
    const QString key = (department ? QStringLiteral("d:") : QStringLiteral("p:")) + id;
    if (m_deleting.contains(key))
        return false;
    m_deleting.insert(key);
    scheduleRebuild();
    return true;
}

// Gives the row its Delete back after a failure. An id that is not marked is harmless: nothing is
// removed and the tab only rebuilds.
void OrganisationTab::endDelete(bool department, const QString &id)
{
    m_deleting.remove((department ? QStringLiteral("d:") : QStringLiteral("p:")) + id);
    scheduleRebuild();
}

void OrganisationTab::askDelete(bool department, const QString &id, const QString &message)
{
    // The link is disabled only at the next rebuild, so a press can still arrive from a row drawn
    // before the delete began.
    if (isDeleting(department, id))
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    // Gathers weak handles and the id only, as the question may stay open while the lists reload.
    // The container's token is taken here, while the container certainly exists.
    const OrgDeleteTarget target{&m_container, m_container.aliveToken(), QPointer<OrganisationTab>(this), department,
                                 id};
    openAppDialog(this,
                  [texts, message, target](DialogRoute &route) { return orgDeleteCard(route, texts, message, target); },
                  {.barrierDismissible = false, .dismissWithEsc = true});
}

// Only asks: the request is sent from the dialog's confirm button. The name in the sentence comes
// from the row that was pressed, while the delete itself goes by the id.
void OrganisationTab::deleteDepartment(const Department &department)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const QString message = pickText(
        texts,
        QStringLiteral("Xoá phòng ban \"%1\"? Nhân viên thuộc phòng ban này sẽ không bị xoá, chỉ bỏ gán. Lịch sử điều "
                       "chuyển vẫn giữ nguyên tên cũ.")
            .arg(department.name),
        QStringLiteral("Delete \"%1\"? Employees in it are not deleted — they simply lose the assignment. Transfer "
                       "history keeps the old name.")
            .arg(department.name));
    askDelete(true, department.id, message);
}

// As for a department, but the sentence also gives the number of people who hold the position,
// since they lose its permissions. That number is the one the pressed row was built with.
void OrganisationTab::deletePosition(const Position &position)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const QString message = pickText(
        texts,
        QStringLiteral("Xoá vị trí \"%1\"? Đang có %2 nhân viên giữ vị trí này. Họ KHÔNG bị xoá — hồ sơ, tài khoản và "
                       "lịch sử vẫn giữ nguyên — nhưng họ MẤT NGAY mọi quyền mà vị trí này cấp. Bộ quyền của vị trí bị "
                       "xoá hẳn, không có bản lưu nào; tạo lại vị trí cùng tên sẽ là một vị trí KHÁC và quyền cũ không "
                       "tự nối lại.")
            .arg(position.name)
            .arg(position.headCount),
        QStringLiteral("Delete \"%1\"? %2 employees currently hold this position. They are NOT deleted — profiles, "
                       "logins and history stay — but they LOSE every permission this position grants, immediately. "
                       "The position's permission set is erased with no backup; recreating a position with the same "
                       "name creates a DIFFERENT position and the old permissions do not reattach.")
            .arg(position.name)
            .arg(position.headCount));
    askDelete(false, position.id, message);
}

namespace {

QCoro::Task<> runDefaultSet(ProviderContainer *c, QPointer<OrganisationTab> page, bool departments,
                            std::function<void()> done)
{
    // The texts and the token are taken before the first wait, because the container may be gone
    // when the request returns.
    const AppLocalizations texts = appTextsOf(*c);
    const std::weak_ptr<bool> alive = c->aliveToken();
    std::optional<QString> failure;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        if (departments)
            co_await createDefaultDepartments(repository, storeId);
        else
            co_await createDefaultPositions(repository, storeId);
    } catch (...) {
        // The message is kept and shown further down: C++ does not allow co_await inside a catch
        // block, and the lists and the flag are to be dealt with before the dialog opens.
        failure = friendlyError(std::current_exception(), texts);
    }
    // From here on `c` is used again, so a container that died during the wait ends the run.
    if (alive.expired())
        co_return;
    if (!failure) {
        // The positions set may create departments too.
        if (!departments)
            c->invalidate(positionsProvider);
        // Reloads for either set. After a failure neither list is invalidated.
        c->invalidate(departmentsProvider);
    }
    // Runs after success and failure alike, and before the result dialog, so the action is free
    // again while the dialog is still open.
    done();
    // The dialog needs the tab as its context; if the user has left, the result is not shown, but
    // the lists have already been told to reload.
    if (page)
        co_await showResultDialog(page, texts, !failure, failure);
}

}  // namespace

void OrganisationTab::applyDefaultDepartments()
{
    // One flag covers both sets, so they never run side by side from this tab. That matters
    // because the positions set may create departments too. A press during a run does nothing.
    if (m_defaultsRunning)
        return;
    m_defaultsRunning = true;
    QPointer<OrganisationTab> self(this);
    ProviderContainer *c = &m_container;
    // The lambda only starts runDefaultSet, which copies its arguments into its own frame. The
    // callback checks the tab again, as it may have gone during the request.
    runDetached([c, self] { return runDefaultSet(c, self, true, [self] { if (self) self->m_defaultsRunning = false; }); },
                QStringLiteral("[staff] bộ phòng ban mặc định"));
}

void OrganisationTab::applyDefaultPositions()
{
    if (m_defaultsRunning)
        return;
    // Set before the task starts and cleared by the callback, so a second press cannot slip in
    // between.
    m_defaultsRunning = true;
    QPointer<OrganisationTab> self(this);
    ProviderContainer *c = &m_container;
    runDetached([c, self] { return runDefaultSet(c, self, false, [self] { if (self) self->m_defaultsRunning = false; }); },
                QStringLiteral("[staff] bộ vị trí mặc định"));
}

}  // namespace quoven
