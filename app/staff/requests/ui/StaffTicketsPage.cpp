/*
 * Shows staff tickets under a status filter and lets a manager approve or reject them, as a card
 * grid when narrow and as a list beside a detail panel when wide. A provider subscription feeds
 * the async view, whose builder stores the tickets and calls the body rebuild; filter, selection,
 * busy state and width changes reuse that stored list. A decision runs as a detached coroutine
 * that asks for a note, sends it, and reports back through two callbacks. The busy id and the set
 * of decided ids together determine which decision buttons are locked.
 */
#include "staff/requests/ui/StaffTicketsPage.h"

#include "staff/requests/StaffRequestRepository.h"
#include "staff/requests/ui/SendStaffDecision.h"
#include "staff/requests/ui/TicketCards.h"
#include "staff/requests/ui/TicketNoteDialog.h"
#include "staff/requests/ui/TicketTexts.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "ui/ActionPlace.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/OutcomeHost.h"
#include "ui/PageRefresh.h"
#include "ui/PageScaffold.h"
#include "ui/PlainScroll.h"
#include "ui/ResponsiveGrid.h"
#include "ui/router/KeptChoice.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcStaffTickets, "staff.tickets")

namespace {

// The bound is inclusive: a width of 900 gets the split layout, 899 the grid.
constexpr int kTicketsWideFrom = 900;

const KeptChoice keptTicketsFilter(QStringLiteral("tickets.filter"));
const KeptChoice keptTicketShown(QStringLiteral("tickets.selected"));

// What the page hears of a decision: the request is under way (every
// decision button held), then it ended; after a success the decided row
// stays held until a reload has replaced it.
struct TicketDecisionMarks
{
    std::function<void(const QString &)> sending;
    // The flag is true when the request went through and false when it failed.
    std::function<void(const QString &, bool)> ended;
};

// Runs one decision from note dialog to result dialog. Parameters are taken by value because the
// coroutine outlives the call that started it, and every wait may end with the page or the
// container gone, hence the repeated checks.
QCoro::Task<> runTicketDecision(ActionPlace<StaffTicketsPage> place, StaffTicket ticket, bool approve,
                                QString startNote, TicketDecisionMarks marks)
{
    if (!place.host || place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    const AppLocalizations texts = appTextsOf(*c);
    QCoro::Task<std::optional<QString>> asked =
        showNoteInputDialog(place.host.widget(), texts, startNote, !approve, ticket.title);
    const std::optional<QString> note = co_await std::move(asked);
    // No value means the dialog ended without an answer. An empty note is accepted for an approval
    // but stops a rejection, so nothing is sent and no button was locked yet.
    if (!note || !place.pageThere() || (!approve && note->isEmpty()))
        co_return;
    // From here the page must also hear the end, since the busy id set by this call locks every
    // ticket until the matching call to ended.
    marks.sending(ticket.id);
    QCoro::Task<SentDecision> sent = sendStaffDecision(c, StaffRequestKind::ticket, ticket.id, approve, *note);
    const SentDecision outcome = co_await std::move(sent);
    const std::exception_ptr failure = outcome.failure;
    // This comes before any further use of the container pointer, which is raw and does not keep
    // its target alive.
    if (place.alive.expired())
        co_return;
    if (failure)
        qCInfo(lcStaffTickets) << "decision failed for" << ticket.id;
    // Marked before the reload starts, so the reload's answer is the one
    // that frees the row.
    marks.ended(ticket.id, !failure);
    if (!failure)
        refreshStaffTickets(*c);
    // Checked apart from the container: the reload above is still worth doing when there is no
    // longer a widget to open the dialog on.
    if (!place.host)
        co_return;
    if (failure)
        openResultDialog(place.host.widget(), texts, false, friendlyError(failure, texts), {}, false);
    else
        openResultDialog(place.host.widget(), texts, true, std::nullopt, {}, false);
}

}  // namespace

StaffTicketsPage::StaffTicketsPage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    // Builds the count, the filter pills and the async view inside a scaffold, then subscribes.
    // The callbacks hold a guarded pointer and test it, so one that arrives after the page is
    // destroyed does nothing.
    setObjectName(QStringLiteral("staff-tickets"));
    // Rebuilt by a language switch: the filter and the ticket open beside
    // the list stay as the manager left them.
    if (const QVariant kept = keptTicketsFilter.carryOver(this); kept.isValid())
        m_filter = kept.toString();
    // With nothing kept this becomes an empty id, which the split layout resolves to the first
    // ticket.
    m_selectedId = keptTicketShown.carryOver(this).toString();
    const QPointer<StaffTicketsPage> self(this);
    ProviderContainer *c = &container;
    const AppLocalizations &t = m_texts;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    // Layouts collected in this list get their left and right margins from placeSides, so the
    // count, the pills and the header stay aligned at each width.
    m_sideRows.append(top);
    m_count = plainLabel(QString(), 13, 400, palette::muted);
    m_count->setObjectName(QStringLiteral("ticketsCount"));
    m_count->hide();
    top->addWidget(m_count, 1);
    column->addLayout(top);
    column->addSpacing(12);

