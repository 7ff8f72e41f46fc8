/*
 * Supplies the two functions through which the counter sale reaches the widgets. Sending is passed
 * straight on, while adding a dish first waits for its option groups and then, if there are any,
 * for the cashier's choice. The page or the container may go away during either wait, so both are
 * tested again before the cart is touched.
 */
#include "orders/ui/CounterSaleFace.h"

#include "core/errors/ErrorTypeName.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OfflineMenuCache.h"
#include "orders/CounterOrderLog.h"
#include "orders/OptionSelection.h"
#include "orders/OrderCart.h"
#include "orders/ui/CounterOrderSubmit.h"
#include "orders/ui/ItemOptionsDialog.h"

namespace quoven {

namespace {

QCoro::Task<> counterAddItem(ProviderContainer *container, QPointer<QWidget> context, MenuItem item)
{
    const std::weak_ptr<bool> alive = container->aliveToken();
    const QString storeId = container->read(currentStoreIdProvider);
    QList<OptionGroup> groups;
    try {
        QCoro::Task<QList<OptionGroup>> read = fetchItemOptionGroupsCached(
            container->read(offlineMenuCacheProvider), container->read(menuRepositoryProvider), storeId, item.id);
        groups = activeOptionGroups(co_await std::move(read));
    } catch (...) {
        qCWarning(lcCounterOrder).noquote() << "[counter] không đọc được tuỳ chọn món, thêm không tuỳ chọn:"
                                            << errorTypeName(std::current_exception());
        // An empty list leads into the direct add below, the same path as for a dish that has no
        // active groups.
        groups.clear();
    }
    if (!context || alive.expired())
        co_return;
    if (groups.isEmpty()) {
        // One piece at the dish's own price, with no options.
        container->notifier(orderCartProvider).add(CartLine{item.id, item.name, item.price, 1, {}, QString()});
        co_return;
    }
    QCoro::Task<std::optional<CartLine>> dialog =
        showItemOptionsDialog(counterDialogContext(context), *container, item, groups);
    const std::optional<CartLine> line = co_await std::move(dialog);
    // No line means the dialog ended without a choice, and the cart stays unchanged.
    if (line && !alive.expired())
        container->notifier(orderCartProvider).add(*line);
}

QCoro::Task<CounterSendOutcome> counterSend(ProviderContainer *container, QPointer<QWidget> window)
{
    return submitNewOrder(*container, std::move(window));
}

}  // namespace

CounterSaleFace counterSaleFace()
{
    return CounterSaleFace{counterSend, counterAddItem};
}

}  // namespace quoven
