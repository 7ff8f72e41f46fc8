/*
 * Shows a Wi-Fi network as a QR code in a dialog, with buttons to save the picture or print it as
 * a poster. The body widget builds the payload and starts one render, whose shared result feeds
 * both the picture on screen and the save. Save and print run as detached coroutines that hold the
 * body through a guarded pointer, so the dialog may be closed while they wait. A single busy flag
 * lets only one of them run at a time. The buttons are made after the body and handed to it
 * through setButtons.
 */
#include "orders/ui/WifiQrDialog.h"

#include "core/platform/PngPictures.h"
#include "orders/QrPoster.h"
#include "orders/WifiQr.h"
#include "core/platform/PrintService.h"
#include "core/net/SharedResult.h"
#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/ProgressRing.h"
#include "ui/QrCode.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

class WifiQrBody final : public QWidget
{
public:
    WifiQrBody(ProviderContainer &container, const QString &ssid, const QString &password)
        : m_container(&container)
        , m_texts(appTextsOf(container))
        , m_ssid(ssid)
        , m_payload(buildWifiQrPayload(ssid, password))
    {
        setObjectName(QStringLiteral("wifi-qr-body"));
        setFixedWidth(280);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        QLabel *name = plainLabel(ssid, 15, 600, palette::ink);
        name->setObjectName(QStringLiteral("wifi-qr-ssid"));
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        auto *box = new QWidget;
        box->setFixedSize(220, 220);
        // The pages are the ring, the picture and the error text. A stacked layout shows the first
        // page added, so the ring is visible until showImage switches.
        m_stack = new QStackedLayout(box);
        auto *ringHolder = new QWidget;
        auto *ringLayout = new QVBoxLayout(ringHolder);
        ringLayout->addWidget(new ProgressRing(32, 3, palette::brandTeal), 0, Qt::AlignCenter);
        m_stack->addWidget(ringHolder);
        m_image = new QLabel;
        m_image->setObjectName(QStringLiteral("wifi-qr-image"));
        m_image->setAlignment(Qt::AlignCenter);
        m_stack->addWidget(m_image);
        m_failed = plainLabel(pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                              14, 400, palette::muted);
        m_failed->setObjectName(QStringLiteral("wifi-qr-failed"));
        m_failed->setAlignment(Qt::AlignCenter);
        m_stack->addWidget(m_failed);
        column->addWidget(box, 0, Qt::AlignHCenter);
        QLabel *hint = plainLabel(pickText(m_texts, QStringLiteral("Quét để kết nối WiFi"), QStringLiteral("Scan to connect to WiFi")),
                                  13, 400, palette::muted);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);

        const QString payload = m_payload;
        // The result is kept in m_png so that saveFlow can await the same render again without
        // drawing the code twice. The payload is copied into the task, which therefore needs
        // nothing from the widget.
        m_png = SharedResult<QByteArray>::start([payload]() { return renderQrPng(payload); });
        const QPointer<WifiQrBody> self(this);
        runDetached([self, png = m_png]() -> QCoro::Task<> {
            QByteArray bytes;
            try {
                bytes = co_await png;
            } catch (...) {
            }
            if (self)
                self->showImage(bytes);
        }, QStringLiteral("[orders] Wi-Fi QR image"));
    }

    QString payload() const { return m_payload; }
    bool busy() const { return m_busy; }
    // The button callbacks need the body, so the body exists first and gets the buttons
    // afterwards. Until this call both pointers are null, which setBusy allows for.
    void setButtons(ContentButton *save, ContentButton *print)
    {
        m_save = save;
        m_print = print;
    }

    void save()
    {
        // The flag is shared with print, so a second click, or a click on the other button, is
        // dropped while work is under way.
        if (m_busy)
            return;
        setBusy(true);
        runDetached([self = QPointer<WifiQrBody>(this)]() { return saveFlow(self); },
                    QStringLiteral("[orders] Wi-Fi QR save"));
    }
    void print()
    {
        if (m_busy)
            return;
        setBusy(true);
        runDetached([self = QPointer<WifiQrBody>(this)]() { return printFlow(self); },
                    QStringLiteral("[orders] Wi-Fi QR print"));
    }

