#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

class QObject;

namespace quoven {

class PlatformServices;

// The service's public web pages the app links to. They are build settings
// (QUOVEN_TERMS_URL, QUOVEN_PRIVACY_URL, QUOVEN_ACCOUNT_DELETION_URL) so a
// deployment can point them at its own site.
QString termsOfServiceUrl();
QString privacyPolicyUrl();
QString accountDeletionHelpUrl();
// The support desk's address for what cannot be done in the app.
QString supportDeskEmail();

// Opens a page in the external browser, never inside the app; true when the
// browser took it. Anything that goes wrong is logged and answers false.
QCoro::Task<bool> openLegalPage(PlatformServices *services, QString address);

// How screens open a legal page: address → opened. Tests replace it to see
// which page was asked for and to make the opening fail.
using LegalPageOpener = std::function<QCoro::Task<bool>(QString address)>;
extern const Provider<LegalPageOpener> legalPageOpenerProvider;

// Opens the page with the container's opener without waiting for it, and
// hands the answer to `then` while `receiver` (the screen that asked) is
// still there; a screen closed meanwhile hears nothing.
void openLegalPageThen(ProviderContainer &container, QString address, QObject *receiver,
                       std::function<void(bool opened)> then);

}  // namespace quoven
