/*
 * Shows open staff calls as warning cards and lets each be marked as handled. While active,
 * `StaffCallCards` listens to the call list, and `render` matches it against the cards it has, so
 * a call that stays keeps its card and that card's state. A press on a card runs a detached
 * coroutine that sends the request and then writes the outcome into two flags, which `showState`
 * turns into the failure line and the button's callback. A handled card is not removed by the card
 * itself: it goes when a later list no longer holds its call.
 */
#include "orders/ui/StaffCallCards.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The time is added only when the call has one: a call at five past two in the afternoon reads as
// the reason followed by " · 14:05", one without a time as the reason alone.
QString staffCallCardMessage(const AppLocalizations &texts, const StaffCall &call)
{
    QString message = staffCallReasonText(texts, call.reason);
    if (call.calledAt)
        message += QStringLiteral(" · ") + formatStoreTime(*call.calledAt, QStringLiteral("HH:mm"));
    return message;
}

}  // namespace

StaffCallCard::StaffCallCard(ProviderContainer &container, StaffCall call, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_call(std::move(call))
{
    setObjectName(QStringLiteral("goi-nv-") + m_call.tableId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    build();
    // The card outlives a language switch (the call is still open): it is
    // written again in the new language, keeping its state.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { build(); });
}

// Runs once from the constructor and again on a language switch. The flags live in the card and
// not in the widgets, so the closing `showState` gives the new widgets the state of the old ones.
void StaffCallCard::build()
{
    const AppLocalizations texts = appTextsOf(m_container);
    if (m_banner) {
        // Its button and failure line go with it.
        layout()->removeWidget(m_banner);
        // `deleteLater` waits for the event loop, so the old banner is hidden at once to keep it
        // from showing beside the new one.
        m_banner->hide();
        m_banner->deleteLater();
    }
    m_failure = plainLabel(pickText(texts, QStringLiteral("Chưa đánh dấu được. Vui lòng thử lại."),
                                    QStringLiteral("Couldn't mark as handled. Please try again.")),
                           13, 500, noticeToneColours(AppNoticeTone::error).text);
    m_failure->setWordWrap(true);
    m_failure->hide();
    m_button = new SecondaryButton(pickText(texts, QStringLiteral("Đã xử lý"), QStringLiteral("Handled")));
    m_button->setObjectName(QStringLiteral("goi-nv-xu-ly-") + m_call.tableId);

    AppNoticeBanner::Settings settings;
    settings.tone = AppNoticeTone::warning;
    settings.title = staffCallTitle(texts, m_call.tableName);
    settings.message = staffCallCardMessage(texts, m_call);
    settings.below = m_failure;
    settings.trailing = m_button;
    m_banner = new AppNoticeBanner(settings, this);
    m_banner->setObjectName(QStringLiteral("staffCallBanner"));
    layout()->addWidget(m_banner);
    showState();
}

QWidget *StaffCallCard::handledButton() const
{
    return m_button;
}

// While a request runs the button has no callback, so presses do nothing; afterwards it gets the
// callback back and can be used for a retry.
void StaffCallCard::showState()
{
    m_failure->setVisible(m_failed);
    if (m_handling)
        m_button->setOnPressed({});
    else
        m_button->setOnPressed([this] { markStaffCallHandled(); });
}

void StaffCallCard::markStaffCallHandled()
{
    if (m_handling)
        return;
    m_handling = true;
    // Clears the failure of an earlier try, so its line disappears as soon as the retry starts.
    m_failed = false;
    showState();
    runDetached(
        [self = QPointer<StaffCallCard>(this), container = &m_container, alive = m_container.aliveToken(),
         call = m_call] { return runHandle(self, container, alive, call); },
        QStringLiteral("[goi-nv] đánh dấu đã xử lý"));
}

QCoro::Task<> StaffCallCard::runHandle(QPointer<StaffCallCard> self, ProviderContainer *container,
                                       std::weak_ptr<bool> alive, StaffCall call)
{
    bool failed = false;
    try {
        // With the container gone nothing is sent, and this does not count as a failure.
        if (!alive.expired())
            co_await handleStaffCall(*container, call);
    } catch (...) {
        // Shown on the card, not passed on.
        failed = true;
    }
    // A card that left meanwhile ignores the outcome.
    if (!self)
        co_return;
    self->m_failed = failed;
    self->m_handling = false;
    self->showState();
}

StaffCallCards::StaffCallCards(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("staffCallCards"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void StaffCallCards::setActive(bool active)
{
    // A repeated value returns here, so a second `true` does not subscribe again.
    if (m_active == active)
        return;
    m_active = active;
    if (!active) {
        // Off the table pages the list is not watched at all.
        m_subscription.close();
        // An empty value takes the normal path through `render`, which removes the cards and
        // reports the change.
        render(AsyncValue<QList<StaffCall>>{});
        return;
    }
    QPointer<StaffCallCards> self(this);
    m_subscription = m_container.listen(
        staffCallsProvider,
        [self](const AsyncValue<QList<StaffCall>> &value) {
            if (self)
                self->render(value);
        },
        true);
}

QList<StaffCallCard *> StaffCallCards::cards() const
{
    return m_cards;
}

void StaffCallCards::render(const AsyncValue<QList<StaffCall>> &value)
{
    // The last list it held: a failed reload keeps the earlier calls, and
    // shows no error here.
    const QList<StaffCall> shown = latestCallPerTable(value.value.value_or(QList<StaffCall>{}));
    QList<StaffCallCard *> next;
    bool changed = false;
    for (const StaffCall &call : shown) {
        StaffCallCard *card = nullptr;
        for (StaffCallCard *existing : std::as_const(m_cards)) {
            // A call that no longer compares equal gets a new card, which starts without a running
            // request or failure line.
            if (existing->call() == call) {
                card = existing;
                break;
            }
        }
        if (!card) {
            card = new StaffCallCard(m_container, call, this);
            changed = true;
        }
        next.append(card);
    }
    // Cards without a call leave before the ordering below, so layout positions count only cards
    // that stay.
    for (StaffCallCard *old : std::as_const(m_cards)) {
        if (!next.contains(old)) {
            m_layout->removeWidget(old);
            old->hide();
            old->deleteLater();
            changed = true;
        }
    }
    for (int i = 0; i < next.size(); ++i) {
        // Puts each card at its place in the list; a new card has index -1 and is inserted by the
        // same step. With A, B, C shown and C, A wanted, B is gone already, C moves from 1 to 0,
        // and A is then at 1 and stays.
        if (m_layout->indexOf(next[i]) != i) {
            m_layout->removeWidget(next[i]);
            m_layout->insertWidget(i, next[i]);
            changed = true;
        }
    }
    // Stored before the signal, so a listener that calls `cards()` gets the new list. A reload
    // that changes nothing sends no signal.
    m_cards = next;
    if (changed)
        Q_EMIT cardsChanged();
}

}  // namespace quoven
