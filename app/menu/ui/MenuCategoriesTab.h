#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "ui/ReorderableList.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

class DragHandle;
class SearchField;
template<class T>
class AsyncValueView;

// The categories tab of the menu page: the store's categories in their
// order with the dishes selling in each, a show/hide switch and Edit; a
// press on a row lists its dishes; dragging a row by its grip saves the new
// order. Narrower than 600 it has its own search box; wider, the shell's
// search text filters it. A filtered list cannot be reordered.
class MenuCategoriesTab final : public QWidget
{
    Q_OBJECT
public:
    MenuCategoriesTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                      QWidget *parent = nullptr);

    ReorderableList *list() const { return m_list; }
    SearchField *searchField() const { return m_search; }
    QString query() const;

    // Moves the row at `from` to `to` and saves the order (what a drop does).
    void moveCategory(int from, int to);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildData(const QList<MenuCategory> &categories);
    QWidget *buildRow(const MenuCategory &category);
    void render();
    int band() const;
    void showFailure(const std::exception_ptr &error);

    ProviderContainer &m_container;
    AsyncValue<QList<MenuCategory>> m_categories;
    AsyncValue<QList<MenuItem>> m_items;
    QString m_sharedQuery;
    QString m_localText;
    int m_band = -1;
    bool m_rendering = false;
    bool m_renderAgain = false;
    SearchField *m_search = nullptr;
    QWidget *m_searchBox = nullptr;
    AsyncValueView<QList<MenuCategory>> *m_view = nullptr;
    QPointer<ReorderableList> m_list;
    QList<QPair<QWidget *, DragHandle *>> m_rowHandles;
};

}  // namespace quoven
