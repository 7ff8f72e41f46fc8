/*
 * Builds QR posters in two forms: a single 800 px wide PNG around a given QR image, and A4 pages
 * of bordered cards whose codes are encoded here. Both first measure their texts into
 * PosterBlocks, add up a height from them, and then draw the same blocks, so the sums in the
 * measuring functions and the steps in the drawing functions must change together. The PDF and the
 * printer share paintQrPosterPages, which measures on a 72 dpi reference device and scales to the
 * real one. Failures to decode, paint or encode throw QrPosterFailure.
 */
#include "orders/QrPoster.h"

#include "core/platform/PngPictures.h"
#include "orders/QrModules.h"
#include "core/platform/PrintService.h"
#include "core/platform/SaveImageService.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/TypeRamp.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

namespace quoven {

namespace {

const QColor posterBrandGreen{0x00, 0x87, 0x5A};
const QColor posterLogoEnd{0x0D, 0xA4, 0xE8};
const QString posterProductWord = QStringLiteral("Quoven");

// The fonts are loaded before the family is named, so that the name can resolve to them. The size
// is in pixels, not points, so it is in the layout's own units: canvas pixels for the image, and
// points on the 72 dpi PDF device.
QFont posterFont(int px, int weight)
{
    loadAppFonts();
    QFont font(appFontFamily);
    font.setPixelSize(px);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The width is kept from measuring, so a centred line is placed without measuring it again on the
// device it is drawn on.
struct PosterLine
{
    QString text;
    double width = 0;
};

// The lines of `text` wrapped at `maxWidth` for the font on `device`.
QList<PosterLine> posterLinesOf(const QString &text, const QFont &font, double maxWidth, QPaintDevice *device)
{
    QList<PosterLine> lines;
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // createLine answers an invalid line once the text is used up. The width has to be set on each
    // line before its length is read, since it decides where the line breaks. The blank left at a
    // break is trimmed from the text.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        lines.append({text.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth()});
    }
    layout.endLayout();
    // A block therefore has at least one line, and an empty text still takes the height of one.
    if (lines.isEmpty())
        lines.append({QString(), 0});
    return lines;
}

// A block of wrapped text: its lines, each `lineHeight` high.
struct PosterBlock
{
    QFont font;
    QColor colour;
    QList<PosterLine> lines;
    double lineHeight = 0;
    // Measured with the layout, so drawing on another device keeps it.
    double ascent = 0;
    double descent = 0;
    double height() const { return lines.size() * lineHeight; }
    double width() const
    {
        double w = 0;
        for (const PosterLine &l : lines)
            w = std::max(w, l.width);
        return w;
    }
};

PosterBlock posterBlock(const QString &text, const QFont &font, const QColor &colour, double maxWidth,
                        QPaintDevice *device, std::optional<double> lineFactor)
{
    PosterBlock block;
    block.font = font;
    block.colour = colour;
    block.lines = posterLinesOf(text, font, maxWidth, device);
    const QFontMetricsF metrics(font, device);
    // With a factor the line height depends on the font size alone: 44 px at 1.35 gives 59.4.
    // Without one, as on the PDF cards, the font's own height is used.
    block.lineHeight = lineFactor ? font.pixelSize() * *lineFactor : metrics.height();
    block.ascent = metrics.ascent();
    block.descent = metrics.descent();
    return block;
}

// Draws the block from `top`; each line left-aligned at `left`, or centred
// in [left, left + boxWidth] when `centred`.
void drawPosterBlock(QPainter &painter, const PosterBlock &block, double left, double top, double boxWidth,
                     bool centred)
{
    painter.setFont(block.font);
    painter.setPen(block.colour);
    // Splits the spare line height evenly above and below the glyphs. With a line of 59.4 and
    // ascent plus descent of 52 it is 3.7; it turns negative when the glyphs are taller than the
    // line.
    const double inset = (block.lineHeight - (block.ascent + block.descent)) / 2;
    double y = top;
    for (const PosterLine &line : block.lines) {
        const double x = centred ? left + (boxWidth - line.width) / 2 : left;
        // drawText takes the baseline, not the top of the line, hence the added ascent.
        painter.drawText(QPointF(x, y + inset + block.ascent), line.text);
        y += block.lineHeight;
    }
}

constexpr double posterCanvasWidth = 800;
constexpr double posterTextLeft = 56;
constexpr double posterTextWidth = 688;
constexpr double posterLineFactor = 1.35;

// The measured texts of the poster image. The fields hold fonts, colours and plain numbers, so
// they stay usable after the device they were measured on is gone.
struct PosterImageTexts
{
    PosterBlock word;
    PosterBlock title;
    QList<PosterBlock> steps;
    std::optional<PosterBlock> note;
    double height = 0;  // H, without the bottom margin
};

PosterImageTexts posterImageTexts(const QString &note, const QStringList &stepLines, const QString &title,
                                  QPaintDevice *device)
{
    PosterImageTexts t;
    t.word = posterBlock(posterProductWord, posterFont(34, 700), posterBrandGreen, posterTextWidth, device,
                         posterLineFactor);
    t.title = posterBlock(title, posterFont(44, 800), QColor(0x11, 0x18, 0x27), posterTextWidth, device,
                          posterLineFactor);
    // The top of the first step: 132 is the top margin of 56, the logo of 56 and a gap of 20, then
    // come the title, a gap of 24, the QR square of 600 and another gap of 24. A one-line title of
    // 59.4 gives 839.4. The word beside the logo adds nothing, as it sits in the logo's row.
    t.height = 132 + t.title.height() + 24 + 600 + 24;
    for (const QString &step : stepLines) {
        t.steps.append(posterBlock(step, posterFont(24, 400), QColor(0x1F, 0x29, 0x37), posterTextWidth, device,
                                   posterLineFactor));
        t.height += t.steps.last().height() + 6;
    }
    if (!note.isEmpty()) {
        t.note = posterBlock(note, posterFont(25, 700), QColor(0x11, 0x18, 0x27), posterTextWidth, device,
                             posterLineFactor);
        // The 18 is the gap above the note, which drawQrPosterImage adds again when it places it.
        t.height += t.note->height() + 18;
    }
    return t;
}

// --- the PDF ---

constexpr double pdfPageWidth = 595.28;
constexpr double pdfPageHeight = 841.89;
constexpr double pdfMargin = 24;
constexpr double pdfCardWidth = 245;
constexpr double pdfCardMargin = 8;
constexpr double pdfCardPadding = 12;
constexpr double pdfQrSide = 200;
constexpr double pdfContentWidth = pdfPageWidth - 2 * pdfMargin;
constexpr double pdfContentHeight = pdfPageHeight - 2 * pdfMargin;

struct PdfCardTexts
{
    PosterBlock word;
    PosterBlock title;
    QList<PosterBlock> steps;
    std::optional<PosterBlock> note;
    double height = 0;  // the bordered box
};

// Measures one card and adds up the height of its box. Every gap added here is repeated in
// drawPdfCard; if one side changes alone, the contents run over the border or leave a blank strip.
PdfCardTexts pdfCardTexts(const QrPosterCard &card, QPaintDevice *device)
{
    // 245 less twice 12 leaves 221 for the word and the title. The steps and the note wrap at 200
    // instead, because they are aligned with the QR square.
    const double inner = pdfCardWidth - 2 * pdfCardPadding;
    PdfCardTexts t;
    t.word = posterBlock(posterProductWord, posterFont(13, 700), posterBrandGreen, inner, device, std::nullopt);
    t.title = posterBlock(card.title, posterFont(16, 700), Qt::black, inner, device, std::nullopt);
    // The logo is 20 high, so the first row is never lower than that, even when the word is.
    t.height = pdfCardPadding + std::max(20.0, t.word.height()) + 6 + t.title.height() + 8 + pdfQrSide;
    if (!card.stepLines.isEmpty()) {
        t.height += 8;
        for (const QString &step : card.stepLines) {
            t.steps.append(posterBlock(step, posterFont(9, 400), QColor(0x21, 0x21, 0x21), pdfQrSide, device,
                                       std::nullopt));
            // The gap of 2 follows the last step as well, so a note after steps stands 2 + 8 = 10
            // below them.
            t.height += t.steps.last().height() + 2;
        }
    }
    if (!card.note.isEmpty()) {
        t.note = posterBlock(card.note, posterFont(10, 700), QColor(0x21, 0x21, 0x21), pdfQrSide, device,
                             std::nullopt);
        t.height += 8 + t.note->height();
    }
    t.height += pdfCardPadding;
    return t;
}

// Measures on a PDF device at 72 dpi, so one unit is one point.
std::unique_ptr<QPdfWriter> pdfWriterOn(QIODevice *out)
{
    auto writer = std::make_unique<QPdfWriter>(out);
    writer->setResolution(72);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    writer->setTitle(QStringLiteral("Document"));
    writer->setCreator(posterProductWord);
    return writer;
}

// Places the cards row by row, in the order given, so that entry i of the result belongs to text
// i. Each row is as high as its tallest card, and a row is never split between pages.
QrPosterPdfLayout layoutPdfCards(const QList<PdfCardTexts> &texts)
{
    QrPosterPdfLayout layout;
    const double outerWidth = pdfCardWidth + 2 * pdfCardMargin;
    // A card with its margins is 261 wide, and the content width is 547.28, so two fit in a row.
    // The lower bound of 1 keeps the loop below advancing should a card ever be wider than the
    // page.
    const int perRow = std::max(1, int(std::floor(pdfContentWidth / outerWidth)));
    int page = 0;
    int row = 0;
    double y = 0;
    for (qsizetype first = 0; first < texts.size(); first += perRow) {
        double rowHeight = 0;
        for (qsizetype i = first; i < std::min(texts.size(), first + perRow); ++i)
            rowHeight = std::max(rowHeight, texts.at(i).height + 2 * pdfCardMargin);
        // A row that would pass the content height of 793.89 moves to a new page. With rows of
        // 350, two reach 700 and the third starts page 1. The test for y > 0 keeps a row taller
        // than a whole page from leaving an empty page before it.
        if (y > 0 && y + rowHeight > pdfContentHeight) {
            ++page;
            y = 0;
        }
        for (qsizetype i = first; i < std::min(texts.size(), first + perRow); ++i) {
            // The first card of a row starts at 24 + 8 = 32, the second at 32 + 261 = 293.
            const double x = pdfMargin + (i - first) * outerWidth + pdfCardMargin;
            layout.cards.append({page, row, QRectF(x, pdfMargin + y + pdfCardMargin, pdfCardWidth, texts.at(i).height)});
        }
        y += rowHeight;
        ++row;
    }
    layout.pageCount = texts.isEmpty() ? 0 : page + 1;
    return layout;
}

// Draws one card from the top down, moving y by the same heights and gaps that pdfCardTexts added
// up. `t` has to be measured from this same `card`, and `box` has to carry its height.
void drawPdfCard(QPainter &painter, const QrPosterCard &card, const PdfCardTexts &t, const QRectF &box)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 8, 8);
    painter.setBrush(Qt::NoBrush);

