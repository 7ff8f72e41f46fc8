#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/ZnsProviders.h"
#include "support/fakes/FakeUrlLauncher.h"
#include "support/standin/SampleZnsArea.h"
#include "support/ui/ZnsCards.h"
#include "support/ui/ZnsTopUpDialog.h"
#include "support/ui/ZnsWalletCard.h"
#include "ui/AppDialog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Format.h"
#include "ZnsTestKit.h"

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

namespace {

// Route patterns, not finished paths: the same strings register replies, hold or fail answers and
// count requests, so the placeholders must stay as they are.
const QString wallet = QStringLiteral("/stores/{id}/zns/wallet");
const QString topUps = QStringLiteral("/stores/{id}/zns/wallet/topups");
const QString topUp = QStringLiteral("/stores/{id}/zns/wallet/topups/{topUpId}");

// Null when no such dialog is open, which the tests use both to wait for opening and to confirm
// closing.
ZnsTopUpDialog *openTopUpDialog()
{
    return inOpenDialogs<ZnsTopUpDialog>(QStringLiteral("zns-nap-dialog"));
}

}  // namespace

// The Zalo wallet card and its top-up dialog over the stand-in: the
// wallet's faces, the top-up from an amount button to the paid, expired or
// closed dialog, the status poll on the virtual clock and the QR code.
class ZnsWalletTopUpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZnsCardFixture> f;

    // The window owns the card through its layout, so a second call destroys the earlier window
    // and the card in it. A wallet that does not load within 5 s gives a warning and the card is
    // still returned; the caller's own checks then fail.
    ZnsWalletCard *showCard(int width = 640)
    {
        // The default 640 px leaves the three tiles side by side; a narrower window would stack
        // them.
        auto *card = f->show(new ZnsWalletCard(*f->net->container), width);
        if (!QTest::qWaitFor([card] { return visibleChild(card, QStringLiteral("zns-vi-so-du")) != nullptr; }, 5000))
            qWarning("the wallet never loaded");
        return card;
    }

    // Presses an amount and waits for the top-up dialog.
    ZnsTopUpDialog *startTopUp(ZnsWalletCard *card, qint64 amount)
    {
        // The amount is part of the button's name, so 50000 looks for "zns-vi-nap-50000". A hidden
        // or missing button gives null, and callers verify the dialog before using it.
        auto *button = visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-%1").arg(amount));
        if (!button)
            return nullptr;
        click(button);
        ZnsTopUpDialog *dialog = nullptr;
        // The dialog opens after the creation has answered, so the lambda keeps looking and stores
        // what it finds. On a timeout the result stays null.
        if (!QTest::qWaitFor([&] { return (dialog = openTopUpDialog()) != nullptr; }, 5000))
            qWarning("the top-up dialog never opened");
        return dialog;
    }

    // A top-up whose reply holds only a payment page and a 10 minutes'
    // expiry, and its dialog.
    ZnsTopUpDialog *startCheckoutTopUp(const QString &checkout)
    {
        // The expiry comes from the virtual clock, as the dialog's countdown does: from the
        // fixture's 05:00 UTC start, 600 s on gives 05:10 UTC. A wall-clock time here would make
        // the top-up's remaining time depend on the day of the run.
        const QJsonObject created{{QStringLiteral("id"), QStringLiteral("t-9")},
                                  {QStringLiteral("amount"), 50000},
                                  {QStringLiteral("checkout_url"), checkout},
                                  {QStringLiteral("expires_at"),
                                   f->net->clock.now().addSecs(600).toString(Qt::ISODate)}};
        // Registered before the press, since the creation request goes out as soon as the button
        // is clicked.
        f->net->server.on(QStringLiteral("POST"), topUps, Reply::json(created, 201));
        return startTopUp(showCard(), 50000);
    }

    // Counts from the start of the test, so a test that cares about new requests takes a snapshot
    // first and compares with it.
    int statusRequests() const { return f->requestCount(QStringLiteral("GET"), topUp); }

    // Moves the virtual clock by `step`; a status request the step set off
    // is at the stand-in when this returns.
    void tick(std::chrono::milliseconds step)
    {
        // The advance comes first, so that the round trip follows whatever the timers sent. A
        // failed QVERIFY here marks the test as failed but returns from this helper alone; the
        // calling test runs on.
        f->net->clock.advance(step);
        QVERIFY(roundTrip(f->net->server));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so replies, held answers and
    // clock steps do not leak from one to the next.
    void init() { f = std::make_unique<ZnsCardFixture>(); }
    // Runs after a failed test too, so dialogs left open by an early return are gone before the
    // next fixture is built.
    void cleanup() { f.reset(); }

    void theSampleWalletShowsItsParts()
    {
        ZnsWalletCard *card = showCard();
        // The expected values are parsed from the same store that answers the card, so the checks
        // follow the sample data instead of repeating its numbers.
        const ZnsWallet sample = ZnsWallet::fromJson(standin::sampleZnsWallet(*f->store));
        QCOMPARE(labelText(card, QStringLiteral("zns-vi-so-du")), formatMoney(sample.balance));
        QCOMPARE(labelText(card, QStringLiteral("zns-vi-mien-phi")),
                 QStringLiteral("%1/%2 tin").arg(sample.freeLeft).arg(sample.freeQuota));
        QCOMPARE(labelText(card, QStringLiteral("zns-vi-con-gui")), QStringLiteral("%1 tin").arg(sample.messagesLeft));
        QVERIFY(labelText(card, QStringLiteral("zns-vi-phi")).contains(formatMoney(sample.unitFee)));
        QVERIFY(visibleChild<AppNoticeBanner>(card, QStringLiteral("zns-vi-sap-het")));
        for (const qint64 amount : sample.topupAmounts)
            QVERIFY(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-%1").arg(amount)));
        const QList<ZnsWalletEntryRow *> rows = card->findChildren<ZnsWalletEntryRow *>();
        // Guards the loop: a mismatch leaves the test here. The loop pairs row i with entry i, so
        // it also checks that the rows stand in the order of the reply.
        QCOMPARE(rows.size(), 15);
        for (int i = 0; i < rows.size(); ++i) {
            auto *amount = rows[i]->findChild<QLabel *>(QStringLiteral("zns-vi-so-tien"));
            QCOMPARE(amount->text(), formatSignedMoney(sample.recent[i].amount));
            // Only amounts below zero take the red; zero would count with the green ones.
            QCOMPARE(amount->palette().color(QPalette::WindowText),
                     sample.recent[i].amount < 0 ? QColor(0xB2, 0x33, 0x25) : QColor(0x14, 0x6B, 0x48));
            // Compared as two booleans, so a detail label on an entry with no note, name or time
            // fails just as a missing one does.
            QCOMPARE(rows[i]->findChild<QLabel *>(QStringLiteral("zns-vi-chi-tiet")) != nullptr,
                     !sample.recent[i].note.isEmpty() || !sample.recent[i].byName.isEmpty()
                         || sample.recent[i].createdAt.has_value());
        }
        // Three tiles on a line from 520 px of inner width, else one each.
        QWidget *balance = card->findChild<QWidget *>(QStringLiteral("zns-vi-so-du"))->parentWidget();
        // The parents are compared, not the labels: y() is relative to the parent, so two labels
        // in different tiles could have equal values whatever the tiles' places.
        QWidget *left = card->findChild<QWidget *>(QStringLiteral("zns-vi-con-gui"))->parentWidget();
        QCOMPARE(balance->y(), left->y());
        // 500 px is below the 520 px limit. The new layout arrives with later events, hence the
        // retrying check after it.
        f->window->resize(500, 900);
        QTRY_VERIFY(left->y() > balance->y());
        QCOMPARE(left->width(), balance->width());
    }

    void theWalletFaces_data()
    {
        // Each document replaces the whole wallet reply and leaves out most keys, so the rows also
        // rely on the parser accepting absent ones.
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("shown");   // the name that shows
        QTest::addColumn<QStringList>("absent");
        // Both conditions hold here, low and no messages left: the empty notice must win and the
        // running-low one stay away.
        QTest::newRow("empty wallet") << QJsonObject{{"low", true}, {"messages_left", 0}, {"topup_available", true},
                                                     {"topup_amounts", QJsonArray{50000}}}
                                      << "zns-vi-het" << QStringList{"zns-vi-sap-het", "zns-vi-nap-dong"};
        QTest::newRow("running low") << QJsonObject{{"low", true}, {"messages_left", 3}} << "zns-vi-sap-het"
                                     << QStringList{"zns-vi-het"};
        // The server's flag decides, not the balance: 0 with low false gives neither warning.
        QTest::newRow("not low, whatever the balance")
            << QJsonObject{{"low", false}, {"balance", 0}} << "zns-vi-trong" << QStringList{"zns-vi-het", "zns-vi-sap-het"};
        // An amount is listed, yet no button may show for it while top-ups are closed.
        QTest::newRow("top-up closed") << QJsonObject{{"topup_available", false}, {"topup_amounts", QJsonArray{50000}}}
                                       << "zns-vi-nap-dong" << QStringList{"zns-vi-nap-50000"};
        // Available but with an empty list ends in the same closed notice, as there is nothing to
        // press.
        QTest::newRow("nothing offered") << QJsonObject{{"topup_available", true}, {"topup_amounts", QJsonArray{}}}
                                         << "zns-vi-nap-dong" << QStringList{};
        // One text among the amounts rejects the whole wallet instead of dropping that amount: the
        // card offers a retry and shows no balance. "retry" is a marker for the test body, not a
        // widget name.
        QTest::newRow("an amount as text") << QJsonObject{{"topup_available", true},
                                                          {"topup_amounts", QJsonArray{50000, "100000"}}}
                                           << "retry" << QStringList{"zns-vi-so-du"};
    }
    void theWalletFaces()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QString, shown);
        QFETCH(QStringList, absent);
        // Set before the card is built, so that its first load already gets this document.
        f->net->server.on(QStringLiteral("GET"), wallet, Reply::json(document));
        // showCard() is not used because it waits for the balance label, which the rejected
        // document never brings; that row would sit out the full 5 s.
        auto *card = f->show(new ZnsWalletCard(*f->net->container), 640);
        if (shown == u"retry") {
            // The button is found by its type, as the failed card is expected to hold no amount
            // buttons that could be found first.
            QTRY_VERIFY(card->findChild<SecondaryButton *>());
            QCOMPARE(card->findChild<SecondaryButton *>()->text(), QStringLiteral("Thử lại"));
        } else {
            QTRY_VERIFY(visibleChild(card, shown));
        }
        // Checked after the expected face has appeared; on a card still loading, these names would
        // be absent for the wrong reason.
        for (const QString &name : absent)
            QVERIFY2(!visibleChild(card, name), qPrintable(name));
    }

    void aPaidTopUpClosesWithSuccessAndReloadsTheWallet()
    {
        ZnsWalletCard *card = showCard();
        const int walletLoads = f->requestCount(QStringLiteral("GET"), wallet);
        ZnsTopUpDialog *dialog = startTopUp(card, 100000);
        QVERIFY(dialog);
        // The whole body is compared, so an extra field would fail too. JSON numbers are doubles,
        // hence 100000.0.
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), topUps).first().jsonObject(),
                 QJsonObject({{QStringLiteral("amount"), 100000.0}}));
        QVERIFY(dialog->dialog()->titleLabel()->text().contains(formatMoney(qint64(100000))));
        QCOMPARE(labelText(dialog, QStringLiteral("zns-nap-noi-dung")), dialog->current().transferContent);
        QCOMPARE(labelText(dialog, QStringLiteral("zns-nap-tai-khoan")),
                 dialog->current().accountNumber + QStringLiteral(" · ") + dialog->current().accountName);
        // Built anew at each call from the current virtual time, so the same lambda gives the
        // expected line before and after a clock step.
        const auto waitLine = [&] {
            return QStringLiteral("Đang chờ tiền về… Link hết hạn sau %1.")
                .arg(znsTopUpCountdown(dialog->current(), f->net->clock.now()));
        };
        QCOMPARE(labelText(dialog, QStringLiteral("zns-nap-cho")), waitLine());
        // The line above compares the dialog with the same countdown function it is tested by;
        // this literal pins the function's own result.
        QVERIFY2(waitLine().endsWith(QStringLiteral("sau 15:00.")), qPrintable(waitLine()));
        QVERIFY(visibleChild(dialog, QStringLiteral("zns-nap-mo-trang")));

        // The first status request goes out 3 s after opening.
        tick(2999ms);
        // The tick's round trip gives a request sent too early time to arrive, so zero means none
        // was sent. The next tick completes 2999 + 1 = 3000 ms.
        QCOMPARE(statusRequests(), 0);
        tick(1ms);
        // Three seconds have passed, so 15:00 has become 14:57 on both sides.
        QCOMPARE(labelText(dialog, QStringLiteral("zns-nap-cho")), waitLine());  // the 1 s ticks moved it
        QTRY_COMPARE(statusRequests(), 1);
        // Waits for the answer as well as the request: a poll still in flight would make the next
        // tick skip its turn.
        QTRY_VERIFY(!dialog->isPolling());
        QVERIFY(openTopUpDialog());

        // This changes the server alone; the dialog learns of it from the poll 3 s later.
        QVERIFY(standin::settleLatestZnsTopUp(*f->store, QStringLiteral("PAID")));
        tick(3s);
        QTRY_VERIFY(!openTopUpDialog());
        QTRY_VERIFY(openResultDialog());
        QCOMPARE(resultMessage(), QStringLiteral("Đã nạp %1 vào ví tin Zalo.").arg(formatMoney(qint64(100000))));
        QTRY_VERIFY(f->requestCount(QStringLiteral("GET"), wallet) > walletLoads);
        // Read after the payment, so the expected balance includes the credit.
        const ZnsWallet credited = ZnsWallet::fromJson(standin::sampleZnsWallet(*f->store));
        QTRY_COMPARE(labelText(card, QStringLiteral("zns-vi-so-du")), formatMoney(credited.balance));
        // It stays until the owner closes it.
        tick(5s);
        QVERIFY(openResultDialog());
        QVERIFY(closeResultDialog());
    }

    void onlyOneStatusRequestIsInFlight()
    {
        ZnsWalletCard *card = showCard();
        ZnsTopUpDialog *dialog = startTopUp(card, 50000);
        QVERIFY(dialog);
        const QString id = dialog->current().id;
        // The fixed PENDING answer keeps the dialog open and polling for the whole test, and it
        // carries the id the dialog is asking about.
        f->net->server.on(QStringLiteral("GET"), topUp,
                          Reply::json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("amount"), 50000},
                                                  {QStringLiteral("status"), QStringLiteral("PENDING")}}));
        // The first status answer is held back over the next ticks.
        f->net->server.holdAnswers(topUp);
        tick(3s);
        QTRY_COMPARE(statusRequests(), 1);
        // The request count shows that the question arrived; this shows that its answer is being
        // held, so the next ticks surely meet a request in flight.
        QTRY_COMPARE_WITH_TIMEOUT(f->net->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(dialog->isPolling());
        tick(3s);  // the answer is still on its way: this tick asks nothing
        tick(3s);
        QCOMPARE(statusRequests(), 1);
        QVERIFY(dialog->isPolling());
        f->net->server.releaseHeldAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isPolling(), settleTimeoutMs);
        tick(3s);
        // The total is 2, not 4: the two ticks skipped during the hold are not made up for later.
        QTRY_COMPARE(statusRequests(), 2);
        QTRY_VERIFY(!dialog->isPolling());  // no request left in flight
    }

    void anExpiredTopUpShowsItsNoteAndStopsAsking()
    {
        ZnsWalletCard *card = showCard();
        ZnsTopUpDialog *dialog = startTopUp(card, 50000);
        QVERIFY(dialog);
        // Settled at once, with nearly 15 minutes left on the countdown, so the expired face must
        // come from the server's status and not from the clock.
        QVERIFY(standin::settleLatestZnsTopUp(*f->store, QStringLiteral("EXPIRED")));
        tick(3s);
        QTRY_VERIFY(visibleChild<AppNoticeBanner>(dialog, QStringLiteral("zns-nap-het-han")));
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-mo-trang")));
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-cho")));
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-qr")));
        // Taken after the note has shown. Two more poll intervals, 6 s, must leave the count
        // unchanged.
        const int asked = statusRequests();
        tick(3s);
        tick(3s);
        QCOMPARE(statusRequests(), asked);

        // "Đóng" reloads the wallet without a message.
        const int walletLoads = f->requestCount(QStringLiteral("GET"), wallet);
        click(visibleChild(dialog, QStringLiteral("zns-nap-dong")));
        QTRY_VERIFY(!openTopUpDialog());
        QTRY_VERIFY(f->requestCount(QStringLiteral("GET"), wallet) > walletLoads);
        // A success message could only follow the reload, so the test waits for it to finish and
        // runs pending events before it checks that no result dialog opened.
        QTRY_VERIFY_WITH_TIMEOUT(!f->net->container->read(znsWalletProvider).isLoading, settleTimeoutMs);
        QCoreApplication::processEvents();
        QVERIFY(!openResultDialog());
    }

    void aPassedExpiryShowsExpiredWhilePollingGoesOn()
    {
        ZnsWalletCard *card = showCard();
        ZnsTopUpDialog *dialog = startTopUp(card, 50000);
        QVERIFY(dialog);
        // Lands exactly on the 15 minute expiry; the 1 s tick after it takes the clock past it and
        // moves the countdown once more.
        f->net->clock.advance(15min);
        QVERIFY(roundTrip(f->net->server));
        tick(1s);
        QTRY_VERIFY(visibleChild(dialog, QStringLiteral("zns-nap-het-han")));
        const int asked = statusRequests();
        // No exact count: the jump spans many 3 s intervals, but a poll is skipped while another
        // is in flight.
        QVERIFY(asked >= 1);
        tick(3s);
        QTRY_VERIFY(statusRequests() > asked);  // still asking: the server has not closed it
        QTRY_VERIFY(!dialog->isPolling());
        // A payment that arrives after the local expiry must still end in the success dialog,
        // which is why the expired face may not stop the polling.
        QVERIFY(standin::settleLatestZnsTopUp(*f->store, QStringLiteral("PAID")));
        tick(3s);
        QTRY_VERIFY(!openTopUpDialog());
        QTRY_VERIFY(openResultDialog());
        QVERIFY(resultMessage().startsWith(QStringLiteral("Đã nạp ")));
    }

    void aClosedDialogAsksNothingMore()
    {
        ZnsWalletCard *card = showCard();
        ZnsTopUpDialog *dialog = startTopUp(card, 50000);
        QVERIFY(dialog);
        // Closed before the first 3 s have passed, so the count below can be compared with exactly
        // zero.
        click(visibleChild(dialog, QStringLiteral("zns-nap-dong")));
        QTRY_VERIFY(!openTopUpDialog());
        tick(3s);
        tick(3s);
        QCOMPARE(statusRequests(), 0);
        QVERIFY(!openResultDialog());
        // With the dialog gone the card must hold no amount as busy, or its buttons would stay
        // disabled.
        QVERIFY(!card->busyAmount());
        QVERIFY(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-50000"))->isEnabled());
    }

    void thePaymentPageOpensOnlyForHttpsWithAHost_data()
    {
        QTest::addColumn<QString>("checkout");
        QTest::addColumn<bool>("button");
        // `button` tells whether the dialog may offer to open the page; the other details of the
        // reply are the same in each row.
        QTest::newRow("https") << "https://pay.quoven.example/checkout/x" << true;
        QTest::newRow("http") << "http://pay.quoven.example/checkout/x" << false;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("https without host") << "https:///checkout/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void thePaymentPageOpensOnlyForHttpsWithAHost()
    {
        QFETCH(QString, checkout);
        QFETCH(bool, button);
        ZnsTopUpDialog *dialog = startCheckoutTopUp(checkout);
        QVERIFY(dialog);
        // With no code or transfer details only the instruction and the wait line show.
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-qr")));
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-tai-khoan")));
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-noi-dung")));
        QVERIFY(visibleChild(dialog, QStringLiteral("zns-nap-huong-dan")));
        QVERIFY(visibleChild(dialog, QStringLiteral("zns-nap-cho")));
        auto *open = visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang"));
        // Compares presence in both directions; rows without a button end just below, as they have
        // nothing to press.
        QCOMPARE(open != nullptr, button);
        if (!open)
            return;
        FakeUrlLauncher &launcher = *f->net->platform->urlLauncher;
        click(open);
        QCOMPARE(launcher.opened, QList<QUrl>{QUrl(checkout)});
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-loi")));
        QVERIFY(openTopUpDialog());  // it stays open and keeps asking

        // From here on opening fails, which must show the error line and leave the dialog open for
        // another try.
        launcher.browserAnswers = false;
        click(visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang")));
        QTRY_COMPARE(labelText(dialog, QStringLiteral("zns-nap-loi")),
                     QStringLiteral("Không mở được trang thanh toán. Hãy thử lại."));
        QVERIFY(openTopUpDialog());
    }

    // The desktop's opener may take a moment to answer: presses meanwhile
    // open nothing more, and the page can be opened again once it answered.
    void thePaymentPageOpensOnceWhileTheOpenerAnswers()
    {
        const QString checkout = QStringLiteral("https://pay.quoven.example/checkout/t-9");
        ZnsTopUpDialog *dialog = startCheckoutTopUp(checkout);
        QVERIFY(dialog);
        FakeUrlLauncher &launcher = *f->net->platform->urlLauncher;
        // Held before the press, so the opener has been asked but has not answered while the next
        // presses come.
        launcher.answer.hold();
        click(visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang")));
        QCOMPARE(launcher.requested, QList<QUrl>{QUrl(checkout)});
        for (int press = 0; press < 2; ++press)
            click(visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang")));
        // Runs work the extra presses may have queued; without it a late second request would slip
        // past the comparison.
        runPostedWork();
        QCOMPARE(launcher.requested, QList<QUrl>{QUrl(checkout)});
        QVERIFY(!visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang"))->isPressEnabled());
        launcher.answer.release();
        QTRY_VERIFY(visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang"))->isPressEnabled());
        QVERIFY(!visibleChild(dialog, QStringLiteral("zns-nap-loi")));
        click(visibleChild<AccentButton>(dialog, QStringLiteral("zns-nap-mo-trang")));
        // Two equal entries: the first press and the one after the answer. The two presses in
        // between added none.
        QCOMPARE(launcher.requested, (QList<QUrl>{QUrl(checkout), QUrl(checkout)}));
    }

    // A top-up being created belongs to the app, not to the card that asked
    // for it: a card built after the page was left and opened again holds
    // its amounts until the creation has answered, so one top-up goes out.
    void aTopUpBeingCreatedHoldsACardBuiltAgain()
    {
        ZnsWalletCard *card = showCard();
        // Held before the press, so the creation stays unanswered while the page is left and
        // opened again. The wallet route is not held, and the new card can load.
        f->net->server.holdAnswers(topUps);
        click(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-50000")));
        QTRY_COMPARE_WITH_TIMEOUT(f->net->server.answersHeld(), 1, settleTimeoutMs);
        // The page is left: the card goes; a new one is built on the return.
        f->window.reset();
        // The old card was destroyed with its window, so the pointer must be replaced before it is
        // used again.
        card = showCard();
        QVERIFY(card);
        auto *amount = visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-100000"));
        // Both a different amount and the one already asked for are pressed: the hold covers the
        // whole card, not a single button.
        click(amount);
        click(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-50000")));
        // Lets a stray second creation reach the server before the requests are counted.
        QVERIFY(roundTrip(f->net->server));
        QCOMPARE(f->requestCount(QStringLiteral("POST"), topUps), 1);
        QVERIFY(!amount->isEnabled());
        f->net->server.releaseHeldAnswers();
        QTRY_VERIFY(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-100000"))->isEnabled());
        QCOMPARE(f->requestCount(QStringLiteral("POST"), topUps), 1);
        // The card that asked is gone: its top-up's dialog does not open
        // over the new one, and a new press is a top-up of its own.
        QVERIFY(!openTopUpDialog());
        QVERIFY(startTopUp(card, 100000));
        // 100000 here against 50000 in the first request shows that the last one belongs to the
        // new press.
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), topUps).last().jsonObject(),
                 QJsonObject({{QStringLiteral("amount"), 100000.0}}));
        QCOMPARE(f->requestCount(QStringLiteral("POST"), topUps), 2);
    }

    void aFailedCreationShowsItsSentenceAndFreesTheAmounts()
    {
        ZnsWalletCard *card = showCard();
        // Fails just the next request to this route, so loading the wallet is not affected.
        f->net->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), topUps);
        click(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-50000")));
        // Checked with no wait after the press: the card must lock its amounts at once, or a quick
        // second press could create another top-up.
        QVERIFY(card->busyAmount().has_value());
        QVERIFY(!visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-100000"))->isEnabled());
        QTRY_VERIFY(openResultDialog());
        QVERIFY(!openTopUpDialog());
        QVERIFY(closeResultDialog());
        QTRY_VERIFY(!card->busyAmount().has_value());
        QVERIFY(visibleChild<SecondaryButton>(card, QStringLiteral("zns-vi-nap-100000"))->isEnabled());
    }

    void theQrCodeReadsAsTheReplyText()
    {
        // The decoder is an outside program, so a machine without it skips the test instead of
        // failing it.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed");
        ZnsWalletCard *card = showCard();
        ZnsTopUpDialog *dialog = startTopUp(card, 200000);
        QVERIFY(dialog);
        QWidget *frame = visibleChild(dialog, QStringLiteral("zns-nap-qr"));
        QVERIFY(frame);
        QCOMPARE(frame->size(), QSize(216, 216));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        // Reads the code from the painted pixels, so margins, scaling and colours are tested along
        // with the encoding.
        QVERIFY(frame->grab().toImage().save(path));
        QProcess zbar;
        // --raw prints the text without a symbol type in front and -q drops the statistics;
        // trimmed() below removes the line end.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        QVERIFY(zbar.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), dialog->current().qrCode);
        // Level L in the smallest version that holds the text.
        const QrMatrix l = encodeQr(dialog->current().qrCode, QrErrorCorrection::L);
        QCOMPARE(frame->findChild<ZnsQrView *>()->matrix().size, l.size);
        // Level L spends the least room on error correction, so it can't need a larger matrix than
        // the default level for the same text.
        QVERIFY(l.size <= encodeQr(dialog->current().qrCode).size);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include below must stay for its
// meta-object code to be built.
QUOVEN_TEST(ZnsWalletTopUpTest)
#include "ZnsWalletTopUpTest.moc"
