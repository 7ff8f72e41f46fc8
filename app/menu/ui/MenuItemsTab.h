#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "menu/ui/MenuItemsView.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QPointer>
#include <QWidget>

namespace quoven {

class ChoicePill;
class SearchField;
template<class T>
class AsyncValueView;

// The dishes tab of the menu page: every dish of the store as a card (a row
// when narrower than 600), narrowed to a category by the rail of category
// chips (scrolling sideways where they do not fit) and to the shell's search
// text, or below 600, where the shell's header has no room for its search,
// to the tab's own search field; the Selling switch puts a dish on or off
// sale at once; Edit opens the dish dialog.
class MenuItemsTab final : public QWidget
{
    Q_OBJECT
public:
    // Without `watchLists` the tab shows only what setInputs gives it (the
    // benchmark feeds it so).
    MenuItemsTab(ProviderContainer &container, const StateProvider<QString> *searchText, QWidget *parent = nullptr,
                 bool watchLists = true);

    // The lists and the search text (as typed) to show.
    void setInputs(const AsyncValue<QList<MenuItem>> &items, const AsyncValue<QList<MenuCategory>> &categories,
                   const QString &searchText);

    QString selectedCategoryId() const { return m_selected; }
    void selectCategory(const QString &categoryId);
    // What is shown now (for tests and the benchmark): the view painting the
    // dishes, null while there are none to show.
    MenuItemsView *grid() const { return m_grid; }
    QList<ChoicePill *> railPills() const { return m_pills; }
    // The tab's own search field, shown below 600 only: made the first time
    // the tab is that narrow or the field is asked for.
    SearchField *ownSearch();
    QWidget *dataFace() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildData(const QList<MenuItem> &items);
    QWidget *buildRail(const QList<MenuItem> &items);
    QWidget *loadingFace() const;
    void render();
    void refilter();
    QHash<QString, QString> categoryNames() const;
    MenuItemsView::Actions viewActions();
    int band() const;
    void ensureOwnSearch();
    // The search in force: the own field's below 600, else the shell's.
    void updateQuery();

    ProviderContainer &m_container;
    AsyncValue<QList<MenuItem>> m_items;
    AsyncValue<QList<MenuCategory>> m_categories;
    QString m_query;
    QString m_sharedQuery;
    QString m_localQuery;
    QString m_selected;
    int m_band = -1;
    bool m_rendering = false;
    bool m_renderAgain = false;
    AsyncValueView<QList<MenuItem>> *m_view = nullptr;
    QWidget *m_searchBox = nullptr;
    SearchField *m_search = nullptr;
    QPointer<MenuItemsView> m_grid;
    QList<ChoicePill *> m_pills;
    QList<MenuItem> m_gridFor;  // the list the grid was built from
};

// Opens the dish dialog on `item` (not closed by a click outside).
void openMenuItemEditor(QWidget *context, ProviderContainer &container, const MenuItem &item);

}  // namespace quoven
