#pragma once

#include <QToolButton>
#include <functional>

namespace quoven {

// The show/hide control at the end of a password field: an 18 px eye (an
// eye struck through while the password is shown), tooltip from the field.
class PasswordRevealButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PasswordRevealButton(QWidget *parent = nullptr);

    void setRevealed(bool revealed);
    bool isRevealed() const { return m_revealed; }
    // None while the field is disabled.
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return bool(m_onPressed); }

private:
    void refreshIcon();

    bool m_revealed = false;
    std::function<void()> m_onPressed;
};

}  // namespace quoven
