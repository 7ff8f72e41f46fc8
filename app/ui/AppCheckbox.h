#pragma once

#include "ui/PressScaleButton.h"

#include <functional>

class QLabel;

namespace quoven {

// The app's checkbox: a 20 × 20 box (teal with a white tick when ticked,
// white with a grey or, in error, red border otherwise) and a label beside
// it, at least 44 px tall. Without onChanged it is disabled.
class AppCheckbox : public PressScaleButton
{
    Q_OBJECT
public:
    explicit AppCheckbox(QWidget *parent = nullptr);

    void setValue(bool value);
    bool value() const { return m_value; }
    // Called with the negated value on a click; none disables the box.
    void setOnChanged(std::function<void(bool)> onChanged);
    void setError(bool error);
    bool hasError() const { return m_error; }
    // The label beside the box (any element), or a plain text.
    void setLabel(QWidget *label);
    void setLabelText(const QString &text);
    QWidget *label() const { return m_label; }

    // The box's look now.
    QColor boxFill() const;
    // none: no border.
    std::optional<QColor> boxBorder() const;
    QRectF boxRect() const;

    int accessibleRole() const override;
    std::optional<bool> accessibleChecked() const override { return m_value; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLabelOpacity();

    bool m_value = false;
    bool m_error = false;
    std::function<void(bool)> m_onChanged;
    QWidget *m_label = nullptr;
};

}  // namespace quoven
