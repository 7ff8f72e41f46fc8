/*
 * Turns the exception caught from a failed sign-up request into sentences in the user's language,
 * or into a view that says which input, banner or dialog action shows them. The functions that
 * take a failure first unwrap it to an HttpFailure, then read an error code from its JSON body,
 * and fall back to a general sentence when nothing matches. The two view functions pick a single
 * branch, so one failure gives one outcome. Nothing is remembered between calls, so they can be
 * made in any order.
 */
#include "auth/SignUpErrorMessages.h"

#include "auth/OAuthErrorTexts.h"
#include "auth/SignUpChecks.h"
#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorMessages.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

#include <QJsonObject>

namespace quoven {

namespace {

// The request failure behind a sign-up failure; none for anything else.
std::optional<HttpFailure> signUpHttpFailureOf(const std::exception_ptr &failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty failure has to leave
    // here.
    if (!failure)
        return std::nullopt;
    try {
        // The type held by an exception_ptr can only be found by rethrowing it. The catch-all
        // below swallows other types, so they come back as none instead of escaping to the caller.
        std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        return http;
    } catch (...) {
    }
    return std::nullopt;
}

// Both conditions must hold. A request that got no response for another reason is not blamed on
// the network and ends in the general sentence.
bool isSignUpConnectionFailure(const HttpFailure &http)
{
    return !http.hasResponse()
           && (http.kind == HttpFailureKind::connectionError || http.kind == HttpFailureKind::connectionTimeout);
}

// Only the nested form {"error": {"code": C}} names a referral problem.
std::optional<QString> nestedSignUpErrorCode(const QJsonValue &body)
{
    // A body that is not an object turns into an empty one, so the lookup yields an undefined
    // value and the check below returns none. A flat {"error": "REFERRAL_SELF"} also gives none,
    // because there "error" is a string.
    const QJsonValue error = body.toObject().value(QStringLiteral("error"));
    if (!error.isObject())
        return std::nullopt;
    const QJsonValue code = error.toObject().value(QStringLiteral("code"));
    if (!code.isString())
        return std::nullopt;
    return code.toString();
}

QString referralSelfText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Không thể dùng mã giới thiệu của chính mình"),
                    QStringLiteral("You cannot use your own referral code"));
}

// Shared by the registration page and the finish dialog, so that both word a taken address the
// same way.
QString emailTakenText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Email này đã được sử dụng"), QStringLiteral("This email is already in use"));
}

}  // namespace

QString referralInvalidText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Mã giới thiệu không đúng hoặc đã ngừng hoạt động"),
                    QStringLiteral("That referral code is invalid or no longer active"));
}

QString networkErrorText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn."),
                    QStringLiteral("Network error. Check your connection."));
}

QString registrationFailedText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Đăng ký thất bại. Vui lòng thử lại."),
                    QStringLiteral("Registration failed. Please try again."));
}

bool needsEmailVerification(const QString &email)
{
    const QString address = email.trimmed().toLower();
    return address.contains(u'@') && !address.endsWith(QStringLiteral(".invalid"));
}

QString emailCodeErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    if (const std::optional<HttpFailure> http = signUpHttpFailureOf(failure)) {
        if (const std::optional<QString> message = serviceErrorMessage(http->json, texts))
            return *message;
    }
    // Reached for a null failure, for an exception that is not an HttpFailure, and for a response
    // that carries no usable sentence.
    return networkErrorText(texts);
}

QString registerErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    const std::optional<HttpFailure> http = signUpHttpFailureOf(failure);
    if (!http)
        return registrationFailedText(texts);
    // A password code gets its own sentence before the connection test. Only failures without such
    // a code reach the network and general texts.
    if (const std::optional<QString> message = passwordErrorMessage(apiErrorCode(http->json), texts))
        return *message;
    if (isSignUpConnectionFailure(*http))
        return networkErrorText(texts);
    return registrationFailedText(texts);
}

// The branches are tested from the most specific to the least, and the order matters because of
// the status 409 test near the end. A missing code is an empty optional, which equals none of the
// names, so a failure that is not an HttpFailure falls through to the banner.
RegistrationFailureView registrationFailureView(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    RegistrationFailureView view;
    const std::optional<HttpFailure> http = signUpHttpFailureOf(failure);
    const std::optional<QString> code = http ? apiErrorCode(http->json) : std::nullopt;
    const std::optional<QString> nested = http ? nestedSignUpErrorCode(http->json) : std::nullopt;
    if (code == u"TERMS_NOT_ACCEPTED") {
        view.consent = consentRequiredText(texts);
    } else if (code == u"REGISTER_PHONE_REQUIRED") {
        view.phone = phoneRequiredText(texts);
    } else if (nested == u"REFERRAL_INVALID" || nested == u"REFERRAL_SELF") {
        // Tested before the 409 branch: a 409 whose body is {"error": {"code": "REFERRAL_SELF"}}
        // must mark the referral input, not the e-mail. The same text goes to the input and to the
        // banner.
        const QString text = nested == u"REFERRAL_SELF" ? referralSelfText(texts) : referralInvalidText(texts);
        view.referral = text;
        view.banner = text;
        view.focusReferral = true;
    } else if (code == u"EMAIL_TAKEN" || (http && http->status == 409)) {
        // A 409 that no earlier branch claimed is taken to mean the address is in use, even when
        // it carries a different code or none.
        view.email = emailTakenText(texts);
    } else {
        // The view has no password member, so password problems also end up here and are worded by
        // registerErrorMessage for the banner.
        view.banner = registerErrorMessage(failure, texts);
    }
    return view;
}

