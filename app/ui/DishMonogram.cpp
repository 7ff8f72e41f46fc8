/*
 * Draws a letter tile whose colours and letter are derived from the name alone, so equal names
 * look alike without anything being stored. The widget and lists that paint directly share
 * paintDishMonogram.
 */
#include "ui/DishMonogram.h"

#include "ui/theme/TypeRamp.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quoven {

namespace {

// Each pair is dark first, then light, following the field order of MonogramColours. The number of
// entries must match the modulus in dishMonogramEntry.
const MonogramColours monogramTable[8] = {
    {QColor(0x4A, 0x35, 0x27), QColor(0x6B, 0x4F, 0x3A)}, {QColor(0x2E, 0x21, 0x19), QColor(0x4A, 0x38, 0x2B)},
    {QColor(0xB7, 0x9A, 0x73), QColor(0xD8, 0xC3, 0xA2)}, {QColor(0xD9, 0x83, 0x2A), QColor(0xE8, 0xA9, 0x4F)},
    {QColor(0x9C, 0x5A, 0x28), QColor(0xBE, 0x7C, 0x3E)}, {QColor(0x7E, 0x7C, 0x4B), QColor(0x9C, 0x9A, 0x67)},
    {QColor(0xBE, 0x85, 0x26), QColor(0xD8, 0xA5, 0x44)}, {QColor(0xBB, 0xA6, 0x5C), QColor(0xD3, 0xC0, 0x84)},
};

}  // namespace

QString dishMonogramLetter(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // Whole code points keep a character beyond 16 bits intact, where the first QChar would be
    // half a surrogate pair.
    const QList<uint> points = name.toUcs4();
    const uint first = points.isEmpty() ? uint('?') : points.first();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(&first), 1).toUpper();
}

int dishMonogramEntry(const QString &name)
{
    // For "Ab": 65, then 65 * 31 + 98 = 2113, and 2113 % 8 picks entry 1. An empty name gives
    // entry 0. The mask keeps the hash within 31 bits.
    quint32 hash = 0;
    for (const uint c : name.toUcs4())
        hash = (hash * 31u + c) & 0x7FFFFFFFu;
    return int(hash % 8u);
}

MonogramColours dishMonogramColours(const QString &name)
{
    return monogramTable[dishMonogramEntry(name)];
}

DishMonogram::DishMonogram(QString name, int height, double radius, double fontSize, QWidget *parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_radius(radius)
    , m_fontSize(fontSize)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void paintDishMonogram(QPainter &p, const QRectF &box, const QString &name, double radius, double fontSize)
{
    // The painter belongs to the caller, so its pen, font and render hints are restored at the
    // end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const MonogramColours colours = dishMonogramColours(name);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, colours.light);
    g.setColorAt(1, colours.dark);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, g);
    QColor letterColour(Qt::white);
    letterColour.setAlphaF(0.42);
    p.setPen(letterColour);
    p.setFont(appFont(fontSize, 700));
    p.drawText(box, Qt::AlignCenter, dishMonogramLetter(name));
    p.restore();
}

void DishMonogram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintDishMonogram(p, QRectF(rect()), m_name, m_radius, m_fontSize);
}

}  // namespace quoven
