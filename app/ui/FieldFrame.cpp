#include "ui/FieldFrame.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Shake.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

QLabel *plainLabel(const QString &text, double px, int weight, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(appFont(px, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

FieldFrame::FieldFrame(QWidget *field, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_label(plainLabel({}, 12, 600, palette::muted, this))
    , m_message(plainLabel({}, 12.5, 400, palette::muted, this))
    , m_shake(new ShakeDriver(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Fields never stretch vertically: the frame is as tall as its lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_message->setWordWrap(true);
    m_label->setWordWrap(true);
    m_field = field;
    if (m_field)
        m_field->setParent(this);
    relayout();
    refreshMessage();
}

QSize FieldFrame::withHeightAtWidth(QSize hint) const
{
    // Never lower than before: only a frame whose lines need more at its
    // width than at its natural one grows.
    if (width() > 0 && hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), heightForWidth(width())));
    return hint;
}

QSize FieldFrame::sizeHint() const
{
    return withHeightAtWidth(QWidget::sizeHint());
}

QSize FieldFrame::minimumSizeHint() const
{
    return withHeightAtWidth(QWidget::minimumSizeHint());
}

void FieldFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may need another number of lines: the layouts above ask
    // for the hint again. The height alone changing asks nothing, so the
    // two settle at once.
    if (event->size().width() != event->oldSize().width() && hasHeightForWidth())
        updateGeometry();
}

void FieldFrame::setField(QWidget *field)
{
    if (m_field && m_field != field)
        m_field->deleteLater();
    m_field = field;
    if (m_field)
        m_field->setParent(this);
    relayout();
}

void FieldFrame::relayout()
{
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    const Qt::Alignment align = m_stretch ? Qt::Alignment() : Qt::AlignLeft;
    const bool hasLabel = !m_label->text().isEmpty();
    m_label->setVisible(hasLabel);
    if (hasLabel) {
        m_column->addWidget(m_label, 0, align);
        m_column->addSpacing(6);
    }
    if (m_field) {
        m_column->addWidget(m_field, 0, align);
        m_field->show();
    }
    const bool hasMessage = !m_message->text().isEmpty();
    m_message->setVisible(hasMessage);
    if (hasMessage) {
        m_column->addSpacing(6);
        m_column->addWidget(m_message, 0, align);
    }
}

void FieldFrame::setLabel(const QString &label)
{
    m_label->setText(label);
    relayout();
}

void FieldFrame::setErrorText(const std::optional<QString> &error)
{
    m_error = (error && !error->isEmpty()) ? error : std::nullopt;
    refreshMessage();
}

void FieldFrame::setNoteText(const std::optional<QString> &note)
{
    m_note = (note && !note->isEmpty()) ? note : std::nullopt;
    refreshMessage();
}

void FieldFrame::refreshMessage()
{
    const QString text = m_error ? *m_error : m_note.value_or(QString());
    const QColor colour = m_error ? palette::errorText : palette::muted;
    // A field re-checks its message on every keystroke; when the line stays
    // as it is, laying the column out again would only make every layout
    // above it, the whole form's, run again.
    if (m_message->text() == text && m_message->palette().color(QPalette::WindowText) == colour
        && m_message->palette().color(QPalette::Disabled, QPalette::WindowText) == colour)
        return;
    QPalette pal = m_message->palette();
    m_message->setText(text);
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, pal.color(QPalette::WindowText));
    m_message->setPalette(pal);
    relayout();
}

void FieldFrame::setStretch(bool stretch)
{
    m_stretch = stretch;
    relayout();
}

void FieldFrame::setShakeTrigger(const std::optional<QString> &trigger)
{
    const QVariant before = m_trigger ? QVariant(*m_trigger) : QVariant();
    const QVariant after = trigger ? QVariant(*trigger) : QVariant();
    m_trigger = trigger;
    if (shakeTriggered(before, after))
        m_shake->shake();
}

}  // namespace quoven
