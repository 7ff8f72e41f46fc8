#pragma once

#include <QString>
#include <exception>

namespace quoven {

class AppLocalizations;
class HttpFailure;

// One sentence in the table's language for any failure a screen may show.
// Never fails; never shows a raw error. Programming errors are written to the
// development log and answered with the general sentence.
QString friendlyError(const std::exception_ptr &error, const AppLocalizations &texts);
QString friendlyError(const std::exception &error, const AppLocalizations &texts);

// Whether a failure means the server could not be reached (no reply, a
// gateway failure, an upstream code), as opposed to an answer.
bool isServerUnreachableError(const std::exception_ptr &error);
bool isServerUnreachableError(const std::exception &error);

// An error of the program itself (a broken precondition, a bad cast, an
// empty optional read) rather than an outcome the app expects.
bool isProgrammingError(const std::exception &error);

}  // namespace quoven
