/*
 * Turns two loaded lists, dishes and categories, into a rail of category pills over one view that
 * paints the matching dishes. New lists, a new query, a new category or a new width band lead to
 * one of two paths: render() hands the dishes to the async view, which calls back into buildData()
 * or loadingFace(), while refilter() gives the standing view a narrower list and restyles the
 * pills in place. refilter() falls back to render() when the standing face no longer fits. The
 * width band decides the look, the insets and which of two search texts is in force.
 */
#include "menu/ui/MenuItemsTab.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsFilter.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/ui/MenuItemDialog.h"
#include "menu/ui/MenuItemsView.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/EntranceReveal.h"
#include "ui/Folding.h"
#include "ui/SearchField.h"
#include "ui/Skeletons.h"
#include "ui/router/KeptChoice.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Band 2 starts at a width of 900, as band() counts it.
bool isWide(int band)
{
    return band == 2;
}

// The slot that selectCategory() writes and the constructor reads back, so both must go through
// this one object.
const KeptChoice keptMenuCategory(QStringLiteral("menu.category"));

}  // namespace

void openMenuItemEditor(QWidget *context, ProviderContainer &container, const MenuItem &item)
{
    openMenuItemDialog(context, container, item);
}

// Builds the async view first and subscribes afterwards, because the watchers end in render(),
// which writes to m_view. With a null searchText the shared query stays empty until setInputs()
// brings one.
MenuItemsTab::MenuItemsTab(ProviderContainer &container, const StateProvider<QString> *searchText, QWidget *parent,
                           bool watchLists)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("menu-items-tab"));
    // Rebuilt by a language switch: the category the owner narrowed to stays.
    m_selected = keptMenuCategory.carryOver(this).toString();
    const AppLocalizations t = appTextsOf(container);
    AsyncViewSettings view;
    view.loadingPlaceholder = [this] { return loadingFace(); };
    ProviderContainer *c = &container;
    // The retry holds the container and not the tab, so a reload begun from the error face does
    // not depend on the tab still being there. The container has to outlive it.
    const auto retry = [c] {
        runDetached([c]() -> QCoro::Task<> { co_await c->notifier(menuItemsNotifierProvider).reloadMenuItems(); },
                    QStringLiteral("[menu] tải lại món"));
    };
    m_view = asyncValueView<QList<MenuItem>>(
        m_items, [this](const QList<MenuItem> &items, bool) { return buildData(items); },
        plainLoadViewSettings(t, retry, std::move(view)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(new EntranceReveal(m_view), 1);

    // Stopping here skips the search text too, so in this mode the shared query comes from
    // setInputs().
    if (!watchLists)
        return;
    watch(this, container, menuCategoriesNotifierProvider, [this](const AsyncValue<QList<MenuCategory>> &v) {
        m_categories = v;
        render();
    });
    if (searchText) {
        watch(this, container, *searchText, [this](const QString &text) {
            // Trimmed and folded before it is compared: typing a space after "pho" gives the same
            // query again, and updateQuery() returns without touching the view.
            m_sharedQuery = foldVietnamese(text.trimmed());
            updateQuery();
        });
    }
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_items = v;
        render();
    });
}

void MenuItemsTab::setInputs(const AsyncValue<QList<MenuItem>> &items, const AsyncValue<QList<MenuCategory>> &categories,
                             const QString &searchText)
{
    // isSharedWith compares the storage of the two lists, not their dishes, so the test costs the
    // same for any length. Two equal lists in separate storage count as different and lead to a
    // full render.
    const bool sameLists = m_items.hasValue() && items.hasValue() && m_items.value->isSharedWith(*items.value)
                           && m_categories.hasValue() == categories.hasValue();
    m_items = items;
    m_categories = categories;
    m_sharedQuery = foldVietnamese(searchText.trimmed());
    // Set directly instead of through updateQuery(), which would refilter on its own before the
    // choice between refilter and render below is made.
    m_query = band() == 0 ? m_localQuery : m_sharedQuery;
    if (sameLists)
        refilter();
    else
        render();
}

