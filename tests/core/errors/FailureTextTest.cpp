/*
 * Pins the exact text forms of enumerations and failure types, along with looking enumeration
 * values up by name. The two table-driven tests each take their rows from a function with the
 * _data suffix, which pairs a produced text with the expected one, and the test body only compares
 * them. The texts are built while the rows are filled, so neither a server nor an event loop is
 * involved.
 */
#include "core/enums/AttendanceEnums.h"
#include "core/enums/CoreEnums.h"
#include "core/enums/MenuEnums.h"
#include "core/enums/OrdersEnums.h"
#include "core/enums/PayrollEnums.h"
#include "core/enums/ReportsEnums.h"
#include "core/enums/SignInEnums.h"
#include "core/enums/StaffEnums.h"
#include "core/enums/StoreEnums.h"
#include "core/enums/SupportEnums.h"
#include "core/errors/ChuaCoDemThucDon.h"
#include "core/errors/ImageFailures.h"
#include "core/errors/SignInFailures.h"
#include "core/errors/StoreLocationException.h"
#include "core/platform/SecureStoreFailure.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace quoven {
// A value named after a C++ keyword, as the dialog layouts have one.
QUOVEN_ENUM(TestFit, auto_, fill)
}  // namespace quoven

class FailureTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before enumerationTextForm() and then calls that once per row. The column
    // names must match the names given to QFETCH there, and the values in each row must follow the
    // order of the columns.
    void enumerationTextForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("AuthStatus") << enumText(AuthStatus::unknown) << QStringLiteral("AuthStatus.unknown");
        QTest::newRow("last value") << enumText(AuthStatus::unauthenticated)
                                    << QStringLiteral("AuthStatus.unauthenticated");
        // The underscore that keeps auto_ from clashing with the C++ keyword is left out of the
        // text.
        QTest::newRow("keyword value") << enumText(TestFit::auto_) << QStringLiteral("TestFit.auto");
        // Here the underscore belongs to the text: the type is written as _MenuTab although the
        // C++ name has none, so the written type name can differ from the one in code.
        QTest::newRow("private type name") << enumText(MenuTab::signature) << QStringLiteral("_MenuTab.signature");
        QTest::newRow("long list, last") << enumText(StoreDeleteFailure::unknown)
                                         << QStringLiteral("StoreDeleteFailure.unknown");
        QTest::newRow("declared elsewhere") << enumText(AsyncPhase::retrying) << QStringLiteral("AsyncPhase.retrying");
        QTest::newRow("Vietnamese names") << enumText(ViecSauKhiDong::lamMoiToken)
                                          << QStringLiteral("ViecSauKhiDong.lamMoiToken");
    }

    void enumerationTextForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void orderedEnumerationsKeepDeclarationOrder()
    {
        // Compares the whole list, so moving, adding or renaming a value fails here.
        QCOMPARE(enumValueNames<ShiftOutcome>(),
                 QStringList({"open", "normal", "pending", "accepted", "rejected"}));
        // Has to be raised or lowered together with the enumeration.
        QCOMPARE(enumValueNames<StoreDeleteFailure>().size(), 26);
        QCOMPARE(enumFromName<RealtimeEvent>(u"tables"), std::optional(RealtimeEvent::tables));
        // A name that is not in the enumeration gives an empty optional and does not fall back to
        // some value.
        QCOMPARE(enumFromName<RealtimeEvent>(u"menu"), std::nullopt);
    }

    void failureTextForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A failure wrapped as the cause of another. The outer text names only its type,
        // SecureStoreFailure; the message "locked" does not appear.
        const auto cause = std::make_exception_ptr(SecureStoreFailure(QStringLiteral("locked")));
        // what() returns a pointer into the temporary failure, which lives until the end of this
        // statement; fromUtf8 copies the text before then.
        QTest::newRow("TokenReadFailure") << QString::fromUtf8(TokenReadFailure("refresh_token", cause).what())
                                          << QStringLiteral("TokenReadFailure(refresh_token: SecureStoreFailure)");
        QTest::newRow("SinhTracGhiHong") << QString::fromUtf8(SinhTracGhiHong().what())
                                         << QStringLiteral("SinhTracGhiHong");
        QTest::newRow("KhongPhaiTaiKhoanQuanLy") << QString::fromUtf8(KhongPhaiTaiKhoanQuanLy().what())
                                                 << QStringLiteral("KhongPhaiTaiKhoanQuanLy");
        QTest::newRow("GoogleDesktopHuy") << GoogleDesktopHuy(LyDoHuyGoogleDesktop::hetHan).text()
                                          << QStringLiteral("GoogleDesktopHuy(hetHan)");
        QTest::newRow("GoogleDesktopLoi") << GoogleDesktopLoi(QStringLiteral("state mismatch")).text()
                                          << QStringLiteral("GoogleDesktopLoi(state mismatch)");
        // The size is written as the plain number of bytes, without rounding or a larger unit.
        QTest::newRow("ImageTooLarge") << ImageTooLarge(6291456).text()
                                       << QStringLiteral("ImageTooLarge(6291456 byte)");
        QTest::newRow("ImageUploadBadResponse") << ImageUploadBadResponse().text()
                                                << QStringLiteral("ImageUploadBadResponse");
        QTest::newRow("StoreLocationException")
            << StoreLocationException(StoreLocationError::denied, QStringLiteral("denied")).text()
            << QStringLiteral("StoreLocationException(denied)");
        QTest::newRow("ChuaCoDemThucDon") << ChuaCoDemThucDon(QStringLiteral("store s1")).text()
                                          << QStringLiteral("ChuaCoDemThucDon(store s1)");
    }

    void failureTextForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

// Registers the class with the test runner; the include below brings in the moc output that a
// Q_OBJECT class in a .cpp file needs.
QUOVEN_TEST(FailureTextTest)
#include "FailureTextTest.moc"