    const double inner = pdfCardWidth - 2 * pdfCardPadding;
    const double left = box.left() + pdfCardPadding;
    double y = box.top() + pdfCardPadding;
    const double brandHeight = std::max(20.0, t.word.height());
    // Logo, gap of 6 and word are centred as one group, so the word starts 26 after the logo's
    // left edge. Logo and word are then each centred in the height of the row.
    const double brandWidth = 20 + 6 + t.word.width();
    const double brandLeft = left + (inner - brandWidth) / 2;
    paintQuovenPosterLogo(painter, QRectF(brandLeft, y + (brandHeight - 20) / 2, 20, 20));
    drawPosterBlock(painter, t.word, brandLeft + 26, y + (brandHeight - t.word.height()) / 2, t.word.width(), false);
    y += brandHeight + 6;
    drawPosterBlock(painter, t.title, left, y, inner, true);
    y += t.title.height() + 8;
    // The square is narrower than the card: (245 - 200) / 2 puts it 22.5 in from the border. The
    // steps and the note use the same left edge.
    const double qrLeft = box.left() + (pdfCardWidth - pdfQrSide) / 2;
    // A quiet zone inside the square keeps the code readable next to the
    // title and the border.
    paintQrModules(painter, QRectF(qrLeft, y, pdfQrSide, pdfQrSide), encodeQrModules(card.qrText), Qt::black, 4);
    y += pdfQrSide;
    if (!t.steps.isEmpty()) {
        y += 8;
        for (const PosterBlock &step : t.steps) {
            drawPosterBlock(painter, step, qrLeft, y, pdfQrSide, false);
            y += step.height() + 2;
        }
    }
    if (t.note) {
        y += 8;
        drawPosterBlock(painter, *t.note, qrLeft, y, pdfQrSide, true);
    }
}

}  // namespace