    auto *pills = new QWidget;
    auto *pillRow = new QHBoxLayout(pills);
    m_sideRows.append(pillRow);
    pillRow->setSpacing(8);
    for (const TicketFilterOption &option : ticketFilterOptions(t)) {
        const QString key = option.key;
        auto *pill = new ChoicePill(option.label, key == m_filter, [self, key] {
            if (self)
                self->setFilter(key);
        });
        pill->setObjectName(QStringLiteral("ticketsFilter-") + (key.isEmpty() ? QStringLiteral("ALL") : key));
        m_pills.append(pill);
        pillRow->addWidget(pill);
    }
    pillRow->addStretch(1);
    column->addWidget(new ChipBar(pills));
    column->addSpacing(8);

    AsyncViewSettings faces;
    faces.retryLabel = pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry"));
    faces.reconnectingText =
        pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…"));
    faces.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> { return friendlyError(error, t); };
    // Retry reloads the status shown only.
    faces.onRetry = [self, c] {
        if (self)
            c->invalidate(staffTicketsProvider(self->m_filter));
    };
    // The view calls this to build its data face. The tickets are stored first because rebuildBody
    // reads them from the page, and the new holder must be in place before it, since that is where
    // the body is inserted. Later rebuilds swap only the body and leave the holder standing.
    m_view = new AsyncValueView<QList<StaffTicket>>(
        [self](const QList<StaffTicket> &tickets, bool reloadFailed) -> QWidget * {
            if (!self)
                return new QWidget;
            self->m_tickets = tickets;
            self->m_reloadFailed = reloadFailed;
            auto *holder = new QWidget;
            auto *layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            self->m_bodyHolder = holder;
            self->rebuildBody();
            return holder;
        },
        std::move(faces));
    m_view->setObjectName(QStringLiteral("ticketsView"));
    column->addWidget(m_view, 1);

    // The count follows the PENDING list whatever the filter.
    watch(this, container, staffTicketsProvider(QStringLiteral("PENDING")),
          [self](const AsyncValue<QList<StaffTicket>> &pending) {
              if (!self)
                  return;
              // The count stays hidden until the pending list has a value, so no number appears
              // before one is known.
              self->m_count->setVisible(pending.value.has_value());
              if (pending.value)
                  self->m_count->setText(pendingTicketsLine(pending.value->size(), self->m_texts));
          });

    // "Tải lại" at the end of the page header; it and pull-to-refresh
    // reload every status, and pull-to-refresh completes at once.
    auto *reload = new SecondaryButton(pickText(t, QStringLiteral("Tải lại"), QStringLiteral("Reload")), [self] {
        if (self)
            self->reloadAll();
    });
    reload->setObjectName(QStringLiteral("ticketsReload"));
    reload->setIcon(AppIcon::refresh);
    reload->setIconSize(14);
    PageScaffold::Settings frame;
    frame.content = page;
    frame.headerAction = reload;
    frame.padding = QMargins(0, 0, 0, 0);
    frame.onRefresh = [self]() -> QCoro::Task<> {
        if (self)
            self->reloadAll();
        co_return;
    };
    auto *scaffold = new PageScaffold(container, std::move(frame));
    m_refresh = scaffold->pageRefresh();
    if (scaffold->header())
        m_sideRows.append(scaffold->header()->layout());
    // Runs once all the rows are collected, so they start with side margins before the first
    // resize.
    placeSides();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    // Last, because the listener writes into m_view, which has to exist by then.
    subscribe();
}

void StaffTicketsPage::reloadAll()
{
    refreshStaffTickets(m_container);
}

void StaffTicketsPage::setFilter(const QString &status)
{
    // Choosing the current filter again changes nothing and starts no new subscription.
    if (status == m_filter)
        return;
    m_filter = status;
    keptTicketsFilter.keep(this, status);
    const QList<TicketFilterOption> options = ticketFilterOptions(m_texts);
    // Pills were created in the order of these options, so the same index pairs a pill with its
    // key. The double bound guards against lists of different length.
    for (qsizetype i = 0; i < m_pills.size() && i < options.size(); ++i)
        m_pills.at(i)->setSelected(options.at(i).key == status);
    subscribe();
    // The same list under another filter keeps its face; its empty text
    // still follows the filter.
    rebuildBody();
}

