/*
 * Wraps a self-painted combo box in a labelled field box and reports the value of a picked item.
 * Filling and selecting from code raise the same index signal as a user's pick, so setItems and
 * setSelected set m_filling and the connected lambda stays silent. The callback in the settings
 * also decides whether the control is enabled.
 */
#include "ui/AppComboBox.h"

#include "ui/theme/Palette.h"
#include "ui/FieldBox.h"
#include "ui/FieldFrame.h"
#include "ui/Icons.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The wheel turns a select's choice only once the user has clicked into it;
// otherwise it goes on to the page around it, which scrolls (a select met
// on the way down no longer stops the page and changes what it shows).
class WheelPassesUnfocused : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto *combo = qobject_cast<QWidget *>(watched);
            if (combo && !combo->hasFocus()) {
                // Both steps are needed: ignoring the event lets Qt offer it to the parent, and
                // returning true keeps the combo box from handling it first.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void FlatComboBox::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    setPlaceholderText(placeholder);
    update();
}

void FlatComboBox::setSingleLine(bool singleLine)
{
    m_singleLine = singleLine;
    update();
}

QSize FlatComboBox::sizeHint() const
{
    QSize s = QComboBox::sizeHint();
    return QSize(s.width() + 8, 38);
}

QSize FlatComboBox::minimumSizeHint() const
{
    return QSize(60, 38);
}

void FlatComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool enabled = isEnabled();
    const TextStyle style = fieldTextStyle(!enabled);
    const QString shown = currentIndex() >= 0 ? currentText() : m_placeholder;
    const QColor colour = currentIndex() >= 0 ? style.colour : palette::muted;
    // The right margin clears the chevron: at a width of 200 the text runs from 12 to 170 and the
    // chevron from 173 to 189.
    const QRectF textRect = QRectF(rect()).adjusted(12, 0, -30, 0);
    painter.setFont(font());
    painter.setPen(colour);
    // At most two lines; the second ends in an ellipsis when it runs over.
    const QFontMetricsF metrics(font());
    QString text = shown;
    if (m_singleLine) {
        text = metrics.elidedText(text, Qt::ElideRight, textRect.width());
    } else if (metrics.horizontalAdvance(text) > textRect.width()) {
        // The layout serves only to find where the first line breaks; everything after that
        // becomes one elided line. A text of 30 characters that breaks after 18 leaves 12 for the
        // second line.
        QTextLayout layout(text, font());
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(textRect.width());
        const int cut = first.textLength();
        layout.endLayout();
        const QString rest = metrics.elidedText(text.mid(cut), Qt::ElideRight, textRect.width());
        text = text.left(cut).trimmed() + u'\n' + rest;
    }
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    const QRectF chevron(rect().right() - 26, rect().center().y() - 8, 16, 16);
    paintAppIcon(painter, AppIcon::chevronDown, chevron, enabled ? palette::muted : palette::withOpacity(palette::muted, 0.6));
}

AppComboBox::AppComboBox(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_combo(new FlatComboBox)
    , m_box(new FieldBox)
    , m_frame(new FieldFrame(m_box))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    m_combo->setFont(fieldTextStyle().font());
    // StrongFocus leaves out wheel focus, which would focus the combo box as the wheel turns over
    // it and so defeat the filter's focus test.
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->installEventFilter(new WheelPassesUnfocused(m_combo));
    m_combo->setPlaceholder(m_settings.placeholder);
    m_combo->setSingleLine(m_settings.singleLine);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    m_combo->setSizePolicy(m_settings.expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_box->setInnerPadding(QMarginsF(0, 0, 4, 0));
    m_box->setMinimumBoxHeight(44);
    // The halo spread is added above and below the 44 px box: a spread of 3 would give 50.
    m_box->setFixedHeight(44 + 2 * int(fieldHaloSpread));
    m_box->row()->addWidget(m_combo, m_settings.expand ? 1 : 0);
    if (!m_settings.expand)
        m_box->row()->addStretch(0);
    m_box->setFocusSource(m_combo);
    m_box->setSizePolicy(m_settings.expand ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);

    m_frame->setLabel(m_settings.label);
    m_frame->setNoteText(m_settings.noteText);
    m_frame->setStretch(m_settings.expand);

    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The callback is looked up at the time of the pick, so setOnChanged can replace it
        // without a new connection.
        if (m_filling || index < 0 || !m_settings.onChanged)
            return;
        m_settings.onChanged(m_combo->itemData(index));
    });
    setItems(m_settings.items, m_settings.selected);
    applyEnabled();
}

void AppComboBox::setItems(const QList<SelectItem> &items, const QVariant &selected)
{
    m_settings.items = items;
    // Clearing and adding can move the current index, which would otherwise reach the callback as
    // if the user had picked.
    m_filling = true;
    m_combo->clear();
    for (const SelectItem &item : items)
        m_combo->addItem(item.label, item.value);
    m_filling = false;
    setSelected(selected);
}

void AppComboBox::setSelected(const QVariant &value)
{
    m_settings.selected = value;
    m_filling = true;
    // An invalid value, or one that no item carries, gives -1 and so shows the placeholder. With
    // item values 1, 2 and 3, selecting 2 gives index 1 and selecting 9 gives -1.
    m_combo->setCurrentIndex(value.isValid() ? m_combo->findData(value) : -1);
    m_filling = false;
}

QVariant AppComboBox::selected() const
{
    // Read from the combo box and not from m_settings.selected, which keeps the requested value
    // even when no item matched it.
    return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant();
}

void AppComboBox::setOnChanged(std::function<void(const QVariant &)> onChanged)
{
    m_settings.onChanged = std::move(onChanged);
    applyEnabled();
}

void AppComboBox::applyEnabled()
{
    const bool enabled = bool(m_settings.onChanged);
    m_combo->setEnabled(enabled);
    m_box->setDisabledLook(!enabled);
}

}  // namespace quoven
