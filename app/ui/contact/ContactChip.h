#pragma once

#include "ui/contact/ContactIcons.h"

#include <QWidget>

class QLabel;

namespace quoven {

// One contact where room is tight: a 14 px grey icon, 6 px and the value as
// selectable dark text (12.5 px, underlined for an e-mail). No dark variant.
class ContactChip : public QWidget
{
    Q_OBJECT
public:
    ContactChip(ContactIcon icon, const QString &value, bool isEmail, QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }
    ContactIconView *iconView() const { return m_icon; }

private:
    ContactIconView *m_icon;
    QLabel *m_value;
};

}  // namespace quoven
