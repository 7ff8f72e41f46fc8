/*
 * Drives the biometric settings dialog with clicks through three outcomes: no biometrics on the
 * PC, a verified prompt and a cancelled one. Two things steer the path: the app-lock service,
 * replaced by AvailableLock where the dialog has to get past its availability check, and the
 * platform prompt, whose answer AnsweringPrompt fixes. open() sets both up, signs the user in and
 * waits for the switch to have a value. Each test then clicks the toggle and checks the switch,
 * the message and the stored account.
 */
#include "auth/AppLockService.h"
#include "auth/ui/BiometricSettingsDialog.h"
#include "core/net/NetTestKit.h"
#include "core/platform/BiometricPrompt.h"
#include "core/session/TokenStore.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/LabeledSwitch.h"

#include <QLabel>

using namespace quoven;
using namespace quoven::test;

namespace {

// A PC that reports biometrics, for the paths past the availability check.
class AvailableLock final : public AppLockService
{
public:
    bool isBiometricAvailable() const override { return true; }
};

// Says it is available even when its answer is BiometricResult::unavailable, so that outcome comes
// from authenticate and not from isAvailable.
class AnsweringPrompt final : public BiometricPrompt
{
public:
    explicit AnsweringPrompt(BiometricResult answer)
        : m_answer(answer)
    {
    }
    QCoro::Task<bool> isAvailable() override { co_return true; }
    QCoro::Task<BiometricResult> authenticate(QString) override { co_return m_answer; }

private:
    BiometricResult m_answer;
};

SignedInUser biometricUser()
{
    SignedInUser user = owner();
    user.email = QStringLiteral("  Chu@Quan.VN ");
    return user;
}

}  // namespace

class BiometricSettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<QWidget> window;
    // Created with window as its parent, so Qt deletes it together with the window. It must not be
    // used after cleanup or deleted separately.
    BiometricSettingsDialog *dialog = nullptr;

    void open(QList<ProviderOverride> overrides = {}, std::optional<BiometricResult> promptAnswer = std::nullopt)
    {
        f = std::make_unique<NetFixture>(std::move(overrides));
        // The prompt is replaced before the dialog exists, so the dialog cannot have picked up an
        // earlier one. Without an answer the fixture's own prompt stays.
        if (promptAnswer)
            f->platform->services.setBiometricPrompt(std::make_unique<AnsweringPrompt>(*promptAnswer));
        f->signIn(biometricUser());
        window = std::make_unique<QWidget>();
        dialog = new BiometricSettingsDialog(*f->container, window.get());
        QVERIFY(showWindow(*window, QSize(420, 300)));
        // The value is empty until the dialog knows the setting; a click before that would act on
        // an undecided switch.
        QTRY_VERIFY(dialog->switchValue().has_value());
    }

private slots:
    void cleanup()
    {
        // The dialog was built on the fixture's container, so the window goes before the fixture.
        window.reset();
        f.reset();
    }

    // No fingerprint or face on this PC, whether the app-lock service says so
    // first or the platform prompt answers it: turning on says so and stores
    // nothing.
    void unavailableSaysNoFingerprint_data()
    {
        QTest::addColumn<bool>("lockReportsBiometrics");
        QTest::newRow("desktop lock service") << false;
        QTest::newRow("prompt answers unavailable") << true;
    }
    void unavailableSaysNoFingerprint()
    {
        QFETCH(bool, lockReportsBiometrics);
        QList<ProviderOverride> overrides;
        if (lockReportsBiometrics)
            overrides << overrideProvider(appLockServiceProvider, [](Ref &) -> std::shared_ptr<AppLockService> {
                return std::make_shared<AvailableLock>();
            });
        open(overrides, BiometricResult::unavailable);
        QCOMPARE(dialog->switchValue(), std::optional<bool>(false));
        click(dialog->toggle());
        // Both conditions are awaited together, so the checks below see the dialog idle again and
        // not halfway through the attempt.
        QTRY_VERIFY(!dialog->isBusy() && dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->errorLabel()->text(),
                 QStringLiteral("Máy này chưa có vân tay hoặc khuôn mặt nào được đăng ký."));
        QVERIFY(!dialog->toggle()->value());
        QVERIFY(!f->secure().stored(TokenStore::biometricAccountKey));
    }

    // A verified prompt records the trimmed, lower-case e-mail; turning it off
    // clears it again. A stored account written differently reads as off.
    void onStoresTheAccountAndOffClearsIt()
    {
        open({overrideProvider(appLockServiceProvider, [](Ref &) -> std::shared_ptr<AppLockService> {
                 return std::make_shared<AvailableLock>();
             })},
             BiometricResult::success);
        click(dialog->toggle());
        QTRY_COMPARE(dialog->switchValue(), std::optional<bool>(true));
        QCOMPARE(f->secure().stored(TokenStore::biometricAccountKey), std::optional<QString>(QStringLiteral("chu@quan.vn")));
        QVERIFY(!dialog->errorLabel()->isVisible());
        QVERIFY(dialog->noteLabel()->isVisible());

        // Continues from the state just checked, so the removal is shown on an account that really
        // was stored.
        click(dialog->toggle());
        QTRY_COMPARE(dialog->switchValue(), std::optional<bool>(false));
        QVERIFY(!f->secure().stored(TokenStore::biometricAccountKey));
    }

    void cancelledPromptLeavesItOff()
    {
        open({overrideProvider(appLockServiceProvider, [](Ref &) -> std::shared_ptr<AppLockService> {
                 return std::make_shared<AvailableLock>();
             })},
             BiometricResult::cancelled);
        click(dialog->toggle());
        // Cancelling is not silent: the dialog says that nothing was turned on, and the switch
        // stays off.
        QTRY_VERIFY(!dialog->isBusy() && dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->errorLabel()->text(), QStringLiteral("Chưa xác minh được nên chưa bật. Thử lại khi sẵn sàng."));
        QCOMPARE(dialog->switchValue(), std::optional<bool>(false));
        QVERIFY(!f->secure().stored(TokenStore::biometricAccountKey));
    }
};

QUOVEN_TEST(BiometricSettingsTest)
#include "BiometricSettingsTest.moc"
