/*
 * Draws one selling point of the sign-in page: a small painted icon beside a wrapped text, both in
 * white tones for a coloured background. The constructor lays out the row and hands the chosen
 * icon to a private widget, which paints itself from vector shapes whenever it is redrawn. Neither
 * has a setter, so a new text or icon needs a new line widget.
 */
#include "auth/ui/SignInFeatureLine.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quoven {

namespace {

class FeatureIcon final : public QWidget
{
public:
    FeatureIcon(SignInFeatureLine::Icon icon, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::withOpacity(palette::white, 0.14));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // The 36 px tile leaves 8 px on each side of this 20 px glyph box; the shapes drawn by
        // hand below use the same widget coordinates.
        const QRectF glyph(8, 8, 20, 20);
        if (m_icon == SignInFeatureLine::Icon::person) {
            paintAppIcon(p, AppIcon::person, glyph, palette::white);
            return;
        }
        QPen pen(palette::white, 1.8);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (m_icon == SignInFeatureLine::Icon::receipt) {
            // A slip with a torn lower edge and two printed lines.
            QPainterPath slip;
            slip.moveTo(12, 9);
            slip.lineTo(24, 9);
            slip.lineTo(24, 27);
            // Walks the lower edge from right to left in 1.5 px steps, alternating 25.5 and 27. It
            // starts at (22.5, 25.5) and ends at (12, 27), straight below the first corner, so
            // closing the path draws an upright left side.
            for (int i = 1; i <= 8; ++i)
                slip.lineTo(24 - 1.5 * i, i % 2 ? 25.5 : 27);
            slip.closeSubpath();
            p.drawPath(slip);
            p.drawLine(QPointF(15, 14), QPointF(21, 14));
            p.drawLine(QPointF(15, 18), QPointF(21, 18));
        } else {
            // A card with its stripe.
            p.drawRoundedRect(QRectF(8, 11, 20, 14), 2.5, 2.5);
            p.drawLine(QPointF(8, 15.5), QPointF(28, 15.5));
            p.drawLine(QPointF(11.5, 21), QPointF(16, 21));
        }
    }

private:
    SignInFeatureLine::Icon m_icon;
};

}  // namespace

SignInFeatureLine::SignInFeatureLine(Icon icon, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(14);
    row->addWidget(new FeatureIcon(icon, this), 0, Qt::AlignTop);
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(15, 500));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, palette::withOpacity(palette::white, 0.92));
    label->setPalette(pal);
    row->addWidget(label, 1);
}

}  // namespace quoven
