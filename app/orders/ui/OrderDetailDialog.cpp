/*
 * Builds the dialog for one order and keeps it tied to that order's provider. Both openers share
 * one builder, which puts an AsyncValueView into an AppDialog; for a loaded order the view makes
 * an OrderDetailContent, whose constructor lays out the whole order and has no way to update it
 * later. Changes therefore go round through the provider: retry and a changed delivery invalidate
 * it, and the reloaded order gets a new content widget. The container is held by pointer in the
 * callbacks, so it must outlive the dialog.
 */
#include "orders/ui/OrderDetailDialog.h"

#include "reports/OrderLabels.h"
#include "orders/OrdersProviders.h"
#include "orders/ui/OrderChips.h"
#include "orders/ui/ReassignDeliveryButton.h"
#include "support/MarketingEventTexts.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/CopyChip.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/Icons.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Marks the shipping row when no fee has been set.
const QColor detailAmber{0xB4, 0x6A, 0x00};

// The pattern is read as Latin-1, which is enough for the plain digits-and-separators patterns
// passed here.
QString detailTime(const QDateTime &t, const char *pattern)
{
    return formatStoreTime(t, QString::fromLatin1(pattern));
}

// The given name goes on the row, while the right-hand label is named "value" in each row. A
// lookup thus takes two steps: find "order-subtotal", then "value" inside it. The value gets the
// stretch and wraps, so a long one grows downwards and leaves the label its width.
QWidget *detailInfoRow(const QString &label, const QString &value, const QString &name,
                       const QColor &valueColour = palette::ink)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    QLabel *left = plainLabel(label, 13, 400, palette::muted);
    QLabel *right = wrappedLabel(value, appFont(13, 700), valueColour);
    right->setObjectName(QStringLiteral("value"));
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(left, 0, Qt::AlignTop);
    line->addWidget(right, 1);
    return row;
}

QWidget *detailRule()
{
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    // With the border switched off, the background of the one-pixel-high frame is the line that
    // shows.
    rule->setStyleSheet(QStringLiteral("background:#E4ECEA;border:none;"));
    return rule;
}

QWidget *chipRow(const QList<QWidget *> &chips, int spacing = 6)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget *chip : chips)
        line->addWidget(chip);
    // The closing stretch takes the spare width; without it the chips would be spread over the
    // whole row.
    line->addStretch(1);
    return row;
}

}  // namespace

// Does not ask for a current delivery person, so a remote order that nobody has claimed is offered
// too. The statuses are compared as exact codes.
bool offersDeliveryReassignment(const OrderDetail &order)
{
    return order.isRemote && !order.deliveredAt && order.status != u"CANCELLED" && order.status != u"PENDING";
}

