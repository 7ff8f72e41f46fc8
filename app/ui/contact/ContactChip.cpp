/*
 * Builds a compact icon and value pair whose look is settled once in the constructor, with the
 * layout taking both child widgets into the chip.
 */
#include "ui/contact/ContactChip.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quoven {

ContactChip::ContactChip(ContactIcon icon, const QString &value, bool isEmail, QWidget *parent)
    : QWidget(parent)
    , m_icon(new ContactIconView(icon, 14, palette::muted))
    , m_value(new QLabel(value))
{
    setObjectName(QStringLiteral("contact-chip"));
    // Maximum keeps the chip from growing past its size hint when the row around it has space
    // left.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // Plain text shows a value that happens to contain markup characters exactly as given.
    m_value->setTextFormat(Qt::PlainText);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = appFont(12.5, 400);
    font.setUnderline(isEmail);
    m_value->setFont(font);
    QPalette pal = m_value->palette();
    pal.setColor(QPalette::WindowText, palette::ink);
    m_value->setPalette(pal);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
}

}  // namespace quoven
