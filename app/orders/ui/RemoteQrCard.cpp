/*
 * Shows the store's remote-ordering QR and runs the actions on it. `buildData` turns the
 * provider's record into a face: a create button while the token is empty, otherwise the code with
 * a switch and a download button. A change runs as a detached coroutine that sends the request,
 * then invalidates the provider so that the view reloads the record. Printing and saving start
 * from a small dialog and work on the record as it was when the dialog opened. The coroutines hold
 * the card by guarded pointer, and `m_busy` keeps a second change from starting while one is
 * running.
 */
#include "orders/ui/RemoteQrCard.h"

#include "orders/QrPoster.h"
#include "orders/RemoteQr.h"
#include "orders/ui/TableQrView.h"
#include "orders/ui/TintedDownloadButton.h"
#include "core/platform/PrintService.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppCheckbox.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Enabling and disabling share one request that takes a bool; creating has its own.
enum class RemoteQrChange { create, enable, disable };

// Carries out one change from start to finish. Busy is set before the first suspension, so a
// second press already finds it set. The provider is invalidated after a success and after a
// failure, and busy is lifted on each way out while the card lives.
QCoro::Task<> remoteQrChangeFlow(QPointer<RemoteQrCard> card, ProviderContainer *container, RemoteQrChange change,
                                 std::function<void(bool)> setBusy)
{
    const AppLocalizations texts = appTextsOf(*container);
    const std::shared_ptr<ApiClient> client = container->read(apiClientProvider);
    const QString storeId = container->read(currentStoreIdProvider);
    setBusy(true);
    // The failure is kept for later because C++ does not allow `co_await` inside a catch handler,
    // and the result dialog is awaited.
    std::exception_ptr failure;
    try {
        if (change == RemoteQrChange::create)
            co_await createRemoteQr(client, storeId);
        else
            co_await setRemoteQrEnabled(client, storeId, change == RemoteQrChange::enable);
    } catch (const HttpFailure &) {
        failure = std::current_exception();
    } catch (...) {
        // Not a request failure: a programming error, logged by the runner.
        container->invalidate(remoteOrderingQrProvider);
        if (card)
            setBusy(false);
        // Passed on only after busy is lifted; otherwise the controls would stay disabled after an
        // unexpected error.
        throw;
    }
    // The server's state, not the reply, is what the card shows.
    container->invalidate(remoteOrderingQrProvider);
    // Comes after the invalidation on purpose: a face built in between starts disabled from
    // `m_busy`, and this call then enables it.
    if (card)
        setBusy(false);
    if (failure && card) {
        // The switch moved when it was pressed. If the record says on, the user turns it off and
        // the server refuses, the box stands at off until this puts it back to on. It is done
        // before the dialog, so the switch is already right behind it.
        card->resyncSwitch();
        co_await showResultDialog(card, texts, false, friendlyError(failure, texts));
    }
}

// Made outside the coroutine: GCC 12 cannot keep a braced list in its frame.
QList<QrPosterCard> remoteQrPosterCards(const AppLocalizations &texts, const QString &qrUrl)
{
    QList<QrPosterCard> cards;
    cards.append(QrPosterCard{pickText(texts, QStringLiteral("QR đặt từ xa"), QStringLiteral("Remote ordering QR")), qrUrl,
                              QString(), standardQrStepLines(texts)});
    return cards;
}

// Three endings: an exception shows the failure dialog, a finished print shows the success
// message, and any other outcome, which leaves both flags false, shows nothing.
QCoro::Task<> remoteQrPrintFlow(QPointer<RemoteQrCard> card, ProviderContainer *container, QString qrUrl)
{
    const AppLocalizations texts = appTextsOf(*container);
    PrintService *printer = &container->read(platformServicesProvider)->print();
    bool failed = false;
    bool printed = false;
    const QList<QrPosterCard> cards = remoteQrPosterCards(texts, qrUrl);
    try {
        printed = co_await printQrPosters(printer, cards) == PrintOutcome::printed;
    } catch (...) {
        // Only a flag is set here, as the dialog has to be awaited outside the handler.
        failed = true;
    }
    if (!card)
        co_return;
    // The success message gets the number of posters, which is 1 here because the list holds a
    // single card.
    if (failed)
        co_await showResultDialog(card, texts, false);
    else if (printed)
        co_await showResultDialog(card, texts, true, printedPostersMessage(texts, cards.size()));
}

// Follows the same pattern as printing: an exception gives the failure dialog and a saved image
// the success dialog.
QCoro::Task<> remoteQrDownloadFlow(QPointer<RemoteQrCard> card, ProviderContainer *container, QString imageUrl)
{
    const AppLocalizations texts = appTextsOf(*container);
    SaveImageService *saver = &container->read(platformServicesProvider)->saveImage();
    bool failed = false;
    std::optional<QString> saved;
    try {
        const std::optional<QByteArray> bytes = remoteQrImageBytes(imageUrl);
        // An image value that yields no bytes ends the flow without a dialog.
        if (!bytes)
            co_return;
        saved = co_await savePngAndShare(saver, *bytes, QStringLiteral("remote-qr.png"));
    } catch (...) {
        failed = true;
    }
    if (!card)
        co_return;
    // `saved` stays empty when the save step reports no result, and then neither dialog opens.
    if (failed)
        co_await showResultDialog(card, texts, false);
    else if (saved)
        co_await showResultDialog(card, texts, true, savedImageMessage(texts, *saved));
}

}  // namespace

