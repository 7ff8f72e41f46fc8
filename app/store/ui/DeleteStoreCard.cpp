/*
 * Shows an owner the card that leads to deleting the store, and nothing to anyone else. The widget
 * itself stays in place while its inner card comes and goes: the constructor watches the session,
 * and each session it receives is reduced to "owner or not" and passed to rebuild. The button
 * deletes nothing; it hands a route to the callback given at construction.
 */
#include "store/ui/DeleteStoreCard.h"

#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

DeleteStoreCard::DeleteStoreCard(ProviderContainer &container, std::function<void(const QString &)> openDeletion,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_open(std::move(openDeletion))
{
    setObjectName(QStringLiteral("deleteStoreCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    watch(this, container, signedInUserProvider, [this](const SessionState &session) {
        rebuild(session.user && session.user->role == u"OWNER");
    });
}

// Tells whether the inner card exists, which is not the same as QWidget's visibility.
bool DeleteStoreCard::isShown() const
{
    return m_card != nullptr;
}

void DeleteStoreCard::rebuild(bool owner)
{
    // The card's existence is the state compared against, so a session change that keeps the role
    // leaves the present card and button untouched.
    if (owner == (m_card != nullptr))
        return;
    if (!owner) {
        // Qt takes a deleted widget out of its layout, so no removal is needed. The button sits
        // inside the card's content, hence its pointer is cleared along with the card's.
        delete m_card;
        m_card = nullptr;
        m_button = nullptr;
        updateGeometry();
        return;
    }
    const AppLocalizations t = appTextsOf(m_container);
    // Created without a parent; it is filled first and then handed to the AppCard below.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(pickText(t, QStringLiteral("Xoá quán"), QStringLiteral("Delete store")), 15, 700,
                                 palette::ink, content));
    auto *note = plainLabel(pickText(t, QStringLiteral("Đóng băng 60 ngày trước khi xoá hẳn"),
                                     QStringLiteral("Frozen for 60 days before permanent deletion")),
                            13, 400, palette::muted, content);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(6);
    // The click handler gets its own copy of the callback and holds no pointer to this widget.
    const std::function<void(const QString &)> open = m_open;
    m_button = new SecondaryButton(pickText(t, QStringLiteral("Xoá quán"), QStringLiteral("Delete store")),
                                   [open] {
                                       // Calling an empty std::function throws, so without a
                                       // callback the click does nothing.
                                       if (open)
                                           open(QStringLiteral("/store-settings/delete"));
                                   },
                                   content);
    m_button->setObjectName(QStringLiteral("delete-store-open"));
    m_button->setTextColour(palette::errorText);
    m_button->setBorderColour(palette::errorText);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    m_card = new AppCard(content, QMargins(16, 16, 16, 16), this);
    m_card->setObjectName(QStringLiteral("delete-store-card"));
    layout()->addWidget(m_card);
    // The size hint changes with the card, and the surrounding layout has to be told.
    updateGeometry();
}

// The returned function keeps a copy of the callback and can be called repeatedly; each call makes
// a new widget, owned by the parent it is given.
std::function<QWidget *(ProviderContainer &, QWidget *)>
deleteStoreCardFactory(std::function<void(const QString &)> openDeletion)
{
    return [openDeletion](ProviderContainer &container, QWidget *parent) -> QWidget * {
        return new DeleteStoreCard(container, openDeletion, parent);
    };
}

}  // namespace quoven
