#pragma once

#include "core/texts/AppTexts.h"

#include <QString>
#include <optional>

namespace quoven {

struct ZnsMessageRecord;

// The texts of the Zalo message codes, in the active language.
QString znsMessageTypeText(const QString &type, const AppLocalizations &texts);
// The status's chip text: Sent, Pending, Failed, or Skipped for any other.
QString znsStatusText(const QString &status, const AppLocalizations &texts);
// The reason code's text; none for "".
std::optional<QString> znsReasonText(const QString &reason, const AppLocalizations &texts);
// The reason cell: "—" without a reason text, else the text with
// " · mã {error_code}" when the error code is set.
QString znsReasonCell(const ZnsMessageRecord &message, const AppLocalizations &texts);
QString znsWalletEntryTypeText(const QString &type, const AppLocalizations &texts);

}  // namespace quoven
