#pragma once

#include "ui/PressScaleButton.h"

namespace quoven {

// The price difference as the option row shows it: "+5.000đ" above zero,
// "-5.000đ" below (signed once, by the amount itself), nothing for zero.
QString priceDeltaText(qint64 priceDelta);

// The row of one option of an option group: a radio mark (single choice) or
// a check box, teal when selected, the label, and the price difference.
class OptionChoiceRow final : public PressScaleButton
{
    Q_OBJECT
public:
    struct Settings
    {
        QString label{};
        qint64 priceDelta = 0;
        bool single = false;
        bool selected = false;
        std::function<void()> onTap{};
    };

    explicit OptionChoiceRow(Settings settings, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_settings.selected; }
    QString priceText() const { return priceDeltaText(m_settings.priceDelta); }
    QString label() const { return m_settings.label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Settings m_settings;
};

}  // namespace quoven
