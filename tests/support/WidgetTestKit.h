#pragma once

#include <QCursor>
#include <QTest>
#include <QWidget>

namespace quoven::test {

// Shows a widget in its own window, with the pointer parked outside it, and
// waits until events reach it.
inline bool showWindow(QWidget &window, QSize size = QSize(800, 600))
{
    QCursor::setPos(QPoint(-1000, -1000));
    window.move(0, 0);
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// A left click, at the centre unless told where.
inline void click(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

}  // namespace quoven::test
