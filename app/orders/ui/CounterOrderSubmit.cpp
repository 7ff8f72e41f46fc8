/*
 * Turns the cart into an order, either by a request to the server or as a cash record in the
 * device's queue. The lines, their text and their key are read once, before the first wait, and
 * the later steps work with these copies, since the cart may change while a request or a dialog is
 * open. Shared state (key, cart, offline mark, order list) is settled before the dialog that
 * reports it, so it does not depend on the window still being there. After a wait the alive token
 * is tested before the container is used again.
 */
#include "orders/ui/CounterOrderSubmit.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"
#include "orders/CounterOrderLog.h"
#include "orders/OfflineOrderQueue.h"
#include "orders/OrderSubmission.h"
#include "orders/OrdersProviders.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/Format.h"

namespace quoven {

namespace {

// The type of a stored failure can be told only by throwing it again. The response is tested
// before its error code is read, and a failure of any other type counts as no conflict.
bool counterKeyConflict(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        return http.hasResponse() && apiErrorCode(http.json) == QStringLiteral("ORDER_KEY_CONFLICT");
    } catch (...) {
    }
    return false;
}

QString counterCreatedMessage(const CreateOrderReply &reply, const AppLocalizations &texts)
{
    // Must come before the plain replay test below: a cancelled replay meets both, and would
    // otherwise be reported as an order that still stands.
    if (reply.replayed && reply.status == u"CANCELLED")
        return pickText(texts,
                        QStringLiteral("Đơn ở lần gửi trước đã bị huỷ — không có đơn nào được tạo thêm. Muốn đặt "
                                       "lại thì tạo giỏ mới."),
                        QStringLiteral("The order from the previous attempt has been cancelled — no new order was "
                                       "made. To order again, start a new cart."));
    if (reply.replayed)
        return pickText(texts,
                        QStringLiteral("Đơn này đã được tạo ở lần gửi trước (mạng chập chờn) — không tạo đơn thứ "
                                       "hai."),
                        QStringLiteral("This order was already created on the previous attempt (unstable network) "
                                       "— no second order was made."));
    return pickText(texts, QStringLiteral("Đã tạo đơn"), QStringLiteral("Order created"));
}

// A sale ends its key and takes its lines out of the cart, and only its
// lines: one put in since the order was made of the cart was not sold.
void counterForgetSold(ProviderContainer *container, const QList<CartLine> &sold, const QString &key)
{
    OrderCart &cart = container->notifier(orderCartProvider);
    cart.keyHolder().forgetOrderKey(key);
    cart.removeSold(sold);
}

// The device save is the sale: once the record is queued its lines and key
// end, whether the page is still shown or not, or a later send of the same
// lines could sell them a second time.
std::function<void()> counterForgetSoldCart(ProviderContainer *container, QList<CartLine> sold, QString key)
{
    // The callback holds a plain pointer to the container and may run after a long wait, so it
    // tests this token first and does nothing once the container is gone.
    const std::weak_ptr<bool> alive = container->aliveToken();
    return [container, alive, sold, key] {
        if (!alive.expired())
            counterForgetSold(container, sold, key);
    };
}

}  // namespace

QCoro::Task<std::optional<QString>> saveOrderOffline(QPointer<QWidget> dialogContext, ProviderContainer *container,
                                                     QList<CartLine> cart, std::function<void()> onSaved,
                                                     QString key)
{
    const QString storeId = container->read(currentStoreIdProvider);
    if (storeId.isEmpty() || cart.isEmpty())
        co_return std::nullopt;
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    const QDateTime now = appClock().now();
    // The record is built before the question is asked, so the total in the dialog is that of the
    // very order queued afterwards, and its time is that of the request to save, not of the
    // answer.
    const OfflineOrder order = buildOfflineOrder(cart, key, storeId, now, offlineTempCode(toStoreTime(now)),
                                                 container->read(signedInUserProvider).user);
    const QString total = formatMoney(offlineOrderTotal(order));
    if (!dialogContext)
        co_return std::nullopt;
    const bool confirmed = co_await showConfirmDialog(
        counterDialogContext(dialogContext), texts, pickText(texts, QStringLiteral("Lưu & thu tiền mặt"), QStringLiteral("Save & take cash")),
        pickText(texts, QStringLiteral("Không tới được máy chủ"), QStringLiteral("Can’t reach the server")),
        pickText(texts,
                 QStringLiteral("Lưu đơn này trên máy và thu TIỀN MẶT ") + total
                     + QStringLiteral("? Đơn sẽ tự gửi về máy chủ khi có kết nối."),
                 QStringLiteral("Save this order on the device and take ") + total
                     + QStringLiteral(" in CASH? It will sync to the server once the connection is back.")),
        false);
    // A yes does not count when the window or the container went away while the dialog was open:
    // nothing is queued and the cart stays as it was.
    if (!confirmed || !dialogContext || alive.expired())
        co_return std::nullopt;

    // The failure is kept and handled after the try block, because a coroutine cannot wait inside
    // a catch handler and the message below has to be waited for.
    std::exception_ptr failure;
    try {
        QCoro::Task<> enqueue = container->notifier(offlineOrderQueueProvider).enqueueOfflineOrder(order);
        co_await std::move(enqueue);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcCounterOrder).noquote() << "[counter] lưu đơn trên máy không được:" << errorTypeName(failure);
        if (dialogContext)
            co_await showResultDialog(counterDialogContext(dialogContext), texts, false,
                                      pickText(texts,
                                               QStringLiteral("Không lưu được đơn trên máy. CHƯA thu tiền — thử lại."),
                                               QStringLiteral("Could not save the order on this device. Do NOT take "
                                                              "payment yet — try again.")));
        co_return std::nullopt;
    }
    // Runs before the result dialog, so the cart is cleared while the message is still open, and
    // also when there is no window left to show it on.
    if (onSaved)
        onSaved();
    if (dialogContext)
        co_await showResultDialog(counterDialogContext(dialogContext), texts, true,
                                  pickText(texts, QStringLiteral("Đã lưu đơn trên máy. Mã tạm báo cho khách: "),
                                           QStringLiteral("Saved on this device. Temporary code for the customer: "))
                                      + order.tempCode);
    // The code is returned even when the window was gone and nobody was shown it: the order is
    // queued either way.
    co_return order.tempCode;
}

