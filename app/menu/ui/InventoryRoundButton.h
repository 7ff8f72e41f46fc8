#pragma once

#include "ui/PressScaleButton.h"

namespace quoven {

// A 44 px round icon button of the narrow inventory header, with its label
// as tooltip: outlined with the add-to-list mark, or filled with the brand
// gradient and a plus.
class InventoryRoundButton final : public PressScaleButton
{
    Q_OBJECT
public:
    enum class Kind { addToList, plusPrimary };
    InventoryRoundButton(Kind kind, const QString &label, std::function<void()> onPressed, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

}  // namespace quoven
