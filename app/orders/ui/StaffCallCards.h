#pragma once

#include "core/state/ProviderContainer.h"
#include "orders/StaffCalls.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AppNoticeBanner;
class SecondaryButton;

// One calling table: who calls and why, and "Handled", which marks the
// table as served. A failed request leaves the card with a line asking to
// try again.
class StaffCallCard final : public QWidget
{
    Q_OBJECT
public:
    StaffCallCard(ProviderContainer &container, StaffCall call, QWidget *parent = nullptr);

    const StaffCall &call() const { return m_call; }
    bool isHandling() const { return m_handling; }
    bool hasFailed() const { return m_failed; }
    QWidget *handledButton() const;
    QLabel *failureLabel() const { return m_failure; }
    AppNoticeBanner *banner() const { return m_banner; }

    void markStaffCallHandled();

private:
    static QCoro::Task<> runHandle(QPointer<StaffCallCard> self, ProviderContainer *container,
                                   std::weak_ptr<bool> alive, StaffCall call);
    void build();
    void showState();

    ProviderContainer &m_container;
    StaffCall m_call;
    AppNoticeBanner *m_banner = nullptr;
    SecondaryButton *m_button = nullptr;
    QLabel *m_failure = nullptr;
    bool m_handling = false;
    bool m_failed = false;
};

// The staff-call cards of the open list, one per table (its newest call),
// oldest first. It watches the list only while active (the shell makes it
// active on the table pages); inactive it holds no card.
class StaffCallCards final : public QWidget
{
    Q_OBJECT
public:
    explicit StaffCallCards(ProviderContainer &container, QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    QList<StaffCallCard *> cards() const;

Q_SIGNALS:
    // The cards shown changed (some came or went).
    void cardsChanged();

private:
    void render(const AsyncValue<QList<StaffCall>> &value);

    ProviderContainer &m_container;
    QVBoxLayout *m_layout;
    Subscription m_subscription;
    QList<StaffCallCard *> m_cards;
    bool m_active = false;
};

}  // namespace quoven
