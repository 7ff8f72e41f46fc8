#pragma once

#include <QAbstractButton>

namespace quoven {

// An on/off switch: a 40 × 24 track, teal when on, with a white knob.
class DesktopSwitch final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DesktopSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