// Reads `o` during construction and keeps no reference to it; what the callbacks need later is
// copied. The order of the addWidget calls is the order on screen, and a section whose data is
// absent adds no widget, so it leaves no gap in the column.
OrderDetailContent::OrderDetailContent(ProviderContainer &container, QString orderId, const OrderDetail &o,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("order-detail"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Number and the line under it.
    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(6);
    QLabel *number = plainLabel(u'#' + QString::number(o.orderNumber), 18, 700, palette::ink);
    number->setObjectName(QStringLiteral("order-number"));
    headColumn->addWidget(number);
    // The parts are collected first and joined afterwards, so a missing name or phone leaves no
    // doubled separator. A table order shows its place and time even if customer fields are
    // filled.
    QStringList place{orderPlaceLabel(t, o.isRemote, o.tableNumber)};
    if (o.isRemote) {
        if (!o.customerName.isEmpty())
            place << o.customerName;
        if (!o.customerPhone.isEmpty())
            place << o.customerPhone;
    }
    place << detailTime(o.createdAt, "HH:mm dd/MM/yyyy");
    QLabel *placeLine = wrappedLabel(place.join(QStringLiteral(" · ")), appFont(13), palette::muted);
    placeLine->setObjectName(QStringLiteral("order-place"));
    headColumn->addWidget(placeLine);
    column->addWidget(head);

    // Chips.
    QList<QWidget *> chips{orderStatusChip(t, o.status), orderPaymentChip(t, o.paymentStatus)};
    // Adds nothing for an order that did not come from the offline queue; the row then holds the
    // status and payment chips alone.
    chips += offlineOrderChips(t, o.source, o.priceMismatch, o.stockDeducted, false);
    column->addWidget(chipRow(chips));

    if (!o.processedBy.isEmpty())
        column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Người xử lý"), QStringLiteral("Processed by")),
                                        o.processedBy, QStringLiteral("order-processed-by")));

    // The source decides first, so offline fields that happen to be filled on another kind of
    // order stay hidden.
    if (o.source == u"OFFLINE") {
        if (!o.offlineTempCode.isEmpty())
            column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Mã tạm"), QStringLiteral("Temporary code")),
                                            o.offlineTempCode, QStringLiteral("order-temp-code")));
        if (!o.offlineSoldByName.isEmpty())
            column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Người bán"), QStringLiteral("Sold by")),
                                            o.offlineSoldByName, QStringLiteral("order-sold-by")));
        if (o.offlineSyncedAt)
            column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Đồng bộ lúc"), QStringLiteral("Synced at")),
                                            detailTime(*o.offlineSyncedAt, "HH:mm dd/MM/yyyy"),
                                            QStringLiteral("order-synced-at")));
        // Both tests are needed: the flag says that the prices differ, but the total is optional
        // and must not be read while empty.
        if (o.priceMismatch && o.offlineServerTotal)
            column->addWidget(detailInfoRow(
                pickText(t, QStringLiteral("Giá máy chủ hiện tại"), QStringLiteral("Current server price")),
                formatMoney(*o.offlineServerTotal), QStringLiteral("order-server-total")));
    }

    // Delivery.
    std::optional<QString> delivery;
    // Delivered wins over claimed. An order on its way needs both a name and a claim time; with
    // one of them missing the optional stays empty and the row is left out.
    if (o.deliveredAt)
        delivery = o.deliveryStaffName + pickText(t, QStringLiteral(" · đã giao "), QStringLiteral(" · delivered "))
            + detailTime(*o.deliveredAt, "HH:mm dd/MM");
    else if (!o.deliveryStaffName.isEmpty() && o.deliveryClaimedAt)
        delivery = o.deliveryStaffName
            + pickText(t, QStringLiteral(" · đang giao từ "), QStringLiteral(" · out for delivery since "))
            + detailTime(*o.deliveryClaimedAt, "HH:mm dd/MM");
    if (delivery)
        column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Người giao"), QStringLiteral("Delivery")), *delivery,
                                        QStringLiteral("order-delivery")));
    if (offersDeliveryReassignment(o)) {
        ReassignDeliveryButton::Settings reassign;
        reassign.orderId = orderId;
        reassign.orderNumber = o.orderNumber;
        reassign.currentDeliveryStaffId = o.deliveryStaffId;
        // The callback runs long after this constructor, so it takes the container's address and a
        // copy of the id, not references to the parameters.
        ProviderContainer *c = &container;
        reassign.onChanged = [c, orderId] {
            // Two providers hold data about this order. The first reloads this dialog with the new
            // delivery person; the second reloads the list, whose delivery chip shows the name as
            // well.
            c->invalidate(orderDetailProvider(orderId));
            c->invalidate(ordersListProvider);
        };
        column->addWidget(new ReassignDeliveryButton(container, std::move(reassign)), 0, Qt::AlignLeft);
    }

    // The Zalo customer.
    if (o.sessionId && !o.sessionId->isEmpty() && o.zaloVerifiedId) {
        const QString label = pickText(t, QStringLiteral("Khách Zalo"), QStringLiteral("Zalo customer"));
        // The verified id has three states: absent leaves out the whole block, present but empty
        // means "Not verified", and a filled one shows the name and the id with its copy chip.
        if (o.zaloVerifiedId->isEmpty()) {
            column->addWidget(detailInfoRow(label, pickText(t, QStringLiteral("Chưa xác minh"), QStringLiteral("Not verified")),
                                            QStringLiteral("order-zalo")));
        } else {
            // An absent name and an empty one are treated alike: both read plain "Verified",
            // without a colon and nothing after it.
            const QString name = o.zaloVerifiedName.value_or(QString());
            const QString value = name.isEmpty()
                ? pickText(t, QStringLiteral("Đã xác minh"), QStringLiteral("Verified"))
                : pickText(t, QStringLiteral("Đã xác minh: "), QStringLiteral("Verified: ")) + name;
            auto *block = new QWidget;
            auto *blockColumn = new QVBoxLayout(block);
            blockColumn->setContentsMargins(0, 0, 0, 0);
            blockColumn->setSpacing(2);
            blockColumn->addWidget(detailInfoRow(label, value, QStringLiteral("order-zalo")));
            auto *idRow = new QHBoxLayout;
            idRow->setSpacing(0);
            idRow->addStretch(1);
            QLabel *idText = plainLabel(pickText(t, QStringLiteral("Mã Zalo: "), QStringLiteral("Zalo ID: ")) + *o.zaloVerifiedId,
                                        12, 400, palette::muted);
            idText->setObjectName(QStringLiteral("order-zalo-id"));
            idText->setTextInteractionFlags(Qt::TextSelectableByMouse);
            idRow->addWidget(idText);
            auto *copy = new CopyChip(container, *o.zaloVerifiedId);
            copy->setObjectName(QStringLiteral("order-zalo-copy"));
            idRow->addWidget(copy);
            blockColumn->addLayout(idRow);
            column->addWidget(block);
        }
    }

    column->addWidget(detailInfoRow(pickText(t, QStringLiteral("Thanh toán"), QStringLiteral("Payment")),
                                    paymentMethodLabel(t, o.paymentMethod), QStringLiteral("order-payment-method")));

    // Cancellation.
    const QString note = cancelReasonNote(o.cancelReason, o.cancelReasonCode);
    // The order's status is not asked: a code or a note is enough to show the box. With both, the
    // chip names the code and the note stands under it.
    if (!o.cancelReasonCode.isEmpty() || !note.isEmpty()) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("order-cancel"));
        QColor tint = chipToneBase(ChipTone::destructive);
        tint.setAlphaF(0.08);
        // HexArgb keeps the alpha in the colour text; the default form drops it and the box would
        // be filled with the full tone. The selector with the frame's name keeps the background
        // and radius off the labels inside.
        box->setStyleSheet(QStringLiteral("QFrame#order-cancel{background:%1;border-radius:8px;}").arg(tint.name(QColor::HexArgb)));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 10, 12, 10);
        boxColumn->setSpacing(6);
        auto *title = new QHBoxLayout;
        title->setSpacing(6);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("order-cancel-icon"));
        icon->setPixmap(appIconPixmap(AppIcon::error, 16, palette::errorText, 2.0));
        icon->setFixedSize(16, 16);
        title->addWidget(icon);
        title->addWidget(plainLabel(pickText(t, QStringLiteral("Lý do huỷ"), QStringLiteral("Cancellation reason")), 13, 700,
                                    palette::errorText));
        title->addStretch(1);
        boxColumn->addLayout(title);
        if (!o.cancelReasonCode.isEmpty()) {
            // Made directly and not through orderCancelChip, which would repeat the note in a
            // tooltip although it has its own label below. The object name is the same in both.
            auto *chip = new StatusChip(cancelReasonLabel(t, o.cancelReasonCode), ChipTone::destructive);
            chip->setObjectName(QStringLiteral("cancel"));
            boxColumn->addWidget(chipRow({chip}));
        }
        if (!note.isEmpty()) {
            QLabel *noteLabel = wrappedLabel(note, appFont(13), palette::ink);
            noteLabel->setObjectName(QStringLiteral("order-cancel-note"));
            boxColumn->addWidget(noteLabel);
        }
        column->addWidget(box);
    }

    // Items.
    column->addWidget(detailRule());
    auto *items = new QWidget;
    items->setObjectName(QStringLiteral("order-items"));
    auto *itemsColumn = new QVBoxLayout(items);
    itemsColumn->setContentsMargins(0, 0, 0, 0);
    itemsColumn->setSpacing(8);
    itemsColumn->addWidget(plainLabel(pickText(t, QStringLiteral("Món"), QStringLiteral("Items")), 14, 700, palette::ink));
    for (const OrderDetailLine &line : o.items) {
        auto *lineBox = new QWidget;
        lineBox->setObjectName(QStringLiteral("order-line"));
        auto *lineColumn = new QVBoxLayout(lineBox);
        lineColumn->setContentsMargins(0, 0, 0, 0);
        lineColumn->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->addWidget(wrappedLabel(QString::number(line.quantity) + QStringLiteral("× ") + line.itemName, appFont(13, 600),
                                    palette::ink),
                       1);
        // The line's sum is worked out here from quantity and unit price: 3 at 25,000 gives
        // 75,000. The options are listed as text and add nothing to it, and the subtotal below is
        // taken from the order, not summed from these lines.
        top->addWidget(plainLabel(formatMoney(line.quantity * line.itemPrice), 13, 600, palette::ink), 0, Qt::AlignTop);
        lineColumn->addLayout(top);
        QStringList extras;
        if (!line.options.isEmpty())
            extras << line.options.join(QStringLiteral(", "));
        if (!line.note.isEmpty())
            extras << pickText(t, QStringLiteral("Ghi chú: "), QStringLiteral("Note: ")) + line.note;
        // Options are joined by commas and the note follows after a dot, as in "Large, Less ice ·
        // Note: no straw". With neither, the second line is left out.
        if (!extras.isEmpty())
            lineColumn->addWidget(wrappedLabel(extras.join(QStringLiteral(" · ")), appFont(12), palette::muted));
        itemsColumn->addWidget(lineBox);
    }
    column->addWidget(items);

    // Totals.
    column->addWidget(detailRule());
    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("order-totals"));
    auto *totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(8);
    const bool hasDiscount = o.discountAmount > 0;
    // A remote order gets a shipping row even with no fee, so that the missing fee is spelled out.
    // A table order gets one only when a fee was charged; with no discount either, the subtotal is
    // dropped and the total stands alone.
    const bool hasShipping = o.isRemote || o.shippingFee > 0;
    if (hasDiscount || hasShipping)
        totalsColumn->addWidget(detailInfoRow(pickText(t, QStringLiteral("Tạm tính"), QStringLiteral("Subtotal")),
                                              formatMoney(o.subtotal), QStringLiteral("order-subtotal")));
    if (hasDiscount) {
        totalsColumn->addWidget(detailInfoRow(pickText(t, QStringLiteral("Giảm giá"), QStringLiteral("Discount")),
                                              QStringLiteral("−") + formatMoney(o.discountAmount),
                                              QStringLiteral("order-discount"), palette::success));
        // The entries break down the discount above them. Their amounts are shown as received and
        // are not checked against discountAmount; with a discountAmount of zero they do not appear
        // at all.
        for (const OrderDiscount &d : o.discounts) {
            auto *entry = new QWidget;
            entry->setObjectName(QStringLiteral("order-discount-entry"));
            auto *line = new QHBoxLayout(entry);
            // The left margin of 16 sets the entry in under the discount row it belongs to.
            line->setContentsMargins(16, 0, 0, 0);
            line->setSpacing(8);
            auto *typeChip = new StatusChip(eventTypeLabel(t, d.eventType), ChipTone::primary, std::nullopt, true);
            typeChip->setObjectName(QStringLiteral("order-discount-type"));
            line->addWidget(typeChip, 0, Qt::AlignTop);
            auto *names = new QVBoxLayout;
            names->setSpacing(2);
            // An event without a name falls back to the general word, so the amount on the right
            // still has something to refer to.
            names->addWidget(plainLabel(d.eventName.isEmpty() ? pickText(t, QStringLiteral("Giảm giá"), QStringLiteral("Discount"))
                                                                 : d.eventName,
                                        12, 600, palette::ink));
            if (!d.voucherCode.isEmpty())
                names->addWidget(plainLabel(pickText(t, QStringLiteral("Mã"), QStringLiteral("Code")) + QStringLiteral(": ")
                                                + d.voucherCode,
                                            12, 400, palette::muted));
            line->addLayout(names, 1);
            line->addWidget(plainLabel(QStringLiteral("−") + formatMoney(d.amount), 12, 600, palette::success), 0, Qt::AlignTop);
            totalsColumn->addWidget(entry);
        }
    }
    if (hasShipping) {
        const QString label = pickText(t, QStringLiteral("Phí giao hàng"), QStringLiteral("Shipping fee"));
        // A fee below 1 counts as no fee, and the customer's position then decides the wording:
        // without a latitude the amber "Fee not set" shows, with one the delivery reads as "Free".
        if (o.shippingFee >= 1)
            totalsColumn->addWidget(detailInfoRow(label, formatMoney(o.shippingFee), QStringLiteral("order-shipping")));
        else if (!o.customerLat)
            totalsColumn->addWidget(detailInfoRow(label, pickText(t, QStringLiteral("Chưa có phí"), QStringLiteral("Fee not set")),
                                                  QStringLiteral("order-shipping"), detailAmber));
        else
            totalsColumn->addWidget(detailInfoRow(label, pickText(t, QStringLiteral("Miễn phí"), QStringLiteral("Free")),
                                                  QStringLiteral("order-shipping")));
    }
    auto *totalRow = new QWidget;
    totalRow->setObjectName(QStringLiteral("order-total"));
    auto *totalLine = new QHBoxLayout(totalRow);
    totalLine->setContentsMargins(0, 0, 0, 0);
    totalLine->addWidget(plainLabel(pickText(t, QStringLiteral("Tổng"), QStringLiteral("Total")), 15, 700, palette::ink));
    totalLine->addStretch(1);
    // The total comes from the order as it is and is not recomputed from the rows above. The label
    // carries the name "value", like those of detailInfoRow, so it is found the same way.
    QLabel *totalValue = plainLabel(formatMoney(o.totalAmount), 17, 800, palette::brandTeal);
    totalValue->setObjectName(QStringLiteral("value"));
    totalLine->addWidget(totalValue);
    totalsColumn->addWidget(totalRow);
    column->addWidget(totals);
}

