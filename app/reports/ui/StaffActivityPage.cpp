/*
 * Loads the activity log of a date range and shows it with its range bar and section bar.
 * subscribe listens to the provider of the current range and passes each value to the async view,
 * which calls buildLog when it needs a new log view. The page holds the filter choices and the
 * shared search, gives them to each new view and takes changed choices back through
 * onChoicesChanged, so they outlast a single view. m_from and m_to must be set before subscribe,
 * as both the provider key and buildLog read them.
 */
#include "reports/ui/StaffActivityPage.h"

#include "ui/FriendlyAsyncSettings.h"
#include "ui/dates/StoreTime.h"
#include "reports/StaffActivityProviders.h"
#include "core/state/Watch.h"
#include "ui/PageSearchFlag.h"
#include "ui/AsyncValueView.h"
#include "ui/PageRefresh.h"
#include "ui/ReportsSectionBar.h"
#include "ui/dates/DateRangeBar.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

// m_to copies m_from instead of asking for today again, so the two cannot differ around midnight.
// This relies on m_from being declared before m_to.
StaffActivityPage::StaffActivityPage(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_texts(appTextsOf(container))
    , m_from(todayIsoDate())
    , m_to(m_from)
{
    setObjectName(QStringLiteral("staff-activity"));
    ProviderContainer *c = &container;
    const QPointer<StaffActivityPage> self(this);

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("activity-range"));
    auto *section = new ReportsSectionBar(container, ReportSection::activity, m_settings.replaceLocation, m_rangeBar);
    section->setObjectName(QStringLiteral("activity-section-bar"));
    column->addWidget(section);

    AsyncViewSettings faces = loadViewSettings(m_texts);
    const QString failure = pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    faces.errorText = [failure](const std::exception_ptr &) -> std::optional<QString> { return failure; };
    // Reads the range when the user retries, so it reloads the range on the page now, not the one
    // it opened with.
    faces.onRetry = [self, c] {
        if (self)
            c->invalidate(staffActivityLogProvider(activityRangeKey(self->m_from, self->m_to)));
    };
    m_view = new AsyncValueView<StaffActivityLog>(
        [self](const StaffActivityLog &log, bool reloadFailed) -> QWidget * {
            return self ? self->buildLog(log, reloadFailed) : new QWidget;
        },
        std::move(faces));
    m_view->setObjectName(QStringLiteral("activity-view"));
    column->addWidget(m_view, 1);

    // The current text is read once for the first log view; the watcher then handles changes. If
    // no log view exists, the text waits in m_sharedSearch until buildLog passes it on.
    if (m_settings.searchText) {
        m_sharedSearch = container.read(*m_settings.searchText);
        watch(this, container, *m_settings.searchText, [self](const QString &text) {
            if (!self || text == self->m_sharedSearch)
                return;
            self->m_sharedSearch = text;
            if (self->m_log)
                self->m_log->setSharedSearch(text);
        });
    }

    // Pull-to-refresh reloads the range and completes at once.
    m_refresh = new PageRefresh(
        container,
        [self, c]() -> QCoro::Task<> {
            if (self)
                c->invalidate(staffActivityLogProvider(activityRangeKey(self->m_from, self->m_to)));
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    // Has to follow the creation of m_view, which the listener writes to.
    subscribe();
    keepPageSearchOn();
}

// Uses the container, held by reference, so the container must outlive the page.
StaffActivityPage::~StaffActivityPage()
{
    turnPageSearchOnAfterPage(m_container, m_settings.pageSearchActive);
}

void StaffActivityPage::keepPageSearchOn()
{
    turnPageSearchOn(m_container, m_settings.pageSearchActive);
}

// m_log can still point to the last log view while another face, such as loading, is showing;
// comparing it with the current face rules that out.
StaffActivityLogView *StaffActivityPage::logView() const
{
    return m_log && m_view->face() == m_log ? m_log.data() : nullptr;
}

QWidget *StaffActivityPage::buildLog(const StaffActivityLog &log, bool reloadFailed)
{
    StaffActivityLogView::Settings settings;
    settings.multiDay = m_from != m_to;
    settings.reloadFailed = reloadFailed;
    settings.choices = m_choices;
    settings.sharedSearch = m_sharedSearch;
    // A reload of the same range (a live order event, a refresh) keeps the
    // reader's place; another range starts at the top.
    const QString key = activityRangeKey(m_from, m_to);
    // The offset comes from the former log view, so it must be read before m_log and m_logKey are
    // overwritten below.
    if (m_log && m_logKey == key)
        settings.scrollOffset = m_log->list()->scrollOffset();
    m_logKey = key;
    const QPointer<StaffActivityPage> self(this);
    settings.onChoicesChanged = [self](const ActivityLogChoices &choices) {
        if (self)
            self->m_choices = choices;
    };
    // Copies the log, so the view does not depend on the reference passed in.
    auto *view = new StaffActivityLogView(std::make_shared<const StaffActivityLog>(log), m_texts, std::move(settings));
    m_log = view;
    // The zero timer waits until control is back in the event loop, by when the new view has been
    // handed to the async view.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->keepPageSearchOn();
    });
    return view;
}

void StaffActivityPage::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    // Stored before the range bar is told: if the bar calls back with the same dates, the test
    // above stops it.
    m_from = from;
    m_to = to;
    m_rangeBar->setRange(from, to);
    subscribe();
}

void StaffActivityPage::subscribe()
{
    const QString key = activityRangeKey(m_from, m_to);
    if (key == m_subscribedKey)
        return;
    m_subscribedKey = key;
    const QPointer<StaffActivityPage> self(this);
    m_sub = m_container.listen(
        staffActivityLogProvider(key),
        [self](const AsyncValue<StaffActivityLog> &value) {
            if (!self)
                return;
            // Goes first because it may call buildLog and replace m_log. A view just built already
            // has the right span, so setMultiDay returns at once for it.
            self->m_view->setValue(value);
            // The same activities over a range of another span keep their
            // rows, with the times written for the new span.
            if (StaffActivityLogView *log = self->logView())
                log->setMultiDay(self->m_from != self->m_to);
        },
        true);
}

void StaffActivityPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same 600 px as activityNarrowBelow in the log view; change both together if the bar and
    // the log are to switch at one width.
    m_rangeBar->setCompact(event->size().width() < 600);
}

}  // namespace quoven