// The numbers are part of the texts and nothing adds them later, so a change in the order of the
// steps has to renumber them here.
QStringList standardQrStepLines(const AppLocalizations &texts)
{
    return {pickText(texts, QStringLiteral("1. Mở Zalo, quét mã QR này (hoặc dùng camera điện thoại)"),
                     QStringLiteral("1. Open Zalo and scan this QR code (or use your phone camera)")),
            pickText(texts, QStringLiteral("2. Chọn món và gửi đơn cho quán"),
                     QStringLiteral("2. Pick your dishes and send the order")),
            pickText(texts, QStringLiteral("3. Theo dõi đơn và thanh toán ngay trên Zalo"),
                     QStringLiteral("3. Track your order and pay right in Zalo"))};
}

QString standardTableQrNote(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Quét bằng Zalo để gọi món. Không có Zalo? Vui lòng gọi món tại quầy."),
                    QStringLiteral("Scan with Zalo to order. No Zalo? Please order at the counter."));
}

QList<QrPosterCard> tableQrPosterCards(const QList<std::pair<QString, QString>> &pairs, const QString &note,
                                       const QStringList &stepLines, const QString &label)
{
    QList<QrPosterCard> cards;
    for (const auto &[qrText, number] : pairs) {
        // The result can be shorter than `pairs`, so an index into one does not fit the other.
        if (qrText.isEmpty())
            continue;
        cards.append(QrPosterCard{label + u' ' + number, qrText, note, stepLines});
    }
    return cards;
}

