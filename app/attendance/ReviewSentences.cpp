/*
 * Turns a failed attendance review into the sentence shown to the manager. The exception travels
 * as an exception_ptr, and the helpers rethrow it locally to learn its type. reviewDecisionFailure
 * asks answeredErrorCode for the server's code and picks the self-review sentence or the general
 * friendly one.
 */
#include "attendance/ReviewSentences.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"

namespace quoven {

QString selfReviewSentence(const AppLocalizations &texts)
{
    return pickText(texts,
                    QString::fromUtf8("Ca này là của chính bạn. Nhờ chủ quán hoặc một quản lý khác duyệt giúp — người "
                                      "tự duyệt ca của mình thì bản ghi không còn giá trị đối chiếu."),
                    QString::fromUtf8("This shift is your own. Ask the owner or another manager to review it — a record "
                                      "signed off by the person it belongs to is no longer independent evidence."));
}

// Looks at the type alone, not at hasResponse, so a time-out counts too. The pointer must hold an
// exception: rethrowing a null one is undefined behaviour.
bool isHttpClientFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &) {
        return true;
    } catch (...) {
    }
    return false;
}

std::optional<QString> answeredErrorCode(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &http) {
        // Without a response there is no body to take a code from, so control falls out of the try
        // to the nullopt below.
        if (http.hasResponse())
            return apiErrorCode(http.json);
    } catch (...) {
    }
    return std::nullopt;
}

QString reviewDecisionFailure(const std::exception_ptr &error, const AppLocalizations &texts)
{
    // An empty optional never equals a text, so a failure without a code goes on to the friendly
    // sentence.
    if (answeredErrorCode(error) == QStringLiteral("ATTENDANCE_SELF_REVIEW"))
        return selfReviewSentence(texts);
    return friendlyError(error, texts);
}

}  // namespace quoven
