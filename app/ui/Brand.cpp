/*
 * Draws the product's mark and word, a store's monogram avatar and a one-line label that elides.
 * Each of these widgets keeps its size or text and works out the drawing from it in paintEvent.
 * BrandLockup paints nothing itself: it lays out a mark, a wordmark and an elided subtitle, and
 * passes subtitle changes on to that label.
 */
#include "ui/Brand.h"

#include "ui/theme/TypeRamp.h"
#include "ui/InitialsAvatar.h"
#include "ui/Initials.h"
#include "ui/Painters.h"
#include "ui/StoreMonogram.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

BrandMark::BrandMark(double size, bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_onDark(onDark)
{
    // A widget has whole pixels only, so the size is rounded up: 26.5 gives a 27 by 27 box, and
    // paintEvent fills that box, not the fractional size.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

QSize BrandMark::sizeHint() const
{
    return QSize(int(std::ceil(m_size)), int(std::ceil(m_size)));
}

void BrandMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBrandMark(painter, QSizeF(width(), height()), m_onDark);
}

BrandWordmark::BrandWordmark(double size, bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_onDark(onDark)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("quoven"));
}

QFont BrandWordmark::wordFont() const
{
    // Both sizeHint and paintEvent take the font from here, so the measured width includes the
    // letter spacing that is drawn. At size 18 the spacing is -0.54 px per letter.
    QFont font = appFont(m_size, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing());
    return font;
}

QSize BrandWordmark::sizeHint() const
{
    const QFontMetricsF metrics(wordFont());
    // Line height 1.0: the box is as tall as the font size.
    return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("quoven")))), int(std::ceil(m_size)));
}

void BrandWordmark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(wordFont());
    // The design gives white for every use; on a light surface the ink reads.
    painter.setPen(m_onDark ? QColor(Qt::white) : QColor(0x0F, 0x21, 0x1D));
    // For example, with a height of 18, an ascent of 17 and a descent of 5 the baseline lies at
    // (18 + 17 - 5) / 2 = 15. The glyph box then runs from -2 to 20, so it overhangs by the same 2
    // px on both sides.
    const QFontMetricsF metrics(wordFont());
    // Centre the glyphs' own height in the 1.0 line box.
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
    painter.drawText(QPointF(0, baseline), QStringLiteral("quoven"));
}

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    m_text = text;
    // The hint is measured from the text, so the layout has to ask again; a repaint alone would
    // keep the old width.
    updateGeometry();
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF m(m_font);
    return QSize(int(std::ceil(m.horizontalAdvance(m_text))), int(std::ceil(m.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The width may shrink to 0, so a long text never forces its parent wider; paintEvent elides
    // it instead.
    return QSize(0, sizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    // Drawn as plain text: names and subtitles never turn into markup.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width()));
}

BrandLockup::BrandLockup(const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_subtitle(new ElidedLabel(subtitle, appFont(11, 500), QColor(255, 255, 255, 179)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new BrandMark(26, true), 0, Qt::AlignVCenter);
    row->addSpacing(10);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BrandWordmark(18, true), 0, Qt::AlignLeft);
    column->addSpacing(2);
    // Replaces the taller line height that sizeHint would report, so the subtitle takes a line as
    // tall as its font size, like the wordmark above it.
    m_subtitle->setFixedHeight(11);
    column->addWidget(m_subtitle);
    // Joining the column to the widget's own layout also gives the wordmark and the subtitle their
    // parent, and so their owner. The stretch hands them all the spare width.
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);
}

void BrandLockup::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

QString BrandLockup::subtitle() const
{
    return m_subtitle->text();
}

StoreMonogramAvatar::StoreMonogramAvatar(const QString &name, int size, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
{
    setFixedSize(size, size);
}

void StoreMonogramAvatar::setName(const QString &name)
{
    m_name = name;
    // A repaint is enough: monogram and colour are worked out from the name on each call, and the
    // size is fixed.
    update();
}

QString StoreMonogramAvatar::monogram() const
{
    return storeMonogram(m_name);
}

QColor StoreMonogramAvatar::colour() const
{
    return avatarColour(m_name);
}

QSize StoreMonogramAvatar::sizeHint() const
{
    return QSize(m_size, m_size);
}

void StoreMonogramAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintInitialsFace(painter, QRectF(0, 0, m_size, m_size), colour(), monogram());
}

}  // namespace quoven
