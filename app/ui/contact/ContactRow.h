#pragma once

#include "ui/contact/ContactIcons.h"

#include <QWidget>

class QLabel;

namespace quoven {

class ContactCopyButton;
class ProviderContainer;

// One contact of the "Need help?" card: icon, the value as selectable text
// taking the rest of the row (wrapping when long) and its copy button.
// Light on the dark brand background, dark otherwise.
class ContactRow : public QWidget
{
    Q_OBJECT
public:
    ContactRow(ProviderContainer &container, ContactIcon icon, const QString &value, bool isEmail, bool onDark,
               QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }
    ContactIconView *iconView() const { return m_icon; }
    ContactCopyButton *copyButton() const { return m_copy; }

private:
    ContactIconView *m_icon;
    QLabel *m_value;
    ContactCopyButton *m_copy;
};

}  // namespace quoven
