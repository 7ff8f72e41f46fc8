#include "orders/CounterCartHold.h"

#include "orders/CounterOrderLog.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quoven {

namespace {

bool counterStartsWith(const QList<CartLine> &lines, const QList<CartLine> &prefix)
{
    return lines.size() >= prefix.size() && std::equal(prefix.cbegin(), prefix.cend(), lines.cbegin());
}

}  // namespace

void CounterCartHold::holdTap(const MenuItem &item)
{
    m_taps.append(item);
}

void CounterCartHold::holdQuantity(const QList<CartLine> &cartNow, int index, int delta)
{
    if (index < 0 || index >= cartNow.size())
        return;
    // The cart only grows at its end while an order is made (an add that was
    // under way at the press); anything else means the earlier steps were
    // made on lines that are gone.
    if (!counterStartsWith(cartNow, m_linesSeen))
        m_steps.clear();
    m_linesSeen = cartNow;
    m_steps.append(Step{index, delta});
}

QList<MenuItem> CounterCartHold::applyStepsAndTakeTaps(OrderCart &cart)
{
    const QList<Step> steps = std::exchange(m_steps, {});
    const QList<CartLine> seen = std::exchange(m_linesSeen, {});
    if (!steps.isEmpty() && !counterStartsWith(cart.state(), seen)) {
        qCInfo(lcCounterOrder).noquote() << "[counter] bỏ" << steps.size() << "lượt đổi số lượng của món đã bán";
    } else if (!steps.isEmpty()) {
        // Where each line seen stands now: a step that takes a line out moves
        // the ones after it up.
        QList<int> place(seen.size());
        std::iota(place.begin(), place.end(), 0);
        for (const Step &step : steps) {
            const int at = place.at(step.index);
            if (at < 0)
                continue;
            const int quantity = cart.state().at(at).quantity + step.delta;
            cart.setQuantity(at, quantity);
            if (quantity > 0)
                continue;
            for (int &p : place) {
                if (p == at)
                    p = -1;
                else if (p > at)
                    --p;
            }
        }
    }
    return std::exchange(m_taps, {});
}

void CounterCartHold::clear()
{
    m_taps.clear();
    m_steps.clear();
    m_linesSeen.clear();
}

}  // namespace quoven
