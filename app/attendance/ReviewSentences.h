#pragma once

#include "core/texts/AppTexts.h"

#include <QString>
#include <exception>
#include <optional>

namespace quoven {

// The sentence for a manager who reviewed their own shift (the server's
// ATTENDANCE_SELF_REVIEW), the same for clock-ins and clock-out claims.
QString selfReviewSentence(const AppLocalizations &texts);

// Whether the failure is one of the HTTP client's: an answer with an error
// status (with a code or without one), and also a time-out or a lost
// connection, after which the server may have done the work all the same.
bool isHttpClientFailure(const std::exception_ptr &error);

// The error code of a failure the server answered, none for any other
// failure (no connection, a refused id, …).
std::optional<QString> answeredErrorCode(const std::exception_ptr &error);

// The sentence of a failed review decision: the self-review one for its
// code, else the friendly one.
QString reviewDecisionFailure(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
