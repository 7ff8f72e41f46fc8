/*
 * Picks the sentence for a failed upload by rethrowing the stored exception and sorting it by
 * type. An oversized image has its own text, an HTTP failure goes through httpFailureText, and
 * whatever gets no sentence there or is of another type ends in otherwiseText.
 */
#include "core/upload/UploadErrorText.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorMessages.h"
#include "core/errors/FriendlyError.h"
#include "core/errors/ImageFailures.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

namespace quoven {

namespace {

QString tooLargeText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Ảnh quá lớn (tối đa 5 MB). Hãy chọn ảnh nhỏ hơn."),
                    QStringLiteral("The image is too large (max 5 MB). Please choose a smaller one."));
}

QString otherwiseText(const AppLocalizations &texts, const std::optional<QString> &fallback)
{
    if (fallback)
        return *fallback;
    return pickText(texts, QStringLiteral("Tải ảnh thất bại"), QStringLiteral("Upload failed"));
}

std::optional<QString> httpFailureText(const HttpFailure &failure, const std::exception_ptr &error,
                                       const AppLocalizations &texts)
{
    // The error code in the reply body outranks the status, so a 413 whose code has its own
    // sentence does not reach the switch.
    if (auto sentence = imageErrorMessage(apiErrorCode(failure.json), texts))
        return sentence;
    // Tested before the switch because without a response there is no status to choose by.
    if (!failure.hasResponse() || failure.status == 403)
        return friendlyError(error, texts);
    switch (failure.status) {
    case 409:
        return pickText(texts, QStringLiteral("Kho ảnh chưa được bật trên máy chủ. Vui lòng báo bộ phận hỗ trợ."),
                        QStringLiteral("Image storage isn't enabled on the server yet. Please contact support."));
    case 413:
        return tooLargeText(texts);
    case 429:
        return pickText(texts, QStringLiteral("Quán đã tải quá nhiều ảnh trong một giờ. Vui lòng thử lại sau."),
                        QStringLiteral("Too many images uploaded for this store in the past hour. Please try again later."));
    // No sentence here, for a 500 say, lets the caller use its fallback.
    default:
        return std::nullopt;
    }
}

}  // namespace

QString uploadErrorText(const std::exception_ptr &error, const AppLocalizations &texts,
                        const std::optional<QString> &fallback)
{
    // std::rethrow_exception must not be given a null pointer.
    if (!error)
        return otherwiseText(texts, fallback);
    try {
        std::rethrow_exception(error);
    } catch (const ImageTooLarge &) {
        return tooLargeText(texts);
    } catch (const HttpFailure &failure) {
        if (auto text = httpFailureText(failure, error, texts))
            return *text;
    } catch (...) {
    }
    return otherwiseText(texts, fallback);
}

}  // namespace quoven
