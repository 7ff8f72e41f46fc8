/*
 * Shows the unpaid orders in a dialog and hands back the id of the one clicked. One shared builder
 * serves both open functions: it reads the orders provider for the first state and binds the view
 * to it for later ones, and an inner builder turns a loaded summary into rows or an empty note. A
 * click on a row closes the route with that order's id, while Back dismisses it without one. The
 * container is held by pointer, so it must outlive the dialog.
 */
#include "orders/ui/UnpaidOrdersDialog.h"

#include "reports/UnpaidOrdersProvider.h"
#include "core/errors/FriendlyError.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InteractionState.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

UnpaidOrderRow::UnpaidOrderRow(const AppLocalizations &texts, const UnpaidOrder &order, std::function<void()> onPick,
                               QWidget *parent)
    : PressScaleButton(parent)
{
    setObjectName(QStringLiteral("unpaid-") + order.orderId);
    setClickCursor(true);
    auto *content = new QWidget;
    // The labels let the mouse through, so hover and clicks reach the row itself and not the
    // widget that covers it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // A missing table number and an empty one are treated alike: both show a dash, while "5" shows
    // as "Table 5".
    const QString table = order.tableNumber.value_or(QString());
    QLabel *place = plainLabel(table.isEmpty() ? QStringLiteral("–")
                                               : pickText(texts, QStringLiteral("Bàn "), QStringLiteral("Table ")) + table,
                               13, 600, palette::ink);
    place->setObjectName(QStringLiteral("unpaid-place"));
    // The label's own text width is ignored, so a long table name cannot widen the row or push the
    // amount out.
    place->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->addWidget(place);
    QLabel *time = plainLabel(formatStoreTime(order.createdAt, QStringLiteral("dd/MM/yyyy · HH:mm")), 12, 400,
                              palette::muted);
    time->setObjectName(QStringLiteral("unpaid-time"));
    left->addWidget(time);
    line->addLayout(left, 1);
    QLabel *amount = plainLabel(formatMoney(order.totalAmount), 14, 700, palette::ink);
    amount->setObjectName(QStringLiteral("unpaid-amount"));
    line->addWidget(amount);
    setContent(content);
    setOnPressed(std::move(onPick));
    // paintEvent picks the fill from the hover state, so each state change has to ask for a
    // repaint.
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

void UnpaidOrderRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.5 px pen, so the whole outline falls inside the widget and is not
    // cut at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    p.drawRoundedRect(box, 10, 10);
}

namespace {

DialogBuilder unpaidDialogBuilder(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    return [c](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        // The row and Back callbacks check this guard, so a click that comes after the route is
        // gone does nothing.
        QPointer<DialogRoute> routeGuard(&route);
        AsyncViewSettings settings;
        settings.fallbackErrorText = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        settings.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> {
            return friendlyError(error, t);
        };
        // Retry only invalidates the provider; the new state comes back to the view through the
        // binding made below.
        settings.onRetry = [c] { c->invalidate(unpaidOrdersProvider); };
        auto builder = [t, routeGuard](const UnpaidOrdersSummary &summary, bool) -> QWidget * {
            if (summary.orders.isEmpty()) {
                auto *empty = new EmptyState(pickText(t, QStringLiteral("Không có đơn nào còn nợ"),
                                                      QStringLiteral("No unpaid orders")),
                                             std::nullopt, true);
                empty->setObjectName(QStringLiteral("unpaid-empty"));
                return empty;
            }
            auto *list = new QWidget;
            auto *column = new QVBoxLayout(list);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            QLabel *total = plainLabel(pickText(t, QStringLiteral("Tổng chưa thu: "), QStringLiteral("Outstanding: "))
                                           + formatMoney(summary.totalUnpaidAmount),
                                       13, 700, palette::ink);
            total->setObjectName(QStringLiteral("unpaid-total"));
            column->addWidget(total);
            for (const UnpaidOrder &order : summary.orders) {
                // The id is copied because the order is a reference into the summary, which need
                // not live as long as the row's click callback.
                const QString id = order.orderId;
                column->addWidget(new UnpaidOrderRow(t, order, [routeGuard, id] {
                    if (routeGuard)
                        routeGuard->closeWith(id);
                }));
            }
            return list;
        };
        // The value read here gives the view its first face; bindAsyncValue then keeps it in step
        // with the provider.
        auto *view = asyncValueView<UnpaidOrdersSummary>(
            c->read(unpaidOrdersProvider), builder, loadViewSettings(t, settings));
        view->setObjectName(QStringLiteral("unpaid-view"));
        bindAsyncValue(view, *c, unpaidOrdersProvider);
        auto *back = new SecondaryButton(pickText(t, QStringLiteral("Quay lại"), QStringLiteral("Back")), [routeGuard] {
            if (routeGuard)
                routeGuard->dismiss();
        });
        back->setObjectName(QStringLiteral("unpaid-back"));
        AppDialog::Settings s;
        s.title = pickText(t, QStringLiteral("Đơn còn nợ tiền"), QStringLiteral("Unpaid orders"));
        s.content = view;
        s.actions = {back};
        s.maxWidth = 520;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("unpaid-dialog"));
        return dialog;
    };
}

}  // namespace

DialogRoute *openUnpaidOrdersDialog(QWidget *context, ProviderContainer &container)
{
    return openAppDialog(context, unpaidDialogBuilder(container), AppDialogOptions{});
}

// The type asked for here has to match what a row passes to closeWith, a QString, for the picked
// id to arrive as the answer.
QCoro::Task<std::optional<QString>> showUnpaidOrdersDialog(QWidget *context, ProviderContainer &container)
{
    co_return co_await showAppDialogAs<QString>(context, unpaidDialogBuilder(container), AppDialogOptions{});
}

}  // namespace quoven
