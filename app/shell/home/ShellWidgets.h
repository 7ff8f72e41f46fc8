#pragma once

#include "ui/PressScaleButton.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace quoven {

// Draws a named icon of the kit's set; the few line drawings below stand in
// only for a name the set lacks (a test keeps every name the shell uses in
// the set).
void paintShellGlyph(QPainter &painter, const QString &name, const QRectF &rect, const QColor &colour);

// A white card with a border, rounded corners and a soft shadow.
class ShellCard : public QWidget
{
    Q_OBJECT
public:
    explicit ShellCard(double radius = 16, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
};

// The red dot of pending work, with an optional ring.
class NavBadgeDot : public QWidget
{
    Q_OBJECT
public:
    explicit NavBadgeDot(int size = 8, QColor ring = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QColor m_ring;
};

// A round (or rounded) button showing one glyph, with an optional dot on its
// top-right corner.
class GlyphButton : public PressScaleButton
{
    Q_OBJECT
public:
    GlyphButton(const QString &glyph, int diameter, double glyphSize, QWidget *parent = nullptr);
    void setGlyph(const QString &glyph);
    QString glyph() const { return m_glyph; }
    void setBordered(bool on) { m_bordered = on; update(); }
    void setRadius(double radius) { m_radius = radius; update(); }
    void setGlyphColour(const QColor &colour) { m_colour = colour; update(); }
    void setFill(const QColor &fill, const QColor &hoverFill);
    void setDot(bool on);
    bool hasDot() const { return m_dot; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_glyph;
    int m_diameter;
    double m_glyphSize;
    double m_radius = -1;  // < 0: a circle
    bool m_bordered = false;
    bool m_dot = false;
    QColor m_colour;
    QColor m_fill = Qt::transparent;
    QColor m_hoverFill;
};

}  // namespace quoven
