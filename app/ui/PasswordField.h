#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace quoven {

class BoxedFieldBox;
class FieldBox;
class FieldFrame;
class PasswordRevealButton;
class ProviderContainer;

struct PasswordFieldSettings
{
    QString label;
    QString placeholder;
    std::optional<QString> errorText;
    bool enabled = true;
    bool autofocus = false;
    bool boxed = false;
    std::optional<QColor> fillColour;
    QString key;
    // Gives the reveal tooltip its language (Vietnamese without one).
    ProviderContainer *container = nullptr;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
};

// A password box with its show/hide control, in the plain (label above) or
// the boxed look (label inside, the sign-in and sign-up screens). It starts
// hidden on every creation.
class PasswordField : public QWidget
{
    Q_OBJECT
public:
    using Settings = PasswordFieldSettings;

    explicit PasswordField(Settings settings = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setErrorText(const std::optional<QString> &error);
    void setFieldEnabled(bool enabled);
    bool isRevealed() const { return m_revealed; }

    QLineEdit *lineEdit() const { return m_edit; }
    PasswordRevealButton *revealButton() const { return m_reveal; }
    FieldBox *box() const { return m_box; }
    FieldFrame *frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setRevealed(bool revealed);
    void refreshReveal();
    void applyEnabled();

    Settings m_settings;
    bool m_revealed = false;
    bool m_vietnamese = true;
    bool m_focusedOnce = false;
    QLineEdit *m_edit;
    PasswordRevealButton *m_reveal;
    FieldBox *m_box = nullptr;
    FieldFrame *m_frame = nullptr;
};

}  // namespace quoven
