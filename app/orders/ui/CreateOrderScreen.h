#pragma once

#include "core/state/AsyncValue.h"
#include "menu/MenuRecords.h"
#include "orders/CounterSale.h"
#include "orders/OrderCart.h"


#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quoven {

class AccentButton;
class ChoicePill;
class OptionsWarmUp;
class CounterItemGrid;
class ProgressRing;
class ProviderContainer;
template<class T>
class AsyncValueView;

// The counter page at "/orders/new": the store's dishes on sale by
// category, the options dialog, the app-wide cart and its price, and the
// send. Orders made here are takeaway. From a width of 1040 the cart lines
// stand in a panel on the right; narrower, a bottom bar holds the total and
// the send button.
class CreateOrderScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // The order list: the back button and a created order go there.
        std::function<void()> goToOrders;
    };

    CreateOrderScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~CreateOrderScreen() override;

    QString selectedCategoryId() const { return m_categoryId; }
    void selectCategory(const QString &categoryId);
    bool isBusy() const { return m_busy; }
    bool isWide() const { return m_wide; }
    // The send button on show now (the panel's or the bottom bar's).
    AccentButton *submitButton() const;
    QWidget *cartPanel() const { return m_cartPanel; }
    QWidget *bottomBar() const { return m_bottomBar; }
    // What a tap on a dish card starts; held while an order is being made.
    void startAddFlow(const MenuItem &item);
    // The send button's press: the app's sale makes the order of the cart
    // once the adds under way have ended.
    void submit();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    AsyncValueView<QList<MenuItem>> *makeItemsView();
    // The page's texts in the language now in use; the cart, the category
    // and the place in the dishes kept.
    void retext();
    QWidget *buildCartPanel();
    QWidget *buildBottomBar();
    AccentButton *makeSubmitButton(const QString &name, ProgressRing *&ring);
    void renderCategories();
    void renderItems();
    QWidget *buildItemsFace(const QList<MenuItem> &items);
    void renderCart();
    void refreshSubmit();
    // A cart line's stepper; held while an order is being made.
    void changeQuantity(int index, int delta);
    void applyWidth();
    void warmOptions();

    ProviderContainer &m_container;
    Settings m_settings;
    QString m_categoryId;
    // The app's sale, as last heard.
    bool m_busy = false;
    bool m_wide = true;
    AsyncValue<QList<MenuCategory>> m_categories;
    AsyncValue<QList<MenuItem>> m_items;
    QList<CartLine> m_cart;

    QVBoxLayout *m_menuColumn = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_panelTitle = nullptr;
    QLabel *m_panelTotalLabel = nullptr;
    QLabel *m_barTotalLabel = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QList<ChoicePill *> m_chips;
    QWidget *m_chipNote = nullptr;
    AsyncValueView<QList<MenuItem>> *m_itemsView = nullptr;
    QWidget *m_cartPanel = nullptr;
    QVBoxLayout *m_cartLines = nullptr;
    QWidget *m_cartLinesBox = nullptr;
    QLabel *m_panelTotal = nullptr;
    AccentButton *m_panelSubmit = nullptr;
    ProgressRing *m_panelRing = nullptr;
    QWidget *m_bottomBar = nullptr;
    QBoxLayout *m_barLayout = nullptr;
    QLabel *m_barTotal = nullptr;
    AccentButton *m_barSubmit = nullptr;
    ProgressRing *m_barRing = nullptr;
    OptionsWarmUp *m_warmUp = nullptr;
};

}  // namespace quoven
