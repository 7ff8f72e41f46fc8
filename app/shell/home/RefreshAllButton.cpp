/*
 * Runs the app-wide reload as a detached task and takes the press action away while it runs.
 * start() marks the button busy and hands run() a guarded pointer; run() gives the action back
 * when the reload ends, whether it went well or failed.
 */
#include "shell/home/RefreshAllButton.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/DetachedTask.h"
#include "shell/home/ShellLog.h"
#include "ui/theme/Palette.h"

namespace quoven {

RefreshAllButton::RefreshAllButton(ProviderContainer &container, bool circular, double iconSize, bool vietnamese,
                                   QWidget *parent)
    : GlyphButton(QStringLiteral("refresh"), circular ? 42 : 44, circular ? 20 : iconSize, parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("refreshAll"));
    if (circular) {
        setBordered(true);
        setFill(palette::white, palette::pageBackground);
    } else {
        setFill(Qt::transparent, palette::hoverFill);
    }
    setVietnamese(vietnamese);
    setBusy(false);
}

void RefreshAllButton::setVietnamese(bool vietnamese)
{
    const QString label = vietnamese ? QStringLiteral("Làm mới") : QStringLiteral("Refresh");
    setToolTip(label);
    setSemanticLabel(label);
}

void RefreshAllButton::setBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        setOnPressed({});
    else
        setOnPressed([this] { start(); });
}

void RefreshAllButton::start()
{
    if (m_busy)
        return;
    setBusy(true);
    QPointer<RefreshAllButton> self(this);
    ProviderContainer *container = &m_container;
    runDetached([self, container] { return run(self, container); }, QStringLiteral("[refresh] làm mới tất cả"));
}

// Static, with a guarded pointer, because the button may be destroyed during the wait. The
// container is a plain pointer and has to outlive the reload.
QCoro::Task<> RefreshAllButton::run(QPointer<RefreshAllButton> self, ProviderContainer *container)
{
    std::exception_ptr failure;
    try {
        co_await refreshAllProviders(*container);
    } catch (...) {
        // The failure is kept until the button has its action back, and only then passed on to the
        // detached task.
        failure = std::current_exception();
    }
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace quoven
