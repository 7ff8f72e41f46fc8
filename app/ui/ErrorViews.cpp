/*
 * Builds two ways to show a failure: a scrollable page with a retry button, and a compact inline
 * box. Both put their icon in a small painted widget and their message in a wrapping plain label.
 * Retrying is left wholly to the callback handed to the button; neither view keeps any state of
 * its own.
 */
#include "ui/ErrorViews.h"

#include "ui/theme/Palette.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/KitGlyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A fixed square that paints one glyph, on a filled disc if a disc colour is given. Without a disc
// the glyph gets the whole square.
class GlyphView final : public QWidget
{
public:
    GlyphView(KitGlyph glyph, int size, QColor colour, std::optional<QColor> disc = std::nullopt)
        : m_glyph(glyph)
        , m_colour(std::move(colour))
        , m_disc(std::move(disc))
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF box(rect());
        if (m_disc) {
            p.setPen(Qt::NoPen);
            p.setBrush(*m_disc);
            p.drawEllipse(box);
            // Shrinks the glyph to fit inside the disc: at 20 px each side loses 5.4 px, leaving a
            // 9.2 px box in the middle.
            box = box.adjusted(box.width() * 0.27, box.height() * 0.27, -box.width() * 0.27, -box.height() * 0.27);
        }
        paintKitGlyph(p, m_glyph, box, m_colour);
    }

private:
    KitGlyph m_glyph;
    QColor m_colour;
    std::optional<QColor> m_disc;
};

}  // namespace

ErrorRetryView::ErrorRetryView(const QString &message, std::function<void()> onRetry,
                               std::optional<QString> retryLabel, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets the message wrap instead of scrolling
    // sideways.
    setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 100, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GlyphView(KitGlyph::errorOutline, 32, palette::errorRed), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *text = plainLabel(message, 14, 400, palette::muted);
    text->setObjectName(QStringLiteral("errorMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Added without an alignment so the label spans the column and wraps at its full width; the
    // text is centred inside it.
    column->addWidget(text);
    column->addSpacing(12);
    // "Retry" in both languages when no label is given.
    auto *retry = new SecondaryButton(retryLabel.value_or(QStringLiteral("Retry")), std::move(onRetry));
    retry->setObjectName(QStringLiteral("errorRetry"));
    retry->setBodyHeight(40);
    retry->setHorizontalPadding(16);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    // Keeps the group at the top when the viewport is taller than the content.
    column->addStretch(1);
    setWidget(content);
}

InlineErrorMessage::InlineErrorMessage(const QString &message, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new GlyphView(KitGlyph::cross, 20, palette::white, palette::errorRed), 0, Qt::AlignVCenter);
    auto *text = plainLabel(message, 13.5, 600, palette::errorText);
    text->setObjectName(QStringLiteral("inlineErrorText"));
    text->setWordWrap(true);
    // The stretch gives the text all the width left over: of 300 px, the margins, the 20 px icon
    // and the gap take 60, leaving 240.
    row->addWidget(text, 1, Qt::AlignVCenter);
}

void InlineErrorMessage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The tint is the error red at a tenth of its strength over white.
    p.setBrush(palette::blend(palette::white, palette::withOpacity(palette::errorRed, 0.10)));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace quoven
