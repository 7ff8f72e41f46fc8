#include "auth/ui/GoogleReauthButton.h"
#include "core/net/AppWideReload.h"
#include "core/net/NetTestKit.h"
#include "store/PaymentGatewayRepository.h"
#include "store/ui/PaymentGatewayCard.h"
#include "store/ui/PaymentWebhookCard.h"
#include "store/ui/PayoutReauthDialog.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeClipboard.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/LabeledSwitch.h"
#include "ui/PasswordField.h"
#include "ui/StatusChip.h"
#include "ui/StatusMessagePanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The payment gateway card over the stand-in, driven by clicks and typing:
// its faces for the gateway's states and for a manager, the keys' save with
// its re-authentication, the test, the switch, the busy guard and the
// webhook part.
class PaymentGatewayCardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside the fixture, so it has to be released before the fixture is.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Turns null by itself when the window deletes the card. shown() and the test that leaves
    // during a request depend on this.
    QPointer<PaymentGatewayCard> card;
    // Addresses handed to the forgot-password hook, kept so a test can check whose address the
    // dialog passes on.
    QStringList forgotFor;

    QString base() const { return QStringLiteral("/stores/%1/payment-gateway").arg(SampleStore::storeId()); }
    // Counts loads of the gateway state: 1 after a plain open(), 2 once an action has caused a
    // reload.
    int gets() const { return int(f->server.requestsTo(QStringLiteral("GET"), base()).size()); }
    QList<RecordedRequest> puts() const { return f->server.requestsTo(QStringLiteral("PUT"), base()); }

    void signInAs(const QString &email) { signInSampleAccount(*f, *store, email); }
    // Set replies and failures before calling this, because the first load happens in here. It
    // returns after the loaded face is visible, so tests can use the card's widgets straight away.
    void open(const QString &email = SampleStore::ownerEmail(), QSize size = QSize(900, 1500))
    {
        signInAs(email);
        PayoutReauthHooks hooks;
        hooks.googleReauth = [](ProviderContainer &c, const QString &key) -> QWidget * {
            return new GoogleReauthButton(c, {}, key);
        };
        // Stands in for the real forgot-password flow: it notes the address and opens nothing.
        hooks.forgotPassword = [this](QWidget *, ProviderContainer &, const QString &address) { forgotFor << address; };
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        // Without margins the card is exactly as wide as the window, which the 720 and 719 width
        // rows need.
        column->setContentsMargins(0, 0, 0, 0);
        card = qobject_cast<PaymentGatewayCard *>(paymentGatewayCardFactory(hooks)(*f->container, window.get()));
        QVERIFY(card);
        column->addWidget(card);
        // The stretch takes the spare height, so the card keeps its natural height at the top of a
        // tall window.
        column->addStretch(1);
        QVERIFY(showWindow(*window, size));
        // The state arrives from the server asynchronously, so the body is not there right after
        // the window is shown.
        QVERIFY(QTest::qWaitFor([this] { return shown("pg-body") != nullptr; }));
    }
    // The visible widget of that name on the card (old faces and parked
    // fields are hidden).
    template<class T = QWidget>
    T *shown(const char *name) const
    {
        if (!card)
            return nullptr;
        for (T *widget : card->findChildren<T *>(QLatin1String(name)))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    QString labelText(const char *name) const
    {
        QLabel *label = shown<QLabel>(name);
        // A hidden or missing label reads as an empty string. Comparing with an empty string
        // therefore also covers the case where the label is not shown.
        return label ? label->text() : QString();
    }
    QString chipText(const char *name) const
    {
        StatusChip *chip = shown<StatusChip>(name);
        return chip ? chip->text() : QString();
    }
    static void type(PasswordField *field, const QString &text)
    {
        QVERIFY(field);
        field->lineEdit()->setFocus();
        // Selecting and deleting first makes the typed text replace the old content. With an empty
        // text the field simply ends up empty.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
    void typeKeys(const QString &clientId, const QString &apiKey, const QString &checksumKey)
    {
        type(card->clientIdField(), clientId);
        type(card->apiKeyField(), apiKey);
        type(card->checksumKeyField(), checksumKey);
    }
    // Gives null while no such dialog is open, so it serves both for waiting until the dialog
    // appears and for proving that it never opened.
    static PayoutReauthDialog *reauthDialog() { return inOpenDialogs<PayoutReauthDialog>(QStringLiteral("pg-reauth")); }
    static bool waitResult(const QString &text)
    {
        return QTest::qWaitFor([&text] { return openDialogShows(text); });
    }
    void confirmWithPassword(const QString &password)
    {
        // The dialog may open some time after the click that asked for it, so this can be called
        // directly after pressing save.
        QVERIFY(QTest::qWaitFor([] { return reauthDialog() != nullptr; }));
        type(reauthDialog()->passwordField(), password);
        click(reauthDialog()->confirmButton());
    }
    // A state the stand-in answers instead of the sample's.
    void serveState(const QJsonObject &state) { f->server.on(QStringLiteral("GET"), base(), Reply::json(state)); }
    // A gateway with saved keys, switched on or off by the argument. It holds no time of a last
    // webhook, which is why the face test expects the "none received yet" chip. Tests add or
    // replace single entries to reach other states.
    QJsonObject configuredState(bool on) const
    {
        return QJsonObject{{QStringLiteral("da_cau_hinh"), true},
                           {QStringLiteral("bat"), on},
                           {QStringLiteral("client_id_duoi4"), QStringLiteral("48d2")},
                           {QStringLiteral("cap_nhat_boi_ten"), QStringLiteral("Chủ Quán Mẫu")},
                           {QStringLiteral("webhook_url"), QStringLiteral("https://api.example/payos/webhook/s1")}};
    }

private Q_SLOTS:
    void init()
    {
        // The app-wide reload after every write is the HTTP client's; here
        // only the card's own reloads count.
        f = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideProvider(
            appWideReloadProvider, [](Ref &) -> AppWideReload { return [](ProviderContainer &) {}; })});
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // This is the password that the re-authentication accepts: the save test confirms with the
        // same word and the wrong-password test with another.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // One test object serves all the tests, so addresses noted by an earlier one must be
        // cleared.
        forgotFor.clear();
        // Makes a painting problem fail the test instead of just being logged. Qt Test drops such
        // patterns after each test function, so it is set anew here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
    }
    void cleanup()
    {
        // Taken down in reverse order of building: dialogs and window first, since the card uses
        // the fixture's container, then the sample store, then the fixture with its server. The
        // last step handles events still queued by these deletions.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void facesFollowTheState_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("withSwitch");
        QTest::addColumn<bool>("withTest");
        QTest::addColumn<bool>("registerEnabled");
        QTest::addColumn<QString>("blocker");
        // The entry da_cau_hinh is left out, not set to false, and a missing entry must read as
        // not configured.
        QJsonObject none{{QStringLiteral("webhook_url"), QStringLiteral("https://api.example/payos/webhook/s1")}};
        QJsonObject on = configuredState(true);
        QJsonObject off = configuredState(false);
        QTest::newRow("not configured") << none << "Chưa cấu hình" << false << false << false
                                        << "Lưu khoá payOS trước rồi mới đăng ký webhook.";
        QTest::newRow("accepting") << on << "Đang nhận thanh toán" << true << true << true << "";
        // Turned off differs from not configured: the switch and the test button stay available,
        // and only registering the webhook is blocked, with a different reason.
        QTest::newRow("turned off") << off << "Đang tắt" << true << true << false
                                    << "Cổng thanh toán đang tắt — bật lại rồi mới đăng ký webhook.";
    }
    void facesFollowTheState()
    {
        QFETCH(QJsonObject, state);
        QFETCH(QString, chip);
        QFETCH(bool, withSwitch);
        QFETCH(bool, withTest);
        QFETCH(bool, registerEnabled);
        QFETCH(QString, blocker);
        serveState(state);
        open();
        QCOMPARE(chipText("pg-status"), chip);
        QCOMPARE(shown<LabeledSwitch>("pg-switch") != nullptr, withSwitch);
        // Read only when the switch is expected, because without one the lookup gives null.
        if (withSwitch)
            QCOMPARE(shown<LabeledSwitch>("pg-switch")->value(), state.value(QStringLiteral("bat")).toBool());
        QCOMPARE(shown("pg-test") != nullptr, withTest);
        QVERIFY(shown("pg-save"));
        // The register button is visible in all three states; what changes is whether it can be
        // pressed and which reason stands beside it.
        QCOMPARE(shown("pg-webhook-register")->isEnabled(), registerEnabled);
        QCOMPARE(labelText("pg-webhook-blocker"), blocker);
        const bool configured = state.value(QStringLiteral("da_cau_hinh")).toBool();
        QCOMPARE(labelText("pg-client-last4"), configured ? QStringLiteral("••••48d2") : QString());
        QCOMPARE(labelText("pg-updated-by"), configured ? QStringLiteral("Cập nhật bởi Chủ Quán Mẫu") : QString());
        // A saved key is not put back into its field. The placeholder says that one is stored and
        // that typing replaces it.
        QCOMPARE(card->clientIdField()->lineEdit()->placeholderText(),
                 configured ? QStringLiteral("đã lưu — nhập mới để thay") : QString());
        QVERIFY(card->clientIdField()->isVisible() && card->apiKeyField()->isVisible() && card->checksumKeyField()->isVisible());
        QVERIFY(labelText("pg-checksum-warning").contains(QStringLiteral("\"đã thanh toán\"")));
        QCOMPARE(chipText("pg-webhook-status"), QStringLiteral("Chưa nhận webhook nào"));
        QVERIFY(shown("pg-webhook-channel-warning"));
        QCOMPARE(labelText("pg-webhook-paste-hint"),
                 QStringLiteral("Hoặc tự dán địa chỉ này vào ô Webhook trên my.payos.vn."));
    }

    void secureStorageOffShowsOnlyItsNotice()
    {
        QJsonObject state = configuredState(true);
        // The rest of the state is a working gateway, so this one entry alone must be enough to
        // hide the whole normal face.
        state.insert(QStringLiteral("may_chu_san_sang"), false);
        serveState(state);
        open();
        QVERIFY(shown("pg-storage-off"));
        for (const char *name : {"pg-status", "pg-switch", "pg-save", "pg-test", "pg-webhook", "pg-checksum-warning"})
            QVERIFY2(!shown(name), name);
        // The field object still exists and is merely hidden, so its accessor can be used here.
        QVERIFY(!card->clientIdField()->isVisible());
    }

    void noPublicAddressShowsOnlyItsWarning()
    {
        QJsonObject state = configuredState(true);
        // An empty address leaves the webhook part with nothing to copy or register, so it shrinks
        // to one warning while the key fields and save stay usable.
        state.insert(QStringLiteral("webhook_url"), QString());
        serveState(state);
        open();
        QVERIFY(shown("pg-webhook-no-base"));
        for (const char *name : {"pg-webhook-url", "pg-webhook-copy", "pg-webhook-register", "pg-webhook-channel-warning",
                                 "pg-webhook-status", "pg-webhook-paste-hint"})
            QVERIFY2(!shown(name), name);
        // The rest of the card is there.
        QVERIFY(shown("pg-save"));
    }

    void sampleStoreShowsItsLastWebhookInLocalTime()
    {
        open();
        // The expected text is built from the same state the card shows, converted to local time,
        // so the test does not depend on the machine's time zone. Reading the value is possible
        // because open() has waited for the load.
        const PaymentGatewayState state = *f->container->read(paymentGatewayStateProvider).value;
        QCOMPARE(chipText("pg-webhook-status"),
                 QStringLiteral("Đã nhận webhook lúc ") + state.webhookLastAt->toLocalTime().toString(QStringLiteral("HH:mm dd/MM")));
        QCOMPARE(shown<AppTextField>("pg-webhook-url")->text(), state.webhookUrl);
        QVERIFY(shown<AppTextField>("pg-webhook-url")->lineEdit()->isReadOnly());
    }

    void managerSeesTheCardReadOnly()
    {
        open(SampleStore::managerEmail());
        QCOMPARE(chipText("pg-status"), QStringLiteral("Đang nhận thanh toán"));
        QCOMPARE(labelText("pg-client-last4"), QStringLiteral("••••48d2"));
        for (PasswordField *field : {card->clientIdField(), card->apiKeyField(), card->checksumKeyField()})
            QVERIFY(!field->lineEdit()->isEnabled());
        // The manager still sees the switch, to know whether payments are accepted, but cannot
        // move it. Save, test and register are absent altogether.
        QVERIFY(!shown("pg-switch")->isEnabled());
        QCOMPARE(labelText("pg-owner-only"), QStringLiteral("Chỉ CHỦ QUÁN đổi được tài khoản nhận tiền."));
        for (const char *name : {"pg-save", "pg-test", "pg-webhook-register", "pg-webhook-blocker"})
            QVERIFY2(!shown(name), name);
        QVERIFY(shown("pg-webhook-url"));
        QVERIFY(shown("pg-webhook-copy"));
        QVERIFY(shown("pg-webhook-status"));
        // A click on the switch sends nothing.
        click(shown("pg-switch"));
        // Gives a request sent by mistake the time to arrive. Checking the list right after the
        // click could pass too early.
        QVERIFY(roundTrip(*f));
        QVERIFY(f->server.requestsTo(QStringLiteral("PATCH"), base() + QStringLiteral("/enabled")).isEmpty());
    }

    void failedLoadOffersRetry()
    {
        // Only the next request under this address fails, so the first load gives the error face
        // and the retry gets the normal reply.
        f->server.failNext(1, Reply::error(404, QStringLiteral("NOT_FOUND")), base());
        signInAs(SampleStore::ownerEmail());
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        // The card is built here without open(), which waits for the loaded body and would not
        // find it after a failed load.
        card = new PaymentGatewayCard(*f->container, {}, window.get());
        column->addWidget(card);
        QVERIFY(showWindow(*window, QSize(900, 1200)));
        QVERIFY(QTest::qWaitFor([this] { return shown<StatusMessagePanel>("failedFace") != nullptr; }));
        QWidget *retry = shown<StatusMessagePanel>("failedFace")->actionButton();
        QVERIFY(retry);
        click(retry);
        QVERIFY(QTest::qWaitFor([this] { return shown("pg-body") != nullptr; }));
        // The failed load and the one retry, with no automatic attempt in between.
        QCOMPARE(gets(), 2);
    }

    void keysAreSavedAfterTheIdentityCheck()
    {
        open();
        // The spaces around the keys are deliberate: the request checked below must carry them
        // trimmed, such as "new-client-9a7c".
        typeKeys(QStringLiteral("  new-client-9a7c "), QStringLiteral(" api-2"), QStringLiteral("sum-3  "));
        click(shown("pg-save"));
        QVERIFY(QTest::qWaitFor([] { return reauthDialog() != nullptr; }));
        // The keys must not leave the app before the identity is confirmed, so there is no PUT
        // while the dialog is open.
        QVERIFY(puts().isEmpty());
        auto *google = inOpenDialogs<GoogleReauthButton>(QStringLiteral("pg-reauth-google"));
        QVERIFY(google);
        // The button was made without a Google setup, so it explains that this way is not
        // configured and points to the others.
        QCOMPARE(google->noticeText(),
                 QStringLiteral("Bản app này chưa cấu hình cách xác minh đó. Hãy chọn cách khác ở trên."));
        QVERIFY(openDialogShows(QStringLiteral("Xác thực lại danh tính")));
        click(reauthDialog()->forgotLink());
        // The dialog passes on the signed-in owner's address, so it need not be typed again.
        QCOMPARE(forgotFor, QStringList{SampleStore::ownerEmail()});
        // Confirm without a password does nothing.
        click(reauthDialog()->confirmButton());
        QCoreApplication::processEvents();
        // An empty password must leave the dialog open and the save waiting, not send a request
        // bound to be refused.
        QVERIFY(reauthDialog());
        confirmWithPassword(QStringLiteral("pw"));
        QVERIFY(waitResult(QStringLiteral("Đã lưu khoá cổng thanh toán.")));
        QCOMPARE(puts().size(), 1);
        const QJsonObject body = puts().first().jsonObject();
        // Comparing the whole object also rules out extra entries, such as an id_token next to the
        // password.
        QCOMPARE(body, (QJsonObject{{QStringLiteral("client_id"), QStringLiteral("new-client-9a7c")},
                                    {QStringLiteral("api_key"), QStringLiteral("api-2")},
                                    {QStringLiteral("checksum_key"), QStringLiteral("sum-3")},
                                    {QStringLiteral("reauth_method"), QStringLiteral("password")},
                                    {QStringLiteral("password"), QStringLiteral("pw")}}));
        // After a successful save the keys are wiped from the fields, so they do not stay on
        // screen or get sent twice.
        for (PasswordField *field : {card->clientIdField(), card->apiKeyField(), card->checksumKeyField()})
            QCOMPARE(field->text(), QString());
        // The new last four, 9a7c, come from the reloaded state and not from the emptied field,
        // hence the wait and the second GET.
        QVERIFY(QTest::qWaitFor([this] { return labelText("pg-client-last4") == QStringLiteral("••••9a7c"); }));
        QCOMPARE(gets(), 2);
        QVERIFY(!card->isBusy());
    }

    void missingKeySendsNothing_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("checksumKey");
        QTest::newRow("all empty") << "" << "" << "";
        // Two fields are filled and the third holds just spaces, which count as empty after
        // trimming.
        QTest::newRow("spaces only") << "client" << "   " << "sum";
        QTest::newRow("last missing") << "client" << "api" << "";
    }
    void missingKeySendsNothing()
    {
        QFETCH(QString, clientId);
        QFETCH(QString, apiKey);
        QFETCH(QString, checksumKey);
        open();
        typeKeys(clientId, apiKey, checksumKey);
        click(shown("pg-save"));
        QVERIFY(waitResult(QStringLiteral("Phải nhập đủ cả ba khoá.")));
        // The missing key is reported before the identity check, so nobody types a password for a
        // save that cannot happen.
        QVERIFY(!reauthDialog());
        QVERIFY(puts().isEmpty());
        QVERIFY(!card->isBusy());
    }

    void cancelledIdentityCheckSendsNothing()
    {
        open();
        typeKeys(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("s"));
        click(shown("pg-save"));
        QVERIFY(QTest::qWaitFor([] { return reauthDialog() != nullptr; }));
        click(reauthDialog()->cancelButton());
        // Cancelling must also release the busy state, otherwise the card would stay locked with
        // no action running.
        QVERIFY(QTest::qWaitFor([this] { return !card->isBusy(); }));
        QVERIFY(roundTrip(*f));
        QVERIFY(puts().isEmpty());
        QVERIFY(openDialogRoutes().isEmpty());
        // The typed keys survive a cancel, so the owner can press save again without entering them
        // anew.
        QCOMPARE(card->clientIdField()->text(), QStringLiteral("c"));
    }

    void doublePressOpensOneDialog()
    {
        open();
        typeKeys(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("s"));
        QWidget *save = shown("pg-save");
        click(save);
        click(save);
        // Calls the action directly, past the disabled button. The guard therefore has to be in
        // the action itself and not just in the look of the button.
        card->submitPaymentGatewayKeys();
        QVERIFY(QTest::qWaitFor([] { return reauthDialog() != nullptr; }));
        QVERIFY(settleRequests(*f));
        QCOMPARE(openDialogRoutes().size(), 1);
        // The card stays busy for as long as the identity dialog is open, which also locks the
        // fields so the keys cannot change under it.
        QVERIFY(card->isBusy());
        QVERIFY(!save->isEnabled());
        QVERIFY(!card->clientIdField()->lineEdit()->isEnabled());
    }

    void wrongPasswordKeepsTheKeys()
    {
        open();
        typeKeys(QStringLiteral("client-1"), QStringLiteral("api-1"), QStringLiteral("sum-1"));
        click(shown("pg-save"));
        confirmWithPassword(QStringLiteral("not-it"));
        QVERIFY(waitResult(QStringLiteral("Mật khẩu không đúng.")));
        // A mistyped password must not cost the three long keys, so they stay in their fields for
        // another try.
        QCOMPARE(card->clientIdField()->text(), QStringLiteral("client-1"));
        QCOMPARE(card->apiKeyField()->text(), QStringLiteral("api-1"));
        QCOMPARE(card->checksumKeyField()->text(), QStringLiteral("sum-1"));
        QCOMPARE(gets(), 1);
        // The server's refusal concerns this password check alone and must not be taken for an
        // ended session that signs the user out.
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());
        QVERIFY(!card->isBusy());
    }

    void googleProofIsSentAsIdToken()
    {
        open();
        typeKeys(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("s"));
        click(shown("pg-save"));
        QVERIFY(QTest::qWaitFor([] { return reauthDialog() != nullptr; }));
        // Hands the dialog a token directly, as if Google had answered, since the button in this
        // setup cannot fetch one.
        reauthDialog()->setGoogleIdToken(QStringLiteral("google-token"));
        click(reauthDialog()->confirmButton());
        // The stand-in has no Google verification: its refusal is shown.
        QVERIFY(waitResult(QStringLiteral("Máy chủ chưa bật cách xác minh này. Hãy chọn cách khác ở trên.")));
        const QJsonObject body = puts().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("reauth_method")).toString(), QStringLiteral("google"));
        QCOMPARE(body.value(QStringLiteral("id_token")).toString(), QStringLiteral("google-token"));
        // One proof per request: with a token the password entry must be absent, not empty.
        QVERIFY(!body.contains(QStringLiteral("password")));
    }

    void testSentencesAndNoReload_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("connected")
            << QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("da_huy_link_thu"), true},
                           {QStringLiteral("ten_tai_khoan"), QStringLiteral("QUAN MAU")},
                           {QStringLiteral("so_tai_khoan"), QStringLiteral("0071")}}
            << "Đã kết nối: QUAN MAU · 0071";
        // A refusal with the reason REJECTED blames the keys. The next row, the same answer
        // without a reason, says only that the connection failed and the keys may be right.
        QTest::newRow("rejected") << QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("ly_do"), QStringLiteral("REJECTED")}}
                                  << "PayOS từ chối bộ khoá này. Hãy kiểm lại cả ba khoá có đúng của tài khoản quán không.";
        QTest::newRow("unreachable") << QJsonObject{{QStringLiteral("ok"), false}}
                                     << "Chưa kết nối được tới PayOS. Khoá có thể vẫn đúng — hãy thử lại sau ít phút.";
    }
    void testSentencesAndNoReload()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, sentence);
        // Replaces the sample store's own answer to the test request, so each row decides the
        // outcome.
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/test"), Reply::json(reply));
        open();
        click(shown("pg-test"));
        QVERIFY(waitResult(sentence));
        // Testing the connection changes nothing in the stored state, so the one GET from opening
        // the card is enough.
        QCOMPARE(gets(), 1);
        QVERIFY(QTest::qWaitFor([this] { return !card->isBusy(); }));
    }

    void busyGuardLetsOneActionRun()
    {
        // The delay keeps the test request running long enough to try the other actions during it.
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/test"),
                     Reply::json(QJsonObject{{QStringLiteral("ok"), false}}).withDelay(400));
        open();
        typeKeys(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("s"));
        click(shown("pg-test"));
        // The flag must be set within the click itself, before any answer, or a quick second press
        // could slip through.
        QVERIFY(card->isBusy());
        for (const char *name : {"pg-save", "pg-test", "pg-switch"})
            QVERIFY2(!shown(name)->isEnabled(), name);
        QVERIFY(!card->apiKeyField()->lineEdit()->isEnabled());
        // These three calls go around the disabled controls and must be turned away by the busy
        // flag, without a dialog, a PATCH or a second test.
        card->submitPaymentGatewayKeys();
        card->togglePaymentGateway(false);
        card->testPaymentGatewayConnection();
        QVERIFY(roundTrip(*f));
        QVERIFY(!reauthDialog());
        QVERIFY(f->server.requestsTo(QStringLiteral("PATCH"), base() + QStringLiteral("/enabled")).isEmpty());
        // The webhook has a flag of its own and runs beside it.
        click(shown("pg-webhook-register"));
        QVERIFY(QTest::qWaitFor([this] {
            return f->server.requestsTo(QStringLiteral("POST"), base() + QStringLiteral("/webhook")).size() == 1;
        }));
        QVERIFY(QTest::qWaitFor([this] { return !card->isBusy(); }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), base() + QStringLiteral("/test")).size(), 1);
        // The controls must come back once the answer is in, even though this test ended with ok
        // false.
        for (const char *name : {"pg-save", "pg-test", "pg-switch"})
            QVERIFY2(shown(name)->isEnabled(), name);
    }

    void switchSendsTheChangeAndFollowsTheReload()
    {
        open();
        // Typed only to see whether the reload after the switch leaves unsaved input alone.
        typeKeys(QStringLiteral("typed"), QString(), QString());
        click(shown("pg-switch"));
        // The chip follows the reloaded state, so waiting for it means that the PATCH and the GET
        // after it are both done.
        QVERIFY(QTest::qWaitFor([this] { return chipText("pg-status") == QStringLiteral("Đang tắt"); }));
        const QList<RecordedRequest> patches = f->server.requestsTo(QStringLiteral("PATCH"), base() + QStringLiteral("/enabled"));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().jsonObject(), (QJsonObject{{QStringLiteral("bat"), false}}));
        QVERIFY(!shown<LabeledSwitch>("pg-switch")->value());
        QCOMPARE(gets(), 2);
        // The redrawn card keeps what was typed.
        QCOMPARE(card->clientIdField()->text(), QStringLiteral("typed"));
    }

    void refusedSwitchStaysAndSaysWhy()
    {
        // The refusal is set before the card opens and touches just the PATCH, so the load itself
        // works normally.
        f->server.on(QStringLiteral("PATCH"), base() + QStringLiteral("/enabled"),
                     Reply::error(403, QStringLiteral("FORBIDDEN")));
        open();
        click(shown("pg-switch"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        // The switch shows the server's state, which has not changed, so after a refusal it still
        // reads on and no reload is made.
        QVERIFY(shown<LabeledSwitch>("pg-switch")->value());
        QCOMPARE(gets(), 1);
    }

    void webhookRegistration_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("registered") << Reply::json(QJsonObject{{QStringLiteral("ok"), true}})
                                    << "Đã đăng ký webhook với payOS. payOS đã gửi thử về quán và nhận được trả lời."
                                    << true;
        // A reply that arrives but says ok false counts as a failure: it gets the general sentence
        // and no reload.
        QTest::newRow("ok false") << Reply::json(QJsonObject{{QStringLiteral("ok"), false}}) << "Đã có lỗi xảy ra"
                                  << false;
        // The sentence depends on the error code in the reply: this one sends the owner to check
        // the keys and the channel, the next one tells them to turn the gateway on.
        QTest::newRow("refused") << Reply::error(502, QStringLiteral("PAYOS_WEBHOOK_REJECTED"))
                                 << "payOS từ chối đăng ký. Bấm “Kiểm tra kết nối” để soát lại ba khoá, và xem kênh trên "
                                    "my.payos.vn có đang hoạt động không."
                                 << false;
        QTest::newRow("gateway off") << Reply::error(409, QStringLiteral("PAYMENT_GATEWAY_DISABLED"))
                                     << "Cổng thanh toán đang tắt — bật lại rồi mới đăng ký webhook." << false;
    }
    void webhookRegistration()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, sentence);
        QFETCH(bool, reloads);
        // The 200 ms delay leaves time to look at the card while the registration is under way.
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/webhook"), reply.withDelay(200));
        open();
        click(shown("pg-webhook-register"));
        PaymentWebhookCard *webhook = card->webhookCard();
        QVERIFY(webhook->isRegistering());
        QVERIFY(shown("pg-webhook-registering"));
        // During the registration the button gives way to the progress sign, so it cannot be
        // pressed again.
        QVERIFY(!shown("pg-webhook-register"));
        // A second call while the first is running must be ignored; the single POST counted below
        // proves it.
        webhook->registerWebhookAction();
        QVERIFY(waitResult(sentence));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), base() + QStringLiteral("/webhook")).size(), 1);
        QVERIFY(!webhook->isRegistering());
        QVERIFY(shown("pg-webhook-register"));
        QVERIFY(settleRequests(*f));
        // The reload's request can reach the stand-in after the sentence shows.
        QTRY_COMPARE(gets(), reloads ? 2 : 1);
    }

    void copyPutsTheAddressOnTheClipboard()
    {
        open();
        click(shown("pg-webhook-copy"));
        QVERIFY(waitResult(QStringLiteral("Đã sao chép Webhook URL.")));
        // The copied text is the full address: the server's base, the webhook path and the store's
        // id.
        QCOMPARE(f->platform->clipboard->content,
                 f->server.baseUrl() + QStringLiteral("/payos/webhook/") + SampleStore::storeId());
    }

    void keysStandSideBySideOnAWideCard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide") << 900 << true;
        // The limit is inclusive: 720 still puts the fields side by side, and one pixel less
        // stacks them.
        QTest::newRow("just wide enough") << 720 << true;
        QTest::newRow("narrower") << 719 << false;
    }
    void keysStandSideBySideOnAWideCard()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        open(SampleStore::ownerEmail(), QSize(width, 1500));
        // The layout follows the window's size with some delay, so the card must have its final
        // width before the arrangement is checked.
        QVERIFY(QTest::qWaitFor([this, width] { return card->width() == width; }));
        QCOMPARE(card->keysSideBySide(), sideBySide);
        // Equal tops mean the client id and API key fields share a row. The checksum key field
        // lies below them in either arrangement.
        QTRY_COMPARE(card->clientIdField()->y() == card->apiKeyField()->y(), sideBySide);
        QVERIFY(card->checksumKeyField()->y() > card->apiKeyField()->y());
    }

    void narrowWindowGivesRegisterTheWidth()
    {
        open(SampleStore::ownerEmail(), QSize(500, 1800));
        QWidget *button = shown("pg-webhook-register");
        // The warning text fills the width of the webhook part, so it serves as the measure: in
        // the narrow window the button must be just as wide.
        QTRY_COMPARE(button->width(), shown("pg-webhook-channel-warning")->width());
        // Widening the same window shows that the button shrinks back while the card is open, not
        // only when it is built.
        window->resize(900, 1500);
        QTRY_VERIFY(button->width() < shown("pg-webhook-channel-warning")->width() / 2);
    }

    void leavingDuringATestShowsNothing()
    {
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/test"),
                     Reply::json(QJsonObject{{QStringLiteral("ok"), true}}).withDelay(200));
        open();
        click(shown("pg-test"));
        // Deletes the card while its request is still open, as when the user leaves the page.
        window.reset();
        QVERIFY(!card);
        // The test's slow answer comes back to no card.
        QVERIFY(settleRequests(*f));
        // The late answer must find that the card is gone and open no result dialog.
        QVERIFY(openDialogRoutes().isEmpty());
    }
};

QUOVEN_TEST(PaymentGatewayCardTest)
#include "PaymentGatewayCardTest.moc"
