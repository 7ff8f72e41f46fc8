/*
 * Turns a failed sign-in into the one sentence the page shows, in the user's language. Both entry
 * points first flatten the exception into a small view, then test it from the most specific clue
 * to the least. The social variant tries identity codes and hands the rest to the password
 * variant, which ends in a general sentence. Some sentences have their own functions because the
 * page recognises them by comparing text, so the shown and the compared wording must come from the
 * same place.
 */
#include "auth/ui/LoginErrorMessage.h"

#include "auth/OAuthErrorTexts.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

#include <optional>

namespace quoven {

namespace {

// What the message functions need from an exception. isApiError is true for any HttpFailure, even
// one without a response, so it does not mean that the server answered.
struct ApiFailureView
{
    bool isApiError = false;
    std::optional<QString> code;
    int status = 0;
    HttpFailureKind kind = HttpFailureKind::unknown;
};

ApiFailureView viewOf(const std::exception_ptr &failure)
{
    // A null pointer or an exception of another type leaves these defaults, with isApiError false,
    // and so leads to the general sentence.
    ApiFailureView view;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        view.isApiError = true;
        view.status = http.status;
        view.kind = http.kind;
        // The body is read for a code only when a response exists. Otherwise code stays empty, and
        // an empty optional equals none of the codes compared below.
        if (http.hasResponse())
            view.code = apiErrorCode(http.json);
    } catch (...) {
    }
    return view;
}

QString unlinkedGoogle(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Chưa có tài khoản nào dùng email Google này. Nếu bạn mới dùng Quoven, hãy bấm Đăng ký "
                                   "để mở quán bằng tài khoản Google này."),
                    QStringLiteral("No account uses this Google email. If you are new to Quoven, click Sign up to open a "
                                   "store with this Google account."));
}

QString unlinkedApple(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Chưa có tài khoản nào dùng email Apple này. Nếu bạn mới dùng Quoven, hãy bấm Đăng ký "
                                   "để mở quán bằng tài khoản Apple này."),
                    QStringLiteral("No account uses this Apple email. If you are new to Quoven, click Sign up to open a "
                                   "store with this Apple account."));
}

QString hiddenAppleEmail(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Tài khoản Apple này (đang ẩn email) chưa liên kết với Quoven. Nếu bạn mới dùng Quoven, "
                                   "hãy bấm Đăng ký để mở quán bằng Apple."),
                    QStringLiteral("This Apple account (with a hidden email) is not linked to Quoven yet. If you are new "
                                   "to Quoven, click Sign up to open a store with Apple."));
}

}  // namespace

QString accountLockedMessage(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp."),
                    QStringLiteral("Your account has been temporarily locked by Quoven. Contact Quoven support for help."));
}

QString wrongCredentialsMessage(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Email hoặc mật khẩu không đúng"), QStringLiteral("Incorrect email or password"));
}

bool isUnlinkedIdentityMessage(const QString &text, const AppLocalizations &texts)
{
    // An exact comparison, so texts must be in the language the line was made with. After a
    // language switch an old line no longer matches.
    return text == unlinkedGoogle(texts) || text == unlinkedApple(texts) || text == hiddenAppleEmail(texts);
}

QString loginNetworkErrorMessage(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn."),
                    QStringLiteral("Network error. Check your connection."));
}

QString loginErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    const ApiFailureView view = viewOf(failure);
    if (view.isApiError) {
        // Codes are tested before the status because they say more. A 401 carrying ACCOUNT_LOCKED
        // gives the locked sentence; tested the other way round it would read as a wrong password.
        if (view.code == u"ACCOUNT_LOCKED")
            return accountLockedMessage(texts);
        if (view.code == u"RATE_LIMITED")
            return pickText(texts, QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi thử lại."),
                            QStringLiteral("Too many attempts. Please wait about a minute and try again."));
        if (view.code == u"LOGIN_THROTTLED")
            return pickText(texts, QStringLiteral("Đăng nhập bằng mật khẩu đang tạm khoá"),
                            QStringLiteral("Password sign-in is temporarily locked"));
        if (view.status == 401 || view.status == 400)
            return wrongCredentialsMessage(texts);
        // Status 0 alone is not enough to blame the network: the kind must also be a connection
        // error or a connection timeout. A failure of another kind with status 0 falls through to
        // the general sentence.
        if (view.status == 0
            && (view.kind == HttpFailureKind::connectionError || view.kind == HttpFailureKind::connectionTimeout))
            return loginNetworkErrorMessage(texts);
    }
    return pickText(texts, QStringLiteral("Đăng nhập thất bại. Vui lòng thử lại."),
                    QStringLiteral("Sign in failed. Please try again."));
}

QString socialLoginErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    const ApiFailureView view = viewOf(failure);
    if (view.isApiError && view.code) {
        const QString &code = *view.code;
        // The shared provider texts come first, so a code they know never reaches the three tests
        // below.
        if (std::optional<QString> text = oauthProviderErrorText(code, texts))
            return *text;
        if (code == u"GOOGLE_NOT_LINKED")
            return unlinkedGoogle(texts);
        if (code == u"APPLE_NOT_LINKED")
            return unlinkedApple(texts);
        if (code == u"APPLE_EMAIL_HIDDEN")
            return hiddenAppleEmail(texts);
    }
    // Reached without a code, with an unknown code, or for an exception that is no HttpFailure.
    // Locked accounts, rate limits and network errors thus read the same as for a password
    // sign-in.
    return loginErrorMessage(failure, texts);
}

}  // namespace quoven
