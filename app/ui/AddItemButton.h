#pragma once

#include "ui/PressScaleButton.h"

class QLabel;

namespace quoven {

// The "add" tile of picker lists: `leading`, the title (and an optional
// subtitle) and the add icon in brand teal, on white (#EEF3F1 while
// hovered), 8 px of space below.
class AddItemButton final : public PressScaleButton
{
    Q_OBJECT
public:
    AddItemButton(const QString &title, const QString &subtitle, QWidget *leading, std::function<void()> onTap,
                  QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

}  // namespace quoven