namespace {

// The returned builder may run after the reference to the id is gone, so it owns a copy. Each run
// makes a fresh view and dialog.
DialogBuilder orderDetailDialogBuilder(ProviderContainer &container, const QString &orderId)
{
    ProviderContainer *c = &container;
    // The close button holds the route through a QPointer, which turns null if the route is
    // deleted first, where a plain pointer would dangle.
    return [c, orderId](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        // The view starts from the provider's present value, so an order already loaded shows at
        // once.
        auto *view = asyncValueView<OrderDetail>(
            c->read(orderDetailProvider(orderId)),
            [c, orderId](const OrderDetail &detail, bool) -> QWidget * { return new OrderDetailContent(*c, orderId, detail); },
            plainLoadViewSettings(t, [c, orderId] { c->invalidate(orderDetailProvider(orderId)); }));
        view->setObjectName(QStringLiteral("order-detail-view"));
        // Ties the view to the provider, so that the reload after a retry or a reassignment
        // reaches the open dialog.
        bindAsyncValue(view, *c, orderDetailProvider(orderId));
        // A way out besides Escape and a click beside the card.
        auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                          dismissRouteAction(QPointer<DialogRoute>(&route)));
        close->setObjectName(QStringLiteral("order-detail-close"));
        AppDialog::Settings s;
        s.content = view;
        s.actions = {close};
        s.maxWidth = 760;
        s.fit = AppDialogFit::auto_;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("order-detail-dialog"));
        return dialog;
    };
}

// One source of options for both openers, so the dialog closes the same way whichever of them was
// used.
AppDialogOptions orderDetailDialogOptions()
{
    AppDialogOptions options;
    options.barrierDismissible = true;
    return options;
}

}  // namespace

DialogRoute *openOrderDetailDialog(QWidget *context, ProviderContainer &container, const QString &orderId)
{
    return openAppDialog(context, orderDetailDialogBuilder(container, orderId), orderDetailDialogOptions());
}

// The id is taken by value because a coroutine outlives the expression that called it; a reference
// to a temporary would dangle once the coroutine is suspended. The context and the container are
// still borrowed from the caller.
QCoro::Task<> showOrderDetailDialog(QWidget *context, ProviderContainer &container, QString orderId)
{
    co_await showAppDialog(context, orderDetailDialogBuilder(container, orderId), orderDetailDialogOptions());
}

}  // namespace quoven
