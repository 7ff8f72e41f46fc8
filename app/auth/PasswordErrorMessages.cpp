/*
 * Turns a failure of the password forms into one sentence for the user. The API reply is taken out
 * of the exception first, then its code is tried against tables from the most specific to the most
 * general, and a fallback ends the chain. passwordChangeErrorMessage adds its own codes in front
 * and hands the rest to passwordFormErrorMessage. The Google texts and the check before sending
 * stand apart from that chain.
 */
#include "auth/PasswordErrorMessages.h"

#include "auth/GoogleDesktopFailures.h"
#include "auth/PasswordRules.h"
#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorMessages.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

namespace quoven {

namespace {

// The reply body of an API error (a failure the server answered); none for
// anything else.
std::optional<QJsonValue> apiBodyOfPasswordFailure(const std::exception_ptr &failure)
{
    // Rethrowing a null exception_ptr is undefined, so this must come before the try.
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        // An HttpFailure without a response leaves the try and gives none, like any other
        // exception.
        if (http.hasResponse())
            return http.json;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

QString somethingWentWrongText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
}

QString passwordRequiredText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Vui lòng nhập mật khẩu"), QStringLiteral("Password is required"));
}

QString passwordChangeErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    if (const std::optional<QJsonValue> body = apiBodyOfPasswordFailure(failure)) {
        const std::optional<QString> code = apiErrorCode(*body);
        // A reply without a code is an empty optional, which equals none of these strings, so it
        // drops through to the general texts.
        if (code == u"WRONG_PASSWORD")
            return pickText(texts, QStringLiteral("Mật khẩu không đúng."), QStringLiteral("That password is not correct."));
        if (code == u"ACCOUNT_DISABLED") {
            return pickText(texts, QStringLiteral("Tài khoản này đã bị vô hiệu hoá."),
                            QStringLiteral("This account has been disabled."));
        }
        if (code == u"ACCOUNT_LOCKED") {
            return pickText(texts,
                            QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp."),
                            QStringLiteral("Your account has been temporarily locked by Quoven. Contact Quoven support "
                                           "for help."));
        }
        if (std::optional<QString> reauth = reauthErrorMessage(code, texts))
            return *reauth;
    }
    // Passes the whole failure on, so the body is read again there. The fallback is always set, so
    // a lost connection shows "Something went wrong" in this form and not the network sentence.
    return passwordFormErrorMessage(failure, texts, somethingWentWrongText(texts));
}

QString passwordFormErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts,
                                 const std::optional<QString> &fallback)
{
    if (const std::optional<QJsonValue> body = apiBodyOfPasswordFailure(failure)) {
        const std::optional<QString> code = apiErrorCode(*body);
        // Tested before the shared rule table, so this code keeps the sentence with the
        // 12-character minimum.
        if (code == u"PASSWORD_TOO_WEAK") {
            return pickText(texts,
                            QStringLiteral("Tài khoản này có vai trò nền tảng Quoven (hỗ trợ / đối tác) nên mật khẩu mới "
                                           "phải có ít nhất 12 ký tự. Hãy nhập mật khẩu dài hơn rồi gửi lại."),
                            QStringLiteral("This account has a Quoven platform role (support / affiliate), so the new "
                                           "password must be at least 12 characters. Enter a longer password and try "
                                           "again."));
        }
        if (std::optional<QString> rule = passwordErrorMessage(code, texts))
            return *rule;
        // Needs the whole body, not just the code.
        if (std::optional<QString> service = serviceErrorMessage(*body, texts))
            return *service;
    }
    // Tests for presence, not content: a fallback that is set but empty is returned as it is.
    if (fallback)
        return *fallback;
    // Reached for any failure without a known text, including a server reply that no table
    // recognises.
    return pickText(texts, QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn."),
                    QStringLiteral("Network error. Check your connection."));
}

QString googleErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    bool noToken = false;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const GoogleDesktopLoi &error) {
        // Only this one message gets its own sentence; other errors of the same type share the
        // general one.
        noToken = error.message() == u"missing_id_token";
    } catch (...) {
    }
    if (noToken) {
        return pickText(texts, QStringLiteral("Google không gửi về mã xác minh. Thử lại; nếu vẫn lỗi, dùng mật khẩu."),
                        QStringLiteral("Google did not send back a verification token. Try again; if it keeps "
                                       "failing, use your password."));
    }
    // A null failure ends here too.
    return pickText(texts, QStringLiteral("Xác minh bằng Google chưa xong. Thử lại, hoặc dùng mật khẩu."),
                    QStringLiteral("Google verification didn't complete. Try again, or use your password."));
}

// The first problem found is the only one reported, so the order of the checks decides what the
// user reads.
std::optional<QString> newPasswordProblem(const QString &newPassword, const QString &confirm,
                                          const AppLocalizations &texts)
{
    // Must precede the length check, which an empty password would also fail. A password of spaces
    // only passes this step.
    if (newPassword.isEmpty())
        return passwordRequiredText(texts);
    if (!meetsMinPasswordLength(newPassword)) {
        return pickText(texts, QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự"),
                        QStringLiteral("Password must be at least 8 characters"));
    }
    // Counts bytes, not letters: 24 letters of 3 bytes make 72 and pass, 25 make 75 and are
    // refused.
    if (exceedsPasswordByteLimit(newPassword)) {
        return pickText(texts, QStringLiteral("Mật khẩu quá dài (tối đa 72 byte — chữ có dấu tính 2–3 byte)."),
                        QStringLiteral("Password is too long (max 72 bytes — accented letters take 2–3 bytes)."));
    }
    // Compares exactly, so case and spaces matter.
    if (newPassword != confirm) {
        return pickText(texts, QStringLiteral("Mật khẩu xác nhận không khớp"), QStringLiteral("Passwords don't match"));
    }
    return std::nullopt;
}

}  // namespace quoven
