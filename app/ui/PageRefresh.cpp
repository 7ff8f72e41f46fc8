/*
 * Runs a page's refresh either through the app-wide hub or by itself, depending on whether a
 * marked ancestor sits above the widget. Each show or parent change checks this again and adds or
 * removes the hub callback, with the weak hub pointer doubling as the record of being registered.
 * Outside a marked body, the refresh shortcut and refresh() start a coroutine that shows the ring
 * until the callback ends.
 */
#include "ui/PageRefresh.h"

#include "core/refresh/RefreshHub.h"
#include "core/refresh/RefreshLog.h"
#include "core/state/ProviderContainer.h"
#include "ui/theme/Palette.h"
#include "ui/ProgressRing.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace quoven {

namespace {

const char *const shellBodyProperty = "quovenShellPageBody";

QCoro::Task<> nothing()
{
    co_return;
}

}  // namespace

void markShellPageBody(QWidget *body)
{
    body->setProperty(shellBodyProperty, true);
}

bool isUnderShellPageBody(const QWidget *widget)
{
    // The walk starts at the parent, so the marked body itself does not count as being under one.
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->property(shellBodyProperty).toBool())
            return true;
    }
    return false;
}

PageRefresh::PageRefresh(ProviderContainer &container, Refresh onRefresh, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onRefresh(std::move(onRefresh))
    , m_ring(new ProgressRing(28, 2.5, palette::brandTeal, 1400, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
    m_ring->hide();
    auto *shortcut = new QShortcut(QKeySequence::Refresh, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &PageRefresh::refresh);
}

PageRefresh::~PageRefresh()
{
    if (auto hub = m_hub.lock())
        hub->removeRefresher(this);
}

bool PageRefresh::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        dependenciesChanged();
    return handled;
}

void PageRefresh::dependenciesChanged()
{
    const bool underShell = isUnderShellPageBody(this);
    auto hub = m_hub.lock();
    if (underShell && !hub) {
        hub = m_container.read(refreshHubProvider);
        if (!hub)
            return;
        // The hub holds this callback outside the widget's ownership, so it captures a guarded
        // pointer and yields an already finished task once the widget is gone.
        QPointer<PageRefresh> guard(this);
        hub->addRefresher(this, [guard]() -> QCoro::Task<> {
            if (!guard || !guard->m_onRefresh)
                return nothing();
            return guard->m_onRefresh();
        });
        m_hub = hub;
    } else if (!underShell && hub) {
        hub->removeRefresher(this);
        m_hub.reset();
    }
}

void PageRefresh::refresh()
{
    if (m_refreshing || isUnderShellPageBody(this) || !m_onRefresh)
        return;
    // QCoro lets a suspended coroutine run on after its task object is dropped, so nothing has to
    // hold the task.
    [[maybe_unused]] auto task = runRefresh(QPointer<PageRefresh>(this));
}

// Static, with a guarded pointer instead of this, because the page may be deleted while the
// refresh is suspended.
QCoro::Task<> PageRefresh::runRefresh(QPointer<PageRefresh> self)
{
    self->m_refreshing = true;
    self->m_ring->show();
    self->m_ring->raise();
    // Catching here lets a failed refresh still reach the code that clears the flag and hides the
    // ring; otherwise later refreshes would be ignored.
    try {
        co_await self->m_onRefresh();
    } catch (const std::exception &error) {
        qCWarning(lcRefresh).noquote() << "[refresh] làm mới trang thất bại:" << error.what();
    } catch (...) {
        qCWarning(lcRefresh).noquote() << "[refresh] làm mới trang thất bại";
    }
    if (!self)
        co_return;
    self->m_refreshing = false;
    self->m_ring->hide();
}

void PageRefresh::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 40 px down from the top, centred.
    m_ring->move((width() - m_ring->width()) / 2, 40 - m_ring->height() / 2);
}

}  // namespace quoven
