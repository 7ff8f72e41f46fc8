/*
 * Sorts whatever went wrong with a store deletion request into one StoreDeleteFailure and words it
 * for the owner in Vietnamese or English. The exception goes through storeDeleteFailureOf, which
 * consults the code table and then the HTTP status, and the resulting value goes to
 * storeDeleteFailureMessage. Nothing is stored between the two, so the e-mail and the waiting time
 * have to be handed to the second step by the caller.
 */
#include "store/StoreDeleteFailure.h"

#include "core/time/WaitTime.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

#include <utility>

namespace quoven {

namespace {

using F = StoreDeleteFailure;

// Compared exactly, upper and lower case included. A new server code needs a row here, and a new
// enum value also needs a case in storeDeleteFailureMessage. Some values have no row, such as
// nameMismatch, notFound and alreadyDeleting: they come from the status alone.
const std::pair<const char *, F> failureCodes[] = {
    {"REAUTH_WRONG_PASSWORD", F::wrongPassword},
    {"REAUTH_TOKEN_INVALID", F::tokenInvalid},
    {"REAUTH_TOKEN_STALE", F::tokenStale},
    {"REAUTH_IDENTITY_MISMATCH", F::identityMismatch},
    {"REAUTH_ACCOUNT_DISABLED", F::accountDisabled},
    {"REAUTH_APPLE_NO_EMAIL", F::appleNoEmail},
    {"REAUTH_APPLE_HIDDEN_EMAIL", F::appleHiddenEmail},
    {"REAUTH_EMAIL_RECENTLY_CHANGED", F::emailRecentlyChanged},
    {"REAUTH_METHOD_UNSUPPORTED", F::methodUnsupported},
    {"REAUTH_PROVIDER_DISABLED", F::providerDisabled},
    {"RATE_LIMITED", F::rateLimited},
    {"REAUTH_OTP_NOT_REQUESTED", F::otpNotRequested},
    {"REAUTH_OTP_EXPIRED", F::otpExpired},
    {"REAUTH_OTP_INVALID", F::otpInvalid},
    {"REAUTH_OTP_TOO_MANY_ATTEMPTS", F::otpTooManyAttempts},
    {"REAUTH_OTP_UNDELIVERABLE", F::otpUndeliverable},
    {"REAUTH_OTP_COOLDOWN", F::otpCooldown},
    {"REAUTH_OTP_SEND_FAILED", F::otpSendFailed},
    {"REAUTH_MISSING", F::evidenceMissing},
    {"REAUTH_AMBIGUOUS", F::evidenceAmbiguous},
    {"UNAUTHORIZED", F::sessionExpired},
};

// The fallback for a reply whose code is absent or not in the table. A bare 401 counts as a wrong
// password because the request carries a proof; an ended session is recognised by its UNAUTHORIZED
// code, never by the status.
F failureOfStatus(int status)
{
    switch (status) {
    case 400: return F::nameMismatch;
    case 401: return F::wrongPassword;
    case 404: return F::notFound;
    case 409: return F::alreadyDeleting;
    case 429: return F::rateLimited;
    default: return F::unknown;
    }
}

}  // namespace

// An exception_ptr can't be asked for its type, so the error is rethrown and sorted by the catch
// clauses. Nothing thrown that way leaves the function.
StoreDeleteFailure storeDeleteFailureOf(std::exception_ptr error)
{
    try {
        // std::rethrow_exception must not be given a null pointer. A null error skips the handlers
        // and ends as unknown.
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        // Asked first, since without a response there is neither a code nor a status to judge by.
        if (!failure.hasResponse())
            return F::network;
        // The code is more precise than the status: a 401 with REAUTH_TOKEN_STALE gives
        // tokenStale, while a 401 with an unlisted code runs through the loop and ends as
        // wrongPassword.
        if (const std::optional<QString> code = apiErrorCode(failure.json)) {
            for (const auto &[name, value] : failureCodes) {
                if (*code == QLatin1String(name))
                    return value;
            }
        }
        return failureOfStatus(failure.status);
    } catch (...) {
    }
    // Reached by a null error and by exceptions of other types, for example std::bad_alloc, which
    // the empty handler swallows.
    return F::unknown;
}

// Hands both wordings to pickText, which chooses by the language of t. Each case returns its own
// sentence except unknown, which breaks out to the general one at the end.
QString storeDeleteFailureMessage(StoreDeleteFailure failure, const AppLocalizations &t, const QString &email,
                                  int waitSeconds)
{
    // There is no default label, so a compiler that checks enum switches can point out a value
    // added without a sentence.
    switch (failure) {
    case F::wrongPassword:
        return pickText(t, QStringLiteral("Mật khẩu không đúng."), QStringLiteral("That password is not correct."));
    case F::tokenInvalid:
        return pickText(t, QStringLiteral("Không xác minh được tài khoản đó. Thử xác minh lại."),
                        QStringLiteral("That account could not be verified. Try verifying again."));
    // The 5 minutes are fixed text, as are the 24 hours and the 10 minutes further down. No value
    // from the reply feeds them, so they must be kept in step with the server by hand.
    case F::tokenStale:
        return pickText(t, QStringLiteral("Lần xác minh đó đã quá 5 phút. Bấm xác minh lại."),
                        QStringLiteral("That verification is more than 5 minutes old. Verify again."));
    case F::identityMismatch:
        // Without an e-mail the sentence below would have a gap after "Pick", so this wording
        // points to the signed-in account instead.
        if (email.isEmpty())
            return pickText(t,
                            QStringLiteral("Tài khoản vừa dùng không phải tài khoản của quán này. Hãy chọn đúng tài khoản "
                                           "đang đăng nhập, hoặc xác minh bằng mật khẩu."),
                            QStringLiteral("The account you just used is not the one that owns this store. Pick the "
                                           "account you are signed in with, or verify with your password."));
        return pickText(t,
                        QStringLiteral("Tài khoản vừa dùng không phải tài khoản của quán này. Hãy chọn đúng ") + email
                            + QStringLiteral(", hoặc xác minh bằng mật khẩu."),
                        QStringLiteral("The account you just used is not the one that owns this store. Pick ") + email
                            + QStringLiteral(" instead, or verify with your password."));
    case F::accountDisabled:
        return pickText(t, QStringLiteral("Tài khoản này đã bị vô hiệu hoá."), QStringLiteral("This account has been disabled."));
    case F::appleNoEmail:
        return pickText(t, QStringLiteral("Apple không trả về email nên không đối chiếu được. Hãy dùng cách xác minh khác."),
                        QStringLiteral("Apple returned no email, so it cannot be matched. Please use another method."));
    case F::appleHiddenEmail:
        return pickText(t, QStringLiteral("Apple đang giấu email của tài khoản này. Hãy dùng cách xác minh khác."),
                        QStringLiteral("Apple is hiding this account's email. Please use another method."));
    case F::emailRecentlyChanged:
        return pickText(t,
                        QStringLiteral("Email đăng nhập vừa được đổi trong 24 giờ qua. Hãy chờ hết 24 giờ, hoặc dùng mật "
                                       "khẩu."),
                        QStringLiteral("The sign-in email was changed in the last 24 hours. Wait for 24 hours, or use "
                                       "your password."));
    // This sentence, like those of providerDisabled and otpUndeliverable, says "above" and so
    // relies on the choice of methods standing over the message on the screen.
    case F::methodUnsupported:
        return pickText(t, QStringLiteral("Máy chủ không nhận cách xác minh này. Hãy chọn cách khác ở trên."),
                        QStringLiteral("The server does not accept this verification method. Pick another one above."));
    case F::providerDisabled:
        return pickText(t, QStringLiteral("Máy chủ chưa bật cách xác minh này. Hãy chọn cách khác ở trên."),
                        QStringLiteral("The server has not enabled this verification method. Pick another one above."));
    // Serves the RATE_LIMITED code and a bare 429 alike. The minute is fixed text and waitSeconds
    // is ignored here.
    case F::rateLimited:
        return pickText(t, QStringLiteral("Bạn đã thử quá nhiều lần. Chờ một phút rồi thử lại."),
                        QStringLiteral("Too many attempts. Wait a minute and try again."));
    // Quotes the label of the button that sends the code, as otpExpired and otpTooManyAttempts do,
    // so a renamed button means changing all three in both languages.
    case F::otpNotRequested:
        return pickText(t, QStringLiteral("Chưa có mã nào. Hãy bấm “Gửi mã” trước."),
                        QStringLiteral("No code yet. Tap “Send code” first."));
    case F::otpExpired:
        return pickText(t, QStringLiteral("Mã đã hết hạn (sống 10 phút). Hãy bấm “Gửi mã” để lấy mã mới."),
                        QStringLiteral("The code has expired (it lasts 10 minutes). Tap “Send code” for a new one."));
    // Asks for the same code again, while otpExpired and otpTooManyAttempts send the owner for a
    // new one. Mixing these up would make people discard a code that still works.
    case F::otpInvalid:
        return pickText(t, QStringLiteral("Mã không đúng. Gõ lại — mã cũ vẫn còn dùng được."),
                        QStringLiteral("That code is not correct. Type it again — the code is still valid."));
    case F::otpTooManyAttempts:
        return pickText(t, QStringLiteral("Sai quá nhiều lần nên mã này đã bị huỷ. Hãy bấm “Gửi mã” để lấy mã mới."),
                        QStringLiteral("Too many wrong tries, so this code was cancelled. Tap “Send code” for a new one."));
    case F::otpUndeliverable:
        return pickText(t,
                        QStringLiteral("Tài khoản này không có email nhận được thư. Hãy chọn cách xác minh khác ở trên."),
                        QStringLiteral("This account has no email we can send to. Pick another way to verify above."));
    // The one case that reads waitSeconds. The parameter defaults to 0, so a caller that may get a
    // cooldown has to pass the real wait. formatWaitTime receives the same t, which keeps the wait
    // in the language of the sentence around it.
    case F::otpCooldown:
        return pickText(t, QStringLiteral("Vừa gửi một mã rồi. Chờ ") + formatWaitTime(waitSeconds, t)
                               + QStringLiteral(" rồi thử lại."),
                        QStringLiteral("A code was just sent. Wait ") + formatWaitTime(waitSeconds, t)
                            + QStringLiteral(" and try again."));
    case F::otpSendFailed:
        return pickText(t,
                        QStringLiteral("Không gửi được mã lúc này. Thử lại sau ít phút, hoặc chọn cách xác minh khác."),
                        QStringLiteral("We could not send the code right now. Try again in a few minutes, or pick "
                                       "another way to verify."));
    case F::evidenceMissing:
        return pickText(t, QStringLiteral("Chưa có chứng cứ xác minh cho cách đang chọn."),
                        QStringLiteral("No verification evidence for the selected method."));
    // storeDeletionBody chooses the evidence in an else-if chain, so a body built there carries at
    // most one kind.
    case F::evidenceAmbiguous:
        return pickText(t,
                        QStringLiteral("Lệnh gửi lên mang hai loại chứng cứ cùng lúc. Hãy chọn lại cách xác minh rồi thử "
                                       "lại."),
                        QStringLiteral("The request carried two kinds of evidence at once. Pick the verification "
                                       "method again and retry."));
    // Can arrive with the same 401 as a wrong password, which is why the sentence clears the
    // password explicitly.
    case F::sessionExpired:
        return pickText(t,
                        QStringLiteral("Phiên đăng nhập đã hết hạn. Hãy đăng nhập lại rồi mở lại màn này — mật khẩu của "
                                       "bạn không có gì sai."),
                        QStringLiteral("Your session has expired. Sign in again and reopen this screen — there is "
                                       "nothing wrong with your password."));
    // Comes from a 400 without a known code; a 400 with REAUTH_MISSING gives evidenceMissing
    // instead.
    case F::nameMismatch:
        return pickText(t, QStringLiteral("Tên quán không khớp."), QStringLiteral("The store name does not match."));
    case F::alreadyDeleting:
        return pickText(t, QStringLiteral("Quán đã bắt đầu bị xoá, không dừng lại được nữa."),
                        QStringLiteral("Deletion has already started and can no longer be stopped."));
    case F::notFound:
        return pickText(t, QStringLiteral("Không tìm thấy quán này."), QStringLiteral("This store was not found."));
    case F::network:
        return pickText(t, QStringLiteral("Không gửi được. Kiểm tra mạng rồi thử lại."),
                        QStringLiteral("Could not send. Check your connection and try again."));
    case F::unknown:
        break;
    }
    // Also catches an enum value that has no case, so each path through the function returns a
    // sentence.
    return pickText(t, QStringLiteral("Không gửi được yêu cầu xoá. Thử lại sau."),
                    QStringLiteral("Could not send the deletion request. Try again later."));
}

}  // namespace quoven