private:
    void showImage(const QByteArray &bytes)
    {
        // The QR images are PNG, read as such (no image plugin asked).
        const QPixmap pixmap = QPixmap::fromImage(readPngPicture(bytes));
        if (pixmap.isNull()) {
            m_stack->setCurrentWidget(m_failed);
            return;
        }
        // Fast scaling picks whole source pixels without smoothing, so the edges of the code's
        // squares stay hard. A 440 by 440 picture, for example, is halved to fill the 220 px box.
        m_image->setPixmap(pixmap.scaled(220, 220, Qt::KeepAspectRatio, Qt::FastTransformation));
        m_stack->setCurrentWidget(m_image);
    }
    void setBusy(bool on)
    {
        m_busy = on;
        for (ContentButton *b : {m_save, m_print})
            if (b)
                b->setEnabled(!on);
        // Saving or printing, the print button's ring says the dialog works.
        if (m_print)
            m_print->setWorking(on, 16);
    }

    // Everything needed from the body is copied before the first co_await, because the dialog may
    // be closed during any wait. The saver stays a plain pointer, so the platform services must
    // outlive the flow.
    static QCoro::Task<> saveFlow(QPointer<WifiQrBody> self)
    {
        const AppLocalizations texts = self->m_texts;
        SaveImageService *saver = &self->m_container->read(platformServicesProvider)->saveImage();
        const SharedResult<QByteArray> png = self->m_png;
        bool failed = false;
        std::optional<QString> saved;
        try {
            QByteArray bytes;
            try {
                bytes = co_await png;
            } catch (...) {
                // A failed render saves nothing and says nothing.
            }
            // With no bytes, saved stays empty and failed stays false, so the flow ends without a
            // message. An exception from the saving itself sets failed and leads to the error
            // dialog.
            if (!bytes.isEmpty())
                saved = co_await savePngAndShare(saver, bytes, QStringLiteral("wifi-qr.png"));
        } catch (...) {
            failed = true;
        }
        // The body may have been deleted during the waits above; with no dialog left, there is
        // nothing to re-enable and no result is shown.
        if (!self)
            co_return;
        // The buttons are freed before the result dialog is awaited, so they do not stay disabled
        // for as long as that message is open.
        self->setBusy(false);
        if (failed)
            co_await showResultDialog(self, texts, false);
        else if (saved)
            co_await showResultDialog(self, texts, true, savedImageMessage(texts, *saved));
    }

    // Prints from the payload and not from the rendered picture, so it does not wait for m_png or
    // depend on its success. The body is read only before the wait and checked again after it, as
    // in saveFlow.
    static QCoro::Task<> printFlow(QPointer<WifiQrBody> self)
    {
        const AppLocalizations texts = self->m_texts;
        PrintService *printer = &self->m_container->read(platformServicesProvider)->print();
        QList<QrPosterCard> cards;
        cards.append(QrPosterCard{self->m_ssid, self->m_payload, QString(), QStringList()});
        bool failed = false;
        bool printed = false;
        try {
            // Any outcome other than printed leaves both flags false, so the flow ends quietly;
            // only an exception counts as a failure.
            printed = co_await printQrPosters(printer, cards) == PrintOutcome::printed;
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        self->setBusy(false);
        // The list holds exactly one card, so the success message is built for a count of 1.
        if (failed)
            co_await showResultDialog(self, texts, false);
        else if (printed)
            co_await showResultDialog(self, texts, true, printedPostersMessage(texts, cards.size()));
    }

    ProviderContainer *m_container;
    AppLocalizations m_texts;
    QString m_ssid;
    QString m_payload;
    SharedResult<QByteArray> m_png;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_failed = nullptr;
    ContentButton *m_save = nullptr;
    ContentButton *m_print = nullptr;
    bool m_busy = false;
};

}  // namespace

QWidget *buildWifiQrDialog(DialogRoute &route, ProviderContainer &container, const QString &ssid,
                           const QString &password)
{
    const AppLocalizations texts = appTextsOf(container);
    auto *body = new WifiQrBody(container, ssid, password);
    auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                       [&route] { route.dismiss(); });
    cancel->setObjectName(QStringLiteral("wifi-qr-cancel"));
    auto *save = new SecondaryButton(pickText(texts, QStringLiteral("Lưu ảnh"), QStringLiteral("Save")),
                                     [body] { body->save(); });
    save->setObjectName(QStringLiteral("wifi-qr-save"));
    save->setIcon(AppIcon::download);
    auto *print = new AccentButton(pickText(texts, QStringLiteral("In mã QR"), QStringLiteral("Print QR")),
                                   [body] { body->print(); });
    print->setObjectName(QStringLiteral("wifi-qr-print"));
    print->setIcon(AppIcon::print);
    // Must come after both buttons exist; without it, saving and printing would still run but the
    // buttons would show no busy state.
    body->setButtons(save, print);
    AppDialog::Settings settings;
    settings.title = pickText(texts, QStringLiteral("Mã QR WiFi"), QStringLiteral("WiFi QR code"));
    settings.content = body;
    settings.actions = {cancel, save, print};
    // Wide enough for the three actions with their icons on one line.
    settings.maxWidth = 420;
    auto *dialog = new AppDialog(settings);
    dialog->setObjectName(QStringLiteral("wifi-qr-dialog"));
    return dialog;
}

void openWifiQrDialog(QWidget *context, ProviderContainer &container, const QString &ssid, const QString &password)
{
    ProviderContainer *c = &container;
    // The name and password are captured by value, so the builder does not rely on the caller's
    // strings; the container is captured by pointer and must outlive the dialog.
    openAppDialog(context, [c, ssid, password](DialogRoute &route) { return buildWifiQrDialog(route, *c, ssid, password); });
}

}  // namespace quoven