// The lower bounds are inclusive: 599 gives 0, 600 and 899 give 1, 900 gives 2. Insets, card look
// and search source hang on this number, so the bounds are kept here alone.
int MenuItemsTab::band() const
{
    const int w = width();
    return w >= 900 ? 2 : (w >= 600 ? 1 : 0);
}

SearchField *MenuItemsTab::ownSearch()
{
    ensureOwnSearch();
    return m_search;
}

void MenuItemsTab::ensureOwnSearch()
{
    // Makes the field once; later calls from resizing or ownSearch() leave the existing one and
    // its text alone.
    if (m_searchBox)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    SearchField::Settings search;
    search.placeholder = pickText(t, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search..."));
    search.onChanged = [this](const QString &text) {
        m_localQuery = foldVietnamese(text.trimmed());
        updateQuery();
    };
    const InsetSearchLine searchLine = insetSearchLine(std::move(search), QStringLiteral("menu-items-search"));
    m_searchBox = searchLine.box;
    m_search = searchLine.field;
    // Index 0 puts the field above the async view. The cast holds because the constructor installs
    // a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_searchBox);
}

void MenuItemsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = band() == 0;
    // The own field is made the first time the tab is narrow: a wide tab
    // never shows it, and making it is a good part of the tab's first paint.
    if (narrow)
        ensureOwnSearch();
    // Equal values mean the field is in the wrong state: hidden while narrow, or not hidden while
    // wide. isHidden() is asked because isVisible() is also false when a parent is hidden.
    if (m_searchBox && m_searchBox->isHidden() == narrow)
        m_searchBox->setVisible(narrow);
    // m_band starts at -1, so the first resize renders whatever the width. The query is switched
    // before render(), since buildData() filters with it; a resize within one band rebuilds
    // nothing.
    if (band() != m_band) {
        m_query = narrow ? m_localQuery : m_sharedQuery;
        render();
    }
}

void MenuItemsTab::updateQuery()
{
    const QString query = band() == 0 ? m_localQuery : m_sharedQuery;
    if (query == m_query)
        return;
    m_query = query;
    refilter();
}

// Null until the constructor has made the async view.
QWidget *MenuItemsTab::dataFace() const
{
    return m_view ? m_view->face() : nullptr;
}

// An empty id stands for all dishes. The choice is kept before the refresh, so a tab built later
// in this one's place can carry it over.
void MenuItemsTab::selectCategory(const QString &categoryId)
{
    m_selected = categoryId;
    keptMenuCategory.keep(this, categoryId);
    refilter();
}

void MenuItemsTab::render()
{
    // Building a face can resize the tab and ask for another render; that
    // one runs after this one instead of inside it (the face being built
    // reads the list this call holds).
    if (m_rendering) {
        m_renderAgain = true;
        return;
    }
    m_rendering = true;
    do {
        m_renderAgain = false;
        // Recorded before the face is built, so a resize caused by the building asks for another
        // pass only if it crosses into a different band.
        m_band = band();
        if (m_view)
            m_view->setValue(m_items);
    } while (m_renderAgain);
    m_rendering = false;
}

// The grid takes the same insets, card widths, spacings and base heights as MenuItemsView, and the
// list its row height of 78, so the placeholders sit about where the dishes will appear. A change
// to those figures in the view belongs here too.
QWidget *MenuItemsTab::loadingFace() const
{
    const int b = band();
    const int side = b == 2 ? 32 : (b == 1 ? 24 : 16);
    if (b >= 1) {
        SkeletonCardGrid::Settings grid;
        grid.maxCardWidth = b == 2 ? 287 : 238;
        grid.cardHeight = b == 2 ? 332 : 242;
        grid.mainSpacing = b == 2 ? 16 : 12;
        grid.crossSpacing = b == 2 ? 17 : 13;
        grid.padding = QMargins(side, 16, side, 24);
        return new SkeletonCardGrid(grid);
    }
    return new SkeletonCardList(6, 78, QMargins(side, 16, side, 24));
}

