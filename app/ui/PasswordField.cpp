/*
 * Builds a password line edit with a reveal button inside one of two box styles, and keeps both in
 * step with the enabled, revealed and error state. The constructor wires the edit's signals to the
 * optional callbacks, assembles the box and frame, then applies the starting state through the
 * same methods that later changes use. Pressing the button flips the echo mode, and
 * refreshReveal() brings the button's icon, tooltip and action up to date after any change to what
 * they depend on.
 */
#include "ui/PasswordField.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/BoxedTextField.h"
#include "ui/FieldBox.h"
#include "ui/FieldFrame.h"
#include "ui/InputFormatters.h"
#include "ui/PasswordRevealButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quoven {

PasswordField::PasswordField(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_edit(new QLineEdit)
    , m_reveal(new PasswordRevealButton)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!m_settings.key.isEmpty())
        setObjectName(m_settings.key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_edit->setEchoMode(QLineEdit::Password);
    // No completion or suggestions for secrets.
    m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                | Qt::ImhNoAutoUppercase);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    installOneLineFormatters(m_edit);
    // textChanged also fires for changes made by setText(), so onChanged hears of those as well as
    // of typing.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_settings.onChanged)
            m_settings.onChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_settings.onSubmitted)
            m_settings.onSubmitted(m_edit->text());
    });

    // In the boxed look the box itself carries the label and the button goes into its suffix; in
    // the plain look the frame carries the label and the button sits in the box's row. Both
    // branches must set m_box and m_frame, which the code below uses without a null check.
    if (m_settings.boxed) {
        styleBareTextBox(m_edit, !m_settings.enabled, 700);
        auto *boxed = new BoxedFieldBox(m_edit);
        boxed->setFill(m_settings.fillColour);
        boxed->setRadius(12);
        boxed->setLabel(m_settings.label);
        auto *suffix = new QWidget;
        auto *suffixRow = new QHBoxLayout(suffix);
        suffixRow->setContentsMargins(0, 0, 0, 0);
        suffixRow->addWidget(m_reveal);
        boxed->setSuffix(suffix);
        m_box = boxed;
        m_frame = new FieldFrame(m_box);
    } else {
        styleBareTextBox(m_edit, !m_settings.enabled);
        m_edit->setPlaceholderText(m_settings.placeholder);
        m_box = new FieldBox;
        m_box->setInnerPadding(QMarginsF(12, 0, 0, 0));
        m_box->row()->addWidget(m_edit, 1);
        m_box->row()->addWidget(m_reveal);
        m_box->row()->addSpacing(4);
        m_box->setFocusSource(m_edit);
        m_frame = new FieldFrame(m_box);
        m_frame->setLabel(m_settings.label);
    }
    m_frame->setStretch(true);
    layout->addWidget(m_frame);

    // Without a container nothing updates m_vietnamese, so the tooltip stays Vietnamese, the
    // member's default.
    if (m_settings.container) {
        watch(this, *m_settings.container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
            m_vietnamese = texts.isVietnamese();
            refreshReveal();
        });
    }
    // These come last because they reach into the box and frame built above.
    applyEnabled();
    setErrorText(m_settings.errorText);
}

QString PasswordField::text() const
{
    return m_edit->text();
}

void PasswordField::setText(const QString &text)
{
    m_edit->setText(text);
}

void PasswordField::setErrorText(const std::optional<QString> &error)
{
    m_settings.errorText = error;
    // An empty string counts as no error, so a caller can clear the error with either an empty
    // string or nullopt.
    const bool has = error && !error->isEmpty();
    m_box->setError(has);
    m_frame->setErrorText(has ? error : std::nullopt);
    // The message itself serves as the shake trigger and is cleared along with the error.
    m_frame->setShakeTrigger(has ? error : std::nullopt);
}

void PasswordField::setFieldEnabled(bool enabled)
{
    m_settings.enabled = enabled;
    applyEnabled();
}

void PasswordField::applyEnabled()
{
    m_edit->setEnabled(m_settings.enabled);
    // The style depends on the enabled state, so it is set again on each change, with the same
    // weight the look was built with: 700 boxed, 400 plain.
    styleBareTextBox(m_edit, !m_settings.enabled, m_settings.boxed ? 700 : 400);
    m_box->setDisabledLook(!m_settings.enabled);
    refreshReveal();
}

void PasswordField::setRevealed(bool revealed)
{
    m_revealed = revealed;
    m_edit->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    refreshReveal();
}

void PasswordField::refreshReveal()
{
    m_reveal->setRevealed(m_revealed);
    // The tooltip names what a press will do, not the current state: a revealed password offers to
    // hide it.
    m_reveal->setToolTip(m_revealed ? (m_vietnamese ? QStringLiteral("Ẩn mật khẩu") : QStringLiteral("Hide password"))
                                    : (m_vietnamese ? QStringLiteral("Hiện mật khẩu") : QStringLiteral("Show password")));
    // The button takes its enabled state from having a callback, so an empty one is enough to
    // disable it along with the field.
    if (m_settings.enabled)
        m_reveal->setOnPressed([this] { setRevealed(!m_revealed); });
    else
        m_reveal->setOnPressed({});
}

void PasswordField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is taken on the first show only; a field that is hidden and shown again does not pull
    // focus away from where the user is.
    if (m_settings.autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace quoven
