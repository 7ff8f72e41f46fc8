/*
 * Checks which sentence uploadErrorText picks for a failed upload. Errors are built as exception
 * pointers, the form in which the function takes them, and compared with English or Vietnamese
 * texts. A recognised cause has its own sentence, a refusal or a missing reply gets the one from
 * friendlyError, and the caller's fallback is left for failures that nothing else explains.
 */
#include "core/upload/UploadErrorText.h"

#include "core/errors/FriendlyError.h"
#include "core/errors/ImageFailures.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"
#include "core/upload/InvalidArgument.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quoven;

// Test data columns are stored by Qt's metatype system, which has to know this type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Without a code, json and body stay empty and only status and kind describe the failure. With
// one, both carry the same {"error": {"code": ...}} object, once parsed and once as text.
std::exception_ptr httpFailure(int status, const QString &code = {},
                               HttpFailureKind kind = HttpFailureKind::badResponse)
{
    HttpFailure failure;
    failure.kind = kind;
    failure.status = status;
    failure.method = QStringLiteral("POST");
    failure.path = QStringLiteral("/stores/s-1/uploads/logo");
    if (!code.isEmpty()) {
        failure.json = QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}}}};
        failure.body = QJsonDocument(failure.json.toObject()).toJson(QJsonDocument::Compact);
    }
    return std::make_exception_ptr(failure);
}

const QString tooLargeEn = QStringLiteral("The image is too large (max 5 MB). Please choose a smaller one.");
const QString chatFallback = QStringLiteral("Could not upload the image.");

}  // namespace

class UploadErrorTextTest : public QObject
{
    Q_OBJECT

private slots:
    void sentences_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("withFallback");
        QTest::addColumn<QString>("expected");
        const QString storageOff = QStringLiteral("Image storage isn't enabled on the server yet. Please contact support.");
        QTest::newRow("too large, before sending") << std::make_exception_ptr(ImageTooLarge(6000000)) << true
                                                   << tooLargeEn;
        QTest::newRow("413") << httpFailure(413) << true << tooLargeEn;
        QTest::newRow("409") << httpFailure(409) << true << storageOff;
        QTest::newRow("429") << httpFailure(429) << false
                             << QStringLiteral("Too many images uploaded for this store in the past hour. Please try again later.");
        // A bare 400 says little, but the code in the body names the cause, so its sentence is
        // used and the fallback is not.
        QTest::newRow("image code wins over the status")
            << httpFailure(400, QStringLiteral("IMAGE_NOT_SUPPORTED")) << true
            << QStringLiteral("This file isn't a JPG, PNG, GIF or WebP image.");
        // The same failure twice: the caller's fallback replaces the built-in "Upload failed" and
        // changes nothing else.
        QTest::newRow("unexplained 500, with fallback") << httpFailure(500) << true << chatFallback;
        QTest::newRow("unexplained 500, no fallback") << httpFailure(500) << false << QStringLiteral("Upload failed");
        QTest::newRow("bad response") << std::make_exception_ptr(ImageUploadBadResponse()) << true << chatFallback;
        // The exception's own message is not meant for the user; the general sentence is expected
        // in its place.
        QTest::newRow("no store") << std::make_exception_ptr(InvalidArgument(QStringLiteral("storeId"),
                                                                             QStringLiteral("chưa có quán")))
                                  << false << QStringLiteral("Upload failed");
    }
    void sentences()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, withFallback);
        QFETCH(QString, expected);
        QCOMPARE(uploadErrorText(error, AppLocalizationsEn(), withFallback ? std::optional(chatFallback) : std::nullopt),
                 expected);
    }

    // For these two the fallback is passed and must be ignored. Status 0 with connectionError
    // stands for a request that got no answer.
    void refusalAndNoReplyUseTheGeneralSentence_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::newRow("403") << httpFailure(403, QStringLiteral("FORBIDDEN"));
        QTest::newRow("no reply") << httpFailure(0, {}, HttpFailureKind::connectionError);
    }
    void refusalAndNoReplyUseTheGeneralSentence()
    {
        QFETCH(std::exception_ptr, error);
        const AppLocalizationsVi vi;
        QCOMPARE(uploadErrorText(error, vi, chatFallback), friendlyError(error, vi));
        // Without this check the test would also pass if friendlyError happened to return the
        // fallback text.
        QVERIFY(uploadErrorText(error, vi, chatFallback) != chatFallback);
    }

    void vietnameseSide()
    {
        QCOMPARE(uploadErrorText(std::make_exception_ptr(ImageTooLarge(6000000)), AppLocalizationsVi()),
                 QStringLiteral("Ảnh quá lớn (tối đa 5 MB). Hãy chọn ảnh nhỏ hơn."));
        QCOMPARE(uploadErrorText(httpFailure(502), AppLocalizationsVi()), QStringLiteral("Tải ảnh thất bại"));
    }
};

QUOVEN_TEST(UploadErrorTextTest)
#include "UploadErrorTextTest.moc"
