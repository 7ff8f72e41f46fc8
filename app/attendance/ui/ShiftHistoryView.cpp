/*
 * Shows the shifts of a date range in a list, under a range bar, an auto-closed pill and a name
 * search. A new range throws the list away and binds a fresh one to the provider for that range.
 * Search, pill and width changes instead go through filterChanged to the body already on screen.
 * Lambdas that touch the view hold it by QPointer, so a late call finds null rather than a
 * destroyed widget.
 */
#include "attendance/ui/ShiftHistoryView.h"

#include "attendance/AttendanceHistory.h"
#include "attendance/ShiftOutcome.h"
#include "attendance/ui/ShiftHistoryList.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"
#include "ui/ChoicePill.h"
#include "ui/Folding.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/SearchField.h"
#include "ui/WrapLayout.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/StoreTime.h"
#include "ui/router/KeptChoice.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Window width from which the shared search replaces the view's own field. It has to agree with
// the width at which the list turns from cards into a table.
constexpr int kHistoryTableFrom = 600;
// Handed to the range bar as its limit; setRange takes its dates as given.
constexpr int kHistoryMaxSpanDays = 62;


const KeptChoice keptHistorySearch(QStringLiteral("attendance.historySearch"));
const KeptChoice keptHistoryAutoClosed(QStringLiteral("attendance.historyAutoClosed"));
}  // namespace

ShiftHistoryView::ShiftHistoryView(ProviderContainer &container, const StateProvider<QString> *searchText,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_sharedSearch(searchText)
    , m_from(formatQueryDate(storeToday()))
    , m_to(m_from)
{
    setObjectName(QStringLiteral("shiftHistoryView"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QWidget;
    auto *wrap = new WrapLayout(8, top);
    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("historyRange"), kHistoryMaxSpanDays);
    wrap->addWidget(m_rangeBar);
    const QPointer<ShiftHistoryView> self(this);
    // The pill's tap only flips the flag through setAutoClosedOnly, which also sets the pill's
    // look, so a tap and a call from code end in the same state.
    m_autoPill = new ChoicePill(pickText(texts, QStringLiteral("Tự đóng, chờ khai"),
                                         QStringLiteral("Auto-closed, awaiting claim")),
                                false, [self] {
                                    if (self)
                                        self->setAutoClosedOnly(!self->m_autoClosedOnly);
                                });
    m_autoPill->setObjectName(QStringLiteral("history-auto-closed-pending"));
    wrap->addWidget(m_autoPill);
    column->addWidget(top);
    SearchField::Settings field;
    field.placeholder = pickText(texts, QStringLiteral("Tìm theo tên nhân viên"), QStringLiteral("Search by employee name"));
    field.text = keptHistorySearch.carryOver(this).toString();
    // Folded here as well as in onChanged, so the first list is already filtered by the
    // carried-over text.
    m_localSearch = foldVietnamese(field.text.trimmed());
    field.onChanged = [self](const QString &text) {
        if (!self)
            return;
        // The text is kept as typed, so a rebuilt field shows the user's own spelling; only the
        // copy used for matching is trimmed and folded.
        keptHistorySearch.keep(self, text);
        self->m_localSearch = foldVietnamese(text.trimmed());
        self->filterChanged();
    };
    m_field = new SearchField(std::move(field));
    m_field->setObjectName(QStringLiteral("historySearch"));
    column->addWidget(m_field);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_list, 1);
    if (m_sharedSearch) {
        watch(this, container, *m_sharedSearch, [self](const QString &text) {
            if (!self)
                return;
            self->m_sharedFolded = foldVietnamese(text.trimmed());
            self->filterChanged();
        });
    }
    // Settled before the first rebuildList, because searchText picks its source by m_wide.
    m_wide = screenWidthOf(this) >= kHistoryTableFrom;
    m_field->setVisible(!m_wide);
    // Rebuilt by a language switch: the auto-closed pill stays as the owner
    // left it (the range bar and the typed search take theirs above).
    if (keptHistoryAutoClosed.carryOver(this).toBool())
        setAutoClosedOnly(true);
    rebuildList();
}

ShiftHistoryBody *ShiftHistoryView::body() const
{
    // A QPointer, so this turns null by itself when the body is destroyed.
    return m_body;
}

QString ShiftHistoryView::searchText() const
{
    return m_wide ? m_sharedFolded : m_localSearch;
}

void ShiftHistoryView::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    // Both fields are already set here, so a call back with the same range would stop at the
    // comparison above.
    m_rangeBar->setRange(from, to);
    rebuildList();
}

void ShiftHistoryView::setAutoClosedOnly(bool on)
{
    if (on == m_autoClosedOnly)
        return;
    m_autoClosedOnly = on;
    keptHistoryAutoClosed.keep(this, on);
    m_autoPill->setSelected(on);
    filterChanged();
}

void ShiftHistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = screenWidthOf(this) >= kHistoryTableFrom;
    // Going from 599 to 600 passes this check, 700 to 800 does not. The text of the hidden field
    // stays in m_localSearch and counts again when the window narrows.
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_field->setVisible(!wide);
    filterChanged();
}

void ShiftHistoryView::filterChanged()
{
    // The filters change only what is shown: nothing reloads.
    if (m_body)
        m_body->setFilter(searchText(), m_autoClosedOnly);
}

void ShiftHistoryView::rebuildList()
{
    // The old view goes first, so the layout holds one list at a time.
    clearLayoutWidgets(m_list);
    const QString key = m_from + u'|' + m_to;
    ProviderContainer *c = &m_container;
    const AppLocalizations texts = appTextsOf(m_container);
    // Retry invalidates the provider for this key alone; other ranges keep their data.
    AsyncViewSettings settings =
        friendlyAsyncSettings(texts, [c, key] { c->invalidate(attendanceHistoryProvider(key)); });
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return shiftHistoryErrorText(error, texts);
    };
    const QPointer<ShiftHistoryView> self(this);
    auto *view = new AsyncValueView<QList<AttendanceRecord>>(
        [self, texts](const QList<AttendanceRecord> &records, bool) -> QWidget * {
            // The filters are read when the data arrives, not when the view is made, so changes
            // made during loading still count.
            auto *body = new ShiftHistoryBody(texts, records, self ? self->searchText() : QString(),
                                              self && self->m_autoClosedOnly);
            if (self)
                self->m_body = body;
            return body;
        },
        std::move(settings));
    view->setObjectName(QStringLiteral("historyView"));
    m_list->addWidget(view, 1);
    bindAsyncValue(view, m_container, attendanceHistoryProvider(key));
}

}  // namespace quoven