// Takes the unfiltered list, so the counts do not move while a query is typed: with 12 dishes, 5
// of them in one category, the pills end in 12 and 5 whatever is searched for. A category without
// dishes shows 0.
QWidget *MenuItemsTab::buildRail(const QList<MenuItem> &items)
{
    const AppLocalizations t = appTextsOf(m_container);
    const QHash<QString, int> counts = menuItemCountsByCategory(items);
    auto *row = new QWidget;
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QPointer<MenuItemsTab> self(this);
    // A selected or inert pill gets an empty function, as there is nothing for it to choose.
    const auto addPill = [&](const QString &label, const QString &id, bool selected, bool inert) {
        auto *pill = new ChoicePill(label, selected,
                                    inert || selected ? std::function<void()>()
                                                      : std::function<void()>([self, id] {
                                                            if (self)
                                                                self->selectCategory(id);
                                                        }));
        pill->setObjectName(QStringLiteral("menu-rail-") + (inert ? QStringLiteral("note") : id.isEmpty() ? QStringLiteral("all") : id));
        // refilter() reads these two properties back to decide which pill is selected, without
        // building the rail again.
        pill->setProperty("categoryId", id);
        pill->setProperty("inert", inert);
        line->addWidget(pill);
        m_pills.append(pill);
    };
    addPill(pickText(t, QStringLiteral("Tất cả"), QStringLiteral("All")) + QStringLiteral(" · ")
                + QString::number(items.size()),
            QString(), m_selected.isEmpty(), false);
    if (m_categories.hasValue()) {
        for (const MenuCategory &category : *m_categories.value)
            addPill(category.name + QStringLiteral(" · ") + QString::number(counts.value(category.id)), category.id,
                    m_selected == category.id, false);
    } else {
        // This note has an empty id, like the pill for all dishes. The inert flag is what keeps
        // the two apart when refilter() compares ids.
        addPill(m_categories.hasError() ? pickText(t, QStringLiteral("Không tải được danh sách"),
                                                   QStringLiteral("Couldn't load the list"))
                                        : pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…")),
                QString(), false, true);
    }
    line->addStretch(1);
    auto *bar = new ChipBar(row);
    bar->setObjectName(QStringLiteral("menu-category-rail"));
    bar->setFixedHeight(40);
    return bar;
}

// Empty until the categories have loaded. The view then shows a dash on cards and the bare price
// in rows.
QHash<QString, QString> MenuItemsTab::categoryNames() const
{
    QHash<QString, QString> names;
    if (m_categories.hasValue())
        for (const MenuCategory &category : *m_categories.value)
            names.insert(category.id, category.name);
    return names;
}

// The actions can be called, or still be waiting, after the tab is gone, so they hold it by
// QPointer and reach the providers through the container.
MenuItemsView::Actions MenuItemsTab::viewActions()
{
    ProviderContainer *c = &m_container;
    QPointer<MenuItemsTab> self(this);
    MenuItemsView::Actions actions;
    actions.edit = [self, c](const MenuItem &item) {
        if (self)
            openMenuItemEditor(self, *c, item);
    };
    actions.toggle = [self, c](const MenuItem &item) {
        // No message on failure: the switch goes back to the dish's status,
        // which did not change.
        runDetached([self, c, item]() -> QCoro::Task<> {
            // On success nothing is done here: the asked status is dropped by the view's
            // setItems() once the dish's record agrees with it.
            bool failed = false;
            try {
                co_await c->notifier(menuItemsNotifierProvider).toggleMenuItemStatus(item);
            } catch (const std::exception &e) {
                qCWarning(lcMenu).noquote() << "[menu] không đổi được trạng thái món:" << e.what();
                failed = true;
            }
            // Both pointers are read after the wait. The grid may have been rebuilt meanwhile; a
            // new one has no asked status for this dish and ignores the call.
            if (failed && self && self->m_grid)
                self->m_grid->dropAskedStatus(item.id);
        }, QStringLiteral("[menu] đổi trạng thái món"));
    };
    return actions;
}

