#pragma once

#include "ui/router/AppRouter.h"
#include "core/state/ProviderContainer.h"

#include <QList>
#include <functional>

class QWidget;

namespace quoven {

// Every location of the app under its final path, with the page each one
// shows. "/login" sits behind the splash gate.
// `router` is the one that shows them (pages that move on by themselves, such
// as the sign-in page's link to sign-up, go through it).
QList<RouteDef> appRoutes(ProviderContainer &container, AppRouter &router);

// The signed-in frame that hosts every page inside the shell.
std::function<ShellHost *()> appShellFactory(ProviderContainer &container, AppRouter &router);
// The store set-up wizard the shell shows while set-up steps are open, with
// the shop networks panel handed in and "Support" going through `router`.
std::function<QWidget *(ProviderContainer &)> appStoreSetupWizardFactory(AppRouter &router);

// The welcome tour's layer around the routed pages: given the router's view,
// the widget to show in its place (holding the view). Empty: the view is
// shown as it is.
using PageLayer = std::function<QWidget *(QWidget *page)>;
PageLayer appWelcomeTourLayer(ProviderContainer &container);

}  // namespace quoven
