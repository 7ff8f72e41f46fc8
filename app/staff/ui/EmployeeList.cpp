/*
 * Shows the filtered employees and loads them again when what is asked for changes. The filters
 * and the search text in force are joined into one key; rekey compares it with the key on screen,
 * and rebuildView ties a fresh view to the provider of the new key, with dataFace turning its data
 * into rows or cards. The filter bar is rebuilt apart from that view, so new departments do not
 * disturb the rows. Changes that leave the key alone but alter the look, such as a new width band
 * or language, clear m_shownKey first to force a rebuild.
 */
#include "staff/ui/EmployeeList.h"

#include "staff/EmployeeRules.h"
#include "staff/HrProviders.h"
#include "staff/ui/EmployeeStatusChip.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "ui/AppCard.h"
#include "ui/AsyncValueView.h"
#include "ui/EmptyState.h"
#include "ui/EntranceReveal.h"
#include "ui/HoverLiftCard.h"
#include "ui/FieldFrame.h"
#include "ui/InitialsAvatar.h"
#include "ui/Layout.h"
#include "ui/NamedIcons.h"
#include "ui/PlainScroll.h"
#include "ui/PressScaleButton.h"
#include "ui/SearchField.h"
#include "ui/Skeletons.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/select/FilterSelect.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quoven {

namespace {

using namespace std::chrono_literals;

QString listPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// A pressable row or card: white, the hover fill while hovered; a card has
// its border and round corners.
class EmployeeRowButton final : public PressScaleButton
{
public:
    EmployeeRowButton(bool card, QWidget *parent = nullptr)
        : PressScaleButton(parent)
        , m_card(card)
    {
        setPressedScale(0.97);
        setClickCursor(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = states().testFlag(InteractionState::hovered);
        const QColor fill = hovered ? palette::hoverFill : palette::white;
        if (!m_card) {
            painter.fillRect(rect(), fill);
            return;
        }
        QPainterPath path;
        // The half-pixel inset keeps the 1 px pen inside the widget: on a card 300 wide the path
        // runs from 0.5 to 299.5, so the line covers 0 to 1 at the left and 299 to 300 at the
        // right instead of being cut at the edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        painter.fillPath(path, fill);
        painter.setPen(QPen(palette::border, 1));
        painter.drawPath(path);
    }

private:
    bool m_card;
};

QLabel *cellText(const QString &text, int width)
{
    QLabel *label = plainLabel(text, 13, 400, palette::ink);
    label->setFixedWidth(width);
    return label;
}

// Name (one line, cut) with an optional small muted line under it.
QWidget *nameBlock(const Employee &e, const QString &under)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *name = plainLabel(e.fullName, 14, 600, palette::ink);
    name->setObjectName(QStringLiteral("employee-row-name"));
    // An explicit minimum replaces the label's own size hint, so a long name can shrink with its
    // cell instead of pushing the other cells out.
    name->setMinimumWidth(20);
    column->addWidget(name);
    if (!under.isEmpty()) {
        QLabel *line = plainLabel(under, 12, 400, palette::muted);
        line->setObjectName(QStringLiteral("employee-row-under"));
        line->setMinimumWidth(20);
        column->addWidget(line);
    }
    return block;
}

// Widths, gaps and side margins must match the row cells in dataFace, or the titles drift off
// their columns. With seven cells the fixed ones take 140 + 140 + 130 + 90 + 110 + 32 = 642, the
// six gaps 48 and the margins 32, which leaves the name 178 of a table 900 wide.
QWidget *tableHeader(const AppLocalizations &t, bool seven)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("employee-table-header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    const auto cell = [row](const QString &text, int width) {
        QLabel *label = plainLabel(text, 12, 700, palette::muted);
        if (width > 0)
            label->setFixedWidth(width);
        row->addWidget(label, width > 0 ? 0 : 1);
    };
    cell(listPick(t, "Nhân viên", "Employee"), 0);
    cell(listPick(t, "Vị trí", "Position"), seven ? 140 : 130);
    if (seven) {
        cell(listPick(t, "Phòng ban", "Department"), 140);
        cell(listPick(t, "Điện thoại", "Phone"), 130);
        cell(listPick(t, "Vào làm", "Joined"), 90);
    }
    cell(listPick(t, "Trạng thái", "Status"), seven ? 110 : 104);
    cell(QString(), 32);
    return header;
}

}  // namespace

