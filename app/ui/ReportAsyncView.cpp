/*
 * Classifies a failed report request by the HTTP status it carries. The public functions compare
 * the status that refusedStatus extracts, so a null error, a failure without a response and any
 * other exception all count as 0 and get the general sentence.
 */
#include "ui/ReportAsyncView.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"

namespace quoven {

namespace {

int refusedStatus(const std::exception_ptr &error)
{
    if (!error)
        return 0;
    try {
        // Rethrowing is how the type behind an exception_ptr can be matched.
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        return failure.hasResponse() ? failure.status : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

bool isReportRefusal(const std::exception_ptr &error)
{
    const int status = refusedStatus(error);
    return status == 400 || status == 403;
}

bool isAccessRefusal(const std::exception_ptr &error)
{
    return refusedStatus(error) == 403;
}

QString reportErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts)
{
    if (refusedStatus(error) == 400)
        return friendlyError(error, texts);
    return pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
}

}  // namespace quoven
