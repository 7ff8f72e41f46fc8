/*
 * Turns error codes and reply bodies from the server into a sentence for the person, in Vietnamese
 * or English. Each group of codes has its own table, and a code that is not in the table searched
 * gives none. The functions that take a whole body read its code with apiErrorCode() first; beyond
 * the code they may use the body's error text or its reopening time. The tables are built on first
 * use and not changed afterwards.
 */
#include "core/errors/ErrorMessages.h"

#include "core/errors/ApiErrorBody.h"
#include "core/net/RecordFields.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>

namespace quoven {

namespace {

// One message in both languages. The choice between them is made at each lookup, so the static
// tables need no rebuilding when the language changes.
struct Sentence
{
    QString vi;
    QString en;
};

using SentenceTable = QHash<QString, Sentence>;

// Matches the code exactly, case included: "RATE_LIMITED" is found in its table, "rate_limited" is
// not. No code and an unknown code both give none, so a caller can go on to a fallback.
std::optional<QString> lookUp(const SentenceTable &table, const std::optional<QString> &code,
                              const AppLocalizations &texts)
{
    if (!code)
        return std::nullopt;
    const auto it = table.constFind(*code);
    if (it == table.cend())
        return std::nullopt;
    return pickText(texts, it->vi, it->en);
}

// Built on the first call and then shared: C++ initialises a function's static once, even with
// several threads calling. The other tables work the same way. A key must equal the server's code
// letter for letter, and an entry needs both languages.
const SentenceTable &imageTable()
{
    static const SentenceTable table = {
        {QStringLiteral("IMAGE_TOO_LARGE"),
         {QStringLiteral("Ảnh quá lớn (tối đa 5 MB). Hãy chọn ảnh nhỏ hơn."),
          QStringLiteral("The image is too large (max 5 MB). Please choose a smaller one.")}},
        {QStringLiteral("IMAGE_NOT_SUPPORTED"),
         {QStringLiteral("Tệp này không phải ảnh JPG, PNG, GIF hoặc WebP."),
          QStringLiteral("This file isn't a JPG, PNG, GIF or WebP image.")}},
        {QStringLiteral("IMAGE_STORAGE_OFF"),
         {QStringLiteral("Kho ảnh chưa được bật trên máy chủ. Vui lòng báo bộ phận hỗ trợ."),
          QStringLiteral("Image storage isn't enabled on the server yet. Please contact support.")}},
        {QStringLiteral("IMAGE_NOT_FROM_APP"),
         {QStringLiteral("Ảnh phải được tải lên qua ứng dụng — vui lòng tải lại ảnh."),
          QStringLiteral("Images must be uploaded through the app — please upload the image again.")}},
    };
    return table;
}

const SentenceTable &passwordTable()
{
    // Two codes share this sentence. It must stand before the table, which copies it while being
    // built.
    static const Sentence tooShort{QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự"),
                                   QStringLiteral("Password must be at least 8 characters")};
    // The upper limit counts bytes, not letters: 30 times "ế", at 3 bytes each in UTF-8, makes 90
    // and passes the 72 named below, so the sentence explains the difference.
    static const SentenceTable table = {
        {QStringLiteral("PASSWORD_TOO_SHORT"), tooShort},
        {QStringLiteral("PASSWORD_TOO_WEAK"), tooShort},
        {QStringLiteral("PASSWORD_TOO_COMMON"),
         {QStringLiteral("Mật khẩu này quá phổ biến, dễ bị đoán. Hãy chọn mật khẩu khác."),
          QStringLiteral("This password is too common and easy to guess. Please choose another.")}},
        {QStringLiteral("PASSWORD_TOO_LONG"),
         {QStringLiteral("Mật khẩu quá dài (tối đa 72 byte — chữ có dấu tính 2–3 byte)."),
          QStringLiteral("Password is too long (max 72 bytes — accented letters take 2–3 bytes).")}},
        {QStringLiteral("CURRENT_PASSWORD_REQUIRED"),
         {QStringLiteral("Nhập mật khẩu hiện tại (mật khẩu bạn vừa dùng để đăng nhập), hoặc xác minh bằng "
                         "Google/Apple."),
          QStringLiteral("Enter your current password (the one you just signed in with), or verify with "
                         "Google/Apple.")}},
        {QStringLiteral("PASSWORD_UNCHANGED"),
         {QStringLiteral("Mật khẩu mới phải khác mật khẩu hiện tại."),
          QStringLiteral("The new password must be different from the current one.")}},
    };
    return table;
}

// Where another way may succeed, the sentence names it: a mismatched account offers the current
// password, and an Apple account without a visible email points to another method. Keep such a way
// out when rewording.
const SentenceTable &reauthTable()
{
    static const SentenceTable table = {
        {QStringLiteral("REAUTH_WRONG_PASSWORD"),
         {QStringLiteral("Mật khẩu không đúng."), QStringLiteral("That password is not correct.")}},
        {QStringLiteral("REAUTH_TOKEN_INVALID"),
         {QStringLiteral("Không xác minh được tài khoản đó. Thử xác minh lại."),
          QStringLiteral("That account could not be verified. Try verifying again.")}},
        {QStringLiteral("REAUTH_TOKEN_STALE"),
         {QStringLiteral("Lần xác minh đó đã quá 5 phút. Bấm xác minh lại."),
          QStringLiteral("That verification is more than 5 minutes old. Verify again.")}},
        {QStringLiteral("REAUTH_IDENTITY_MISMATCH"),
         {QStringLiteral("Tài khoản vừa xác minh không phải tài khoản đang đăng nhập. Hãy chọn đúng tài khoản, "
                         "hoặc nhập mật khẩu hiện tại."),
          QStringLiteral("The account you verified is not the signed-in account. Choose the right account, or "
                         "enter your current password.")}},
        {QStringLiteral("REAUTH_ACCOUNT_DISABLED"),
         {QStringLiteral("Tài khoản này đã bị vô hiệu hoá."), QStringLiteral("This account has been disabled.")}},
        {QStringLiteral("REAUTH_APPLE_NO_EMAIL"),
         {QStringLiteral("Apple không trả về email nên không đối chiếu được. Hãy dùng cách xác minh khác."),
          QStringLiteral("Apple returned no email, so it cannot be matched. Please use another method.")}},
        {QStringLiteral("REAUTH_APPLE_HIDDEN_EMAIL"),
         {QStringLiteral("Apple đang giấu email của tài khoản này. Hãy dùng cách xác minh khác."),
          QStringLiteral("Apple is hiding this account's email. Please use another method.")}},
        {QStringLiteral("REAUTH_PROVIDER_DISABLED"),
         {QStringLiteral("Máy chủ chưa bật cách xác minh này. Hãy chọn cách khác ở trên."),
          QStringLiteral("The server has not enabled this verification method. Pick another one above.")}},
    };
    return table;
}

// BIOMETRIC_NOT_ALLOWED concerns only signing in after a sign-out; its sentence adds that
// unlocking still works, so that the person does not take the whole feature for lost.
const SentenceTable &biometricTable()
{
    static const SentenceTable table = {
        {QStringLiteral("BIOMETRIC_KEY_INVALID"),
         {QStringLiteral("Đăng nhập bằng vân tay đã hết hiệu lực. Vui lòng đăng nhập bằng mật khẩu rồi bật lại."),
          QStringLiteral("Fingerprint sign-in has expired. Please sign in with your password, then turn it on "
                         "again.")}},
        {QStringLiteral("BIOMETRIC_NOT_ALLOWED"),
         {QStringLiteral("Vai trò của tài khoản này không được dùng đăng nhập bằng vân tay sau khi đăng xuất. Mở "
                         "khoá bằng vân tay trên máy này vẫn dùng được."),
          QStringLiteral("This account role cannot use fingerprint sign-in after signing out. Unlocking with "
                         "your fingerprint on this device still works.")}},
    };
    return table;
}

// The sentences send the person to the order list or to a refresh, because the order's state has
// changed or is uncertain. ORDER_KEY_CONFLICT must not claim that nothing was saved: the earlier
// attempt may have gone through, and sending again unchecked could make a second order.
const SentenceTable &orderTable()
{
    static const SentenceTable table = {
        {QStringLiteral("ORDER_KEY_CONFLICT"),
         {QStringLiteral("Giỏ đã đổi so với lần gửi trước. Kiểm tra danh sách đơn xem lần trước đã vào chưa, rồi "
                         "gửi lại nếu vẫn cần."),
          QStringLiteral("The cart changed since the last attempt. Check the order list to see whether the "
                         "earlier attempt went through, then send again if needed.")}},
        {QStringLiteral("ORDER_ALREADY_CANCELLED"),
         {QStringLiteral("Đơn này vừa bị huỷ. Làm mới để xem trạng thái mới nhất."),
          QStringLiteral("This order was just cancelled. Refresh to see its latest status.")}},
        {QStringLiteral("ORDER_ALREADY_PAID"),
         {QStringLiteral("Đơn này vừa được thanh toán. Làm mới để xem trạng thái mới nhất."),
          QStringLiteral("This order was just paid. Refresh to see its latest status.")}},
    };
    return table;
}

// serviceErrorMessage() searches this table before it falls back to the server's own text, so an
// entry added here replaces that text for its code.
const SentenceTable &serviceTable()
{
    static const SentenceTable table = {
        {QStringLiteral("RATE_LIMITED"),
         {QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi thử lại."),
          QStringLiteral("Too many attempts. Please wait about a minute and try again.")}},
        {QStringLiteral("IP_NOT_IPV6"),
         {QStringLiteral("Địa chỉ này là địa chỉ mạng nội bộ nên không dùng để nhận ra mạng của quán được. Hãy mở "
                         "trang này khi đang dùng mạng của quán rồi bấm “Xác nhận mạng tôi đang dùng”."),
          QStringLiteral("That address is a private network address, so it cannot identify your shop's network. "
                         "Open this page while on the shop's network, then click “Confirm the network I'm on”.")}},
        {QStringLiteral("PAYMENT_GATEWAY_NOT_CONFIGURED"),
         {QStringLiteral("Quán chưa cấu hình cổng thanh toán. Hãy nhập đủ ba khoá và lưu trước khi bật."),
          QStringLiteral("This store has no payment gateway configured yet. Enter all three keys and save before "
                         "enabling it.")}},
        {QStringLiteral("PAYOS_KENH_NEN_TANG"),
         {QStringLiteral("Các khoá bạn nhập là của kênh payOS dùng chung của hệ thống, không phải của quán. Hãy tạo "
                         "một kênh payOS riêng cho quán rồi dán các khoá của kênh đó."),
          QStringLiteral("The keys you entered belong to the service's own payOS channel, not your store's. "
                         "Create a separate payOS channel for your store and paste that channel's keys.")}},
    };
    return table;
}

}  // namespace

// Like the next three functions, this takes a code the caller has already read and searches a
// single table. A code of another group gives none: "PASSWORD_TOO_LONG" finds nothing here.
std::optional<QString> imageErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts)
{
    return lookUp(imageTable(), code, texts);
}

