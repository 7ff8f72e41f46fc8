#pragma once

#include "shell/home/ShellWidgets.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace quoven {

class ProviderContainer;

// Reloads every list of the app; while a reload runs it has no action, so
// a second press does nothing.
class RefreshAllButton : public GlyphButton
{
    Q_OBJECT
public:
    // `circular`: the wide header's bordered 42 px look; else a plain icon.
    RefreshAllButton(ProviderContainer &container, bool circular, double iconSize, bool vietnamese,
                     QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }
    // The tooltip and spoken label in the language in force.
    void setVietnamese(bool vietnamese);

private:
    void start();
    void setBusy(bool busy);
    static QCoro::Task<> run(QPointer<RefreshAllButton> self, ProviderContainer *container);

    ProviderContainer &m_container;
    bool m_busy = false;
};

}  // namespace quoven
