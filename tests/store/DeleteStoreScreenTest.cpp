#include "auth/LegalPages.h"
#include "auth/ReauthProof.h"
#include "auth/ui/GoogleReauthButton.h"
#include "core/net/NetTestKit.h"
#include "store/StoreDeletionState.h"
#include "store/StoreProfileProvider.h"
#include "store/ui/DeleteStoreCard.h"
#include "store/ui/DeleteStoreScreen.h"
#include "store/ui/DeletionBulletCard.h"
#include "support/PageAddressCheck.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeUrlLauncher.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreDeletionArea.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/ErrorViews.h"
#include "ui/PasswordField.h"
#include "ui/StatusMessagePanel.h"
#include "ui/TextLinkButton.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The deletion screen over the stand-in's store, driven by clicks and
// typing: what it offers, what it sends, and what it shows for the answer.
class DeleteStoreScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to be destroyed before the fixture.
    std::unique_ptr<SampleStore> store;
    // Holds on to the fixture's container. It is declared last of the three owners, so it also
    // goes first if cleanup() doesn't run.
    std::unique_ptr<DeleteStoreScreen> screen;
    // Locations the screen asked to go to, in order. The screen navigates through a hook, so
    // nothing really opens and it stays usable after a click on Cancel.
    QStringList went;

    // One path for reading the deletion state and for asking for the deletion; the tests tell the
    // two apart by GET and POST.
    QString deletionPath() const { return QStringLiteral("/stores/%1/deletion").arg(SampleStore::storeId()); }

    // Shows the screen with the given methods and returns when it is ready to be used. No value
    // means that the server sends no list, which is not the same as an empty list: without a list
    // the screen falls back to the password, with an empty one it offers no form at all.
    void open(std::optional<QStringList> methods = QStringList{reauth::password, reauth::emailOtp})
    {
        // The methods have to be in place before the screen is shown, because it reads the
        // deletion state when it opens.
        standin::setSampleDeletionMethods(*store, methods);
        signInSampleOwner(*f, *store);
        DeleteStoreScreen::Hooks hooks;
        hooks.go = [this](const QString &location) { went << location; };
        hooks.googleButton = [](ProviderContainer &c, std::function<void(std::exception_ptr)> onError,
                                QWidget *parent) -> QWidget * {
            return new GoogleReauthButton(c, std::move(onError), QStringLiteral("delete-store-google"), parent);
        };
        screen = std::make_unique<DeleteStoreScreen>(*f->container, hooks);
        QVERIFY(showWindow(*screen, QSize(700, 1800)));
        // The body is drawn once the profile is in; the methods once the
        // fresh state is.
        QVERIFY(QTest::qWaitFor([this] { return screen->deleteButton() != nullptr || noMethodMessage(); }));
        // A reload can keep the old value while the new one is on its way, so having a value isn't
        // enough; loading has to be over as well.
        QVERIFY(QTest::qWaitFor([this] {
            const AsyncValue<StoreDeletionState> value = f->container->read(storeDeletionStateProvider);
            return value.value && !value.isLoading;
        }));
        // The state may be in before the widgets have caught up. This lets the queued updates run,
        // so that the caller sees the final chips and panel.
        QCoreApplication::processEvents();
    }
    QWidget *noMethodMessage() const { return screen->findChild<QWidget *>(QStringLiteral("delete-store-no-method")); }
    // Replaces what the field holds, as a user would: select all, delete, then type. Real key
    // events are used so that the field's own handling of typing runs, which setting the text
    // directly could skip. Typing an empty string just clears the field.
    void type(QLineEdit *edit, const QString &text)
    {
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One key event per character; the test library's own clicks know
        // only ASCII, and store names are Vietnamese.
        for (const QChar ch : text) {
            // The character travels as the event's text, which is what a line edit inserts. The
            // key code doesn't matter for that, so it is left unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
    }
    void typeName(const QString &text) { type(screen->nameField()->lineEdit(), text); }
    void typePassword(const QString &text) { type(screen->passwordField()->lineEdit(), text); }
    // Gives the sentence if the error box exists and the screen has a text for it, and an empty
    // string otherwise. A text without its box therefore counts as no error shown.
    QString errorShown() const
    {
        auto *box = screen->findChild<InlineErrorMessage *>(QStringLiteral("delete-store-error"));
        if (!box || !screen->errorText())
            return {};
        return *screen->errorText();
    }
    // The body of the latest deletion request, or an empty object when none was sent, so a
    // comparison with the expected fields fails plainly and doesn't read from an empty list.
    QJsonObject lastPost() const
    {
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), deletionPath());
        return posts.isEmpty() ? QJsonObject{} : posts.last().jsonObject();
    }
    // The chips in screen order, with a star on the chosen one: "Mật khẩu*" then "Mã qua email"
    // means that the password is selected. Order, wording and choice can so be compared in one
    // step.
    QStringList chipLabels() const
    {
        QStringList labels;
        for (ChoicePill *chip : screen->methodChips())
            labels << chip->label() + (chip->isSelected() ? QStringLiteral("*") : QString());
        return labels;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The clock starts at the present time and from there the tests move it with advance().
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("mat-khau-chu"));
        store->installAll();
        went.clear();
    }
    // Takes things down in the reverse order of use: open dialogs, the screen, the store, then the
    // fixture whose container and server the others were built on. A screen that outlived the
    // container would be left with a dangling reference.
    void cleanup()
    {
        deleteDialogRoutes();
        screen.reset();
        store.reset();
        f.reset();
        // Lets events that are still queued run now, so that they don't land in the next test.
        QCoreApplication::processEvents();
    }

    // What the server's list turns into: the chips, the one chosen first,
    // its panel, and whether support is offered.
    void methodsOffered_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("support");
        QTest::newRow("password and code") << true << QStringList{reauth::password, reauth::emailOtp}
                                           << QStringList{QStringLiteral("Mật khẩu*"), QStringLiteral("Mã qua email")}
                                           << reauth::password << false;
        QTest::newRow("no list") << false << QStringList{} << QStringList{} << reauth::password << true;
        QTest::newRow("password alone") << true << QStringList{reauth::password} << QStringList{}
                                        << reauth::password << true;
        QTest::newRow("code alone") << true << QStringList{reauth::emailOtp} << QStringList{}
                                    << reauth::emailOtp << false;
        QTest::newRow("google first") << true << QStringList{reauth::google, reauth::password}
                                      << QStringList{QStringLiteral("Google*"), QStringLiteral("Mật khẩu")}
                                      << reauth::google << false;
        QTest::newRow("an unknown code") << true << QStringList{QStringLiteral("sms"), reauth::apple}
                                         << QStringList{QStringLiteral("sms*"), QStringLiteral("Apple")}
                                         << QStringLiteral("sms") << false;
    }
    void methodsOffered()
    {
        QFETCH(bool, listed);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, chips);
        QFETCH(QString, panel);
        QFETCH(bool, support);
        // A row that isn't listed passes no value at all; its empty list would mean "no method"
        // instead.
        open(listed ? std::optional<QStringList>(methods) : std::nullopt);
        QCOMPARE(chipLabels(), chips);
        QCOMPARE(screen->chosenMethod(), panel);
        // The panel's object name ends in the method's code, so the check holds for an unknown
        // code like "sms" too.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("delete-store-panel-") + panel));
        QCOMPARE(screen->supportButton() != nullptr, support);
        // Each field exists with its own panel alone. A panel that isn't chosen has no field in
        // the screen, not a hidden one.
        QCOMPARE(screen->passwordField() != nullptr, panel == reauth::password);
        QCOMPARE(screen->codeField() != nullptr, panel == reauth::emailOtp);
    }

    // Each card of what the deletion does shows its icon, drawn at its size
    // beside the title, as the account deletion's cards do.
    void everyCardShowsItsIcon()
    {
        open();
        const QList<DeletionBulletCard *> cards = screen->findChildren<DeletionBulletCard *>();
        QCOMPARE(cards.size(), 2);
        for (DeletionBulletCard *card : cards) {
            QLabel *icon = card->iconLabel();
            QVERIFY2(icon, qPrintable(card->title()));
            QTRY_VERIFY(icon->isVisible());
            QVERIFY2(!icon->pixmap().isNull(), qPrintable(card->title()));
            QCOMPARE(icon->size(), QSize(22, 22));
            auto *title = card->findChild<QLabel *>(QStringLiteral("deletionBulletTitle"));
            QVERIFY(title);
            // Both boxes are mapped to the card, since the positions of two widgets can't be
            // compared while each is given in its own parent's terms.
            const QRect iconBox(icon->mapTo(card, QPoint()), icon->size());
            const QRect titleBox(title->mapTo(card, QPoint()), title->size());
            // A QRect's right edge is its last pixel column: an icon 22 wide at x 0 ends at 21, so
            // a title starting at 22 touches it and still passes.
            QVERIFY2(iconBox.right() < titleBox.left() && !iconBox.intersects(titleBox), qPrintable(card->title()));
        }
    }

    // An empty list is the server's word that no method is left. The form is then not drawn at
    // all, so the button and the name field are missing rather than disabled. That is why open()
    // accepts either the button or this message as a sign that the body is there.
    void noMethodLeavesOnlyItsMessage()
    {
        open(QStringList{});
        QTRY_VERIFY(noMethodMessage());
        QVERIFY(!screen->deleteButton());
        QVERIFY(!screen->nameField());
        QVERIFY(screen->methodChips().isEmpty());
    }

    // The name matches without case or outer blanks, the request carries it
    // as typed, and the success dialog comes with the days the server gave.
    void passwordDeletionSchedulesTheStore()
    {
        open();
        // The password is filled in first, so from here on the name alone decides whether the
        // button is enabled.
        typePassword(QStringLiteral("mat-khau-chu"));
        QVERIFY(!screen->deleteButton()->isEnabled());
        // The start of the right name. It doesn't match yet, but more typing could still complete
        // it, so the button stays off without an error.
        typeName(QStringLiteral("Quán Cà Phê"));
        QVERIFY(!screen->deleteButton()->isEnabled());
        QVERIFY(!screen->nameField()->shownError());  // still being typed
        // The last word now differs from the store's name and no further typing can mend it, so
        // the field says so.
        typeName(QStringLiteral("Quán Cà Phê Mới"));
        QVERIFY(!screen->deleteButton()->isEnabled());
        QCOMPARE(screen->nameField()->shownError().value_or(QString()), QStringLiteral("Tên quán chưa khớp."));
        typeName(QStringLiteral("  quán cà phê MẪU "));
        QVERIFY(screen->deleteButton()->isEnabled());
        QVERIFY(!screen->nameField()->shownError());
        click(screen->deleteButton());
        // Read straight after the click, before the dialog is waited for: the form has to show
        // that it is busy while the answer is still out, and Cancel is closed for as long.
        QCOMPARE(screen->deleteButton()->text(), QStringLiteral("Đang gửi…"));
        QVERIFY(!screen->cancelButton()->isEnabled());
        QTRY_VERIFY(openDialogShows(QStringLiteral(
            "Đã lên lịch xoá quán. Bạn còn 60 ngày để đổi ý.\n\nMọi thiết bị đang đăng nhập sẽ bị đăng xuất trong ít "
            "phút. Chủ quán đăng nhập lại được để huỷ.")));
        // The name goes out with the blanks and capitals as typed, although the screen ignored
        // them when it compared. The proof is named by its method and sent in that method's own
        // field.
        QCOMPARE(lastPost(), (QJsonObject{{QStringLiteral("store_name"), QStringLiteral("  quán cà phê MẪU ")},
                                          {QStringLiteral("reauth_method"), reauth::password},
                                          {QStringLiteral("password"), QStringLiteral("mat-khau-chu")}}));
        // The write's reload already knows the store is pending.
        QTRY_VERIFY(f->container->read(storeDeletionStateProvider).value
                    && f->container->read(storeDeletionStateProvider).value->pending);
        // Counted before the dialog is closed, so that the read caused by closing it can be told
        // from the reads before.
        const int gets = f->server.requestsTo(QStringLiteral("GET"), deletionPath()).size();
        auto *carryOn = openDialogCards().first()->findChild<AccentButton *>();
        // The dialog has to be on screen before it can take the click.
        QVERIFY(QTest::qWaitForWindowExposed(carryOn->window()));
        click(carryOn);
        QTRY_VERIFY(openDialogRoutes().isEmpty());
        // Closing the dialog makes the screen read the deletion state again.
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), deletionPath()).size() > gets);
        QTRY_VERIFY(!screen->isBusy());
        // Nothing typed is handed back after a restore.
        QVERIFY(screen->passwordField()->text().isEmpty());
        QVERIFY(screen->nameField()->text().isEmpty());
        QVERIFY(!screen->deleteButton()->isEnabled());
    }

    // An answer without a code is judged by its status: a bare 401 counts as a wrong password and
    // a bare 409 as a deletion under way. With a code the code decides, so the 401 of an ended
    // session gets a sentence that clears the password of blame.
    void refusalsBecomeOneSentence_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("wrong password") << 401 << QStringLiteral("REAUTH_WRONG_PASSWORD")
                                        << QStringLiteral("Mật khẩu không đúng.");
        QTest::newRow("401 without a code") << 401 << QString() << QStringLiteral("Mật khẩu không đúng.");
        QTest::newRow("session over") << 401 << QStringLiteral("UNAUTHORIZED")
                                      << QStringLiteral("Phiên đăng nhập đã hết hạn. Hãy đăng nhập lại rồi mở lại màn này "
                                                        "— mật khẩu của bạn không có gì sai.");
        QTest::newRow("already deleting") << 409 << QString()
                                          << QStringLiteral("Quán đã bắt đầu bị xoá, không dừng lại được nữa.");
    }
    void refusalsBecomeOneSentence()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, sentence);
        open();
        // Takes the place of the sample store's own answer. A row without a code sends an empty
        // object, so the screen has nothing but the status to go by.
        f->server.on(QStringLiteral("POST"), deletionPath(),
                     code.isEmpty() ? Reply::json(QJsonObject{}, status) : Reply::error(status, code));
        typeName(SampleStore::storeName());
        typePassword(QStringLiteral("bat-ky"));
        click(screen->deleteButton());
        QTRY_COMPARE(errorShown(), sentence);
        // A refusal gives the form back: no longer busy, and ready for another try with what is
        // already typed.
        QVERIFY(!screen->isBusy());
        QVERIFY(screen->deleteButton()->isEnabled());
        // Even the 401 rows leave the user signed in; a refused proof mustn't end the session.
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());
    }

    // The code request's notice and its 60 s wait, counted down on the
    // clock; a second request while the server still waits is refused with
    // its own wait, which starts the same countdown.
    void emailedCode()
    {
        open(QStringList{reauth::emailOtp});
        // Kept for the whole test: the screen changes this button's text and state in place
        // through the countdown.
        SecondaryButton *send = screen->sendCodeButton();
        QCOMPARE(send->text(), QStringLiteral("Gửi mã tới email"));
        click(send);
        QTRY_COMPARE(screen->codeNotice().value_or(QString()),
                     QStringLiteral("Đã gửi mã 6 số tới chu@quan.vn. Mã sống 10 phút."));
        // The countdown starts with the answer. At 60 the label speaks of one minute, at 59 of
        // seconds.
        QCOMPARE(screen->cooldownSeconds(), 60);
        QCOMPARE(send->text(), QStringLiteral("Gửi lại sau 1 phút"));
        QVERIFY(!send->isEnabled());
        f->clock.advance(1s);
        QCOMPARE(send->text(), QStringLiteral("Gửi lại sau 59 giây"));
        // One second has passed already, so 1 + 59 brings the 60 to zero and the button opens
        // again.
        f->clock.advance(59s);
        QCOMPARE(screen->cooldownSeconds(), 0);
        QVERIFY(send->isEnabled());

        // The stand-in still waits (its own clock): the refusal names the rest.
        click(send);
        QTRY_VERIFY(screen->errorText().has_value());
        QVERIFY2(screen->errorText()->startsWith(QStringLiteral("Vừa gửi một mã rồi. Chờ ")), qPrintable(*screen->errorText()));
        // The refusal's wait is taken over as a new countdown, and the notice about a sent code
        // goes, since this request sent none.
        QVERIFY(screen->cooldownSeconds() > 0);
        QVERIFY(!send->isEnabled());
        QVERIFY(!screen->codeNotice());

        // The refused request made no new code, so the one from the first request is still the one
        // to enter.
        const QString code = standin::lastReauthCode(*store, SampleStore::ownerEmail());
        typeName(SampleStore::storeName());
        // Five of the six digits aren't enough to enable the button.
        type(screen->codeField()->lineEdit(), code.left(5));
        QVERIFY(!screen->deleteButton()->isEnabled());
        // Blanks around the code, as pasting can leave them, are allowed here and are gone from
        // the request checked below.
        type(screen->codeField()->lineEdit(), QStringLiteral("  ") + code + QStringLiteral(" "));
        QVERIFY(screen->deleteButton()->isEnabled());
        click(screen->deleteButton());
        QTRY_VERIFY(!openDialogRoutes().isEmpty());
        QCOMPARE(lastPost().value(QStringLiteral("otp")).toString(), code);
        // The request carries the proof of the chosen method and no trace of the other.
        QVERIFY(!lastPost().contains(QStringLiteral("password")));
    }

    // A refusal of the very first code request, so the countdown can come from nothing but the
    // answer's "retry_after". Its 45 appears both in the sentence and on the button. When the 45
    // seconds are over the button has its first wording back, not one about sending again.
    void cooldownFromARefusal()
    {
        open(QStringList{reauth::emailOtp});
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/reauth-otp"),
                     Reply::json(QJsonObject{{QStringLiteral("error"),
                                              QJsonObject{{QStringLiteral("code"), QStringLiteral("REAUTH_OTP_COOLDOWN")},
                                                          {QStringLiteral("retry_after"), 45}}}},
                                 429));
        click(screen->sendCodeButton());
        QTRY_COMPARE(screen->errorText().value_or(QString()), QStringLiteral("Vừa gửi một mã rồi. Chờ 45 giây rồi thử lại."));
        QCOMPARE(screen->sendCodeButton()->text(), QStringLiteral("Gửi lại sau 45 giây"));
        f->clock.advance(45s);
        QVERIFY(screen->sendCodeButton()->isEnabled());
        QCOMPARE(screen->sendCodeButton()->text(), QStringLiteral("Gửi mã tới email"));
    }

    // Google can never be ready in this build; picking the password makes
    // the form usable, and a chip change empties the code and the error.
    void googleIsNeverReady()
    {
        open(QStringList{reauth::google, reauth::password});
        auto *google = screen->findChild<GoogleReauthButton *>(QStringLiteral("delete-store-google"));
        QVERIFY(google && google->isVisible());
        typeName(SampleStore::storeName());
        QVERIFY(!screen->deleteButton()->isEnabled());
        // Chips follow the order of the server's list, so index 1 is the password.
        click(screen->methodChips().at(1));
        QTRY_COMPARE(screen->chosenMethod(), reauth::password);
        QVERIFY(screen->passwordField());
        // The store's name belongs to no method, so it survives the change of chip and needn't be
        // typed again.
        QCOMPARE(screen->nameField()->text(), SampleStore::storeName());
        // A single blank is enough: unlike the code, a password isn't trimmed, because blanks can
        // be part of it. Whether it is right is for the server to say.
        typePassword(QStringLiteral(" "));
        QVERIFY(screen->deleteButton()->isEnabled());
    }

    // A proof from another account is refused: the proof goes, and the
    // sentence names the signed-in e-mail.
    void identityMismatchClearsTheProof()
    {
        open(QStringList{reauth::google});
        const QString foreign = standin::issueSampleGoogleIdToken(*store, QStringLiteral("khac@quan.vn"));
        // Set through the provider, as the Google button yields no proof here. It has to come
        // after open(), because the opening screen clears whatever proof it finds.
        f->container->notifier(storeDeletionProofProvider).setProof(ReauthProof{foreign, reauth::google});
        typeName(SampleStore::storeName());
        QTRY_VERIFY(screen->deleteButton()->isEnabled());
        click(screen->deleteButton());
        QTRY_VERIFY(screen->errorText().has_value());
        // Shows that the foreign proof really went out, so the refusal came from the server and
        // not from a check in the screen.
        QCOMPARE(lastPost().value(QStringLiteral("id_token")).toString(), foreign);
        QCOMPARE(*screen->errorText(),
                 QStringLiteral("Tài khoản vừa dùng không phải tài khoản của quán này. Hãy chọn đúng chu@quan.vn, hoặc "
                                "xác minh bằng mật khẩu."));
        // With the proof gone the button closes as well. The same token can't be sent twice; a new
        // proof is needed first.
        QVERIFY(f->container->read(storeDeletionProofProvider).isEmpty());
        QVERIFY(!screen->deleteButton()->isEnabled());
    }

    // The proof is put in place before there is a screen, as if left over from an earlier visit.
    // Opening has to drop it, so that an old proof can't serve a new deletion.
    void openingClearsAnEarlierProof()
    {
        f->container->notifier(storeDeletionProofProvider).setProof(ReauthProof{QStringLiteral("old"), reauth::google});
        open();
        QTRY_VERIFY(f->container->read(storeDeletionProofProvider).isEmpty());
    }

    void cancelAndSupportLeave()
    {
        // The password alone, because that is a case in which the support button is there to
        // click.
        open(QStringList{reauth::password});
        click(screen->cancelButton());
        click(screen->supportButton());
        QCOMPARE(went, (QStringList{QStringLiteral("/store-settings"), QStringLiteral("/support")}));
    }

    void privacyPageThatCannotOpen()
    {
        open();
        // Makes the launcher report that no browser took the address. The screen has asked for it
        // once and then shows the address in a dialog instead.
        f->platform->urlLauncher->browserAnswers = false;
        click(screen->findChild<TextLinkButton *>(QStringLiteral("delete-store-privacy")));
        QCOMPARE(f->platform->urlLauncher->requested.size(), 1);
        PageAddressFallback *piece = nullptr;
        // The assignment is part of the condition, so each try looks the dialog up again and the
        // last one leaves the pointer set. The extra parentheses keep the macro's argument in one
        // piece.
        QTRY_VERIFY((piece = inOpenDialogs<PageAddressFallback>(QStringLiteral("pageAddressFallback"))));
        QVERIFY(QTest::qWaitForWindowExposed(piece->window()));
        // Gives back a description of the first thing wrong, or an empty string when the dialog's
        // text, address and copying are as expected.
        const QString fault = pageAddressFault(piece, QStringLiteral("Không mở được trang. Bạn vào thẳng:"), privacyPolicyUrl(),
                                               *f->platform->clipboard);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Builds the screen itself instead of calling open(), which waits for the form or the
    // no-method message; with a failed profile neither would come.
    void failedProfileShowsItsRetry()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId()),
                     Reply::error(500, QStringLiteral("INTERNAL")));
        standin::setSampleDeletionMethods(*store, QStringList{reauth::password});
        signInSampleOwner(*f, *store);
        screen = std::make_unique<DeleteStoreScreen>(*f->container, DeleteStoreScreen::Hooks{});
        QVERIFY(showWindow(*screen));
        // Searches anew at each call, since the panel doesn't exist at first. It is picked by its
        // sentence because the screen may hold other panels of the same kind, and there is none
        // until the read has failed for good.
        const auto failedPanel = [this]() -> StatusMessagePanel * {
            for (StatusMessagePanel *panel : screen->findChildren<StatusMessagePanel *>())
                if (panel->messageLabel() && panel->messageLabel()->text() == QStringLiteral("Không gửi được. Kiểm tra mạng rồi thử lại."))
                    return panel;
            return nullptr;
        };
        // The read is tried again twice on the clock before it fails.
        stepClockUntil(*f, [&] { return failedPanel() != nullptr; }, 3);
        QTRY_VERIFY(failedPanel());
        QVERIFY(failedPanel()->actionButton());
        // Taken before the click, so that a higher count afterwards proves a new read was sent.
        const int reads = f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId())).size();
        // The server recovers before the retry is clicked; the same button then leads to the
        // normal form.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId()),
                     Reply::json(QJsonObject{{QStringLiteral("store_name"), SampleStore::storeName()}}));
        click(failedPanel()->actionButton());
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId())).size() > reads);
        QTRY_VERIFY(screen->deleteButton());
    }

    // The settings page's card: the owner's alone, and it pushes the screen.
    void cardIsTheOwnersAlone()
    {
        signInSampleOwner(*f, *store);
        QStringList pushed;
        // The factory gets the navigation as a callback, so the test can collect the location the
        // card would open.
        const auto factory = deleteStoreCardFactory([&pushed](const QString &location) { pushed << location; });
        QWidget holder;
        auto *card = qobject_cast<DeleteStoreCard *>(factory(*f->container, &holder));
        QVERIFY(card);
        QVERIFY(showWindow(holder, QSize(600, 300)));
        QVERIFY(card->isShown());
        click(card->deleteButton());
        QCOMPARE(pushed, QStringList{QStringLiteral("/store-settings/delete")});

        // Another account of the same store, turned into a manager; the role is what should hide
        // the card.
        SignedInUser manager = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        manager.role = QStringLiteral("MANAGER");
        // Signing in on the same container while the card is on screen: it has to follow the
        // change of user without being built again.
        f->signIn(manager);
        QVERIFY(!card->isShown());
        QVERIFY(!card->deleteButton());
        // A hidden card asks for no height, so it leaves no gap in the settings page.
        QCOMPARE(card->sizeHint().height(), 0);
    }
};

QUOVEN_TEST(DeleteStoreScreenTest)
#include "DeleteStoreScreenTest.moc"
