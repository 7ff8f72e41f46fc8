#pragma once

#include "ui/PressScaleButton.h"

namespace quoven {

class ProviderContainer;

// The sign-in frames' language switch: shows the active language
// ("Tiếng Việt" or "English") and switches to the other one with a click,
// which changes every text of the app and stores the choice.
class LanguageToggle : public PressScaleButton
{
    Q_OBJECT
public:
    explicit LanguageToggle(ProviderContainer &container, QWidget *parent = nullptr);

    bool showsVietnamese() const { return m_vietnamese; }
    QString shownText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    bool m_vietnamese = true;
};

}  // namespace quoven
