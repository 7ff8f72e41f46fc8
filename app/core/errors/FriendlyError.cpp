/*
 * Turns an exception into one sentence a screen can show, and separately decides whether it means
 * the server was out of reach. The exception_ptr overloads rethrow to obtain a reference and hand
 * it to the reference overloads, which do the sorting. Programming errors are picked out first,
 * then HttpFailure, and the rest get the general sentence. An HTTP failure runs through message
 * tables and status checks in a fixed order where the first match wins, so moving a step changes
 * which sentence users see.
 */
#include "core/errors/FriendlyError.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorMessages.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/HttpFailure.h"
#include "core/net/JsonBody.h"
#include "core/texts/AppTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <variant>

Q_LOGGING_CATEGORY(lcErrors, "quoven.errors")

namespace quoven {

namespace {

QString somethingWentWrong(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
}

QString networkError(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn."),
                    QStringLiteral("Network error. Check your connection."));
}

// The decoded reply body; the raw bytes are decoded here when the client
// left the JSON empty.
QJsonValue bodyOf(const HttpFailure &failure)
{
    // Only undefined counts as empty here: a JSON null is returned as it is, and an empty body
    // leaves the value undefined.
    if (!failure.json.isUndefined() || failure.body.isEmpty())
        return failure.json;
    return decodeJsonBody(failure.body);
}

bool isNoReplyNetworkKind(HttpFailureKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enum values will point
    // here when a kind is added. A bad certificate or a cancellation does not count as a network
    // loss.
    switch (kind) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
    case HttpFailureKind::connectionError:
        return true;
    case HttpFailureKind::badCertificate:
    case HttpFailureKind::badResponse:
    case HttpFailureKind::cancel:
    case HttpFailureKind::unknown:
        break;
    }
    return false;
}

QString httpFailureSentence(const HttpFailure &failure, const AppLocalizations &texts)
{
    // The code tables come before the status checks, so a 401 whose code the password table knows
    // gets that table's sentence instead of the general one.
    const QJsonValue body = bodyOf(failure);
    const std::optional<QString> code = apiErrorCode(body);
    if (auto s = imageErrorMessage(code, texts))
        return *s;
    if (auto s = passwordErrorMessage(code, texts))
        return *s;
    if (auto s = reauthErrorMessage(code, texts))
        return *s;
    if (auto s = biometricErrorMessage(code, texts))
        return *s;
    if (auto s = orderErrorMessage(body, texts))
        return *s;
    if (auto s = orderingPausedMessage(body, texts))
        return *s;
    // Without a reply the status is taken as 0, which matches none of the status checks below.
    const int status = failure.hasResponse() ? failure.status : 0;
    if (status == 413)
        return pickText(texts, QStringLiteral("Dữ liệu gửi lên quá lớn — hãy rút gọn rồi thử lại."),
                        QStringLiteral("The data sent is too large — shorten it and try again."));
    // This returns before serviceErrorMessage is asked, so the server's own text is not shown for
    // a 401 or a 5xx: a 500 with a message in its body still gives the general sentence.
    if (status == 401 || status >= 500)
        return somethingWentWrong(texts);
    if (!failure.hasResponse() && isNoReplyNetworkKind(failure.kind))
        return networkError(texts);
    // A missing code is an empty optional, which compares unequal to the string, so such replies
    // go on to the service table.
    if (code == QLatin1String("PASSWORD_CHANGE_REQUIRED"))
        return pickText(texts,
                        QStringLiteral("Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình trước khi tiếp tục."),
                        QStringLiteral("For your security, set a new password of your own before continuing."));
    if (auto s = serviceErrorMessage(body, texts))
        return *s;
    // A reply below 500 without usable text, or no reply for another reason
    // (a bad certificate, a cancellation, an unclassified failure).
    return networkError(texts);
}

void logProgrammingError(const std::exception &error)
{
    qCWarning(lcErrors).noquote() << QStringLiteral("🔴 friendlyError nhận một LỖI LẬP TRÌNH — đây KHÔNG phải lỗi mạng: ")
                                         + errorTypeName(error) + QStringLiteral(": ")
                                         + QString::fromUtf8(error.what());
}

}  // namespace

bool isProgrammingError(const std::exception &error)
{
    // The casts also match subclasses: std::out_of_range passes as a logic_error, and
    // std::bad_any_cast as a bad_cast. The types after logic_error derive from std::exception on
    // their own, so each needs its own test; a plain std::runtime_error gives false.
    return dynamic_cast<const std::logic_error *>(&error) || dynamic_cast<const std::bad_cast *>(&error)
        || dynamic_cast<const std::bad_typeid *>(&error) || dynamic_cast<const std::bad_optional_access *>(&error)
        || dynamic_cast<const std::bad_variant_access *>(&error)
        || dynamic_cast<const std::bad_function_call *>(&error) || dynamic_cast<const std::bad_weak_ptr *>(&error)
        || dynamic_cast<const std::bad_alloc *>(&error);
}

QString friendlyError(const std::exception &error, const AppLocalizations &texts)
{
    // The try also covers the logging, so an exception thrown while writing the log line still
    // ends in the general sentence.
    try {
        if (isProgrammingError(error)) {
            logProgrammingError(error);
            return somethingWentWrong(texts);
        }
        if (const auto *failure = dynamic_cast<const HttpFailure *>(&error))
            return httpFailureSentence(*failure, texts);
    } catch (...) {
        // Mapping must never fail; the general sentence is always right.
    }
    return somethingWentWrong(texts);
}

QString friendlyError(const std::exception_ptr &error, const AppLocalizations &texts)
{
    if (!error)
        return somethingWentWrong(texts);
    try {
        // The caught reference is valid only inside the handler, so the sentence is built there. A
        // thrown value that is not a std::exception gets the general sentence.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return friendlyError(e, texts);
    } catch (...) {
    }
    return somethingWentWrong(texts);
}

bool isServerUnreachableError(const std::exception &error)
{
    const auto *failure = dynamic_cast<const HttpFailure *>(&error);
    if (!failure)
        return false;
    if (!failure->hasResponse())
        return isNoReplyNetworkKind(failure->kind);
    // The code is checked before the status, so a 400 carrying an UPSTREAM_ code still counts as
    // unreachable.
    const std::optional<QString> code = apiErrorCode(bodyOf(*failure));
    if (code && code->startsWith(QLatin1String("UPSTREAM_")))
        return true;
    switch (failure->status) {
    case 502:
    case 504:
        return true;
    case 503:
        // A 503 with the code BUSY is an answer from the server itself. A 503 without a code
        // counts as unreachable, since an empty optional differs from the string.
        return code != QLatin1String("BUSY");
    default:
        return false;
    }
}

bool isServerUnreachableError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return isServerUnreachableError(e);
    } catch (...) {
    }
    return false;
}

}  // namespace quoven
