#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>

namespace quoven {

// The charts' dark tooltip: corner radius 10, at most 120 wide (the text
// wraps inside), placed above its anchor and kept inside `bounds`.
class ChartTooltip final : public QGraphicsItem
{
public:
    explicit ChartTooltip(QFont font, QGraphicsItem *parent = nullptr);

    void show(const QString &text, const QPointF &anchor, const QRectF &bounds);
    QString text() const { return m_text; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_text;
    QFont m_font;
    QRectF m_box;  // in item coordinates
    QRectF m_textRect;
};

}  // namespace quoven
