#include "orders/CounterSale.h"

#include "core/errors/ErrorTypeName.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "orders/CounterOrderLog.h"
#include "orders/OrderCart.h"

#include <algorithm>

namespace quoven {

namespace {

// What a sale's coroutine checks after each await: the sale and the
// container it reports to.
struct CounterSaleAlive
{
    std::weak_ptr<bool> sale;
    std::weak_ptr<bool> container;
    bool expired() const { return sale.expired() || container.expired(); }
};

}  // namespace

CounterSale::CounterSale(ProviderContainer &container)
    : Notifier<CounterSaleState>({})
    , m_container(container)
    , m_containerAlive(container.aliveToken())
{
    // Taps and steps held for a session that has ended are not the next
    // one's to sell.
    m_session = container.listen(signedInUserProvider, [this](const SessionState &session) {
        if (!session.user)
            dropHeld();
    });
}

CounterSale::~CounterSale() = default;

void CounterSale::attach(QWidget *page, CounterSaleFace face, std::function<void()> goToOrders)
{
    m_pages.removeIf([](const Page &p) { return p.widget.isNull(); });
    m_pages.append(Page{page, std::move(goToOrders)});
    m_face = std::move(face);
}

QWidget *CounterSale::dialogWindow()
{
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
        QWidget *page = it->widget.data();
        if (!page)
            continue;
        // A page not yet placed in a window is its own window only once
        // shown.
        QWidget *window = page->window();
        if (window != page || page->isVisible()) {
            m_window = window;
            break;
        }
    }
    return m_window.data();
}

void CounterSale::tapDish(QWidget *page, const MenuItem &item)
{
    if (isBusy()) {
        m_hold.holdTap(item);
        return;
    }
    startAdd(QPointer<QWidget>(page), item);
}

void CounterSale::stepLine(int index, int delta)
{
    OrderCart &cart = m_container.notifier(orderCartProvider);
    if (isBusy()) {
        m_hold.holdQuantity(cart.state(), index, delta);
        return;
    }
    if (index < 0 || index >= cart.state().size())
        return;
    cart.setQuantity(index, cart.state().at(index).quantity + delta);
}

void CounterSale::submit()
{
    if (isBusy() || m_container.read(orderCartProvider).isEmpty() || !m_face.send)
        return;
    // The window is taken while the page that pressed is in it: the held
    // taps and the outcome need it after that page has gone.
    dialogWindow();
    // From the press on, the cart is the order's: taps and steps wait for
    // its outcome. A dish whose add is still under way (its options being
    // read on a slow line, or its dialog open) was tapped before the press
    // and belongs to the order, so the send waits for it.
    setState(CounterSaleState{true});
    if (m_addsUnderWay > 0) {
        m_submitWaiting = true;
        return;
    }
    startSend();
}

void CounterSale::startAdd(QPointer<QWidget> context, const MenuItem &item)
{
    if (!m_face.add)
        return;
    ++m_addsUnderWay;
    CounterSale *sale = this;
    const std::weak_ptr<bool> self = m_alive;
    const CounterSaleFace face = m_face;
    runDetached([sale, self, face, context, item]() { return runAdd(sale, self, face, context, item); },
                QStringLiteral("[counter] thêm món"));
}

QCoro::Task<> CounterSale::runAdd(CounterSale *sale, std::weak_ptr<bool> self, CounterSaleFace face,
                                  QPointer<QWidget> context, MenuItem item)
{
    const CounterSaleAlive alive{self, sale->m_containerAlive};
    ProviderContainer *container = &sale->m_container;
    std::exception_ptr failure;
    try {
        QCoro::Task<> add = face.add(container, context, item);
        co_await std::move(add);
    } catch (...) {
        failure = std::current_exception();
    }
    // However the add ended, a send waiting for it may go on.
    if (!alive.expired())
        sale->addEnded();
    if (failure)
        std::rethrow_exception(failure);
}

void CounterSale::addEnded()
{
    m_addsUnderWay = std::max(0, m_addsUnderWay - 1);
    if (m_addsUnderWay == 0 && m_submitWaiting) {
        m_submitWaiting = false;
        startSend();
    }
}