std::optional<QString> passwordErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts)
{
    return lookUp(passwordTable(), code, texts);
}

std::optional<QString> reauthErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts)
{
    return lookUp(reauthTable(), code, texts);
}

std::optional<QString> biometricErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts)
{
    return lookUp(biometricTable(), code, texts);
}

// Takes the body, not just the code, because a reused request id is recognised by its text.
// "ORDERING_PAUSED" has no entry in the order table; orderingPausedMessage() answers it.
std::optional<QString> orderErrorMessage(const QJsonValue &body, const AppLocalizations &texts)
{
    if (auto sentence = lookUp(orderTable(), apiErrorCode(body), texts))
        return sentence;
    // Reached when the code is absent or has no entry. The sentence leaves open whether the
    // earlier attempt was saved, because the refusal only shows that its id was used.
    if (isReusedRequestIdError(body)) {
        return pickText(texts,
                        QStringLiteral("Nội dung đã đổi so với lần gửi trước, và lần gửi trước có thể đã được ghi. "
                                       "Kiểm tra lại rồi bấm gửi lần nữa nếu vẫn cần."),
                        QStringLiteral("The content changed since the last attempt, and that attempt may already "
                                       "have been saved. Check first, then send again if you still need to."));
    }
    return std::nullopt;
}