// Draws in units of a 96 by 96 square and lets the painter scale them. Width and height scale
// separately, so a `rect` that is not square stretches the logo. The save and restore keep the
// scale, brush and opacity from reaching the caller's later drawing.
void paintQuovenPosterLogo(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 96.0, rect.height() / 96.0);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(QPointF(0, 0), QPointF(96, 96));
    gradient.setColorAt(0, posterBrandGreen);
    gradient.setColorAt(1, posterLogoEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, 96, 96), 22, 22);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawRoundedRect(QRectF(27, 27, 42, 42), 11, 11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF at : {QPointF(37, 37), QPointF(50, 37), QPointF(37, 50)})
        painter.drawRoundedRect(QRectF(at, QSizeF(9, 9)), 2.5, 2.5);
    // Multiplied with the current opacity, so a caller's own fading still applies to the fourth
    // square.
    painter.setOpacity(painter.opacity() * 0.6);
    painter.drawRoundedRect(QRectF(50, 50, 9, 9), 2.5, 2.5);
    painter.restore();
}

// The one-pixel image only supplies a device for the font metrics. The sum is the one
// drawQrPosterImage uses for its canvas: a text height of 839.4 plus the bottom margin of 56 is
// 895.4, rounded up to 896.
int qrPosterImageHeight(const QString &note, const QStringList &stepLines, const QString &title)
{
    QImage probe(1, 1, QImage::Format_ARGB32);
    const PosterImageTexts t = posterImageTexts(note, stepLines, title, &probe);
    return int(std::ceil(t.height + 56));
}