RemoteQrCard::RemoteQrCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(&container)
{
    setObjectName(QStringLiteral("remote-qr-card"));
    const AppLocalizations texts = appTextsOf(container);
    // A plain `QWidget` subclass does not paint a style sheet background unless this attribute is
    // set. The selector uses the object name, so the border and background stay on the card and do
    // not spread to its children.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#remote-qr-card { background: white; border: 1.5px solid #E4ECEA; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(plainLabel(pickText(texts, QStringLiteral("QR đặt từ xa"), QStringLiteral("Remote ordering QR")),
                                 17, 700, palette::ink));
    // Must exist before the first resize event, since `resizeEvent` uses the pointer without a
    // test.
    m_description = wrappedLabel(
        pickText(texts,
                 QStringLiteral("Mã QR cửa hàng cấp cho khách đặt từ xa. Đơn này hiển thị “Khách từ xa” ở app nhân "
                                "viên và yêu cầu thông tin khách hàng"),
                 QStringLiteral("A store-issued QR for customers ordering remotely. These orders show as “Remote "
                                "customer” in the staff app and ask for the customer’s contact info.")),
        appFont(13), palette::muted);
    m_description->setObjectName(QStringLiteral("remote-qr-description"));
    column->addWidget(m_description);

    AsyncViewSettings settings;
    settings.padding = 8;
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, texts);
    };
    ProviderContainer *c = m_container;
    settings.onRetry = [c] { c->invalidate(remoteOrderingQrProvider); };
    const QPointer<RemoteQrCard> self(this);
    // The builder passes on only whether a record exists; `buildData` reads the record itself from
    // the provider. If the card is already gone, an empty widget keeps the view supplied with a
    // face.
    auto *view = asyncValueView<std::optional<RemoteOrderingQr>>(
        container.read(remoteOrderingQrProvider),
        [self](const std::optional<RemoteOrderingQr> &record, bool) -> QWidget * {
            return self ? self->buildData(record.has_value()) : new QWidget;
        },
        loadViewSettings(texts, settings));
    view->setObjectName(QStringLiteral("remote-qr-view"));
    bindAsyncValue(view, container, remoteOrderingQrProvider);
    column->addWidget(view);
}

// Builds the controls for the present record. Everything that later changes them finds them by
// object name under `m_bodyHolder`, so those names must match the ones used in `setBusy` and
// `resyncSwitch`.
QWidget *RemoteQrCard::buildData(bool hasRecord)
{
    auto *face = new QWidget;
    // Points to the newest face before any early return, so later updates never go to the controls
    // of a replaced one.
    m_bodyHolder = face;
    const AsyncValue<std::optional<RemoteOrderingQr>> value = m_container->read(remoteOrderingQrProvider);
    // Two levels are tested: the outer optional is empty when the provider holds no data, the
    // inner one when the data is that there is no record. Either gives an empty face.
    if (!hasRecord || !value.value || !*value.value)
        return face;
    const RemoteOrderingQr qr = **value.value;
    const AppLocalizations texts = appTextsOf(*m_container);
    const QPointer<RemoteQrCard> self(this);
    ProviderContainer *c = m_container;
    // Lets the free coroutine above reach the private `setBusy`, and does nothing once the card is
    // gone.
    auto busySetter = [self](bool on) {
        if (self)
            self->setBusy(on);
    };
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 4, 0, 0);
    // A record without a token has no code to show yet, so creating one is the sole action
    // offered.
    if (qr.token.isEmpty()) {
        auto *create = new AccentButton(
            pickText(texts, QStringLiteral("Tạo QR đặt từ xa"), QStringLiteral("Generate remote QR")),
            [self, c, busySetter] {
                if (!self || self->m_busy)
                    return;
                runDetached([self, c, busySetter]() { return remoteQrChangeFlow(self, c, RemoteQrChange::create, busySetter); },
                            QStringLiteral("[orders] remote QR create"));
            });
        create->setObjectName(QStringLiteral("remote-qr-create"));
        create->setIcon(AppIcon::qrCode);
        // A face may be built while a change is running, so it takes its enabled state from the
        // flag and not from a default.
        create->setEnabled(!m_busy);
        row->addWidget(create);
        row->addStretch(1);
        return face;
    }
    row->setSpacing(16);
    row->addWidget(new TableQrView(qr.qrUrl, 94, palette::ink), 0, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    side->setSpacing(10);
    auto *switchRow = new QHBoxLayout;
    auto *toggle = new AppCheckbox;
    toggle->setObjectName(QStringLiteral("remote-qr-switch"));
    // The value is set before the handler is attached, so filling in the record's state cannot
    // start a request.
    toggle->setValue(qr.enabled);
    toggle->setEnabled(!m_busy);
    // The new position of the switch picks the change: on gives `enable`, off gives `disable`. The
    // busy flag is tested at press time as well, besides the control being disabled.
    toggle->setOnChanged([self, c, busySetter](bool on) {
        if (!self || self->m_busy)
            return;
        runDetached(
            [self, c, busySetter, on]() {
                return remoteQrChangeFlow(self, c, on ? RemoteQrChange::enable : RemoteQrChange::disable, busySetter);
            },
            QStringLiteral("[orders] remote QR switch"));
    });
    switchRow->addWidget(toggle);
    QLabel *state = plainLabel(qr.enabled ? pickText(texts, QStringLiteral("Bật"), QStringLiteral("On"))
                                          : pickText(texts, QStringLiteral("Tắt"), QStringLiteral("Off")),
                               14, 600, palette::ink);
    state->setObjectName(QStringLiteral("remote-qr-state"));
    switchRow->addWidget(state);
    switchRow->addStretch(1);
    side->addLayout(switchRow);
    auto *download = new TintedDownloadButton(
        pickText(texts, QStringLiteral("Tải QR · In"), QStringLiteral("Download QR · Print")), [self] {
            if (self)
                self->openActionDialog();
        });
    download->setObjectName(QStringLiteral("remote-qr-download"));
    download->setMaximumWidth(228);
    download->setEnabled(!m_busy);
    side->addWidget(download);
    side->addStretch(1);
    row->addLayout(side, 1);
    return face;
}

