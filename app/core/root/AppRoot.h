#pragma once

#include "core/state/ProviderContainer.h"

#include <QString>
#include <QWidget>

namespace quoven {

class AppLocalizations;
class AppRouter;

// "Quoven Chủ quán" in Vietnamese, "Quoven Owner" otherwise.
QString appTitleFor(const AppLocalizations &texts);

// A notification's route: every list reloads, then the router opens the
// route (through its guard, like any other location).
void openRouteFromNotification(ProviderContainer &container, AppRouter &router, const QString &route);

// The widget start-up places in the main window: the router's view with
// every location registered, the forced password gate, and the window title
// following the language.
class AppRoot : public QWidget
{
    Q_OBJECT
public:
    explicit AppRoot(ProviderContainer &container, QWidget *parent = nullptr);
    ~AppRoot() override;

    AppRouter &router() const { return *m_router; }
    QString title() const { return m_title; }

Q_SIGNALS:
    void titleChanged(const QString &title);

private:
    ProviderContainer &m_container;
    AppRouter *m_router = nullptr;
    QString m_title;
};

}  // namespace quoven
