/*
 * Shows a table's QR image in a dialog and offers to save it as a poster or print it. The body
 * requests the image once when it is built, and that shared result feeds both the picture on
 * screen and the download. Printing takes another path: it builds its card from the table's QR
 * address and does not wait for the image. Download and print have separate busy flags, so they
 * can overlap, but neither can be started twice at once. Their coroutines hold the body through a
 * QPointer, and if the dialog closes they finish without showing an outcome.
 */
#include "orders/ui/TableQrDialog.h"

#include "core/platform/PngPictures.h"
#include "orders/QrPoster.h"
#include "orders/TableTexts.h"
#include "orders/TablesRepository.h"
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
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The body of the dialog: the image box and the busy flags of its two jobs.
class TableQrBody final : public QWidget
{
public:
    // Lays out three pages in one box: ring, image and failure text. The request starts last
    // because showImage() needs the pages to exist.
    TableQrBody(ProviderContainer &container, const DiningTable &table)
        : m_container(&container)
        , m_table(table)
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("table-qr-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        m_box = new QWidget;
        m_box->setObjectName(QStringLiteral("table-qr-image-box"));
        // A fixed box keeps the dialog from changing size when the ring gives way to the picture
        // or the failure text.
        m_box->setFixedSize(260, 260);
        m_stack = new QStackedLayout(m_box);
        auto *ringHolder = new QWidget;
        auto *ringLayout = new QVBoxLayout(ringHolder);
        ringLayout->addWidget(new ProgressRing(32, 3, palette::brandTeal), 0, Qt::AlignCenter);
        // The first widget added to a QStackedLayout becomes its current one, so the ring shows
        // until showImage() picks another page.
        m_stack->addWidget(ringHolder);
        m_image = new QLabel;
        m_image->setObjectName(QStringLiteral("table-qr-image"));
        m_image->setAlignment(Qt::AlignCenter);
        m_stack->addWidget(m_image);
        m_failed = plainLabel(pick("Đã có lỗi xảy ra", "Something went wrong"), 14, 400, palette::muted);
        m_failed->setObjectName(QStringLiteral("table-qr-image-failed"));
        m_failed->setAlignment(Qt::AlignCenter);
        m_stack->addWidget(m_failed);
        column->addWidget(m_box, 0, Qt::AlignHCenter);
        auto *scans = plainLabel(QString::number(table.scanCount) + pick(" lượt quét", " scans"), 12, 400,
                                 palette::muted);
        scans->setObjectName(QStringLiteral("table-qr-scans"));
        column->addWidget(scans, 0, Qt::AlignHCenter);
        startImage();
    }

    // Comes after construction because the buttons' callbacks need the body first. Until it is
    // called both pointers are null, and the busy setters then change just the flag.
    void setButtons(ContentButton *download, ContentButton *print)
    {
        m_download = download;
        m_print = print;
    }

    // The flag is set before the flow starts, so a second press finds it set and returns.
    // downloadFlow clears it again once the work has ended, whether it succeeded or not.
    void download()
    {
        if (m_downloading)
            return;
        setDownloading(true);
        runDetached([self = QPointer<TableQrBody>(this)]() { return downloadFlow(self); },
                    QStringLiteral("[orders] table QR download"));
    }

    // Same guard as download(), on its own flag: a running download does not hold back a print.
    void print()
    {
        if (m_printing)
            return;
        setPrinting(true);
        runDetached([self = QPointer<TableQrBody>(this)]() { return printFlow(self); },
                    QStringLiteral("[orders] table QR print"));
    }

    bool downloading() const { return m_downloading; }
    bool printing() const { return m_printing; }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // Starts the request and keeps its result in m_imageResult, then waits for it in a detached
    // task. The lambdas capture copies and a QPointer, so closing the dialog during the request
    // leaves nothing dangling.
    void startImage()
    {
        const std::shared_ptr<TablesRepository> repository = m_container->read(tablesRepositoryProvider);
        const QString id = m_table.id;
        const QPointer<TableQrBody> self(this);
        m_imageResult = SharedResult<QByteArray>::start(
            [repository, id]() { return repository->downloadTableQrImage(id); });
        runDetached([self, result = m_imageResult]() -> QCoro::Task<> {
            QByteArray bytes;
            try {
                // A failed request leaves the bytes empty, which showImage() turns into the
                // failure page, so no error dialog opens for the preview.
                bytes = co_await result;
            } catch (...) {
            }
            if (self)
                self->showImage(bytes);
        }, QStringLiteral("[orders] table QR image"));
    }