EmployeeList::EmployeeList(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_debounce(appClock().createTimer(this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("employee-list"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_debounce->setSingleShot(true);
    const QPointer<EmployeeList> self(this);
    // Only after 300 ms without another change does the waiting text take effect.
    connect(m_debounce, &ClockTimer::timeout, this, [self] {
        if (!self)
            return;
        self->m_sharedSearch = self->m_pendingShared;
        self->rekey();
    });
    if (m_settings.searchText) {
        // A text already in the shell's box counts from the start: a filled
        // box must not stand over an unfiltered list.
        m_sharedSearch = container.read(*m_settings.searchText).trimmed();
        listenWhileAlive(this, container, *m_settings.searchText, [self](const QString &text) {
            if (self)
                self->sharedTextChanged(text);
        });
    }
    // Departments may arrive after the bar is first built; a rebuild then replaces the loading or
    // error hint with the options.
    watch(this, container, departmentsProvider, [self](const AsyncValue<QList<Department>> &) {
        if (self)
            self->rebuildBar();
    });
    // Both must be set before the first build: the bar and the key read m_narrow, and the view
    // picks its placeholder and row layout by m_band.
    m_narrow = narrowNow();
    m_band = bandNow();
    rebuildBar();
    rekey();
}

// Asks screenWidthOf rather than the list's own width, so the two can disagree: a list 580 wide at
// a screen width of 1000 shows cards, yet is still searched from the shell's box.
bool EmployeeList::narrowNow() const
{
    return screenWidthOf(this) < 600;
}

// Lower bounds are inclusive: 900 gives seven cells, 899 four, 600 four and 599 cards. rebuildBar
// tests the same 600, so a change here must be made there as well.
EmployeeList::Band EmployeeList::bandNow() const
{
    const int w = width();
    if (w >= 900)
        return Band::seven;
    if (w >= 600)
        return Band::four;
    return Band::cards;
}

// The local and the shared search are kept apart and one of them counts at a time. While narrow, a
// new shared text is still stored but leaves the key as it is, so rekey does nothing; it takes
// effect when the window widens.
QString EmployeeList::currentKey() const
{
    return employeesKey(m_status, m_department, m_narrow ? m_localSearch : m_sharedSearch);
}

// A pending search is dropped before the comparison. With "lan" in force, typing "lanh" starts the
// timer, and going back to "lan" within 300 ms stops it and returns, so nothing is loaded for
// "lanh". Trimming makes a trailing space no change either.
void EmployeeList::sharedTextChanged(const QString &text)
{
    m_debounce->stop();
    const QString trimmed = text.trimmed();
    if (trimmed == m_sharedSearch)
        return;
    m_pendingShared = trimmed;
    m_debounce->start(300ms);
}

// Called by the select and open to outside callers; in the second case setting the select keeps it
// in step with the filter.
void EmployeeList::setStatusFilter(const QString &status)
{
    m_status = status;
    if (m_statusSelect)
        m_statusSelect->setValue(status);
    rekey();
}

void EmployeeList::setDepartmentFilter(const QString &departmentId)
{
    m_department = departmentId;
    if (m_departmentSelect)
        m_departmentSelect->setValue(departmentId);
    rekey();
}

void EmployeeList::openEmployee(const QString &employeeId)
{
    ProviderContainer *c = &m_container;
    const EmployeeProfileHooks hooks = m_settings.profile;
    QWidget *context = this;
    runDetached([context, c, employeeId, hooks]() { return showEmployeeDetailDialog(context, *c, employeeId, hooks); },
                QStringLiteral("[staff] hồ sơ nhân viên"));
}

void EmployeeList::retext()
{
    rebuildBar();
    // The key holds no language, so without this rekey would see nothing new and keep the old
    // texts.
    m_shownKey.clear();
    rekey();
}

void EmployeeList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = narrowNow();
    const Band band = bandNow();
    // The selects share a row from a width of 600 and wrap below it.
    const bool barChanged = narrow != m_narrow || (band == Band::cards) != (m_band == Band::cards);
    // barChanged has to be worked out before the members are overwritten. From 1000 to 700, with
    // m_narrow unchanged, the band goes from seven to four: the view is rebuilt for its cells,
    // while the bar stays, since both widths are above its 600 limit.
    m_narrow = narrow;
    if (band != m_band) {
        m_band = band;
        m_shownKey.clear();
    }
    if (barChanged)
        rebuildBar();
    // Also needed when m_narrow alone changed, because the key then switches between the local and
    // the shared search. If both texts are equal, nothing is loaded again.
    rekey();
}

// Builds a whole new bar and swaps it in, taking the current filters and local search from the
// members, so a rebuild keeps what was chosen. It does not call rekey; callers do that when the
// key or the layout may have changed.
void EmployeeList::rebuildBar()
{
    const AppLocalizations t = appTextsOf(m_container);
    const QPointer<EmployeeList> self(this);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("employee-filter-bar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(pagePadding(this), 0, pagePadding(this), 0);
    column->setSpacing(8);
    if (m_narrow) {
        SearchField::Settings search;
        search.placeholder = listPick(t, "Tìm theo tên, mã hoặc số điện thoại...", "Search by name, code or phone...");
        search.delay = 300ms;
        search.text = m_localSearch;
        search.onChanged = [self](const QString &text) {
            if (!self)
                return;
            self->m_localSearch = text.trimmed();
            self->rekey();
        };
        auto *field = new SearchField(search);
        field->setObjectName(QStringLiteral("employee-search"));
        m_field = field;
        column->addWidget(field);
    }
    QList<FilterSelectOption> statuses{{QString(), listPick(t, "Tất cả trạng thái", "All statuses")}};
    for (const QString &code : employeeStatusCodes())
        statuses.append({code, employeeStatusLabel(code, t)});
    auto *statusSelect = new FilterSelect(FilterSelect::Settings{m_status, statuses, [self](const QString &value) {
                                                                     if (self)
                                                                         self->setStatusFilter(value);
                                                                 },
                                                                 std::nullopt});
    statusSelect->setObjectName(QStringLiteral("employee-status-filter"));
    QList<FilterSelectOption> departments{{QString(), listPick(t, "Tất cả phòng ban", "All departments")}};
    std::optional<QString> hint;
    const AsyncValue<QList<Department>> loaded = m_container.read(departmentsProvider);
    // A value is tested before an error, so departments already held are listed even if an error
    // stands beside them. The hint stays unset in that case.
    if (loaded.value) {
        for (const Department &department : *loaded.value)
            departments.append({department.id, department.name});
    } else if (loaded.error) {
        hint = listPick(t, "Không tải được danh sách", "Couldn't load the list");
    } else {
        hint = listPick(t, "Đang tải…", "Loading…");
    }
    auto *departmentSelect = new FilterSelect(FilterSelect::Settings{m_department, departments,
                                                                     [self](const QString &value) {
                                                                         if (self)
                                                                             self->setDepartmentFilter(value);
                                                                     },
                                                                     hint});
    departmentSelect->setObjectName(QStringLiteral("employee-department-filter"));
    m_statusSelect = statusSelect;
    m_departmentSelect = departmentSelect;
    auto *selects = new QWidget;
    if (width() >= 600) {
        auto *row = new QHBoxLayout(selects);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addStretch(1);
        row->addWidget(statusSelect);
        row->addWidget(departmentSelect);
    } else {
        auto *wrap = new WrapLayout(8, selects);
        wrap->addWidget(statusSelect);
        wrap->addWidget(departmentSelect);
    }
    column->addWidget(selects);
    if (m_bar) {
        // replaceWidget hands back the layout item that held the old bar, and the caller must
        // delete it. The item does not own the widget, so the bar itself goes separately, through
        // deleteLater, once control is back in the event loop.
        QLayoutItem *old = m_column->replaceWidget(m_bar, bar);
        delete old;
        m_bar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_bar = bar;
}

// Lets repeated changes pass without a reload: the view is rebuilt when the key differs from the
// shown one, or when there is no view yet. The key is stored before the build because rebuildView
// reads it from m_shownKey.
void EmployeeList::rekey()
{
    const QString key = currentKey();
    if (key == m_shownKey && m_view)
        return;
    m_shownKey = key;
    rebuildView();
}

void EmployeeList::rebuildView()
{
    const AppLocalizations t = appTextsOf(m_container);
    const QString key = m_shownKey;
    // The search is the key's third part and everything after it: "S|D|lan" gives "lan", "S|D|"
    // gives nothing, and a search of "a|b" stays whole.
    const bool searched = !key.section(u'|', 2).isEmpty();
    ProviderContainer *c = &m_container;
    const bool wide = m_band != Band::cards;
    AsyncViewSettings view;
    view.fallbackErrorText = listPick(t, "Đã có lỗi xảy ra", "Something went wrong");
    view.errorText = [t](const std::exception_ptr &) -> std::optional<QString> {
        return listPick(t, "Đã có lỗi xảy ra", "Something went wrong");
    };
    view.onRetry = [c, key] { c->invalidate(employeesProvider(key)); };
    view.loadingPlaceholder = [wide]() -> QWidget * {
        if (wide)
            return new SkeletonTable(8, 60, {4, 2, 2, 2, 1, 2});
        return new SkeletonCardList(6, 64);
    };
    const QPointer<EmployeeList> self(this);
    // The view starts from the value held now, and bindAsyncValue ties it to the provider of the
    // same key. A view of its own for each key keeps the results of an earlier filter out of the
    // new one.
    auto *async = asyncValueView<QList<Employee>>(
        c->read(employeesProvider(key)),
        [self, searched](const QList<Employee> &employees, bool) -> QWidget * {
            return self ? self->dataFace(employees, searched) : new QWidget;
        },
        listPick(t, "Thử lại", "Retry"), listPick(t, "Mất kết nối. Đang thử lại…", "Connection lost. Retrying…"),
        view);
    async->setObjectName(QStringLiteral("employee-list-view"));
    bindAsyncValue(async, *c, employeesProvider(key));
    if (m_view) {
        QLayoutItem *old = m_column->replaceWidget(m_view, async);
        delete old;
        m_view->deleteLater();
    } else {
        m_column->addWidget(async, 1);
    }
    m_view = async;
}

// Runs when the view has data and reads m_band at that moment, so a refresh follows the current
// width. The searched flag picks which of the two empty texts is shown.
QWidget *EmployeeList::dataFace(const QList<Employee> &employees, bool searched)
{
    const AppLocalizations t = appTextsOf(m_container);
    if (employees.isEmpty()) {
        auto *empty = new EmptyState(searched ? listPick(t, "Không tìm thấy kết quả", "No results found")
                                              : listPick(t, "Chưa có nhân viên", "No employees yet"),
                                     AppIcon::group);
        empty->setObjectName(QStringLiteral("employee-list-empty"));
        return empty;
    }
    const QPointer<EmployeeList> self(this);
    // Makes the press handler of one row. It copies the id, because the list passed in is a
    // reference that need not outlive this call, and rows are pressed later.
    const auto opener = [self](const QString &id) {
        return [self, id] {
            if (self)
                self->openEmployee(id);
        };
    };
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("employee-rows"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_band == Band::cards) {
        column->setSpacing(8);
        for (int i = 0; i < employees.size(); ++i) {
            const Employee &e = employees.at(i);
            auto *card = new EmployeeRowButton(true);
            card->setObjectName(QStringLiteral("employee-card"));
            card->setOnPressed(opener(e.id));
            auto *content = new QWidget;
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(new InitialsAvatar(e.fullName, e.photoUrl, 40));
            line->addWidget(nameBlock(e, e.positionName), 1);
            line->addWidget(employeeStatusChip(e.status, t, true));
            card->setContent(content, QMargins(14, 12, 14, 12));
            // The lift outside the entrance, so that its shadow is drawn in
            // the list around the card.
            column->addWidget(new HoverLiftCard(new StaggeredEntrance(std::min(i, 8), card), 20));
        }
    } else {
        const bool seven = m_band == Band::seven;
        column->setSpacing(0);
        column->addWidget(tableHeader(t, seven));
        for (int i = 0; i < employees.size(); ++i) {
            const Employee &e = employees.at(i);
            auto *row = new EmployeeRowButton(false);
            row->setObjectName(QStringLiteral("employee-row"));
            row->setOnPressed(opener(e.id));
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("employee-row-cells"));
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto *person = new QWidget;
            auto *personRow = new QHBoxLayout(person);
            personRow->setContentsMargins(0, 0, 0, 0);
            personRow->setSpacing(10);
            personRow->addWidget(new InitialsAvatar(e.fullName, e.photoUrl, 40));
            // The line under the name shows what has no column of its own: the email with seven
            // cells, the department with four.
            personRow->addWidget(nameBlock(e, seven ? e.email : e.departmentName), 1);
            line->addWidget(person, 1);
            line->addWidget(cellText(e.positionName, seven ? 140 : 130));
            if (seven) {
                line->addWidget(cellText(e.departmentName, 140));
                line->addWidget(cellText(e.phone.isEmpty() ? QStringLiteral("—") : e.phone, 130));
                line->addWidget(cellText(formatHireMonth(e.hireDate), 90));
            }
            auto *status = new QWidget;
            status->setFixedWidth(seven ? 110 : 104);
            auto *statusRow = new QHBoxLayout(status);
            statusRow->setContentsMargins(0, 0, 0, 0);
            statusRow->addWidget(employeeStatusChip(e.status, t, true), 0, Qt::AlignLeft);
            line->addWidget(status);
            auto *arrow = new QLabel;
            arrow->setFixedWidth(32);
            arrow->setPixmap(namedIconPixmap(QStringLiteral("chevron_right"), 18, palette::muted,
                                             arrow->devicePixelRatioF()));
            line->addWidget(arrow);
            row->setContent(content, QMargins(16, 10, 16, 10));
            // The entrance index stops at 8, so rows from the ninth on share one step: row 30
            // enters with row 9.
            column->addWidget(new StaggeredEntrance(std::min(i, 8), row));
        }
    }
    column->addStretch(1);
    auto *holder = new QWidget;
    auto *outer = new QVBoxLayout(holder);
    // The sides follow the scroll area's width (padSidesBesideBar below).
    outer->setContentsMargins(0, 0, 0, 16);
    // Cards paint their own border and corners; table rows are plain and share one frame.
    if (m_band == Band::cards)
        outer->addWidget(rows);
    else
        outer->addWidget(new AppCard(rows, QMargins(0, 0, 0, 0)));
    QScrollArea *scroll = plainVerticalScroll(holder, QStringLiteral("employee-list-scroll"));
    // The table lines up with the filters and the people bar above it,
    // which have no scroll bar beside them.
    padSidesBesideBar(scroll);
    return new EntranceReveal(scroll);
}

}  // namespace quoven
