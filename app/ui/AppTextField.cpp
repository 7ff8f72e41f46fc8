/*
 * Wraps a one-line or multi-line Qt editor in one of two frames and keeps its error display in
 * step with its text. The constructor builds the widgets first, then subscribes to the language
 * texts if a soft limit needs them, then works out the first error. After that each text change,
 * typed or set by code, goes from the editor's signal to the error refresh, then to the caller's
 * callback and last to this widget's own signal. Both forms leave the editor, box and frame
 * pointers set, so the later setters rarely need to ask which form is in use.
 */
#include "ui/AppTextField.h"

#include "core/state/Watch.h"
#include "ui/theme/Palette.h"
#include "ui/BoxedTextField.h"
#include "ui/FieldBox.h"
#include "ui/FieldFrame.h"
#include "ui/Validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

// The icon before the text: 17 px, muted, 10 px before and 2 px after.
QLabel *leadingIcon(AppIcon icon)
{
    // The fixed width of 29 is the 10 and 2 px margins plus the 17 px icon, so the icon exactly
    // fills what the margins leave.
    auto *label = new QLabel;
    label->setPixmap(appIconPixmap(icon, 17, palette::muted, 2.0));
    label->setFixedWidth(10 + 17 + 2);
    label->setContentsMargins(10, 0, 2, 0);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

}  // namespace

AppTextField::AppTextField(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!m_settings.key.isEmpty())
        setObjectName(m_settings.key);
    build();
    // Only the length message depends on the language. The subscription has to follow build(),
    // since its handler reads the editor's text and updates the frame.
    if (m_settings.maxChars > 0 && m_settings.container) {
        watch(this, *m_settings.container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
            m_texts = texts;
            refreshError();
        });
    }
    refreshError();
}

void AppTextField::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const bool multiLine = m_settings.maxLines > 1;
    const TextStyle style = fieldTextStyle(!m_settings.enabled);
    if (multiLine) {
        auto *edit = new QPlainTextEdit;
        edit->setPlaceholderText(m_settings.placeholder);
        // Set before the change signal is connected, so the initial text does not reach onChanged;
        // the constructor's own refresh checks it instead.
        edit->setPlainText(m_settings.text);
        edit->setReadOnly(m_settings.readOnly);
        edit->setTabChangesFocus(true);
        edit->setCursorWidth(2);
        const double line = style.lineHeightPx();
        // With no minLines the least height equals the greatest and the box does not grow:
        // maxLines 4 alone gives four lines. With minLines 2 it may be between two and four lines
        // high.
        const int minLines = std::max(1, m_settings.minLines > 0 ? m_settings.minLines : m_settings.maxLines);
        edit->setMinimumHeight(int(std::ceil(line * minLines)));
        edit->setMaximumHeight(int(std::ceil(line * m_settings.maxLines)));
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            const QString text = edit->toPlainText();
            // The error is refreshed before the listeners run, so shownError() already matches the
            // new text when they ask, and an error they set in reply is not overwritten by this
            // refresh.
            refreshError();
            if (m_settings.onChanged)
                m_settings.onChanged(text);
            Q_EMIT textChanged(text);
        });
        m_editor = edit;
    } else {
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(m_settings.placeholder);
        edit->setText(m_settings.text);
        edit->setReadOnly(m_settings.readOnly);
        edit->setCursorMoveStyle(Qt::LogicalMoveStyle);
        // A limit of 0 leaves Qt's own default in place. Set after the text, it also cuts an
        // initial text that is too long.
        if (m_settings.maxLength > 0)
            edit->setMaxLength(m_settings.maxLength);
        // Formatters first, so that listeners hear the formatted text.
        installOneLineFormatters(edit, m_settings.inputFormatters);
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
            refreshError();
            if (m_settings.onChanged)
                m_settings.onChanged(text);
            Q_EMIT textChanged(text);
        });
        // The text is read anew for the signal, so if onSubmitted changes the field, submitted
        // carries the changed text.
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            if (m_settings.onSubmitted)
                m_settings.onSubmitted(edit->text());
            Q_EMIT submitted(edit->text());
        });
        m_editor = edit;
    }

    if (m_settings.boxed) {
        // Boxed: bold text, no placeholder and no leading icon.
        styleBareTextBox(m_editor, !m_settings.enabled, 700);
        if (auto *line = lineEdit())
            line->setPlaceholderText({});
        BoxedTextField::Settings boxed;
        boxed.enabled = m_settings.enabled;
        boxed.radius = m_settings.radius;
        boxed.fill = m_settings.fillColour;
        boxed.label = m_settings.label;
        boxed.noteText = m_settings.noteText;
        boxed.suffix = m_settings.trailing;
        // The boxed widget creates its own box and frame; borrowing them here lets the error and
        // enabled code treat both forms alike.
        m_boxed = new BoxedTextField(m_editor, boxed);
        m_box = m_boxed->box();
        m_frame = m_boxed->frame();
        layout->addWidget(m_boxed);
    } else {
        styleBareTextBox(m_editor, !m_settings.enabled);
        m_box = new FieldBox;
        const bool hasIcon = m_settings.prefixIcon.has_value();
        QMarginsF padding = fieldContentPadding(hasIcon);
        // With an icon the left padding moves to between icon and text. It is then zeroed, or the
        // box would also apply it before the icon.
        if (hasIcon) {
            m_box->row()->addWidget(leadingIcon(*m_settings.prefixIcon));
            m_box->row()->addSpacing(int(padding.left()));
            padding.setLeft(0);
        }
        m_box->setInnerPadding(padding);
        m_box->row()->addWidget(m_editor, 1);
        if (m_settings.trailing)
            m_box->row()->addWidget(m_settings.trailing, 0, Qt::AlignVCenter);
        m_box->setFocusSource(m_editor);
        // The outlined form has constant corners; the radius and fill settings are passed on only
        // in the boxed form.
        m_box->setRadius(12);
        m_frame = new FieldFrame(m_box);
        m_frame->setLabel(m_settings.label);
        m_frame->setNoteText(m_settings.noteText);
        m_frame->setStretch(true);
        layout->addWidget(m_frame);
    }
    // Needs both the editor and the box, so it comes after either branch.
    applyEnabled();
}

