#pragma once

#include "core/state/Providers.h"
#include "menu/SignatureRecords.h"

#include <QJsonObject>

namespace quoven {

// The current store's signature-dishes settings document, unconverted, and
// its signature report. Both are kept for the session, rebuilt on a store
// change, stay loading (asking nothing) while no store is chosen, and are in
// the app-wide reset list.
extern const AsyncProvider<QJsonObject> signatureSettingsProvider;
extern const AsyncProvider<SignatureReport> signatureReportProvider;

}  // namespace quoven
