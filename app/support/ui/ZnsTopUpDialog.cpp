/*
 * Runs one wallet top-up from the QR code to the payment. Two repeating timers drive the dialog:
 * the poll timer starts pollZnsTopUpOnce, which writes the server's answer back through
 * setCurrent, and the tick timer calls refresh, which moves the countdown or rebuilds the card
 * when the link expires. m_polling and m_opening keep the status request and the page opening to
 * one at a time. Coroutines reach the dialog through a QPointer, since it can be gone when they
 * resume. Both timers stop once the route's outcome settles.
 */
#include "support/ui/ZnsTopUpDialog.h"

#include "core/net/HttpFailure.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/UrlLauncher.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/time/Clock.h"
#include "support/ZnsLog.h"
#include "support/ZnsRepository.h"
#include "support/ui/ZnsCardParts.h"
#include "ui/AppDialog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The margin lies inside the side and the frame outside it: 200 px leaves 180 px for the modules,
// and the framed code takes 200 + 2 * 8 = 216 px.
constexpr int qrSide = 200;
constexpr int qrMargin = 10;
constexpr int qrFrame = 8;

}  // namespace

ZnsQrView::ZnsQrView(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(qrSide, qrSide);
    // An exception leaving the constructor would stop the whole dialog from being built, so a text
    // that can't be encoded leaves m_matrix as it was default-built.
    try {
        m_matrix = encodeQr(text, QrErrorCorrection::L);
    } catch (const QrCodeFailure &failure) {
        // Too long for any version: the transfer details below still serve.
        qCDebug(lcZns) << "[zns] không tạo được mã QR nạp ví:" << failure.what();
    }
}

void ZnsQrView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintQrMatrix(p, QRectF(rect()), m_matrix, qrMargin);
}

// The arguments are taken by value because they have to outlive the suspension. Each way out that
// finds both container and dialog alive clears m_polling; a path that forgot it would silence the
// poll for good, as later ticks skip while the flag is set.
QCoro::Task<> pollZnsTopUpOnce(QPointer<ZnsTopUpDialog> dialog, ProviderContainer *container, QString storeId,
                               QString topUpId)
{
    // Taken before the await; if it has expired afterwards, the answer is dropped without touching
    // the dialog.
    const std::weak_ptr<bool> alive = container->aliveToken();
    const std::shared_ptr<ZnsRepository> repository = container->read(znsRepositoryProvider);
    ZnsTopUp answer;
    try {
        answer = co_await repository->fetchZnsTopUp(storeId, topUpId);
    } catch (const HttpFailure &) {
        // The next tick asks again.
        if (dialog)
            dialog->setPolling(false);
        co_return;
    } catch (...) {
        // An unexpected error goes on to the caller, but the flag is released first so that the
        // next tick can ask again.
        if (dialog)
            dialog->setPolling(false);
        throw;
    }
    if (alive.expired())
        co_return;
    if (!dialog || dialog->isClosed()) {
        if (dialog)
            dialog->setPolling(false);
        co_return;
    }
    dialog->setCurrent(answer);
    dialog->setPolling(false);
    // Last: closing may take the dialog away at once.
    if (answer.isPaid())
        dialog->finishPaid();
}

ZnsTopUpDialog::ZnsTopUpDialog(ProviderContainer &container, DialogRoute &route, QString storeId, ZnsTopUp topUp,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(&container)
    , m_route(&route)
    , m_storeId(std::move(storeId))
    , m_openedWith(topUp)
    , m_current(std::move(topUp))
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("zns-nap-dialog"));
    // The same limits are given to the inner AppDialog in rebuild; change both together.
    setMaximumWidth(368);
    setMaximumHeight(756);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped texts make the height depend on the width; heightForWidth passes that question to
    // the current AppDialog.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(0, 0, 0, 0);

    m_pollTimer = appClock().createTimer(this);
    m_pollTimer->setSingleShot(false);
    connect(m_pollTimer, &ClockTimer::timeout, this, [this] { pollZnsTopUp(); });
    m_tickTimer = appClock().createTimer(this);
    m_tickTimer->setSingleShot(false);
    connect(m_tickTimer, &ClockTimer::timeout, this, [this] {
        if (isClosed())
            stopTimers();
        else
            refresh();
    });
    // Closing in any way (a button, Escape, the window going) stops both.
    connect(route.outcome().get(), &DialogOutcome::settled, this, [this] { stopTimers(); });
    m_pollTimer->start(std::chrono::seconds(3));
    m_tickTimer->start(std::chrono::seconds(1));
    rebuild();
}

// A missing route, a closing route and a settled outcome all count as closed. m_route is a
// QPointer that turns null when the route is destroyed, so it must be tested before it is used.
bool ZnsTopUpDialog::isClosed() const
{
    return !m_route || m_route->isClosing() || m_route->outcome()->isSettled();
}

void ZnsTopUpDialog::stopTimers()
{
    m_pollTimer->stop();
    m_tickTimer->stop();
}

