/*
 * Moves a delivery to another member of staff or back to waiting. A press starts `run` as a
 * detached coroutine, which calls `reassignDelivery`; that opens a dialog with
 * `DeliveryStaffChoice` as its body, and the picked staff id or the unassign marker comes back as
 * the dialog's result. The result is turned into the staff id for the repository, and the outcome
 * is shown in a second dialog. Because the button can be rebuilt while the dialog is open, the
 * coroutines work on copies, guarded pointers and the container's alive token, and the owner hears
 * of the change through `onChanged`.
 */
#include "orders/ui/ReassignDeliveryButton.h"

#include "orders/DeliveryRepository.h"
#include "staff/StaffRepository.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/OutcomeHost.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

// An empty `currentStaffId` means nobody carries the order, so no active account with an id of its
// own is left out. With A active, B inactive and C active, and A as the carrier, the result is
// just C.
QList<StaffAccount> deliveryCandidates(const QList<StaffAccount> &accounts, const QString &currentStaffId)
{
    QList<StaffAccount> out;
    for (const StaffAccount &a : accounts) {
        if (a.isActive && a.id != currentStaffId)
            out.append(a);
    }
    return out;
}

namespace {

QLabel *greyReassignText(const QString &text, const QString &name)
{
    QLabel *label = wrappedLabel(text, appFont(13), palette::muted);
    label->setObjectName(name);
    return label;
}

// The expanding width makes the choices fill the column, whatever the length of the names on them;
// the height stays at the size hint.
QWidget *fullWidthChoice(const QString &label, const QString &name, std::function<void()> onPressed)
{
    auto *button = new SecondaryButton(label, std::move(onPressed));
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

}  // namespace

DeliveryStaffChoice::DeliveryStaffChoice(ProviderContainer &container, QString currentStaffId,
                                         std::function<void(QString)> choose, QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    AsyncViewSettings settings;
    settings.padding = 8;
    settings.fallbackErrorText = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, texts);
    };
    // The retry and the builder below hold the container pointer and copies of the arguments,
    // since they can run long after this constructor has returned.
    ProviderContainer *c = &container;
    settings.onRetry = [c] { c->invalidate(staffAccountsProvider); };
    // Builds the face for a loaded list. An empty candidate list gives a grey sentence instead of
    // a blank area, which also happens when the carrier is the one active account.
    auto builder = [texts, currentStaffId, choose](const QList<StaffAccount> &accounts, bool) -> QWidget * {
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        const QList<StaffAccount> candidates = deliveryCandidates(accounts, currentStaffId);
        if (candidates.isEmpty()) {
            rows->addWidget(greyReassignText(pickText(texts, QStringLiteral("Chưa có nhân viên nào khác đang hoạt động."),
                                                      QStringLiteral("No other active staff.")),
                                             QStringLiteral("reassign-none")));
        }
        for (const StaffAccount &account : candidates) {
            // The id is copied for the press callback: `candidates` is local to the builder and
            // gone by the time someone presses.
            const QString id = account.id;
            rows->addWidget(fullWidthChoice(account.fullName, QStringLiteral("reassign-to-") + id,
                                            [choose, id] { choose(id); }));
        }
        return list;
    };
    // The value read here gives the first face; the binding below makes the view follow later
    // states of the same provider, including the reload that a retry starts.
    auto *staff = asyncValueView<QList<StaffAccount>>(
        container.read(staffAccountsProvider), builder, loadViewSettings(texts, settings));
    staff->setObjectName(QStringLiteral("reassign-staff"));
    bindAsyncValue(staff, container, staffAccountsProvider);
    column->addWidget(staff);

    // This button sits outside the async view, so the order can be unassigned even while the staff
    // list is loading or has failed. Without a carrier there is nothing to unassign and it is left
    // out.
    if (!currentStaffId.isEmpty()) {
        column->addWidget(fullWidthChoice(
            pickText(texts, QStringLiteral("Bỏ gán (về chờ giao)"), QStringLiteral("Unassign (back to waiting)")),
            QStringLiteral("reassign-unassign"), [choose] { choose(unassignDeliveryMarker); }));
    }
}

