#pragma once

#include "ui/PressScaleButton.h"

#include <QPointer>

namespace quoven {

class ClockTimer;
class ProviderContainer;

// The 44 px copy button of a contact row: a click puts the value on the
// clipboard and shows a tick ("Đã sao chép" / "Copied") for 1.5 s.
class ContactCopyButton : public PressScaleButton
{
    Q_OBJECT
public:
    ContactCopyButton(ProviderContainer &container, QString value, bool onDark, QWidget *parent = nullptr);

    bool showsCopied() const { return m_copied; }
    QSize sizeHint() const override { return {44, 44}; }

    static constexpr std::chrono::milliseconds copiedFor{1500};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void copy();
    void setCopied(bool copied);

    ProviderContainer &m_container;
    QString m_value;
    bool m_onDark;
    bool m_copied = false;
    QPointer<ClockTimer> m_timer;
};

}  // namespace quoven