namespace {

// An ISO 8601 date-time ("2026-12-15T10:00:00Z", "…+07:00", "2026-12-15
// 10:00:00.123"); one without an offset is the store's wall time.
std::optional<QDateTime> parseDateTime(const QString &text)
{
    // Spaces around the text are dropped first. When no time comes back, orderingPausedMessage()
    // words its notice without one.
    return recordfields::parseIsoTime(text.trimmed());
}

}  // namespace

// Answers a single code in two wordings, with the reopening time when "reopen_at" can be read and
// without it otherwise. Both say that the order was not created and that payments and the kitchen
// go on, so a change to one belongs in the other too.
std::optional<QString> orderingPausedMessage(const QJsonValue &body, const AppLocalizations &texts)
{
    // An absent code also compares unequal and leaves here. Past this line the body is known to be
    // an object, since apiErrorCode() gives none for anything else.
    if (apiErrorCode(body) != QLatin1String("ORDERING_PAUSED"))
        return std::nullopt;
    const QJsonValue reopenAt = body.toObject().value(QLatin1String("reopen_at"));
    if (reopenAt.isString()) {
        if (const auto when = parseDateTime(reopenAt.toString())) {
            // Hour, minute, day and month without the year, in the form "17:00 15/12".
            const QString time = formatStoreTime(*when, QStringLiteral("HH:mm dd/MM"));
            return pickText(texts,
                            QStringLiteral("Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Dự kiến "
                                           "mở lại lúc ")
                                + time + QStringLiteral(". Thanh toán và bếp vẫn chạy bình thường."),
                            QStringLiteral("New orders are paused system-wide, so this order was NOT created. "
                                           "Expected to reopen at ")
                                + time + QStringLiteral(". Payments and the kitchen keep working."));
        }
    }
    // Reached when "reopen_at" is missing, is not a text or cannot be parsed: the notice matters
    // even without a time.
    return pickText(texts,
                    QStringLiteral("Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Thanh toán và "
                                   "bếp vẫn chạy bình thường."),
                    QStringLiteral("New orders are paused system-wide, so this order was NOT created. Payments and "
                                   "the kitchen keep working."));
}

// The table goes first because its sentences exist in both languages, while the server's text is
// passed on as it came.
std::optional<QString> serviceErrorMessage(const QJsonValue &body, const AppLocalizations &texts)
{
    if (auto sentence = lookUp(serviceTable(), apiErrorCode(body), texts))
        return sentence;
    // With {"error": {"code": "SOME_CODE", "message": "Try later"}} the table has no entry and the
    // result is "Try later". An empty message, or a body that is not an object, gives none, so the
    // caller still needs a wording of its own.
    return apiErrorMessageFromBody(body);
}

}  // namespace quoven