    // Ends on one of two pages: the failure text when the bytes give no picture, otherwise the
    // image.
    void showImage(const QByteArray &bytes)
    {
        // The QR images are PNG, read as such (no image plugin asked).
        QPixmap pixmap = QPixmap::fromImage(readPngPicture(bytes));
        if (pixmap.isNull()) {
            m_stack->setCurrentWidget(m_failed);
            return;
        }
        // Scales down but never up, keeping the proportions: 520 x 400 becomes 260 x 200, while
        // 200 x 200 stays as it is.
        if (pixmap.width() > 260 || pixmap.height() > 260)
            pixmap = pixmap.scaled(260, 260, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_image->setPixmap(pixmap);
        m_stack->setCurrentWidget(m_image);
    }

    void setDownloading(bool on)
    {
        m_downloading = on;
        if (m_download) {
            m_download->setEnabled(!on);
            m_download->setWorking(on, 14);
        }
    }
    void setPrinting(bool on)
    {
        m_printing = on;
        if (m_print) {
            m_print->setEnabled(!on);
            m_print->setWorking(on, 14);
        }
    }

    // Needs a live body on entry, since the first lines read from it without a check. They copy
    // what the later steps use, because the body may be gone after any co_await.
    static QCoro::Task<> downloadFlow(QPointer<TableQrBody> self)
    {
        const AppLocalizations texts = self->m_texts;
        SaveImageService *saver = &self->m_container->read(platformServicesProvider)->saveImage();
        const DiningTable table = self->m_table;
        // The same result the preview waits for: a press before the image has arrived joins that
        // request instead of sending another, and its failure makes the download fail too.
        const SharedResult<QByteArray> image = self->m_imageResult;
        bool failed = false;
        // Stays empty when the save step ends without an error but gives no result. In that case
        // no dialog is shown, neither success nor failure.
        std::optional<QString> saved;
        try {
            const QByteArray bytes = co_await image;
            // An empty answer is turned into an exception so that it takes the same failure path
            // as a broken request, instead of reaching the poster drawing.
            if (bytes.isEmpty())
                throw QrPosterFailure("table QR: the server sent no image");
            const QByteArray poster = drawQrPosterImage(
                standardTableQrNote(texts), standardQrStepLines(texts), bytes,
                pickText(texts, QStringLiteral("Số bàn"), QStringLiteral("Table number")) + u' ' + table.tableNumber);
            saved = co_await savePngAndShare(saver, poster, tableQrFileName(table.tableNumber));
        } catch (...) {
            failed = true;
        }
        // The flow has run to its end by now; a closed dialog just means there is no button to
        // release and nowhere to show the outcome.
        if (!self)
            co_return;
        // Released before the result dialog is awaited, so the button does not stay busy until the
        // user closes that dialog.
        self->setDownloading(false);
        if (failed)
            co_await showResultDialog(self, texts, false);
        else if (saved)
            co_await showResultDialog(self, texts, true, savedImageMessage(texts, *saved));
    }

    // Like downloadFlow, it needs a live body on entry and works on copies from then on. It does
    // not read m_imageResult, so a table whose preview failed can still be printed.
    static QCoro::Task<> printFlow(QPointer<TableQrBody> self)
    {
        const AppLocalizations texts = self->m_texts;
        PrintService *printer = &self->m_container->read(platformServicesProvider)->print();
        const DiningTable table = self->m_table;
        bool failed = false;
        bool printed = false;
        try {
            const QList<QrPosterCard> cards = tableQrPosterCards(
                {{table.qrUrl, table.tableNumber}}, standardTableQrNote(texts), standardQrStepLines(texts),
                pickText(texts, QStringLiteral("Số bàn"), QStringLiteral("Table number")));
            // A table without its code has nothing to print, and nothing to confirm.
            if (!cards.isEmpty()) {
                const PrintOutcome outcome = co_await printQrPosters(printer, cards);
                // Any outcome other than printed leaves this false, and the flow then ends without
                // a dialog unless an exception was thrown.
                printed = outcome == PrintOutcome::printed;
            }
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        self->setPrinting(false);
        if (failed)
            co_await showResultDialog(self, texts, false);
        else if (printed)
            co_await showResultDialog(self, texts, true, printedPostersMessage(texts, 1));
    }

    ProviderContainer *m_container;
    DiningTable m_table;
    AppLocalizations m_texts;
    // Set once by startImage() and shared with downloadFlow, which copies it before waiting.
    SharedResult<QByteArray> m_imageResult;
    QWidget *m_box = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_failed = nullptr;
    ContentButton *m_download = nullptr;
    ContentButton *m_print = nullptr;
    bool m_downloading = false;
    bool m_printing = false;
};

}  // namespace

// The order matters: the body comes first because the button callbacks capture it, then the
// buttons, then setButtons(), which lets the body show them as busy.
QWidget *buildTableQrDialog(DialogRoute &route, ProviderContainer &container, const DiningTable &table)
{
    const AppLocalizations texts = appTextsOf(container);
    auto *body = new TableQrBody(container, table);
    auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                       [&route] { route.dismiss(); });
    cancel->setObjectName(QStringLiteral("table-qr-cancel"));
    auto *download = new SecondaryButton(pickText(texts, QStringLiteral("Tải"), QStringLiteral("Download")),
                                         [body] { body->download(); });
    download->setObjectName(QStringLiteral("table-qr-download"));
    download->setIcon(AppIcon::download);
    auto *print = new AccentButton(pickText(texts, QStringLiteral("In mã QR"), QStringLiteral("Print QR")),
                                   [body] { body->print(); });
    print->setObjectName(QStringLiteral("table-qr-print"));
    print->setIcon(AppIcon::print);
    body->setButtons(download, print);
    AppDialog::Settings settings;
    settings.title = pickText(texts, QStringLiteral("Mã QR"), QStringLiteral("QR code")) + QStringLiteral(" · ")
        + table.tableNumber;
    settings.content = body;
    settings.actions = {cancel, download, print};
    // "Download" and "Print QR" with their icons do not fit beside
    // "Cancel" in 368 px: they go onto another row whole.
    settings.wrapActions = true;
    settings.maxWidth = 368;
    auto *dialog = new AppDialog(settings);
    dialog->setObjectName(QStringLiteral("table-qr-dialog"));
    return dialog;
}

}  // namespace quoven