void CounterSale::startSend()
{
    CounterSale *sale = this;
    const std::weak_ptr<bool> self = m_alive;
    const CounterSaleFace face = m_face;
    const QPointer<QWidget> window(dialogWindow());
    runDetached([sale, self, face, window]() { return runSend(sale, self, face, window); },
                QStringLiteral("[counter] gửi đơn"));
}

QCoro::Task<> CounterSale::runSend(CounterSale *sale, std::weak_ptr<bool> self, CounterSaleFace face,
                                   QPointer<QWidget> window)
{
    const CounterSaleAlive alive{self, sale->m_containerAlive};
    ProviderContainer *container = &sale->m_container;
    CounterSendOutcome outcome = CounterSendOutcome::other;
    std::exception_ptr failure;
    try {
        QCoro::Task<CounterSendOutcome> send = face.send(container, window);
        outcome = co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    // A send that ends without a word (the cart emptied by a sign-out
    // meanwhile) or with a failure still ends the sale and lets the held
    // taps go.
    if (!alive.expired())
        sale->finish(outcome);
    if (failure)
        std::rethrow_exception(failure);
}

void CounterSale::finish(CounterSendOutcome outcome)
{
    setState(CounterSaleState{false});
    // The outcome is known: the taps and steps made meanwhile, on any page,
    // apply to what the cart holds now.
    OrderCart &cart = m_container.notifier(orderCartProvider);
    const QList<MenuItem> taps = m_hold.applyStepsAndTakeTaps(cart);
    if (!taps.isEmpty()) {
        m_released += taps;
        m_addsUnderWay += int(taps.size());
        if (!m_releasing) {
            m_releasing = true;
            CounterSale *sale = this;
            const std::weak_ptr<bool> self = m_alive;
            runDetached([sale, self]() { return runReleasedTaps(sale, self); },
                        QStringLiteral("[counter] thêm món đã chạm"));
        }
    }
    if (outcome != CounterSendOutcome::created)
        return;
    // A dish tapped while the order was out has begun the next sale: the
    // page stays with it (its add may still be reading the dish's options)
    // rather than leave it behind on the way to the order list.
    if (m_addsUnderWay > 0 || !cart.state().isEmpty())
        return;
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
        if (it->widget && it->widget->isVisible()) {
            if (it->goToOrders)
                it->goToOrders();
            return;
        }
    }
}

QCoro::Task<> CounterSale::runReleasedTaps(CounterSale *sale, std::weak_ptr<bool> self)
{
    const CounterSaleAlive alive{self, sale->m_containerAlive};
    ProviderContainer *container = &sale->m_container;
    while (!sale->m_released.isEmpty()) {
        const MenuItem item = sale->m_released.takeFirst();
        // The page the taps were made on may be gone: the dish still goes in,
        // its options dialog over the page shown now or the window.
        QPointer<QWidget> context;
        for (auto it = sale->m_pages.crbegin(); it != sale->m_pages.crend() && !context; ++it) {
            if (it->widget && it->widget->isVisible())
                context = it->widget;
        }
        if (!context)
            context = sale->dialogWindow();
        const CounterSaleFace face = sale->m_face;
        try {
            QCoro::Task<> add = face.add(container, context, item);
            co_await std::move(add);
        } catch (...) {
            qCWarning(lcCounterOrder).noquote() << "[counter] thêm món đã chạm không được:"
                                                << errorTypeName(std::current_exception());
        }
        if (alive.expired())
            co_return;
        sale->addEnded();
    }
    sale->m_releasing = false;
}

void CounterSale::dropHeld()
{
    m_hold.clear();
    m_addsUnderWay = std::max(0, m_addsUnderWay - int(m_released.size()));
    m_released.clear();
}

const NotifierProvider<CounterSale> counterSaleProvider(
    "counterSale", [](Ref &ref) { return std::make_unique<CounterSale>(ref.container()); },
    ProviderLifetime::keepAlive);

}  // namespace quoven
