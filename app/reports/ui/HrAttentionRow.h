#pragma once

#include "ui/ChipTone.h"
#include "ui/PressScaleButton.h"

#include <QString>
#include <functional>

namespace quoven {

// One line of the dashboard's HR card: the named icon (18 px, in the tone's
// colour), the label on one line, the count in a chip of the tone and a
// chevron. It tints #EEF3F1 while the pointer is over it, shrinks to 0.97
// while pressed and runs its action.
class HrAttentionRow final : public PressScaleButton
{
    Q_OBJECT
public:
    HrAttentionRow(const QString &iconName, ChipTone tone, const QString &label, int count,
                   std::function<void()> action, QWidget *parent = nullptr);

    QString iconName() const { return m_iconName; }
    ChipTone tone() const { return m_tone; }
    // Whether the hover fill is drawn now.
    bool isTinted() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    ChipTone m_tone;
};

}  // namespace quoven
