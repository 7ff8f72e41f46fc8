#pragma once

#include "ui/PressScaleButton.h"

namespace quoven {

// A selectable pill: 40 high (36 compact), the label bold and centred; the
// brand gradient with a white label when selected, else white (hover
// #EEF3F1) with a 1.5 px border and a muted label. Inert without onTap.
class ChoicePill final : public PressScaleButton
{
    Q_OBJECT
public:
    ChoicePill(QString label, bool selected, std::function<void()> onTap, bool compact = false,
               QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;

    QString m_label;
    bool m_selected;
    bool m_compact;
};

}  // namespace quoven