QByteArray drawQrPosterImage(const QString &note, const QStringList &stepLines, const QByteArray &qrImage,
                             const QString &title)
{
    QByteArray png;
    {
        // Both images live in this block only, so they go whether encoding
        // succeeds or throws.
        QImage qr = readPngPicture(qrImage);
        if (qr.isNull())
            throw QrPosterFailure("poster: the QR image does not decode");
        // The canvas height depends on the measured texts, and measuring needs a device, so a
        // one-pixel canvas serves first and is replaced by the real one afterwards.
        QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
        const PosterImageTexts t = posterImageTexts(note, stepLines, title, &canvas);
        canvas = QImage(int(posterCanvasWidth), int(std::ceil(t.height + 56)), QImage::Format_ARGB32_Premultiplied);
        // QImage reports a failed allocation as a null image, and painting on that would draw
        // nothing.
        if (canvas.isNull())
            throw QrPosterFailure("poster: no memory for the canvas");
        canvas.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished before the canvas is
            // encoded.
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const double wordWidth = t.word.width();
            // The 70 is the logo's 56 and a gap of 14. A word 120 wide puts the logo at (800 -
            // 190) / 2 = 305 and the word at 375.
            const double logoLeft = (posterCanvasWidth - (wordWidth + 70)) / 2;
            paintQuovenPosterLogo(painter, QRectF(logoLeft, 56, 56, 56));
            drawPosterBlock(painter, t.word, logoLeft + 70, 56 + (56 - t.word.height()) / 2, wordWidth, false);
            drawPosterBlock(painter, t.title, posterTextLeft, 132, posterTextWidth, true);
            const double qrTop = 132 + t.title.height() + 24;
            // Smooth scaling would blur the edges of the QR modules when the image is brought to
            // 600 by 600.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(100, qrTop, 600, 600), qr);
            // The 648 is 24 + 600 + 24, the same distance from the title to the steps that
            // posterImageTexts counts.
            double y = 132 + t.title.height() + 648;
            for (const PosterBlock &step : t.steps) {
                drawPosterBlock(painter, step, posterTextLeft, y, posterTextWidth, false);
                y += step.height() + 6;
            }
            if (t.note)
                drawPosterBlock(painter, *t.note, posterTextLeft, y + 18, posterTextWidth, true);
        }
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed save may leave some bytes behind; clearing them lets the single check for
        // emptiness below catch both cases.
        if (!canvas.save(&buffer, "PNG"))
            png.clear();
    }
    if (png.isEmpty())
        throw QrPosterFailure("poster: PNG encoding gave nothing");
    return png;
}

namespace {

// Every card measured in points, on a 72 dpi reference device whatever the
// device they are drawn on, so the PDF and the printed page have one layout.
QList<PdfCardTexts> measurePdfCards(const QList<QrPosterCard> &cards)
{
    // Only there to give the writer an open target; what lands in it is dropped. It is declared
    // before the writer, so it outlives it.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const std::unique_ptr<QPdfWriter> reference = pdfWriterOn(&sink);
    QList<PdfCardTexts> texts;
    for (const QrPosterCard &card : cards)
        texts.append(pdfCardTexts(card, reference.get()));
    return texts;
}

}  // namespace

// Runs the same measuring and placing as paintQrPosterPages, so the boxes answered here are the
// ones that get painted.
QrPosterPdfLayout layoutQrPosterPdf(const QList<QrPosterCard> &cards)
{
    return layoutPdfCards(measurePdfCards(cards));
}