// The base gets an empty label and callback; both are set in the body, where the guarded pointer
// to this button can be made.
ReassignDeliveryButton::ReassignDeliveryButton(ProviderContainer &container, Settings settings, QWidget *parent)
    : SecondaryButton({}, {}, parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("reassign-delivery"));
    setText(pickText(appTextsOf(container), QStringLiteral("Giao lại"), QStringLiteral("Reassign")));
    setBodyHeight(40);
    QPointer<ReassignDeliveryButton> self(this);
    setOnPressed([self] {
        runDetached([self] { return run(self); }, QStringLiteral("[orders] giao lại"));
    });
}

// Static and given a guarded pointer, because the button may be destroyed while the coroutine is
// suspended. Whatever is needed after the await is taken from `self` before it.
QCoro::Task<> ReassignDeliveryButton::run(QPointer<ReassignDeliveryButton> self)
{
    if (!self)
        co_return;
    ProviderContainer *container = &self->m_container;
    const std::weak_ptr<bool> alive = container->aliveToken();
    // Copied: the button may be rebuilt before the choice is made.
    const Settings settings = self->m_settings;
    const bool changed = co_await reassignDelivery(self, *container, settings.orderId, settings.orderNumber,
                                                   settings.currentDeliveryStaffId);
    // Runs from the copied settings, so the owner is told even if this button is gone. A cancelled
    // or refused choice gives false and calls nothing.
    if (changed && settings.onChanged && !alive.expired())
        settings.onChanged();
}

QCoro::Task<bool> reassignDelivery(QWidget *context, ProviderContainer &container, QString orderId,
                                   qint64 orderNumber, QString currentDeliveryStaffId)
{
    // The order details rebuild on live events while the choice is open: the
    // choice and its outcome belong to the window, not to the button.
    const OutcomeHost host(context);
    // Without a window to show the dialog in, the function ends before anything is asked or sent.
    if (!host)
        co_return false;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    ProviderContainer *c = &container;
    DialogBuilder builder = [c, texts, orderNumber, currentDeliveryStaffId](DialogRoute &route) -> QWidget * {
        // Both callbacks below go through this guard, so a press that arrives after the route is
        // gone does nothing.
        QPointer<DialogRoute> routeGuard(&route);
        auto *body = new DeliveryStaffChoice(*c, currentDeliveryStaffId, [routeGuard](const QString &choice) {
            if (routeGuard)
                routeGuard->closeWith(choice);
        });
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [routeGuard] {
                                               if (routeGuard)
                                                   routeGuard->dismiss();
                                           });
        cancel->setObjectName(QStringLiteral("reassign-cancel"));
        AppDialog::Settings s;
        s.title = pickText(texts, QStringLiteral("Giao lại đơn #"), QStringLiteral("Reassign order #"))
            + QString::number(orderNumber);
        s.content = body;
        s.actions = {cancel};
        s.maxWidth = 368;
        s.maxHeight = 756;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("reassign-dialog"));
        return dialog;
    };
    AppDialogOptions options;
    options.barrierDismissible = true;
    const std::optional<QString> choice = co_await showAppDialogAs<QString>(host.widget(), builder, options);
    // A dismissed dialog gives no value. After the alive check there is no suspension until the
    // request is under way, so the container can be read in between.
    if (!choice || alive.expired())
        co_return false;
    // The marker exists just between the dialog and this line: the repository gets an empty id for
    // unassigning, and any other choice passes unchanged.
    const QString staffId = *choice == unassignDeliveryMarker ? QString() : *choice;
    const QString storeId = c->read(currentStoreIdProvider);
    std::optional<QString> failure;
    try {
        co_await c->read(deliveryRepositoryProvider)->assignDelivery(storeId, orderId, staffId);
    } catch (const HttpFailure &) {
        failure = deliveryAssignErrorText(std::current_exception(), texts);
    }
    // The result dialogs are not awaited: the caller reloads the order while
    // the success shows.
    if (failure) {
        // The host is tested again because the window can close during the request. The answer to
        // the caller is false either way.
        if (host)
            openResultDialog(host.widget(), texts, false, failure, {}, false);
        co_return false;
    }
    if (host)
        openResultDialog(host.widget(), texts, true,
                         pickText(texts, QStringLiteral("Đã cập nhật người giao."),
                                  QStringLiteral("Delivery assignment updated.")),
                         {}, false);
    // True even when no window was left to show the success: the assignment has been made, and the
    // caller must still reload.
    co_return true;
}

}  // namespace quoven
