#pragma once

#include <QWidget>
#include <functional>

namespace quoven {

// A day of the roster (a grid cell or a list line): a click anywhere on it,
// chips included, runs its action; Enter or Space does the same with the
// keyboard focus on it.
class RosterTapArea final : public QWidget
{
    Q_OBJECT
public:
    explicit RosterTapArea(std::function<void()> onTap, QWidget *parent = nullptr);

    void tap();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
    bool m_hovered = false;
};

}  // namespace quoven
