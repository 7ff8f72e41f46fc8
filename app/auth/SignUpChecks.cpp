/*
 * Checks the sign-up form and the shorter form that finishes a sign-up, and supplies the sentences
 * shown for problems. The check functions fill one optional message per field, so all fields are
 * reported in one pass and an unset message means no problem. Two lighter functions,
 * isSignUpFormComplete and finishSignUpHint, look at presence alone and not at format or length. A
 * form can therefore count as complete and still fail its check.
 */
#include "auth/SignUpChecks.h"

#include "auth/PasswordRules.h"
#include "core/texts/AppTexts.h"
#include "ui/Validators.h"

namespace quoven {

namespace {

std::optional<QString> requiredNameProblem(const QString &text, const AppLocalizations &texts)
{
    if (text.trimmed().isEmpty())
        return fieldRequiredText(texts);
    // The length is measured on the trimmed text, so blanks around a name do not count towards the
    // limit.
    return validateMaxLength(texts, text.trimmed(), signUpNameLimit);
}

std::optional<QString> requiredPhoneProblem(const QString &text, const AppLocalizations &texts)
{
    if (text.trimmed().isEmpty())
        return phoneRequiredText(texts);
    return validateMaxLength(texts, text.trimmed(), signUpPhoneLimit);
}

QString invalidEmailText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Email không hợp lệ"), QStringLiteral("Invalid email"));
}

}  // namespace

QString fieldRequiredText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Vui lòng nhập thông tin này"), QStringLiteral("This field is required"));
}

QString phoneRequiredText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Vui lòng nhập số điện thoại"), QStringLiteral("Please enter a phone number"));
}

QString consentRequiredText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Hãy đánh dấu cả hai ô đồng ý để tiếp tục."),
                    QStringLiteral("Tick both boxes to continue."));
}

QString signUpIncompleteHint(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Điền đủ các ô bắt buộc và đánh dấu hai ô đồng ý để tiếp tục."),
                    QStringLiteral("Fill in all required fields and tick both consent boxes to continue."));
}

QString hiddenEmailChoiceText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Hãy nhập email thật, hoặc đánh dấu ô xác nhận ở trên."),
                    QStringLiteral("Enter your real email, or tick the confirmation box above."));
}

// Fields are judged independently, but within one field the first failing test wins, from missing
// to malformed to too long. The password has both a character minimum and a byte maximum, so
// accented text can reach the maximum with far fewer than 72 characters.
SignUpFieldErrors checkSignUpForm(const SignUpForm &form, const AppLocalizations &texts)
{
    SignUpFieldErrors errors;
    errors.storeName = requiredNameProblem(form.storeName, texts);
    errors.ownerName = requiredNameProblem(form.ownerName, texts);
    errors.phone = requiredPhoneProblem(form.phone, texts);

    const QString email = form.email.trimmed();
    // The format test asks just for an "@": "a@b" passes, "ab" does not. Blanks around the address
    // are ignored.
    if (email.isEmpty())
        errors.email = pickText(texts, QStringLiteral("Vui lòng nhập email"), QStringLiteral("Email is required"));
    else if (!email.contains(u'@'))
        errors.email = invalidEmailText(texts);
    else
        errors.email = validateMaxLength(texts, email, signUpEmailLimit);

    // Passwords are checked as typed: a blank is part of a password.
    if (form.password.isEmpty())
        errors.password = fieldRequiredText(texts);
    else if (!meetsMinPasswordLength(form.password))
        errors.password = pickText(texts, QStringLiteral("Mật khẩu tối thiểu 8 ký tự"),
                                   QStringLiteral("Password must be at least 8 characters"));
    else if (exceedsPasswordByteLimit(form.password))
        errors.password =
            pickText(texts, QStringLiteral("Mật khẩu quá dài (tối đa 72 byte — chữ có dấu tính 2–3 byte)."),
                     QStringLiteral("Password is too long (max 72 bytes — accented letters take 2–3 bytes)."));

    // Compared exactly as typed, so "secret12" and "secret12 " do not match. A password that is
    // too short but repeated correctly gets its message on the password field alone.
    if (form.confirmPassword.isEmpty())
        errors.confirmPassword = fieldRequiredText(texts);
    else if (form.confirmPassword != form.password)
        errors.confirmPassword =
            pickText(texts, QStringLiteral("Mật khẩu nhập lại không khớp"), QStringLiteral("Passwords do not match"));

    // Both consents share one message, whichever of them is missing.
    if (!form.acceptedTerms || !form.acceptedPrivacy)
        errors.consent = consentRequiredText(texts);
    return errors;
}

bool isSignUpFormComplete(const SignUpForm &form)
{
    // Trims the same fields as checkSignUpForm and leaves the passwords as typed, so a password
    // made of blanks counts as filled in. An e-mail of "abc" also counts here, though the full
    // check refuses it.
    return !form.storeName.trimmed().isEmpty() && !form.ownerName.trimmed().isEmpty()
           && !form.phone.trimmed().isEmpty() && !form.email.trimmed().isEmpty() && !form.password.isEmpty()
           && !form.confirmPassword.isEmpty() && form.acceptedTerms && form.acceptedPrivacy;
}

// Shares the name and phone rules with the full form, but has no password fields and looks at the
// e-mail only when the account came with a private address.
FinishSignUpErrors checkFinishSignUpForm(const FinishSignUpForm &form, const AppLocalizations &texts)
{
    FinishSignUpErrors errors;
    errors.storeName = requiredNameProblem(form.storeName, texts);
    errors.ownerName = requiredNameProblem(form.ownerName, texts);
    errors.phone = requiredPhoneProblem(form.phone, texts);
    if (form.privateEmail) {
        const QString email = form.realEmail.trimmed();
        // An empty address is no format error, because keeping the hidden one is a valid choice.
        if (!email.isEmpty() && !email.contains(u'@'))
            errors.realEmail = invalidEmailText(texts);
        else if (!email.isEmpty())
            errors.realEmail = validateMaxLength(texts, email, signUpEmailLimit);
        // One of the two must be given: a real address or the tick. With "abc" typed and no tick,
        // only the format error above appears; with nothing typed and no tick, only this one.
        if (email.isEmpty() && !form.keepHiddenEmail)
            errors.hiddenEmail = hiddenEmailChoiceText(texts);
    }
    if (!form.acceptedTerms || !form.acceptedPrivacy)
        errors.consent = consentRequiredText(texts);
    return errors;
}

std::optional<QString> finishSignUpHint(const FinishSignUpForm &form, const AppLocalizations &texts)
{
    // General gaps come first, so the e-mail choice is mentioned once the names, phone and
    // consents are in place.
    if (form.storeName.trimmed().isEmpty() || form.ownerName.trimmed().isEmpty() || form.phone.trimmed().isEmpty()
        || !form.acceptedTerms || !form.acceptedPrivacy)
        return signUpIncompleteHint(texts);
    if (form.privateEmail && form.realEmail.trimmed().isEmpty() && !form.keepHiddenEmail)
        return hiddenEmailChoiceText(texts);
    // None means nothing is left to fill in; a typed address without "@" also gets this far and is
    // caught by checkFinishSignUpForm.
    return std::nullopt;
}

}  // namespace quoven