// Skips the tick while an answer is outstanding. A request sent at 3 s and answered at 10 s
// swallows the ticks at 6 s and 9 s, and the next one goes out at 12 s. A paid or closed top-up is
// not asked about again, though the timer runs on until the dialog closes.
void ZnsTopUpDialog::pollZnsTopUp()
{
    if (isClosed()) {
        stopTimers();
        return;
    }
    if (m_polling || m_current.isPaid() || m_current.isClosed())
        return;
    // Set before the task starts, because the coroutine clears it when done; set afterwards, it
    // could stay stuck if the answer came at once.
    m_polling = true;
    // The task gets its own copies of the ids, so it need not read the dialog's members after a
    // suspension.
    const QPointer<ZnsTopUpDialog> self(this);
    ProviderContainer *c = m_container;
    const QString storeId = m_storeId;
    const QString topUpId = m_current.id;
    runDetached([self, c, storeId, topUpId]() { return pollZnsTopUpOnce(self, c, storeId, topUpId); },
                QStringLiteral("[zns] hỏi trạng thái nạp ví"));
}

void ZnsTopUpDialog::setCurrent(ZnsTopUp topUp)
{
    m_current = std::move(topUp);
    refresh();
}

// The true travels through the route to startZnsTopUp, which takes it as paid and shows the
// success message; the close button sends false.
void ZnsTopUpDialog::finishPaid()
{
    m_pollTimer->stop();
    if (m_route)
        m_route->closeWith(true);
}

// Holds the button, clears the last error and hands the address to the launcher. A missing
// service, a refusal and an exception all end as opened == false and share one error text. The
// closing rebuild makes a new button, which gets its handler because m_opening is false by then.
void ZnsTopUpDialog::openPaymentPage()
{
    // The desktop's opener may take a moment to answer: a press meanwhile
    // would open the page a second time.
    if (m_opening)
        return;
    m_opening = true;
    // Only the button on screen is emptied here; a card rebuilt while the opening is under way
    // leaves its new button without a handler by checking m_opening.
    if (m_openButton)
        m_openButton->setOnPressed({});
    m_error.reset();
    PlatformServices *services = nullptr;
    // An address that isHttpsUrl refuses leaves services null, so it ends in the error text
    // without the launcher being called.
    if (isHttpsUrl(m_current.checkoutUrl)) {
        try {
            services = m_container->read(platformServicesProvider);
        } catch (...) {
            services = nullptr;
        }
    }
    const QUrl address(m_current.checkoutUrl, QUrl::StrictMode);
    QPointer<ZnsTopUpDialog> self(this);
    // The browser's answer may take a moment; the dialog may be closed by then.
    runDetached(
        [self, services, address]() -> QCoro::Task<> {
            bool opened = false;
            try {
                opened = services && co_await services->urlLauncher().openUrl(address);
            } catch (...) {
                opened = false;  // a launcher that throws failed like one that says no
            }
            if (!self)
                co_return;
            self->m_opening = false;
            if (!opened && !self->isClosed())
                self->m_error = pickText(self->m_texts, QStringLiteral("Không mở được trang thanh toán. Hãy thử lại."),
                                         QStringLiteral("Could not open the payment page. Please try again."));
            self->rebuild();
        },
        QStringLiteral("[zns] mở trang thanh toán"));
}

// Replacing the card is kept for a change of the expired state; otherwise only texts move. rebuild
// calls back here, but it has stored m_shownExpired and m_dialog by then, so the second pass takes
// the text path. If the link expires between the two clock reads, the card is rebuilt once more.
void ZnsTopUpDialog::refresh()
{
    const bool expired = m_current.isExpiredAt(appClock().now());
    if (expired != m_shownExpired || !m_dialog) {
        rebuild();
        return;
    }
    if (m_dialog->titleLabel())
        m_dialog->titleLabel()->setText(pickText(m_texts, QStringLiteral("Nạp %1 vào ví tin Zalo"),
                                                 QStringLiteral("Top up %1 to the Zalo wallet"))
                                            .arg(formatMoney(m_current.amount)));
    // Null on the expired card, which has no countdown.
    if (m_waiting)
        m_waiting->setText(pickText(m_texts, QStringLiteral("Đang chờ tiền về… Link hết hạn sau %1."),
                                    QStringLiteral("Waiting for the payment… The link expires in %1."))
                               .arg(znsTopUpCountdown(m_current, appClock().now())));
}

