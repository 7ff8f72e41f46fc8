#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "ui/ReorderableList.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

template<class T>
class AsyncValueView;

// The option groups tab: the store's shared groups as cards (rule, status,
// the dishes using each, its options with their price differences). With
// no search a card is pressed and held to drag it to a new place; the
// shell's search text filters by group name and stops the dragging.
class OptionGroupsTab final : public QWidget
{
    Q_OBJECT
public:
    OptionGroupsTab(ProviderContainer &container, QString storeId, const StateProvider<QString> *searchText,
                    QWidget *parent = nullptr);

    const QString &storeId() const { return m_storeId; }
    QString query() const { return m_query; }
    ReorderableList *list() const { return m_list; }
    // Moves the card at `from` to `to` (an index of the new order) and
    // saves the order; nothing moves here until the reload.
    void moveOptionGroup(int from, int to);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int band() const;
    QWidget *buildData(const QList<OptionGroup> &groups);
    QWidget *buildCard(const OptionGroup &group);
    void render();

    ProviderContainer &m_container;
    QString m_storeId;
    QString m_query;
    AsyncValue<QList<OptionGroup>> m_groups;
    AsyncValue<QList<MenuItem>> m_items;
    AsyncValueView<QList<OptionGroup>> *m_view = nullptr;
    QPointer<ReorderableList> m_list;
    int m_band = -1;
};

// The tab's page: the tab for the current store, rebuilt on a store change.
class OptionGroupsPage final : public QWidget
{
    Q_OBJECT
public:
    OptionGroupsPage(ProviderContainer &container, const StateProvider<QString> *searchText, QWidget *parent = nullptr);
    OptionGroupsTab *tab() const { return m_tab; }

private:
    QPointer<OptionGroupsTab> m_tab;
};

}  // namespace quoven
