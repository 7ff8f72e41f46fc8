/*
 * Shows the support e-mail and phone as a row of chips that follows supportContactProvider. Each
 * value delivered goes to render, which replaces the whole row, or hides the widget if there is no
 * contact.
 */
#include "auth/ui/SupportContactLine.h"

#include "core/state/Watch.h"
#include "support/SupportContactProvider.h"
#include "ui/contact/ContactChip.h"

#include <QHBoxLayout>

namespace quoven {

SupportContactLine::SupportContactLine(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("support-contact-line"));
    m_layout->setContentsMargins(0, 8, 0, 0);
    setVisible(false);
    watch(this, container, supportContactProvider, [this](const AsyncValue<SupportContact> &value) {
        render(value.value.value_or(SupportContact{}));
    });
}

void SupportContactLine::render(const SupportContact &contact)
{
    // Deleting the row also deletes its chips and takes it out of `m_layout`. The pointer is
    // cleared because the early return below would otherwise leave it dangling for the next
    // delete.
    delete m_body;
    m_body = nullptr;
    setVisible(contact.isPresent());
    if (!contact.isPresent())
        return;
    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    if (!contact.email.isEmpty())
        row->addWidget(new ContactChip(ContactIcon::mail, contact.email, true, m_body));
    if (!contact.phone.isEmpty())
        row->addWidget(new ContactChip(ContactIcon::phone, contact.phone, false, m_body));
    row->addStretch(1);
    m_layout->addWidget(m_body);
}

}  // namespace quoven