void paintQrPosterPages(QPagedPaintDevice &device, const QList<QrPosterCard> &cards)
{
    // Texts, placed boxes and cards share one index, which the loop below relies on.
    const QList<PdfCardTexts> texts = measurePdfCards(cards);
    const QrPosterPdfLayout layout = layoutPdfCards(texts);
    QPainter painter;
    if (!painter.begin(&device))
        throw QrPosterFailure("poster document: the device does not start");
    // The layout is in points from the paper's corner.
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    int page = 0;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QrPosterPdfLayout::Placed &placed = layout.cards.at(i);
        // Painting starts on page 0, so a new page is asked for only when a card belongs to a
        // later one. The page numbers never go down from card to card, so no earlier page is
        // needed again.
        while (page < placed.page) {
            if (!device.newPage()) {
                painter.end();
                throw QrPosterFailure("poster document: no new page");
            }
            ++page;
        }
        drawPdfCard(painter, cards.at(i), texts.at(i), placed.box);
    }
    // The last output is written when the painter ends, so a device can still fail here after
    // every card was drawn.
    if (!painter.end())
        throw QrPosterFailure("poster document: the device did not finish");
}

QByteArray buildQrPosterPdf(const QList<QrPosterCard> &cards)
{
    QByteArray pdf;
    {
        // The writer is declared after the buffer and so goes first, and both are gone before the
        // bytes are checked and returned.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        const std::unique_ptr<QPdfWriter> writer = pdfWriterOn(&buffer);
        paintQrPosterPages(*writer, cards);
    }
    if (pdf.isEmpty())
        throw QrPosterFailure("poster PDF: nothing written");
    return pdf;
}

// The cards are taken by value because the coroutine can be suspended while the caller's own list
// goes away. The printer is a plain pointer and has to stay alive until the task is done.
QCoro::Task<PrintOutcome> printQrPosters(PrintService *printer, QList<QrPosterCard> cards)
{
    if (cards.isEmpty())
        co_return PrintOutcome::printed;
    PrintDocument document;
    document.name = QStringLiteral("Document");
    document.pageSize = QPageSize(QPageSize::A4);
    // The function holds its own copy of the cards, so it does not depend on this coroutine's
    // variables whenever the print service calls it.
    document.paint = [cards](QPagedPaintDevice &device) { paintQrPosterPages(device, cards); };
    co_return co_await printer->print(std::move(document));
}

QString savedImageMessage(const AppLocalizations &texts, const QString &savedPath)
{
    // Only the folder is shown, in the platform's notation: C:/Pictures/qr.png gives C:\Pictures
    // on Windows.
    const QString folder = QDir::toNativeSeparators(QFileInfo(savedPath).absolutePath());
    return pickText(texts, QStringLiteral("Đã lưu ảnh vào thư mục %1"), QStringLiteral("Image saved to the folder %1"))
        .arg(folder);
}

QString printedPostersMessage(const AppLocalizations &texts, qsizetype posters)
{
    // The Vietnamese sentence has one form for every count; English needs its own for exactly 1,
    // so 0 takes the plural.
    if (texts.isVietnamese())
        return QStringLiteral("Đã gửi %1 mã QR tới máy in.").arg(posters);
    return posters == 1 ? QStringLiteral("Sent 1 QR code to the printer.")
                        : QStringLiteral("Sent %1 QR codes to the printer.").arg(posters);
}

// Bytes and name are taken by value, since the caller's own may be gone while the task waits. A
// failure thrown here reaches the caller where it awaits the task. The saver has to stay alive
// until then.
QCoro::Task<std::optional<QString>> savePngAndShare(SaveImageService *saver, QByteArray imageBytes, QString fileName)
{
    QByteArray png;
    {
        // The decoded picture lives in this block only, so its pixels are freed before the wait
        // for the save.
        QImage image = readPngPicture(imageBytes);
        if (image.isNull())
            throw QrPosterFailure("share: the image does not decode");
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    if (png.isEmpty())
        throw QrPosterFailure("share: PNG encoding gave nothing");
    co_return co_await saver->saveImage(png, fileName);
}

}  // namespace quoven
