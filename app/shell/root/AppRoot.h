#pragma once

#include "shell/root/AppRoutes.h"
#include "core/state/ProviderContainer.h"
#include "ui/theme/AppTheme.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QWindow;

namespace quoven {

class AppLocalizations;
class AppRouter;
class AppThemeScope;
class ForcedPasswordGate;
class StoreFrozenGate;
class TermsGateWatcher;

// "Quoven Chủ quán" in Vietnamese, "Quoven Owner" otherwise.
QString appTitleFor(const AppLocalizations &texts);

// A notification's route: every list reloads, then the router opens the
// route (through its guard, like any other location).
void openRouteFromNotification(ProviderContainer &container, AppRouter &router, const QString &route);

// The widget start-up places in the main window: the router with every
// location registered, inside the layers every routed page is drawn in
// (outside in: the theme, the forced password gate, the terms gate, the
// frozen-store gate, the welcome tour layer), the window title following the
// language, and the app-wide services started after the first frame.
class AppRoot : public QWidget
{
    Q_OBJECT
public:
    explicit AppRoot(ProviderContainer &container, QWidget *parent = nullptr);
    ~AppRoot() override;

    AppRouter &router() const { return *m_router; }
    QString title() const { return m_title; }
    const AppTheme &theme() const { return m_theme; }

    AppThemeScope *themeScope() const { return m_themeScope; }
    ForcedPasswordGate *passwordGate() const { return m_passwordGate; }
    TermsGateWatcher *termsGate() const { return m_termsGate; }
    StoreFrozenGate *storeFrozenGate() const { return m_frozenGate; }
    bool rootServicesStarted() const { return m_servicesStarted; }
    // The services start by themselves after the window's first frame; a
    // start that keeps the window hidden starts them here. Once only.
    void startServices();

    // Places `layer` (the welcome tour) between the frozen-store gate and the
    // router's view; an empty one shows the view as it is.
    void setWelcomeTourLayer(PageLayer layer);

Q_SIGNALS:
    void titleChanged(const QString &title);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    const AppTheme m_theme;
    AppRouter *m_router = nullptr;
    AppThemeScope *m_themeScope = nullptr;
    StoreFrozenGate *m_frozenGate = nullptr;
    ForcedPasswordGate *m_passwordGate = nullptr;
    TermsGateWatcher *m_termsGate = nullptr;
    QPointer<QWidget> m_tourLayer;
    QString m_title;
    bool m_servicesStarted = false;
    bool m_servicesQueued = false;
    QPointer<QWindow> m_watchedWindow;
};

}  // namespace quoven