QString AppTextField::text() const
{
    if (auto *line = lineEdit())
        return line->text();
    if (auto *plain = plainTextEdit())
        return plain->toPlainText();
    return {};
}

// Goes through the editor's own change signal, so setting a new text here also refreshes the error
// and calls onChanged, as typing does.
void AppTextField::setText(const QString &text)
{
    if (auto *line = lineEdit())
        line->setText(text);
    else if (auto *plain = plainTextEdit())
        plain->setPlainText(text);
}

QLineEdit *AppTextField::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_editor);
}

QPlainTextEdit *AppTextField::plainTextEdit() const
{
    return qobject_cast<QPlainTextEdit *>(m_editor);
}

// Passing nullopt or an empty string clears the caller's error and hands the display back to the
// length check.
void AppTextField::setErrorText(const std::optional<QString> &error)
{
    m_settings.errorText = error;
    refreshError();
}

void AppTextField::setNoteText(const std::optional<QString> &note)
{
    m_settings.noteText = note;
    if (m_boxed)
        m_boxed->setNoteText(note);
    else
        m_frame->setNoteText(note);
}

void AppTextField::setLabel(const QString &label)
{
    m_settings.label = label;
    if (m_boxed)
        m_boxed->box()->setLabel(label);
    else
        m_frame->setLabel(label);
}

void AppTextField::setFieldEnabled(bool enabled)
{
    m_settings.enabled = enabled;
    applyEnabled();
}

void AppTextField::applyEnabled()
{
    m_editor->setEnabled(m_settings.enabled);
    // The weights repeat those used in build(), so switching a boxed field on or off keeps its
    // bold text.
    styleBareTextBox(m_editor, !m_settings.enabled, m_settings.boxed ? 700 : 400);
    m_box->setDisabledLook(!m_settings.enabled);
}

void AppTextField::refreshError()
{
    // The caller's error wins over the length check, and an empty one counts as none. With
    // maxChars 10 and no caller error, each change is checked against 10; once the caller sets an
    // error, that is shown however long the text is.
    std::optional<QString> shown;
    if (m_settings.errorText && !m_settings.errorText->isEmpty())
        shown = m_settings.errorText;
    else if (m_settings.maxChars > 0)
        shown = validateMaxLength(m_texts, text(), m_settings.maxChars);
    m_shownError = shown;
    // The frame is null until build() has made it; the error is stored first, so shownError() is
    // right even then.
    if (!m_frame)
        return;
    // The shake follows the caller's error only, not the length check.
    const std::optional<QString> trigger =
        (m_settings.errorText && !m_settings.errorText->isEmpty()) ? m_settings.errorText : std::nullopt;
    // For a length error the trigger is nullopt while the box and frame still show the message, so
    // typing past the limit marks the field without shaking it.
    m_box->setError(shown.has_value());
    m_frame->setErrorText(shown);
    m_frame->setShakeTrigger(trigger);
}

void AppTextField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is taken on the first show only; hiding and showing the field again leaves the focus
    // where the user put it.
    if (m_settings.autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace quoven
