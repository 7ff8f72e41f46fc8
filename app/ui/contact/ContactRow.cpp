/*
 * Lays out icon, value and copy button in one row, with the colours for a dark or light background
 * chosen once in the constructor. The copy button gets the value itself, so what it copies does
 * not depend on how the label wraps or on what is selected in it.
 */
#include "ui/contact/ContactRow.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/contact/ContactCopyButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quoven {

ContactRow::ContactRow(ProviderContainer &container, ContactIcon icon, const QString &value, bool isEmail, bool onDark,
                       QWidget *parent)
    : QWidget(parent)
    , m_icon(new ContactIconView(icon, 14, onDark ? palette::withOpacity(palette::white, 0.82) : palette::muted))
    , m_value(new QLabel(value))
    , m_copy(new ContactCopyButton(container, value, onDark))
{
    setObjectName(QStringLiteral("contact-row"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long value wraps inside its share of the row instead of pushing the
    // copy button out.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy drops the label's own width hint, so this is the floor that keeps the
    // value from shrinking to nothing in a narrow row.
    m_value->setMinimumWidth(40);
    QFont font = appFont(13, 400);
    font.setUnderline(isEmail);
    m_value->setFont(font);
    QPalette pal = m_value->palette();
    pal.setColor(QPalette::WindowText, onDark ? palette::white : palette::ink);
    m_value->setPalette(pal);
    row->addWidget(m_value, 1, Qt::AlignVCenter);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
}

}  // namespace quoven