// The flag is stored first, so it counts even when no face exists yet. A face holds either the
// create button or the other two controls; names that are not found are skipped.
void RemoteQrCard::setBusy(bool busy)
{
    m_busy = busy;
    if (!m_bodyHolder)
        return;
    for (const char *name : {"remote-qr-create", "remote-qr-switch", "remote-qr-download"}) {
        if (QWidget *w = m_bodyHolder->findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(!busy);
    }
}

void RemoteQrCard::resyncSwitch()
{
    // Reads the provider's record again and not a stored copy. On the create face there is no
    // switch, and the call changes nothing.
    const AsyncValue<std::optional<RemoteOrderingQr>> value = m_container->read(remoteOrderingQrProvider);
    if (!m_bodyHolder || !value.value || !*value.value)
        return;
    if (auto *toggle = m_bodyHolder->findChild<AppCheckbox *>(QStringLiteral("remote-qr-switch")))
        toggle->setValue((*value.value)->enabled);
}

void RemoteQrCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width of the window decides, not that of the card, so hiding the text cannot influence
    // the test that hid it. At 599 the description is hidden, at 600 it shows.
    const int windowWidth = window() ? window()->width() : width();
    m_description->setVisible(windowWidth >= 600);
}

// Offers printing and saving for the record held at this moment. The dialog keeps its own copy, so
// a reload while it is open does not change what its buttons act on.
void RemoteQrCard::openActionDialog()
{
    const AsyncValue<std::optional<RemoteOrderingQr>> value = m_container->read(remoteOrderingQrProvider);
    if (!value.value || !*value.value)
        return;
    const RemoteOrderingQr qr = **value.value;
    const AppLocalizations texts = appTextsOf(*m_container);
    const QPointer<RemoteQrCard> self(this);
    ProviderContainer *c = m_container;
    openAppDialog(this, [self, c, qr, texts](DialogRoute &route) -> QWidget * {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *print = new AccentButton(pickText(texts, QStringLiteral("In mã QR"), QStringLiteral("Print QR")),
                                       [&route, self, c, url = qr.qrUrl] {
                                           route.dismiss();
                                           QTimer::singleShot(0, [self, c, url] {
                                               runDetached([self, c, url]() { return remoteQrPrintFlow(self, c, url); },
                                                           QStringLiteral("[orders] remote QR print"));
                                           });
                                       });
        print->setObjectName(QStringLiteral("remote-qr-print"));
        print->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(print);
        auto *download = new SecondaryButton(pickText(texts, QStringLiteral("Tải"), QStringLiteral("Download")),
                                             [&route, self, c, image = qr.qrImageUrl] {
                                                 route.dismiss();
                                                 QTimer::singleShot(0, [self, c, image] {
                                                     runDetached(
                                                         [self, c, image]() { return remoteQrDownloadFlow(self, c, image); },
                                                         QStringLiteral("[orders] remote QR download"));
                                                 });
                                             });
        download->setObjectName(QStringLiteral("remote-qr-save"));
        download->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(download);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [&route] { route.dismiss(); });
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("QR đặt từ xa"), QStringLiteral("Remote ordering QR"));
        settings.content = body;
        settings.actions = {cancel};
        settings.maxWidth = 368;
        settings.maxHeight = 756;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("remote-qr-dialog"));
        return dialog;
    });
}

}  // namespace quoven
