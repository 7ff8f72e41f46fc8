/*
 * Shows the ways to reach support on the sign-in page, as a full card and as a compact strip. Both
 * follow the same provider: each report goes to render(), which deletes the old body and builds a
 * new one, or hides the widget if there is nothing to show. Two more listeners ask again for a
 * missing contact when the server becomes reachable, and rebuild the texts when the language
 * changes. The card remembers its contact and skips equal ones, while the strip rebuilds each
 * time.
 */
#include "support/ui/SupportContactCard.h"

#include "core/net/ServerReachability.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "support/SupportContactProvider.h"
#include "ui/contact/ContactChip.h"
#include "ui/contact/ContactRow.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Only the label is translated; the hours are appended as they came, so "08:00–17:00" reads
// "Support hours: 08:00–17:00".
QString hoursLine(const AppLocalizations &texts, const QString &hours)
{
    return pickText(texts, QStringLiteral("Giờ hỗ trợ: "), QStringLiteral("Support hours: ")) + hours;
}

// The contact once it has loaded; none while it loads.
const SupportContact *loadedContact(const AsyncValue<SupportContact> &value)
{
    return value.valueOrNull();
}

}  // namespace

SupportContactCard::SupportContactCard(ProviderContainer &container, bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onDark(onDark)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("support-contact-card"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Hidden from the start, so no empty block takes up room; render() alone decides when it
    // shows.
    setVisible(false);
    askSupportContactAgainIfMissing(container);
    watch(this, container, supportContactProvider, [this](const AsyncValue<SupportContact> &value) {
        const SupportContact *contact = loadedContact(value);
        // A missing contact becomes an empty one, so loading and "nothing to reach" take the same
        // path through render().
        render(contact ? *contact : SupportContact{});
    });
    // A contact that could not be had is asked for again once the server
    // answers.
    listenWhileAlive(this, container, serverReachabilityProvider, [this](ServerReachability reach) {
        if (reach == ServerReachability::reachable)
            askSupportContactAgainIfMissing(m_container);
    });
    // The language toggle sits on the same page: follow it.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) {
        // Copied first because render() takes a reference and m_contact is cleared next. Clearing
        // it makes the equality test in render() fail, without which the same contact would keep
        // its texts in the old language.
        const SupportContact contact = m_contact;
        m_contact = {};
        render(contact);
    });
}

void SupportContactCard::render(const SupportContact &contact)
{
    // An equal contact leaves the rows standing. m_body is part of the test because while the card
    // is hidden there is no body to keep.
    if (m_body && contact == m_contact)
        return;
    m_contact = contact;
    // All labels and rows are children of m_body, so this one delete removes them and also frees
    // the body's place in the layout. The pointer is cleared at once because the early return
    // below would otherwise leave it dangling.
    delete m_body;
    m_body = nullptr;
    setVisible(contact.isPresent());
    if (!contact.isPresent())
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *title = wrappedLabel(pickText(texts, QStringLiteral("Cần hỗ trợ?"), QStringLiteral("Need help?")),
                               appFont(15, 700), m_onDark ? palette::white : palette::ink, m_body);
    title->setObjectName(QStringLiteral("support-contact-title"));
    column->addWidget(title);
    column->addWidget(wrappedLabel(pickText(texts, QStringLiteral("Không đăng nhập được? Liên hệ trực tiếp với chúng tôi."),
                                            QStringLiteral("Cannot sign in? Reach us directly.")),
                                   appFont(13, 400),
                                   m_onDark ? palette::withOpacity(palette::white, 0.82) : palette::muted, m_body));
    // Each entry appears only if it is set: a contact with an e-mail and hours alone gives the
    // title, the sentence, one row and the hours line.
    if (!contact.email.isEmpty())
        column->addWidget(new ContactRow(m_container, ContactIcon::mail, contact.email, true, m_onDark, m_body));
    if (!contact.phone.isEmpty())
        column->addWidget(new ContactRow(m_container, ContactIcon::phone, contact.phone, false, m_onDark, m_body));
    if (!contact.zalo.isEmpty())
        column->addWidget(new ContactRow(m_container, ContactIcon::person, contact.zalo, false, m_onDark, m_body));
    if (!contact.hours.isEmpty()) {
        auto *hours = wrappedLabel(hoursLine(texts, contact.hours), appFont(12, 400),
                                   m_onDark ? palette::withOpacity(palette::white, 0.6) : palette::muted, m_body);
        hours->setObjectName(QStringLiteral("support-contact-hours"));
        column->addWidget(hours);
    }
    m_layout->addWidget(m_body);
}

// Wired like the card, but without a dark variant and without a stored contact.
SupportContactStrip::SupportContactStrip(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("support-contact-strip"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
    askSupportContactAgainIfMissing(container);
    watch(this, container, supportContactProvider, [this](const AsyncValue<SupportContact> &value) {
        const SupportContact *contact = loadedContact(value);
        render(contact ? *contact : SupportContact{});
    });
    listenWhileAlive(this, container, serverReachabilityProvider, [this](ServerReachability reach) {
        if (reach == ServerReachability::reachable)
            askSupportContactAgainIfMissing(m_container);
    });
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) {
        // The strip keeps no copy of what it shows, so on a language change it reads the
        // provider's present value and renders that.
        const SupportContact *contact = loadedContact(m_container.read(supportContactProvider));
        render(contact ? *contact : SupportContact{});
    });
}

// Has no equality test, so each call rebuilds the strip; the language listener relies on this, as
// it usually passes the same contact again.
void SupportContactStrip::render(const SupportContact &contact)
{
    delete m_body;
    m_body = nullptr;
    // Set on both paths, so a strip hidden earlier comes back once a contact arrives.
    setVisible(contact.isPresent());
    if (!contact.isPresent())
        return;
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Zalo has no place in the strip; the entries sit at both ends.
    auto *entries = new QHBoxLayout;
    entries->setContentsMargins(0, 0, 0, 0);
    if (!contact.email.isEmpty())
        entries->addWidget(new ContactChip(ContactIcon::mail, contact.email, true, m_body));
    // Added whether or not the entries exist: a phone number alone still sits at the right end,
    // and an e-mail alone at the left.
    entries->addStretch(1);
    if (!contact.phone.isEmpty())
        entries->addWidget(new ContactChip(ContactIcon::phone, contact.phone, false, m_body));
    column->addLayout(entries);
    if (!contact.hours.isEmpty()) {
        auto *hours = wrappedLabel(hoursLine(appTextsOf(m_container), contact.hours), appFont(12, 400), palette::muted, m_body);
        hours->setObjectName(QStringLiteral("support-contact-hours"));
        // Centres the text within the label, which spans the whole strip below the two entries.
        hours->setAlignment(Qt::AlignHCenter);
        column->addWidget(hours);
    }
    m_layout->addWidget(m_body);
}

}  // namespace quoven
