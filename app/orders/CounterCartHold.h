#pragma once

#include "menu/MenuRecords.h"
#include "orders/OrderCart.h"

#include <QList>

namespace quoven {

// What the counter pages are asked to do to the cart while an order is being
// made of it: dish taps and quantity steps wait here and are applied once
// the order's outcome is known, so the order sent, the total offered and
// the lines sold are one and the same list, and no tap is lost.
class CounterCartHold
{
public:
    // A tap on a dish card: its add flow starts on release.
    void holdTap(const MenuItem &item);
    // A quantity step of `delta` on the line at `index` of `cartNow`, the
    // cart as the page shows it.
    void holdQuantity(const QList<CartLine> &cartNow, int index, int delta);
    bool isEmpty() const { return m_taps.isEmpty() && m_steps.isEmpty(); }

    // Applies the held steps to `cart`, in the order they were asked for,
    // while its lines are still the ones they were made on (lines added
    // behind them do not matter); steps on lines that were sold meanwhile
    // have nothing left to change and are dropped. Gives the held taps, in
    // order, and empties the hold.
    QList<MenuItem> applyStepsAndTakeTaps(OrderCart &cart);
    // Forgets what was held (the session that asked for it has ended).
    void clear();

private:
    struct Step
    {
        int index = 0;
        int delta = 0;
    };
    QList<MenuItem> m_taps;
    QList<Step> m_steps;
    // The cart the steps were made on.
    QList<CartLine> m_linesSeen;
};

}  // namespace quoven