// Builds a complete new AppDialog from m_current, m_error and m_opening, then swaps it in.
// m_waiting and m_openButton point into the old card, so they are reset and set again only if the
// new card has those parts.
void ZnsTopUpDialog::rebuild()
{
    const AppLocalizations &t = m_texts;
    const QDateTime now = appClock().now();
    const bool expired = m_current.isExpiredAt(now);
    m_shownExpired = expired;
    m_waiting = nullptr;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (expired) {
        column->addWidget(znsNoticeBox(QStringLiteral("zns-nap-het-han"),
                                       pickText(t, QStringLiteral("Link nạp đã hết hạn. Tạo link mới nếu bạn vẫn muốn nạp."),
                                                QStringLiteral("The top-up link has expired. Create a new one if you "
                                                               "still want to top up."))));
    } else {
        QLabel *how = wrappedLabel(pickText(t,
                                            QStringLiteral("Quét mã bằng ứng dụng ngân hàng, hoặc mở trang thanh toán. "
                                                           "Tiền về là ví được cộng ngay."),
                                            QStringLiteral("Scan the code with your banking app, or open the payment "
                                                           "page. The wallet is credited as soon as the money arrives.")),
                                   appFont(13), palette::ink);
        how->setObjectName(QStringLiteral("zns-nap-huong-dan"));
        column->addWidget(how);
        // The code, the account and the transfer content each depend on their own field; an empty
        // one drops its heading too.
        if (!m_current.qrCode.isEmpty()) {
            auto *frame = new QWidget;
            frame->setObjectName(QStringLiteral("zns-nap-qr"));
            frame->setAttribute(Qt::WA_StyledBackground, true);
            // White whatever the theme, because scanners need a light zone around the dark
            // modules.
            frame->setStyleSheet(QStringLiteral("#zns-nap-qr { background: white; }"));
            auto *inside = new QVBoxLayout(frame);
            inside->setContentsMargins(qrFrame, qrFrame, qrFrame, qrFrame);
            inside->addWidget(new ZnsQrView(m_current.qrCode));
            frame->setFixedSize(qrSide + 2 * qrFrame, qrSide + 2 * qrFrame);
            column->addWidget(frame, 0, Qt::AlignHCenter);
        }
        if (!m_current.accountNumber.isEmpty()) {
            column->addWidget(plainLabel(pickText(t, QStringLiteral("Tài khoản nhận"), QStringLiteral("Receiving account")),
                                         12, 400, palette::muted));
            QLabel *account = wrappedLabel(m_current.accountNumber + QStringLiteral(" · ") + m_current.accountName,
                                           appFont(14, 600), palette::ink);
            account->setObjectName(QStringLiteral("zns-nap-tai-khoan"));
            column->addWidget(account);
        }
        if (!m_current.transferContent.isEmpty()) {
            column->addWidget(plainLabel(
                pickText(t, QStringLiteral("Nội dung chuyển khoản"), QStringLiteral("Transfer content")), 12, 400,
                palette::muted));
            QLabel *content = wrappedLabel(m_current.transferContent, appFont(14, 600), palette::ink);
            content->setObjectName(QStringLiteral("zns-nap-noi-dung"));
            content->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(content);
        }
        // Starts empty; the refresh at the end of rebuild fills in the countdown.
        m_waiting = wrappedLabel(QString(), appFont(13), palette::muted);
        m_waiting->setObjectName(QStringLiteral("zns-nap-cho"));
        column->addWidget(m_waiting);
    }
    if (m_error) {
        QLabel *error = wrappedLabel(*m_error, appFont(13), palette::errorText);
        error->setObjectName(QStringLiteral("zns-nap-loi"));
        column->addWidget(error);
    }

    QList<QWidget *> actions;
    const QPointer<ZnsTopUpDialog> self(this);
    m_openButton = nullptr;
    if (!expired && isHttpsUrl(m_current.checkoutUrl)) {
        auto *open = new AccentButton(pickText(t, QStringLiteral("Mở trang thanh toán"), QStringLiteral("Open payment page")));
        if (!m_opening)
            open->setOnPressed([self] {
                if (self)
                    self->openPaymentPage();
            });
        open->setObjectName(QStringLiteral("zns-nap-mo-trang"));
        m_openButton = open;
        actions << open;
    }
    const QPointer<DialogRoute> route = m_route;
    auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), [route] {
        if (route)
            route->closeWith(false);
    });
    close->setObjectName(QStringLiteral("zns-nap-dong"));
    actions << close;

    AppDialog::Settings settings;
    settings.title = pickText(t, QStringLiteral("Nạp %1 vào ví tin Zalo"), QStringLiteral("Top up %1 to the Zalo wallet"))
                         .arg(formatMoney(m_current.amount));
    settings.content = body;
    settings.actions = actions;
    settings.maxWidth = 368;
    settings.maxHeight = 756;
    auto *dialog = new AppDialog(settings);
    // This may run while a press on the old card's own button is still being handled, as
    // openPaymentPage without a service need not suspend. So the old card is hidden now and
    // destroyed later from the event loop.
    if (m_dialog) {
        m_frame->removeWidget(m_dialog);
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = dialog;
    m_frame->addWidget(dialog);
    dialog->show();
    refresh();
    // The card settles to its new content at once (the route places it by
    // its height for the width).
    if (m_route && m_route->card() == this) {
        // A resize event with equal old and new sizes makes the route place the card again without
        // a real resize. During the constructor the route doesn't hold this card yet, so the step
        // is skipped.
        QResizeEvent again(m_route->size(), m_route->size());
        QCoreApplication::sendEvent(m_route, &again);
    }
}

int ZnsTopUpDialog::heightForWidth(int width) const
{
    return m_dialog ? m_dialog->heightForWidth(width) : 0;
}

}  // namespace quoven
