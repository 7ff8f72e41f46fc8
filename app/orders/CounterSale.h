#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "orders/CounterCartHold.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace quoven {

struct CounterSaleState
{
    // An order is being made of the cart: from the press of "Tạo đơn" until
    // its outcome has been shown.
    bool busy = false;
    bool operator==(const CounterSaleState &) const = default;
};

// How a send ended, for what the sale does once its outcome has been shown.
enum class CounterSendOutcome {
    created,  // the server made the order (or answered from the one it made)
    other,    // saved on the device, declined, refused, or nothing to send
};

// The widget side of a sale, given by the counter page: the send with its
// dialogs and the add flow of one dish with its options dialog. Neither
// holds a page; each stands its dialogs over the widget it is given.
struct CounterSaleFace
{
    std::function<QCoro::Task<CounterSendOutcome>(ProviderContainer *container, QPointer<QWidget> window)> send;
    // Stops without adding when `context` is gone by the time the dish's
    // options are known.
    std::function<QCoro::Task<>(ProviderContainer *container, QPointer<QWidget> context, MenuItem item)> add;
};

// The counter sale under way, beside the app-wide cart: a counter page is
// built anew on each visit, so what a press started lives here and not on
// the page. While an order is being made of the cart every counter page
// shows it busy and the taps and steps of any of them wait here; the
// outcome is shown over the window whether the page that started it, another
// or none is on screen; then the held steps apply to what the cart holds and
// the held taps are added, one after another, in the order they came. So a
// line of the cart is in at most one sale at a time, and what a sale took
// leaves the cart once.
class CounterSale final : public Notifier<CounterSaleState>
{
public:
    explicit CounterSale(ProviderContainer &container);
    ~CounterSale() override;

    // A counter page is shown: its window stands under the sale's dialogs
    // and its way to the order list is taken once an order is made, while
    // it is still shown. The latest page's face is used.
    void attach(QWidget *page, CounterSaleFace face, std::function<void()> goToOrders);

    // A tap on a dish card of `page`.
    void tapDish(QWidget *page, const MenuItem &item);
    // A quantity step of `delta` on the cart line at `index`.
    void stepLine(int index, int delta);
    // The send button of a page: the order is made of the cart once the adds
    // under way (tapped before the press) have ended.
    void submit();

    bool isBusy() const { return state().busy; }
    int addsUnderWay() const { return m_addsUnderWay; }

private:
    struct Page
    {
        QPointer<QWidget> widget;
        std::function<void()> goToOrders;
    };

    QWidget *dialogWindow();
    void startAdd(QPointer<QWidget> context, const MenuItem &item);
    void addEnded();
    void startSend();
    void finish(CounterSendOutcome outcome);
    void dropHeld();
    static QCoro::Task<> runAdd(CounterSale *sale, std::weak_ptr<bool> self, CounterSaleFace face,
                                QPointer<QWidget> context, MenuItem item);
    static QCoro::Task<> runSend(CounterSale *sale, std::weak_ptr<bool> self, CounterSaleFace face,
                                 QPointer<QWidget> window);
    static QCoro::Task<> runReleasedTaps(CounterSale *sale, std::weak_ptr<bool> self);

    ProviderContainer &m_container;
    std::weak_ptr<bool> m_containerAlive;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CounterSaleFace m_face;
    QList<Page> m_pages;
    // The window of the latest page: it outlives the pages built in it.
    QPointer<QWidget> m_window;
    CounterCartHold m_hold;
    // Dish adds begun and not ended (options being read, the options dialog
    // open, or a held tap waiting for its turn).
    int m_addsUnderWay = 0;
    // The send was pressed while an add was under way.
    bool m_submitWaiting = false;
    // Held taps let go after an outcome, added one at a time so that their
    // options dialogs come one after another.
    QList<MenuItem> m_released;
    bool m_releasing = false;
    Subscription m_session;
};

extern const NotifierProvider<CounterSale> counterSaleProvider;

}  // namespace quoven
