#pragma once

#include "support/SupportContact.h"

#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;

// The "Need help?" block of the sign-in page: title, one line, a contact row
// per e-mail, phone and Zalo that is set, and the support hours. Shows
// nothing (hidden) while the contact loads or has nothing to reach.
class SupportContactCard : public QWidget
{
    Q_OBJECT
public:
    SupportContactCard(ProviderContainer &container, bool onDark, QWidget *parent = nullptr);

    const SupportContact &shownContact() const { return m_contact; }

private:
    void render(const SupportContact &contact);

    ProviderContainer &m_container;
    bool m_onDark;
    SupportContact m_contact;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
};

// The compact contact strip under the narrow sign-in sheet: the e-mail and
// phone entries spread across one line, the hours centred below.
class SupportContactStrip : public QWidget
{
    Q_OBJECT
public:
    explicit SupportContactStrip(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void render(const SupportContact &contact);

    ProviderContainer &m_container;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
};

}  // namespace quoven