// Listens to the list of the current filter. Assigning m_sub replaces the handle of the previous
// filter, so the page holds one list subscription at a time.
void StaffTicketsPage::subscribe()
{
    const QPointer<StaffTicketsPage> self(this);
    m_sub = m_container.listen(
        staffTicketsProvider(m_filter),
        [self](const AsyncValue<QList<StaffTicket>> &value) {
            if (!self)
                return;
            // A decided ticket is held until a reload has answered with the
            // server's list; a failed reload keeps it held.
            if (!value.isLoading && value.hasFreshData())
                self->m_decided.clear();
            self->m_view->setValue(value);
        },
        true);
}

bool StaffTicketsPage::isOwn(const StaffTicket &ticket) const
{
    // Without a signed-in user, the id and role are passed as empty strings and the last argument
    // is false, which lets isOwnTicket tell that case apart.
    const SessionState &session = m_container.read(signedInUserProvider);
    return isOwnTicket(ticket, session.user ? session.user->id : QString(),
                       session.user ? session.user->role : QString(), session.user.has_value());
}

// An empty id means no decision is running. The body is rebuilt because the locks are worked out
// while its rows are created.
void StaffTicketsPage::setBusy(const QString &id)
{
    m_busyId = id;
    rebuildBody();
}

void StaffTicketsPage::decisionEnded(const QString &id, bool decided)
{
    // Recorded before setBusy, whose rebuild reads the set. After a success for "t1", the set
    // holds "t1" and the busy id is empty, so "t1" stays locked while "t2" is free again. After a
    // failure both are free.
    if (decided)
        m_decided.insert(id);
    setBusy(QString());
}

void StaffTicketsPage::decide(const StaffTicket &ticket, bool approve, const QString &startNote)
{
    // Refuses a second decision while one is being sent, and any decision on a ticket already
    // decided but not yet reloaded. The buttons apply the same condition through actions.locked.
    if (!m_busyId.isEmpty() || m_decided.contains(ticket.id))
        return;
    const QPointer<StaffTicketsPage> self(this);
    const ActionPlace<StaffTicketsPage> place(this, m_container);
    TicketDecisionMarks marks;
    marks.sending = [self](const QString &id) {
        if (self)
            self->setBusy(id);
    };
    marks.ended = [self](const QString &id, bool decided) {
        if (self)
            self->decisionEnded(id, decided);
    };
    // Everything is captured by value, as the task goes on after this method has returned and
    // after the row that started it may have been replaced.
    runDetached(
        [place, ticket, approve, startNote, marks]() {
            return runTicketDecision(place, ticket, approve, startNote, marks);
        },
        QStringLiteral("decide a staff ticket"));
}

// Replaces the body with one built from the stored tickets, filter, selection and locks. It
// fetches nothing, so any change to those fields needs a call here to become visible.
void StaffTicketsPage::rebuildBody()
{
    // There is no holder until the view has built its data face; that builder calls this method
    // itself, so a change made earlier is not lost.
    if (!m_bodyHolder)
        return;
    // Out of the page at once, freed later (the press that rebuilt it may
    // come from inside it): until then a look-up would find the old rows
    // and buttons beside the new ones, and pick either.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A failed reload keeps the list under the reconnect note.
    if (m_reloadFailed) {
        QLabel *note = plainLabel(pickText(m_texts, QStringLiteral("Mất kết nối. Đang thử lại…"),
                                           QStringLiteral("Connection lost. Retrying…")),
                                  12, 500, palette::errorText);
        note->setObjectName(QStringLiteral("ticketsReconnecting"));
        note->setContentsMargins(m_side, 0, m_side, 6);
        column->addWidget(note);
    }
    column->addWidget(buildBody(m_tickets), 1);
    m_body = body;
    m_bodyHolder->layout()->addWidget(m_body);
}