QString oauthSignUpErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    const std::optional<HttpFailure> http = signUpHttpFailureOf(failure);
    if (!http)
        return registrationFailedText(texts);
    // A missing code becomes an empty string, which equals neither of the codes compared below.
    const QString code = apiErrorCode(http->json).value_or(QString());
    // Provider errors are looked up first, so their sentence wins over the ones below.
    if (std::optional<QString> text = oauthProviderErrorText(code, texts))
        return *text;
    if (code == u"OAUTH_PROVIDER_UNSUPPORTED")
        return pickText(texts, QStringLiteral("Cách đăng ký này chưa được hỗ trợ. Hãy đăng ký bằng email và mật khẩu."),
                        QStringLiteral("This sign-up method is not supported. Sign up with your email and password."));
    if (code == u"ACCOUNT_LOCKED")
        return pickText(texts,
                        QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp."),
                        QStringLiteral("Your account has been temporarily locked by Quoven. Contact Quoven support for "
                                       "help."));
    // Tested after the codes, so the network sentence is used only when no code gave a text.
    if (isSignUpConnectionFailure(*http))
        return networkErrorText(texts);
    return registrationFailedText(texts);
}

// Codes fall into three groups: those the dialog cannot recover from close it with a message for
// the page, those the user can correct mark one input, and the rest fill the general text. Because
// one branch runs, a closing view never also carries an input error. Unlike
// registrationFailureView, the referral codes are taken from apiErrorCode here, and the status is
// not looked at, so a 409 without a known code ends in the general text.
FinishSignUpFailureView finishSignUpFailureView(const std::exception_ptr &failure, const AppLocalizations &texts)
{
    FinishSignUpFailureView view;
    const std::optional<HttpFailure> http = signUpHttpFailureOf(failure);
    const QString code = http ? apiErrorCode(http->json).value_or(QString()) : QString();
    if (code == u"OAUTH_TICKET_INVALID") {
        view.close = true;
        view.closeMessage = pickText(texts, QStringLiteral("Phiên đăng ký đã hết hạn. Hãy bấm lại nút Google hoặc Apple."),
                                     QStringLiteral("The sign-up session expired. Click the Google or Apple button again."));
    } else if (code == u"OAUTH_ACCOUNT_EXISTS") {
        view.close = true;
        view.closeMessage = pickText(texts, QStringLiteral("Email này đã có tài khoản Quoven — hãy đăng nhập."),
                                     QStringLiteral("This email already has a Quoven account — please sign in."));
        // The only outcome that offers signing in, since here an account already exists. The other
        // closing cases ask for a new start with the provider button.
        view.offerSignIn = true;
    } else if (code == u"OAUTH_EMAIL_NOT_ALLOWED") {
        view.close = true;
        view.closeMessage =
            pickText(texts, QStringLiteral("Không đổi được email cho cách đăng ký này. Hãy bấm lại nút Google hoặc Apple."),
                     QStringLiteral("The email cannot be changed for this sign-up. Click the Google or Apple button "
                                    "again."));
    } else if (code == u"TERMS_NOT_ACCEPTED") {
        view.consent = consentRequiredText(texts);
    } else if (code == u"FULL_NAME_REQUIRED") {
        view.ownerName = fieldRequiredText(texts);
    } else if (code == u"REGISTER_PHONE_REQUIRED") {
        view.phone = phoneRequiredText(texts);
    } else if (code == u"EMAIL_NOT_VERIFIED") {
        // The real e-mail input is shared by three codes (not verified, taken, not usable), each
        // with its own sentence.
        view.realEmail = pickText(texts, QStringLiteral("Email chưa được xác minh. Hãy nhập lại mã đã gửi tới email."),
                                  QStringLiteral("This email has not been verified. Enter the code we sent to it."));
    } else if (code == u"EMAIL_TAKEN") {
        view.realEmail = emailTakenText(texts);
    } else if (code == u"EMAIL_NOT_USABLE") {
        view.realEmail = pickText(texts, QStringLiteral("Địa chỉ này không nhận được thư. Hãy nhập email bạn đang dùng."),
                                  QStringLiteral("This address cannot receive email. Enter an email you actually use."));
    } else if (code == u"REFERRAL_INVALID") {
        view.referral = referralInvalidText(texts);
    } else if (code == u"REFERRAL_SELF") {
        view.referral = referralSelfText(texts);
    } else {
        // A null failure has nothing to describe, so it gets the fixed sentence and is not passed
        // to friendlyError.
        view.general = failure ? friendlyError(failure, texts) : registrationFailedText(texts);
    }
    return view;
}

}  // namespace quoven
