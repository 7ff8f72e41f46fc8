#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>

class QPagedPaintDevice;
class QPainter;

namespace quoven {

class AppLocalizations;
class PrintService;
class SaveImageService;
enum class PrintOutcome;

// A poster could not be drawn or encoded.
class QrPosterFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One card of a printed poster.
struct QrPosterCard
{
    QString title;
    QString qrText;
    QString note;          // bold closing line; none when empty
    QStringList stepLines; // numbered instructions; none when empty
    bool operator==(const QrPosterCard &) const = default;
};

// The three ordering steps and the tables' closing note, in the user's language.
QStringList standardQrStepLines(const AppLocalizations &texts);
QString standardTableQrNote(const AppLocalizations &texts);

// One card per (QR text, table number) pair, titled label + " " + number;
// pairs without a QR text give none.
QList<QrPosterCard> tableQrPosterCards(const QList<std::pair<QString, QString>> &pairs, const QString &note,
                                       const QStringList &stepLines, const QString &label);

// The 800 px wide poster image around a QR image the server rendered (any
// format the decoder reads), as PNG bytes.
QByteArray drawQrPosterImage(const QString &note, const QStringList &stepLines, const QByteArray &qrImage,
                             const QString &title);
// The height of that poster for its texts (800 px wide canvas).
int qrPosterImageHeight(const QString &note, const QStringList &stepLines, const QString &title);

// Where the cards of a poster document stand, in points on A4 pages.
struct QrPosterPdfLayout
{
    struct Placed
    {
        int page = 0;
        int row = 0;  // across the document
        QRectF box;   // the bordered card, inside the page
    };
    QList<Placed> cards;
    int pageCount = 0;
};
QrPosterPdfLayout layoutQrPosterPdf(const QList<QrPosterCard> &cards);
// Paints the cards onto any A4 paged device (a PDF writer, a printer): the
// one layout of the poster document.
void paintQrPosterPages(QPagedPaintDevice &device, const QList<QrPosterCard> &cards);
// The cards as an A4 PDF with the app's two poster faces embedded.
QByteArray buildQrPosterPdf(const QList<QrPosterCard> &cards);

// Opens the system print dialog for the poster document ("Document", A4)
// and prints the cards onto the chosen printer. No cards: no dialog, and
// that counts as done. A cancelled dialog answers cancelled.
QCoro::Task<PrintOutcome> printQrPosters(PrintService *printer, QList<QrPosterCard> cards);

// Re-encodes the image as PNG and saves it through the save dialog under
// `fileName`. Answers the saved file's path, none when the user cancelled.
QCoro::Task<std::optional<QString>> savePngAndShare(SaveImageService *saver, QByteArray imageBytes, QString fileName);

// The success line after a save: it names the folder the image went to.
QString savedImageMessage(const AppLocalizations &texts, const QString &savedPath);
// The success line once the print dialog took the posters (a cancelled
// dialog shows nothing).
QString printedPostersMessage(const AppLocalizations &texts, qsizetype posters);

// The app logo on its 96-unit square, scaled into `rect`.
void paintQuovenPosterLogo(QPainter &painter, const QRectF &rect);

}  // namespace quoven
