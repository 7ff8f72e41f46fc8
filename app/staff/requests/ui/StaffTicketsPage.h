#pragma once

#include "staff/requests/StaffTicket.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QLabel;

namespace quoven {

class ChoicePill;
class PageRefresh;
class SecondaryButton;
template<class T>
class AsyncValueView;

// The inbox of staff tickets at "/tickets": the pending count, the status
// pills (PENDING at start), and the tickets of the chosen status: from 900 px
// the list beside the selected ticket's panel, narrower a grid of cards. One
// decision at a time: while one is sent every decision button is disabled.
class StaffTicketsPage final : public QWidget
{
    Q_OBJECT
public:
    explicit StaffTicketsPage(ProviderContainer &container, QWidget *parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString &status);
    QString selectedId() const { return m_selectedId; }
    // The id of the ticket whose decision is being sent; "" when none.
    QString busyId() const { return m_busyId; }
    // Whether the ticket was decided here and waits for a reload to replace
    // it: its buttons stay held meanwhile, also after a failed reload.
    bool isAwaitingReload(const QString &id) const { return m_decided.contains(id); }
    bool isWide() const { return m_wide; }
    PageRefresh *pageRefresh() const { return m_refresh; }
    // Reloads every status (the Reload button and pull-to-refresh).
    void reloadAll();
    // Runs the decision flow for the ticket: the note dialog, then the
    // request; nothing while another decision is under way.
    void decide(const StaffTicket &ticket, bool approve, const QString &startNote);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    // The header's action, the count, the filters and the reconnect note
    // keep the side padding of the page's body and of the people bar above
    // the page: the page's own width decides it, as it decides theirs.
    void placeSides();
    void rebuildBody();
    QWidget *buildBody(const QList<StaffTicket> &tickets);
    void setBusy(const QString &id);
    void decisionEnded(const QString &id, bool decided);
    bool isOwn(const StaffTicket &ticket) const;

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QString m_filter = QStringLiteral("PENDING");
    QString m_selectedId;
    QString m_busyId;
    QSet<QString> m_decided;
    QString m_panelNote;
    bool m_wide = false;
    QList<StaffTicket> m_tickets;
    QLabel *m_count = nullptr;
    QList<QPointer<QLayout>> m_sideRows;
    int m_side = 16;
    QList<ChoicePill *> m_pills;
    QPointer<QWidget> m_bodyHolder;
    bool m_reloadFailed = false;
    QPointer<QWidget> m_body;
    AsyncValueView<QList<StaffTicket>> *m_view = nullptr;
    PageRefresh *m_refresh = nullptr;
    Subscription m_sub;
};

}  // namespace quoven
