/*
 * Builds a text field whose label sits inside the box, and wraps that box in a frame that shows
 * the error or the note. The constructor pushes its settings through the same setters that callers
 * use later, so the first state and every later change take one path. An error goes to both parts:
 * the box gets only a flag, the frame gets the text and the shake trigger.
 */
#include "ui/BoxedTextField.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

BoxedFieldBox::BoxedFieldBox(QWidget *field, QWidget *parent)
    : FieldBox(parent)
    , m_label(plainLabel({}, 11.5, 500, palette::muted))
{
    m_label->setWordWrap(true);
    // Two line heights of the label's own font: a longer label wraps and is then cut off, instead
    // of making the box grow.
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_label);
    if (field)
        column->addWidget(field);
    row()->addLayout(column, 1);
    row()->setAlignment(Qt::AlignVCenter);
    setMinimumBoxHeight(56);
    setFocusSource(field);
    // Hides the label while it is empty and sets the first padding, because setLabel ends in
    // refreshPadding.
    setLabel({});
}

void BoxedFieldBox::setLabel(const QString &label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
    refreshPadding();
}

void BoxedFieldBox::setSuffix(QWidget *suffix)
{
    if (m_suffix) {
        row()->removeWidget(m_suffix);
        // Deleted only when control is back in the event loop, so a suffix may be replaced from
        // within its own signal.
        m_suffix->deleteLater();
    }
    m_suffix = suffix;
    if (suffix)
        row()->addWidget(suffix, 0, Qt::AlignVCenter);
    refreshPadding();
}

void BoxedFieldBox::refreshPadding()
{
    setInnerPadding(QMarginsF(14, 6, m_suffix ? 6 : 14, 6));
}

// m_frame is built from m_box, so m_box must stay declared first in the class: members are
// initialised in the order of declaration.
BoxedTextField::BoxedTextField(QWidget *textBox, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_box(new BoxedFieldBox(textBox))
    , m_frame(new FieldFrame(m_box))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_box->setRadius(settings.radius);
    m_box->setFill(settings.fill);
    m_box->setLabel(settings.label);
    if (settings.suffix)
        m_box->setSuffix(settings.suffix);
    m_frame->setStretch(true);
    setFieldEnabled(settings.enabled);
    setNoteText(settings.noteText);
    setErrorText(settings.errorText);
}

void BoxedTextField::setErrorText(const std::optional<QString> &error)
{
    // An empty string counts as no error here: the box is not marked and the shake trigger is
    // cleared.
    const bool has = error && !error->isEmpty();
    m_box->setError(has);
    m_frame->setErrorText(error);
    m_frame->setShakeTrigger(has ? error : std::nullopt);
}

void BoxedTextField::setNoteText(const std::optional<QString> &note)
{
    m_frame->setNoteText(note);
}

void BoxedTextField::setFieldEnabled(bool enabled)
{
    m_box->setDisabledLook(!enabled);
}

}  // namespace quoven
