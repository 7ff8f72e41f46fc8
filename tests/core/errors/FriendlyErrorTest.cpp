/*
 * Turns failures into the three things the app derives from them and compares each with an exact
 * answer: a sentence for the user in Vietnamese and English, a yes or no on whether the server was
 * out of reach, and the code or text found in an error body. The rows of a _data slot feed the
 * slot of the same name, which Qt Test runs once per row. The helpers at the top build the
 * failures as exception pointers, so a row can carry an HTTP failure, a standard exception or no
 * error at all in one column. Only the programming-error test expects a log line.
 */
#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/errors/ImageFailures.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace quoven;

// Qt Test finds a column's type through the metatype system, so addColumn and QFETCH can carry
// these two standard types only when they are known to it. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds the failure of a request the server did answer. The raw bytes are kept in body whatever
// they are, while json is filled only from a JSON object: for "" or "<html/>" it stays as
// constructed, so such rows test what can be told from the status alone.
std::exception_ptr reply(int status, const QByteArray &body)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.body = body;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        failure.json = document.object();
    failure.method = QStringLiteral("POST");
    failure.path = QStringLiteral("/stores/s1/orders");
    // The failure is wrapped without being thrown, so a row can hold it and the code under test is
    // the first to unpack it.
    return std::make_exception_ptr(failure);
}

// Builds the failure of a request that got no answer: status and body are left untouched and only
// the kind differs between rows. The message is a technical text that no expected sentence
// contains, so a row fails if it ever reaches the user.
std::exception_ptr noReply(HttpFailureKind kind)
{
    HttpFailure failure;
    failure.kind = kind;
    failure.method = QStringLiteral("GET");
    failure.path = QStringLiteral("/stores/s1/orders");
    failure.message = QStringLiteral("socket said no");
    return std::make_exception_ptr(failure);
}

// QJsonValue has no parser of its own, so the text goes through QJsonDocument and the object or
// array is taken out. Text that yields neither comes back as a JSON string.
QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QString::fromUtf8(text));
}

// The two fallbacks are kept apart on purpose in the rows: this pair is for a fault in the server
// or the app, the network pair below for a request without a usable answer.
const QString somethingVi = QStringLiteral("Đã có lỗi xảy ra");
const QString somethingEn = QStringLiteral("Something went wrong");
const QString networkVi = QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn.");
const QString networkEn = QStringLiteral("Network error. Check your connection.");
// The paused sentence without a reopen time; the row that has one spells out its own text, with
// the time placed between these two sentences.
const QString pausedShortVi = QStringLiteral(
    "Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Thanh toán và bếp vẫn chạy bình thường.");
const QString pausedShortEn = QStringLiteral(
    "New orders are paused system-wide, so this order was NOT created. Payments and the kitchen keep working.");

}  // namespace

class FriendlyErrorTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one error and the exact sentence for both languages. Several rows differ from
    // another in just one thing, the status, the place of the code or the kind, and so fix which
    // rule wins when two could apply.
    void sentenceInBothLanguages_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");

        // The body also has a message, "too big", but a known code wins over the server's own
        // text.
        QTest::newRow("image code") << reply(400, R"({"error":{"code":"IMAGE_TOO_LARGE","message":"too big"}})")
                                    << QStringLiteral("Ảnh quá lớn (tối đa 5 MB). Hãy chọn ảnh nhỏ hơn.")
                                    << QStringLiteral("The image is too large (max 5 MB). Please choose a smaller one.");
        QTest::newRow("password code at top level")
            << reply(422, R"({"code":"PASSWORD_TOO_WEAK"})") << QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự")
            << QStringLiteral("Password must be at least 8 characters");
        // The code tables come before the status: a 401 with a re-auth code is that answer.
        QTest::newRow("reauth code on 401")
            << reply(401, R"({"error":{"code":"REAUTH_WRONG_PASSWORD"}})") << QStringLiteral("Mật khẩu không đúng.")
            << QStringLiteral("That password is not correct.");
        // Here error is a plain string instead of an object; it counts as a code because it is
        // shaped like one.
        QTest::newRow("biometric bare code")
            << reply(403, R"({"error":"BIOMETRIC_KEY_INVALID"})")
            << QStringLiteral("Đăng nhập bằng vân tay đã hết hiệu lực. Vui lòng đăng nhập bằng mật khẩu rồi bật lại.")
            << QStringLiteral(
                   "Fingerprint sign-in has expired. Please sign in with your password, then turn it on again.");
        QTest::newRow("order bare code")
            << reply(422, R"({"error":"ORDER_KEY_CONFLICT"})")
            << QStringLiteral("Giỏ đã đổi so với lần gửi trước. Kiểm tra danh sách đơn xem lần trước đã vào chưa, "
                              "rồi gửi lại nếu vẫn cần.")
            << QStringLiteral("The cart changed since the last attempt. Check the order list to see whether the "
                              "earlier attempt went through, then send again if needed.");
        // This body has no code, so the answer has to be recognised by its message, in spite of
        // the leading spaces and the line break at the end (the \n is a JSON escape, decoded by
        // the parser).
        QTest::newRow("reused request id")
            << reply(409, R"({"error":{"message":"  client_request_id was already used for a different request\n"}})")
            << QStringLiteral("Nội dung đã đổi so với lần gửi trước, và lần gửi trước có thể đã được ghi. Kiểm tra "
                              "lại rồi bấm gửi lần nữa nếu vẫn cần.")
            << QStringLiteral("The content changed since the last attempt, and that attempt may already have been "
                              "saved. Check first, then send again if you still need to.");
        // Tests run with TZ=Asia/Ho_Chi_Minh: 03:30 UTC is 10:30 on this PC.
        QTest::newRow("ordering paused with reopen time, even on 503")
            << reply(503, R"({"error":{"code":"ORDERING_PAUSED"},"reopen_at":"2026-12-15T03:30:00Z"})")
            << QStringLiteral("Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Dự kiến mở lại lúc "
                              "10:30 15/12. Thanh toán và bếp vẫn chạy bình thường.")
            << QStringLiteral("New orders are paused system-wide, so this order was NOT created. Expected to reopen "
                              "at 10:30 15/12. Payments and the kitchen keep working.");
        // The code alone is enough: with no reopen_at the sentence leaves the time out.
        QTest::newRow("ordering paused without reopen time")
            << reply(409, R"({"code":"ORDERING_PAUSED"})") << pausedShortVi << pausedShortEn;
        // "soon" is not a date, so the result is the same as with no time given, rather than an
        // error or a broken date in the sentence.
        QTest::newRow("ordering paused with unreadable reopen time")
            << reply(409, R"({"code":"ORDERING_PAUSED","reopen_at":"soon"})") << pausedShortVi << pausedShortEn;
        // The body is not JSON, so the status by itself selects the sentence.
        QTest::newRow("413") << reply(413, "<html>too large</html>")
                             << QStringLiteral("Dữ liệu gửi lên quá lớn — hãy rút gọn rồi thử lại.")
                             << QStringLiteral("The data sent is too large — shorten it and try again.");
        // Same status as the re-auth row above, but UNAUTHORIZED has no sentence of its own and
        // the generic one is shown.
        QTest::newRow("401 after a failed refresh") << reply(401, R"({"code":"UNAUTHORIZED"})") << somethingVi
                                                     << somethingEn;
        // RATE_LIMITED has its own sentence on a 429, further down, but on a 500 the status
        // decides. ORDERING_PAUSED on a 503 goes the other way, so the two codes must be looked up
        // on different sides of the server-fault check.
        QTest::newRow("500 beats the service-wide codes")
            << reply(500, R"({"error":{"code":"RATE_LIMITED"}})") << somethingVi << somethingEn;
        QTest::newRow("502 without body") << reply(502, "") << somethingVi << somethingEn;
        QTest::newRow("receive timeout") << noReply(HttpFailureKind::receiveTimeout) << networkVi << networkEn;
        QTest::newRow("connection error") << noReply(HttpFailureKind::connectionError) << networkVi << networkEn;
        QTest::newRow("connection timeout") << noReply(HttpFailureKind::connectionTimeout) << networkVi << networkEn;
        QTest::newRow("send timeout") << noReply(HttpFailureKind::sendTimeout) << networkVi << networkEn;
        QTest::newRow("password change required")
            << reply(403, R"({"error":{"code":"PASSWORD_CHANGE_REQUIRED"}})")
            << QStringLiteral("Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình trước khi tiếp tục.")
            << QStringLiteral("For your security, set a new password of your own before continuing.");
        QTest::newRow("429 rate limited") << reply(429, R"({"error":{"code":"RATE_LIMITED"}})")
                                          << QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi "
                                                            "thử lại.")
                                          << QStringLiteral("Too many attempts. Please wait about a minute and try "
                                                            "again.");
        QTest::newRow("payment gateway not configured")
            << reply(400, R"({"code":"PAYMENT_GATEWAY_NOT_CONFIGURED"})")
            << QStringLiteral("Quán chưa cấu hình cổng thanh toán. Hãy nhập đủ ba khoá và lưu trước khi bật.")
            << QStringLiteral("This store has no payment gateway configured yet. Enter all three keys and save "
                              "before enabling it.");
        // Not code-shaped, so not a code: the server's sentence is shown as it is.
        QTest::newRow("server sentence as bare error")
            << reply(422, R"({"error":"tên món đã tồn tại"})") << QStringLiteral("tên món đã tồn tại")
            << QStringLiteral("tên món đã tồn tại");
        // A code without a sentence of its own falls through to the server's message, which is
        // shown untranslated in both languages.
        QTest::newRow("server message of an unknown code")
            << reply(400, R"({"error":{"code":"SOMETHING_NEW","message":"Table 4 is closed"}})")
            << QStringLiteral("Table 4 is closed") << QStringLiteral("Table 4 is closed");
        // A 4xx with neither a known code nor a text to show ends at the network sentence, not the
        // generic one. The next row gets there with an empty message, which counts as none.
        QTest::newRow("404 with empty body") << reply(404, "") << networkVi << networkEn;
        QTest::newRow("400 with empty message") << reply(400, R"({"error":{"code":"X_Y","message":""}})")
                                                << networkVi << networkEn;
        // These three kinds get the network sentence too, although serverUnreachable below expects
        // false for a bad certificate and a cancelled request: the sentence and that answer are
        // decided separately.
        QTest::newRow("bad certificate") << noReply(HttpFailureKind::badCertificate) << networkVi << networkEn;
        QTest::newRow("cancelled") << noReply(HttpFailureKind::cancel) << networkVi << networkEn;
        QTest::newRow("unclassified") << noReply(HttpFailureKind::unknown) << networkVi << networkEn;
        // An exception of the app's own, not an HTTP failure. It gets the generic sentence, unlike
        // the IMAGE_TOO_LARGE code a server sends.
        QTest::newRow("app failure") << std::make_exception_ptr(ImageTooLarge(7'000'000)) << somethingVi
                                     << somethingEn;
        // An int has no std::exception base, so only a catch-all handler can take it.
        QTest::newRow("not a C++ exception") << std::make_exception_ptr(42) << somethingVi << somethingEn;
        // Rethrowing a null exception_ptr is undefined behaviour, so null has to be told apart
        // before the error is unpacked.
        QTest::newRow("no error") << std::exception_ptr() << somethingVi << somethingEn;
    }

    void sentenceInBothLanguages()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // Only programming errors are logged.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("friendlyError")));
        // The language comes from the texts object passed in. The same pointer is read twice, so
        // the first call must leave the error usable.
        QCOMPARE(friendlyError(error, AppLocalizationsVi()), vi);
        QCOMPARE(friendlyError(error, AppLocalizationsEn()), en);
    }

    // The first three are std::logic_error or derive from it; std::bad_optional_access derives
    // from std::exception alone, so a handler for logic_error would miss it.
    void programmingErrorIsLoggedNeverShown_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::newRow("state") << std::make_exception_ptr(std::logic_error("list index 3 of 2"));
        QTest::newRow("argument") << std::make_exception_ptr(std::invalid_argument("list index 3 of 2"));
        QTest::newRow("range") << std::make_exception_ptr(std::out_of_range("list index 3 of 2"));
        QTest::newRow("empty optional") << std::make_exception_ptr(std::bad_optional_access());
    }

    void programmingErrorIsLoggedNeverShown()
    {
        QFETCH(std::exception_ptr, error);
        // The type has to be readable and directly after std::, as in "std::out_of_range: "; a
        // mangled type name would not match.
        const QRegularExpression logLine(QStringLiteral(
            "^🔴 friendlyError nhận một LỖI LẬP TRÌNH — đây KHÔNG phải lỗi mạng: std::\\w+: "));
        // ignoreMessage covers one message, must be set before the call, and fails the test if the
        // message never comes. Setting it again for the second call therefore proves that each
        // call logs.
        QTest::ignoreMessage(QtWarningMsg, logLine);
        QCOMPARE(friendlyError(error, AppLocalizationsEn()), somethingEn);
        QTest::ignoreMessage(QtWarningMsg, logLine);
        QCOMPARE(friendlyError(error, AppLocalizationsVi()), somethingVi);
    }

    void serverUnreachable_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("503 without code") << reply(503, "") << true;
        // A 503 counts as unreachable only while the body has no code; with one, as in the BUSY
        // row, the service itself has answered.
        QTest::newRow("503 busy") << reply(503, R"({"code":"BUSY"})") << false;
        QTest::newRow("502") << reply(502, "") << true;
        QTest::newRow("504") << reply(504, "<html/>") << true;
        // A 500 comes from a server that was reached and failed, unlike the 502 and 504 above.
        QTest::newRow("500") << reply(500, "") << false;
        // The code can outweigh the status: a 400 counts as unreachable when it reports an
        // upstream timeout.
        QTest::newRow("400 upstream code") << reply(400, R"({"error":{"code":"UPSTREAM_TIMEOUT"}})") << true;
        QTest::newRow("409 other code") << reply(409, R"({"code":"ORDER_ALREADY_PAID"})") << false;
        QTest::newRow("connection error") << noReply(HttpFailureKind::connectionError) << true;
        QTest::newRow("receive timeout") << noReply(HttpFailureKind::receiveTimeout) << true;
        // No answer came here either, but a cancelled request or a refused certificate does not
        // show that the server is out of reach.
        QTest::newRow("cancelled") << noReply(HttpFailureKind::cancel) << false;
        QTest::newRow("bad certificate") << noReply(HttpFailureKind::badCertificate) << false;
        QTest::newRow("not an HTTP failure") << std::make_exception_ptr(std::runtime_error("x")) << false;
    }

    void serverUnreachable()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, unreachable);
        QCOMPARE(isServerUnreachableError(error), unreachable);
    }

    void errorCode_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<std::optional<QString>>("code");
        // A typed empty optional, since a bare std::nullopt would not have the column's type.
        const std::optional<QString> none;
        QTest::newRow("not an object") << json("[1,2]") << none;
        QTest::newRow("text body") << QJsonValue(QStringLiteral("RATE_LIMITED")) << none;
        QTest::newRow("nested code") << json(R"({"error":{"code":"A_B","message":"m"}})")
                                     << std::optional(QStringLiteral("A_B"));
        // Once error is an object it alone decides: its code is a number, so there is no code, and
        // "TOP" is not used as a substitute.
        QTest::newRow("nested code not text, top-level ignored")
            << json(R"({"error":{"code":7},"code":"TOP"})") << none;
        QTest::newRow("top-level code before bare error")
            << json(R"({"code":"TOP","error":"BARE"})") << std::optional(QStringLiteral("TOP"));
        QTest::newRow("bare error code") << json(R"({"error":"ORDER_ALREADY_PAID"})")
                                         << std::optional(QStringLiteral("ORDER_ALREADY_PAID"));
        // The shape of a bare error tells code from sentence: this one has spaces and small
        // letters, the next is a single letter, the last starts with a digit.
        QTest::newRow("bare error sentence") << json(R"({"error":"Order not found"})") << none;
        QTest::newRow("bare error one letter") << json(R"({"error":"A"})") << none;
        QTest::newRow("bare error starting with digit") << json(R"({"error":"4XX"})") << none;
    }

    void errorCode()
    {
        QFETCH(QJsonValue, body);
        QFETCH(std::optional<QString>, code);
        QCOMPARE(apiErrorCode(body), code);
    }

    void serverText_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<std::optional<QString>>("text");
        const std::optional<QString> none;
        QTest::newRow("nested message") << json(R"({"error":{"code":"X","message":"Hết món"}})")
                                        << std::optional(QStringLiteral("Hết món"));
        // An empty message is reported as no text, so a caller can go on to its own sentence
        // instead of showing a blank.
        QTest::newRow("nested empty message") << json(R"({"error":{"message":""}})") << none;
        QTest::newRow("nested without message") << json(R"({"error":{"code":"X"}})") << none;
        QTest::newRow("bare text") << json(R"({"error":"Hết món"})") << std::optional(QStringLiteral("Hết món"));
        QTest::newRow("bare empty text") << json(R"({"error":""})") << none;
        // A bare value that is not text is still turned into text, here 42 into "42".
        QTest::newRow("bare number") << json(R"({"error":42})") << std::optional(QStringLiteral("42"));
        // Only what stands under error is read; a message at the top level does not count,
        // although a code there does for apiErrorCode.
        QTest::newRow("no error key") << json(R"({"message":"x"})") << none;
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("boom")) << none;
    }

    void serverText()
    {
        QFETCH(QJsonValue, body);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(apiErrorMessageFromBody(body), text);
    }
};

QUOVEN_TEST(FriendlyErrorTest)
#include "FriendlyErrorTest.moc"
