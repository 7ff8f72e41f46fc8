/*
 * Maps the server's Google and Apple failure codes to a sentence in the active language, one exact
 * match after another. It holds no state, and the caller keeps the handling of codes it does not
 * know.
 */
#include "auth/OAuthErrorTexts.h"

#include "core/texts/AppTexts.h"

namespace quoven {

std::optional<QString> oauthProviderErrorText(const QString &code, const AppLocalizations &texts)
{
    // Trying again cannot help while the provider is off, so the sentence names email and password
    // as the other way in.
    if (code == u"GOOGLE_NOT_CONFIGURED")
        return pickText(texts,
                        QStringLiteral("Đăng nhập bằng Google chưa được bật trên hệ thống. Hãy đăng nhập bằng email và "
                                       "mật khẩu, hoặc báo Yelmar."),
                        QStringLiteral("Google sign-in isn't enabled on this system. Sign in with your email and "
                                       "password, or contact Yelmar."));
    if (code == u"APPLE_NOT_CONFIGURED")
        return pickText(texts,
                        QStringLiteral("Đăng nhập bằng Apple chưa được bật trên hệ thống. Hãy đăng nhập bằng email và "
                                       "mật khẩu, hoặc báo Yelmar."),
                        QStringLiteral("Apple sign-in isn't enabled on this system. Sign in with your email and "
                                       "password, or contact Yelmar."));
    // One code covers both an invalid and an expired token, so the sentence names both and asks
    // for a new try.
    if (code == u"GOOGLE_TOKEN_INVALID")
        return pickText(texts, QStringLiteral("Phiên đăng nhập Google không hợp lệ hoặc đã hết hạn. Hãy thử lại."),
                        QStringLiteral("Your Google sign-in session is invalid or has expired. Please try again."));
    if (code == u"APPLE_TOKEN_INVALID")
        return pickText(texts, QStringLiteral("Phiên đăng nhập Apple không hợp lệ hoặc đã hết hạn. Hãy thử lại."),
                        QStringLiteral("Your Apple sign-in session is invalid or has expired. Please try again."));
    // Here a new try comes second: the user is first told to remove the app in the Apple ID
    // settings.
    if (code == u"APPLE_NO_EMAIL")
        return pickText(texts,
                        QStringLiteral("Apple không gửi email cho lần đăng nhập này. Hãy vào Cài đặt iPhone › Apple ID › "
                                       "Đăng nhập bằng Apple, xoá Quoven rồi thử lại."),
                        QStringLiteral("Apple didn't send an email this time. Open iPhone Settings › Apple ID › Sign "
                                       "in with Apple, remove Quoven, then try again."));
    // No generic sentence here, so the caller can go on to its own codes.
    return std::nullopt;
}

}  // namespace quoven