// Builds one of three faces: an empty state, the grid, or the split of list and detail. The
// widgets keep their own copies of what they need from the list.
QWidget *StaffTicketsPage::buildBody(const QList<StaffTicket> &tickets)
{
    const AppLocalizations &t = m_texts;
    if (tickets.isEmpty()) {
        auto *empty = new EmptyState(m_filter == u"PENDING"
                                         ? pickText(t, QStringLiteral("Không có phiếu nào đang chờ xử lý."),
                                                    QStringLiteral("Nothing is waiting for a decision."))
                                         : pickText(t, QStringLiteral("Chưa có phiếu yêu cầu nào."),
                                                    QStringLiteral("No requests yet.")),
                                     AppIcon::ticket);
        empty->setObjectName(QStringLiteral("ticketsEmpty"));
        return empty;
    }
    const QPointer<StaffTicketsPage> self(this);
    // Read once so that all rows of one build measure time from the same moment.
    const QDateTime now = appClock().now();
    const auto actionsFor = [self, this](const StaffTicket &ticket) {
        TicketActions actions;
        actions.own = isOwn(ticket);
        // A running decision locks every ticket, while a finished one locks only its own. With
        // "t1" busy, "t2" is locked too; with "t1" merely decided, "t2" is not.
        actions.locked = !m_busyId.isEmpty() || m_decided.contains(ticket.id);
        actions.decide = [self, ticket](bool approve, const QString &note) {
            if (self)
                self->decide(ticket, approve, note);
        };
        return actions;
    };
    if (!m_wide) {
        ResponsiveGrid::Settings grid;
        grid.itemCount = int(tickets.size());
        grid.padding = QMargins(ResponsivePagePadding::sidePaddingFor(width()), 4,
                                ResponsivePagePadding::sidePaddingFor(width()), 16);
        grid.spacing = 10;
        grid.minTileWidth = 380;
        grid.itemBuilder = [tickets, t, now, actionsFor](int index) -> QWidget * {
            const StaffTicket &ticket = tickets.at(index);
            return new TicketRow(ticket, t, now, actionsFor(ticket));
        };
        auto *view = new ResponsiveGrid(std::move(grid));
        view->setObjectName(QStringLiteral("ticketsGrid"));
        // The cards line up with the filters above, which have no bar beside them.
        padSidesBesideBar(view);
        return view;
    }
    // The selected ticket, or the first when it left the list.
    const StaffTicket *selected = &tickets.constFirst();
    for (const StaffTicket &ticket : tickets) {
        if (ticket.id == m_selectedId)
            selected = &ticket;
    }
    auto *split = new QWidget;
    split->setObjectName(QStringLiteral("ticketsMasterDetail"));
    auto *row = new QHBoxLayout(split);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *listScroll = new QScrollArea;
    listScroll->setObjectName(QStringLiteral("ticketsMasterList"));
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(10);
    for (const StaffTicket &ticket : tickets) {
        const QString id = ticket.id;
        // Comparing addresses works because the selected pointer refers to an element of this same
        // list, so exactly one item is marked even when the first ticket is only the fallback.
        items->addWidget(new TicketListItem(ticket, t, &ticket == selected, [self, id] {
            if (!self || self->m_selectedId == id)
                return;
            // The id is stored before the rebuild, which reads it to choose the detail panel and
            // the marked item.
            self->m_selectedId = id;
            keptTicketShown.keep(self, id);
            self->rebuildBody();
        }));
    }
    items->addStretch(1);
    listScroll->setWidget(list);
    row->addWidget(listScroll, 5);
    // Typed text is stored without a rebuild, so the panel being typed in is not replaced. The
    // next build passes the text to the new panel, so a draft survives a reload or a lock change.
    row->addWidget(new TicketDetailPanel(*selected, t, now, actionsFor(*selected), m_panelNote,
                                         [self](const QString &text) {
                                             if (self)
                                                 self->m_panelNote = text;
                                         }),
                   6);
    return new ResponsivePagePadding(split, 4, 16);
}

// Recomputes the side padding from the current width and applies it left and right, keeping each
// row's top and bottom margins.
void StaffTicketsPage::placeSides()
{
    m_side = ResponsivePagePadding::sidePaddingFor(width());
    for (QLayout *row : std::as_const(m_sideRows)) {
        if (!row)
            continue;
        const QMargins m = row->contentsMargins();
        row->setContentsMargins(m_side, m.top(), m_side, m.bottom());
    }
    // The reconnect note belongs to the body, which is replaced on every rebuild, so it is looked
    // up by name instead of being kept in the row list. It exists only after a failed reload.
    if (m_body)
        if (auto *note = m_body->findChild<QLabel *>(QStringLiteral("ticketsReconnecting")))
            note->setContentsMargins(m_side, 0, m_side, 6);
}

void StaffTicketsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Done before a possible rebuild, so a new reconnect note is created with the padding of the
    // new width.
    placeSides();
    const bool wide = event->size().width() >= kTicketsWideFrom;
    // Only crossing the threshold rebuilds: going from 899 to 900 swaps the layout, going from 900
    // to 1200 keeps the widgets and their scroll position.
    if (wide != m_wide) {
        m_wide = wide;
        rebuildBody();
    }
}

}  // namespace quoven
