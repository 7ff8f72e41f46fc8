#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <functional>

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
bool openLegalPage(PlatformServices *services, const QString &address);

// How screens open a legal page: address → opened. Tests replace it to see
// which page was asked for and to make the opening fail.
using LegalPageOpener = std::function<bool(const QString &address)>;
extern const Provider<LegalPageOpener> legalPageOpenerProvider;

}  // namespace quoven
