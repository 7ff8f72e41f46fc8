#include "auth/ui/PersonalDetailsDialog.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "staff/ui/PersonalProfileDialog.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ProgressRing.h"

#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

class PersonalDetailsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Pending<bool>> shown;

    // Turns the dialog call into a task with a bool result for Pending<bool>. The value says
    // nothing about a save; it only lets cleanup see that the dialog has ended.
    static QCoro::Task<bool> openProfile(QWidget *context, ProviderContainer &container)
    {
        co_await showPersonalProfileDialog(context, container, [](ProviderContainer &c, const Employee &record) {
            return static_cast<QWidget *>(new PersonalDetailsDialog(c, record));
        });
        co_return true;
    }
    // Looks the form up afresh on each call, so no test keeps a pointer to one that has closed.
    // Tests check for null where the form may be gone.
    PersonalDetailsDialog *form() const { return inOpenDialogs<PersonalDetailsDialog>(QStringLiteral("personalDetailsForm")); }
    static void retype(AppTextField *field, const QString &text)
    {
        // With everything selected, one Backspace empties the field through key events. Without it
        // the new text would be typed into the old value.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("mat-khau-mau"));
        store->installAll();
        // The tokens are issued for the same e-mail that the signed-in user gets below, so client
        // and server agree on whose record is open.
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner();
        user.email = SampleStore::ownerEmail();
        f->signIn(user);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
        shown = std::make_unique<Pending<bool>>(openProfile(window.get(), *f->container));
        QTRY_VERIFY(form());
    }
    void cleanup()
    {
        for (QWidget *card : openDialogCards())
            if (auto *route = DialogRoute::enclosing(card))
                route->dismiss();
        QTRY_VERIFY(shown->isDone());
        // Taken down in reverse order of creation: the store was built on the fixture's server, so
        // the fixture goes last.
        shown.reset();
        window.reset();
        store.reset();
        f.reset();
    }

    // A phone of only spaces is refused before anything is sent.
    void blankPhoneIsRefused()
    {
        QVERIFY(!form()->saveButton()->isEnabled());
        retype(form()->phoneField(), QStringLiteral("   "));
        // Three spaces differ from the stored phone, which is enough to enable the button. The
        // refusal comes on the click.
        QVERIFY(form()->saveButton()->isEnabled());
        click(form()->saveButton());
        QTRY_VERIFY(openDialogShows(QStringLiteral("Vui lòng nhập số điện thoại")));
        QVERIFY(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/me/employee")).isEmpty());
    }

    // The warning follows the typing; a trailing space counts as a change,
    // and the save sends all three fields trimmed, then shows the new record.
    void saveSendsTheTrimmedDetails()
    {
        QVERIFY(form()->incompleteNotice()->isVisible());
        retype(form()->nationalIdField(), QStringLiteral("079123456789"));
        QVERIFY(form()->incompleteNotice()->isVisible());
        retype(form()->addressField(), QStringLiteral("12 Le Loi, Quan 1 "));
        QVERIFY(!form()->incompleteNotice()->isVisible());
        click(form()->saveButton());
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/me/employee")).size(), 1);
        const auto sent = f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/me/employee")).first();
        // The phone was not touched in this test, yet it is sent with its stored value; only the
        // address loses a trailing space.
        QCOMPARE(sent.jsonObject(), (QJsonObject{{QStringLiteral("phone"), QStringLiteral("0903 123 456")},
                                                 {QStringLiteral("national_id"), QStringLiteral("079123456789")},
                                                 {QStringLiteral("address"), QStringLiteral("12 Le Loi, Quan 1")}}));
        QTRY_VERIFY(form() && form()->addressField()->text() == QStringLiteral("12 Le Loi, Quan 1"));
        // The fields match the saved record again, so there is nothing left to save.
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    // While the save runs, its ring stands where the check icon was, and
    // the button keeps its width; both go back when the answer comes.
    void savingShowsTheRingInTheIconsPlace()
    {
        f->server.failNext(1, standin::Reply::json(QJsonObject{}), QStringLiteral("/me/employee"));
        // The save's answer is held back while the button is looked at.
        f->server.holdAnswers(QStringLiteral("/me/employee"));
        retype(form()->phoneField(), QStringLiteral("0903 123 457"));
        PrimaryButton *save = form()->saveButton();
        const int width = save->width();
        QVERIFY(!form()->saveRing());
        click(save);
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        QTRY_VERIFY(form()->isSaving());
        ProgressRing *ring = form()->saveRing();
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(ring->size(), QSize(14, 14));
        // The ring's geometry is in whole pixels while the icon's may be fractional, so one pixel
        // of difference is allowed. A 14 px ring at x = 10 has its centre at 17; an icon centre of
        // 17.5 still passes.
        QVERIFY((QRectF(ring->geometry()).center() - save->iconRect().center()).manhattanLength() <= 1.0);
        QCOMPARE(save->width(), width);
        f->server.releaseHeldAnswers();
        // Either outcome ends the wait: the form has closed, or it is still open and no longer
        // saving.
        QTRY_VERIFY_WITH_TIMEOUT(!form() || !form()->isSaving(), 20000);
        if (form())
            QVERIFY(!form()->saveRing());
    }
};

QUOVEN_TEST(PersonalDetailsTest)
#include "PersonalDetailsTest.moc"
