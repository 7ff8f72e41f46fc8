#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quoven {

// An indeterminate progress ring: a 270° arc turning once per cycle (still
// when the platform asks to reduce motion).
class ProgressRing final : public QWidget
{
    Q_OBJECT
public:
    ProgressRing(int diameter, double strokeWidth, QColor colour, int cycleMs = 1400, QWidget *parent = nullptr);

    double strokeWidth() const { return m_stroke; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    double m_stroke;
    QColor m_colour;
    QVariantAnimation *m_spin;
    double m_angle = 0;
};

// The pages' loading indicator: a teal ring 26 across, one turn per 1400 ms,
// centred with `padding` on every side.
class LoadingSpinner final : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingSpinner(int padding = 32, QWidget *parent = nullptr);
};

}  // namespace quoven
