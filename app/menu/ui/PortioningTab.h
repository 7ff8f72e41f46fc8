#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace quoven {

template<class T>
class AsyncValueView;

// The portioning overview: every dish with what one serving takes from
// stock, the servings the stock still makes and its status; the shell's
// search text filters by dish name; a row opens that dish's recipe.
class RecipesOverviewTab final : public QWidget
{
    Q_OBJECT
public:
    RecipesOverviewTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                       std::function<void(const QString &itemId)> onOpen, QWidget *parent = nullptr);

    QString query() const { return m_query; }
    bool isWide() const { return width() >= 900; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildData(const QList<RecipeOverviewItem> &rows);
    QWidget *buildRow(const RecipeOverviewItem &row, bool wide);
    void render();

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_onOpen;
    AsyncValue<QList<RecipeOverviewItem>> m_rows;
    QString m_query;
    int m_wide = -1;
    AsyncValueView<QList<RecipeOverviewItem>> *m_view = nullptr;
};

// One dish's recipe lines with its heading and line count.
class ItemRecipeCard final : public QWidget
{
    Q_OBJECT
public:
    ItemRecipeCard(ProviderContainer &container, QString itemId, QWidget *parent = nullptr);

private:
    QWidget *buildData(const QList<MenuItemRecipeLine> &lines);
    QString itemName() const;

    ProviderContainer &m_container;
    QString m_itemId;
    AsyncValue<QList<MenuItemRecipeLine>> m_lines;
    AsyncValue<QList<MenuItem>> m_items;
    AsyncValueView<QList<MenuItemRecipeLine>> *m_view = nullptr;
};

// The "Định lượng" tab: the overview, or one dish's recipe with a link
// back. The open dish is reported to the page, which keeps it for its add
// action.
class PortioningTab final : public QWidget
{
    Q_OBJECT
public:
    PortioningTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                  std::function<void(std::optional<QString>)> onSelect, QWidget *parent = nullptr);

    std::optional<QString> openItem() const { return m_openItem; }
    void setOpenItem(std::optional<QString> itemId);
    QWidget *shown() const { return m_shown; }

private:
    ProviderContainer &m_container;
    const StateProvider<QString> *m_searchText;
    std::function<void(std::optional<QString>)> m_onSelect;
    std::optional<QString> m_openItem;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_shown = nullptr;
    QString m_storeId;
};

// The "Thêm định lượng" flow: with an open dish it adds an ingredient to
// that dish, else it asks which dish first.
QCoro::Task<> openAddPortioningDialog(QWidget *context, ProviderContainer &container,
                                      std::optional<QString> openItemId, QString openItemName);

}  // namespace quoven
