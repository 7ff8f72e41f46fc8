#pragma once

#include <QWidget>

namespace quoven {

// The grip of a reorderable row: four 7 px dots (radius 2, muted) in two
// rows of two, 3 px apart, with the "grab" cursor over its whole box. A
// reorderable list starts a row's drag from pressed(); without one the grip
// is only shown.
class DragHandle final : public QWidget
{
    Q_OBJECT
public:
    explicit DragHandle(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {17, 17}; }

Q_SIGNALS:
    void pressed(QPointF globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

}  // namespace quoven
