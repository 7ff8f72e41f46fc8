#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace quoven {

class IconTextButton;

// Minus, the value (bold, 34 wide) and plus in a bordered box (radius 14).
// It reports value − 1 or value + 1 and applies no bounds: the caller clamps
// or drops the line, then sets the value it keeps.
class QuantityStepper final : public QWidget
{
    Q_OBJECT
public:
    QuantityStepper(int value, std::function<void(int)> onChanged, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    IconTextButton *minusButton() const { return m_minus; }
    IconTextButton *plusButton() const { return m_plus; }
    QLabel *valueLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value;
    std::function<void(int)> m_onChanged;
    IconTextButton *m_minus;
    IconTextButton *m_plus;
    QLabel *m_label;
};

}  // namespace quoven