void MenuItemsTab::refilter()
{
    // A new query or category over the same lists: only the view's list and
    // the rail's selection change, unless the face must change (no results,
    // or results again).
    if (m_rendering || !m_grid || !m_items.hasValue() || !m_gridFor.isSharedWith(*m_items.value) || band() != m_band) {
        render();
        return;
    }
    const QHash<QString, QString> names = categoryNames();
    const QList<MenuItem> shown = filterMenuItems(*m_items.value, m_selected, m_query, names);
    // The message for no results is a different face, which buildData() makes.
    if (shown.isEmpty()) {
        render();
        return;
    }
    // The view paints the new list; nothing is built.
    m_grid->setItems(shown, names);
    QPointer<MenuItemsTab> self(this);
    for (ChoicePill *pill : std::as_const(m_pills)) {
        const QString id = pill->property("categoryId").toString();
        if (pill->property("inert").toBool())
            continue;
        const bool selected = id == m_selected;
        pill->setSelected(selected);
        // The pill just chosen loses its action and the one chosen before gets its own back.
        pill->setOnPressed(selected ? std::function<void()>() : std::function<void()>([self, id] {
            if (self)
                self->selectCategory(id);
        }));
    }
}

QWidget *MenuItemsTab::buildData(const QList<MenuItem> &shownItems)
{
    // The copy shares the list's storage and keeps it alive if m_items is replaced while the face
    // is being built.
    const QList<MenuItem> items = shownItems;
    const AppLocalizations t = appTextsOf(m_container);
    // The old grid and pills belong to the face being replaced. Clearing them first means the two
    // early returns below leave no grid, and refilter() then goes through render().
    m_grid = nullptr;
    m_pills.clear();
    const int b = band();
    const int side = b == 2 ? 32 : (b == 1 ? 24 : 16);
    // A store without dishes gets neither rail nor search message; a filter that matches nothing
    // keeps the rail, so another category can be picked.
    if (items.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có món nào"), QStringLiteral("No menu items yet")),
                                     AppIcon::list);
        empty->setObjectName(QStringLiteral("menu-items-empty"));
        return empty;
    }
    const QHash<QString, QString> names = categoryNames();
    const QList<MenuItem> shown = filterMenuItems(items, m_selected, m_query, names);

    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    {
        // At every width: narrower, the chips scroll sideways.
        QWidget *rail = buildRail(items);
        auto *railBox = new QHBoxLayout;
        railBox->setContentsMargins(side, b == 0 ? 12 : 16, side, 0);
        railBox->addWidget(rail);
        column->addLayout(railBox);
    }
    if (shown.isEmpty()) {
        std::optional<QString> note;
        if (!m_categories.hasValue())
            note = m_categories.hasError() ? pickText(t, QStringLiteral("Không tải được danh sách"),
                                                      QStringLiteral("Couldn't load the list"))
                                           : pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"));
        // Without the categories the query was run with no category names, so the text tells of
        // their loading or failure instead of claiming no results. With no query typed the usual
        // text stays.
        const QString text = !m_query.isEmpty() && note
                                 ? *note
                                 : pickText(t, QStringLiteral("Không tìm thấy kết quả"), QStringLiteral("No results found"));
        auto *empty = new EmptyState(text, AppIcon::search);
        empty->setObjectName(QStringLiteral("menu-items-no-results"));
        column->addWidget(empty, 1);
        return face;
    }

    const MenuItemsView::Look look =
        isWide(b) ? MenuItemsView::Look::wide : (b == 1 ? MenuItemsView::Look::compact : MenuItemsView::Look::rows);
    m_grid = new MenuItemsView(t, look, viewActions());
    m_grid->setItems(shown, names);
    // Holding the list here keeps its storage in use, which is what makes the isSharedWith test in
    // refilter() dependable.
    m_gridFor = items;
    column->addWidget(m_grid, 1);
    return face;
}

}  // namespace quoven