QWidget *counterDialogContext(QWidget *widget)
{
    // A null widget gives null here, skips the loop and is returned as null.
    QWidget *top = widget ? widget->window() : nullptr;
    while (top) {
        DialogRoute *over = nullptr;
        // Only direct children are searched, one level per round. The last match wins, as a raised
        // widget moves to the end of its parent's child list. A dialog that is closing is passed
        // over, or the new one would vanish with it.
        for (DialogRoute *route : top->findChildren<DialogRoute *>(Qt::FindDirectChildrenOnly)) {
            if (route->isVisible() && !route->isClosing())
                over = route;
        }
        if (!over)
            break;
        // The search goes on inside the dialog found: with A open over the window and B open over
        // A, it steps from the window to A to B and stops there.
        top = over;
    }
    return top;
}

QCoro::Task<CounterSendOutcome> submitNewOrder(ProviderContainer &container, QPointer<QWidget> window)
{
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = c->aliveToken();
    const QList<CartLine> cart = c->read(orderCartProvider);
    if (cart.isEmpty())
        co_return CounterSendOutcome::other;
    const QString storeId = c->read(currentStoreIdProvider);
    // The key is asked for with the exact text that is sent, so the two belong together and must
    // both come from the same copy of the cart.
    const QByteArray items = orderItemsText(cart);
    const QString key = c->notifier(orderCartProvider).keyHolder().orderIdempotencyKey(items);

    // Known to be offline: no request is tried. The outcome is `other` even when the order was
    // saved, because `created` stands for an answer from the server.
    if (c->read(offlineOrderQueueProvider).offline) {
        QCoro::Task<std::optional<QString>> save = saveOrderOffline(window, c, cart, counterForgetSoldCart(c, cart, key), key);
        co_await std::move(save);
        co_return CounterSendOutcome::other;
    }

    // After the try block exactly one of these two is set, and the branches below rely on it.
    std::optional<CreateOrderReply> reply;
    std::exception_ptr failure;
    try {
        QCoro::Task<CreateOrderReply> send = createOrder(c->read(apiClientProvider), storeId, items, key);
        reply = co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the container there is no cart or queue left to update, so even a good answer ends
    // here.
    if (alive.expired())
        co_return CounterSendOutcome::other;
    const AppLocalizations texts = appTextsOf(*c);

    if (reply) {
        counterForgetSold(c, cart, key);
        c->notifier(offlineOrderQueueProvider).markOnline();
        c->invalidate(ordersListProvider);
        if (window) {
            // An earlier order that was cancelled meanwhile gets the failure look, yet the lines
            // leave the cart and the outcome is still `created`, since the server did answer for
            // this key.
            const bool cancelled = reply->replayed && reply->status == u"CANCELLED";
            co_await showResultDialog(counterDialogContext(window), texts, !cancelled, counterCreatedMessage(*reply, texts));
        }
        co_return CounterSendOutcome::created;
    }

    if (isServerUnreachableError(failure)) {
        qCInfo(lcCounterOrder).noquote() << "[counter] không tới được máy chủ:" << errorTypeName(failure);
        c->notifier(offlineOrderQueueProvider).markOffline();
        if (window) {
            // The request may have arrived although no answer came back, so the record is saved
            // under the same key the request carried. With the window gone no offer is made, and
            // the lines and the key stay in the cart.
            QCoro::Task<std::optional<QString>> save = saveOrderOffline(window, c, cart, counterForgetSoldCart(c, cart, key), key);
            co_await std::move(save);
        }
        co_return CounterSendOutcome::other;
    }

    qCWarning(lcCounterOrder).noquote() << "[counter] gửi đơn bị từ chối:" << errorTypeName(failure);
    // The lines stay in the cart after any refusal. The key is dropped for a conflict alone.
    if (counterKeyConflict(failure))
        c->notifier(orderCartProvider).keyHolder().forgetOrderKey(key);
    c->invalidate(ordersListProvider);
    if (window)
        co_await showResultDialog(counterDialogContext(window), texts, false, friendlyError(failure, texts));
    co_return CounterSendOutcome::other;
}

}  // namespace quoven
