#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace quoven {

// The small progress ring a button shows in place of its label while its
// action runs. It stands still when motion is reduced.
class BusyRing : public QWidget
{
    Q_OBJECT
public:
    BusyRing(int size, const QColor &colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_colour;
    double m_angle = 0;
    QPointer<QVariantAnimation> m_spin;
};

}  // namespace quoven
