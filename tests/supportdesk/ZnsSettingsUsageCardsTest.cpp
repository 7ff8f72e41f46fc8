/*
 * Drives the settings card and the usage card as a user would, with clicks and window sizes, and
 * checks the widgets along with the requests they cause. Each test gets a new ZnsCardFixture,
 * which holds the server, the sample store, the provider container and the window. Data passes
 * from the store through the container's providers to the cards, so store settings and planned
 * failures must be in place before the load or click they are meant for. Answers arrive through
 * the event loop, hence the QTRY checks; a plain check right after a click covers what the card
 * does before any answer. Widgets are found by object name, and looked up again where a card may
 * have rebuilt its rows.
 */
#include "support/RoomCheck.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/ZnsProviders.h"
#include "support/standin/SampleStoreArea.h"
#include "support/ui/ZnsCards.h"
#include "support/ui/ZnsMessageLog.h"
#include "support/ui/ZnsSettingsCard.h"
#include "support/ui/ZnsUsageBody.h"
#include "support/ui/ZnsUsageCard.h"
#include "ui/AppNoticeBanner.h"
#include "ui/IconTextButton.h"
#include "ui/LabeledSwitch.h"
#include "ui/StatusChip.h"
#include "ZnsTestKit.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// The {id} stays as written: the server's replies, failures and recorded requests are matched by
// route pattern, not by the store's real id.
const QString zns = QStringLiteral("/stores/{id}/zns");
const QString usage = QStringLiteral("/stores/{id}/zns/usage");

// The totals are fixed and do not follow from the messages: four messages at 300 make 1200, while
// feeTotal is 2100 (7 sent at 300). A tile that added up the list would therefore show a wrong
// figure. Odd indexes are failed messages with a reason and an error code, even ones are sent
// without either.
ZnsUsageMonth sampleMonth(int messages)
{
    ZnsUsageMonth month;
    month.sent = 7;
    month.skipped = 2;
    month.failed = 1;
    month.pending = 0;
    month.feeTotal = 2100;
    for (int i = 0; i < messages; ++i) {
        ZnsMessageRecord m;
        m.type = QStringLiteral("DA_NHAN_DON");
        m.status = i % 2 ? QStringLiteral("FAILED") : QStringLiteral("SENT");
        m.reason = i % 2 ? QStringLiteral("GIO_CAM") : QString();
        m.errorCode = i % 2 ? std::optional<qint64>(12) : std::nullopt;
        // The third message has no order number, for the "—" cell; the others carry 1200, 1201 and
        // 1203, which also end up in object names.
        if (i != 2)
            m.orderNumber = 1200 + i;
        m.fee = 300;
        month.recent << m;
    }
    return month;
}

}  // namespace

// The Zalo settings and usage cards over the stand-in, driven with real
// events: the switches' rules and their one-key change, the month
// navigation and the usage block's layout from its own width.
class ZnsSettingsUsageCardsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZnsCardFixture> f;

    // Polls for up to five seconds, since the switches appear only once the settings have loaded.
    // Returns null after a warning when the time runs out, so callers have to check the pointer;
    // QVERIFY cannot do it here, as it returns without a value.
    LabeledSwitch *waitForSwitch(QWidget *card, const char *name)
    {
        LabeledSwitch *toggle = nullptr;
        if (!QTest::qWaitFor([&] { return (toggle = visibleChild<LabeledSwitch>(card, QString::fromLatin1(name))); }, 5000))
            qWarning("switch %s never showed", name);
        return toggle;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ZnsCardFixture>(); }
    void cleanup() { f.reset(); }

    void aReplyWithoutBodyShowsEveryNote()
    {
        // Set before the card is made, so that its first load gets it. A 200 with an empty body is
        // read as settings with everything at its default: both switches off, neither platform
        // ready, no counter pickup, a fee of 0. That is the one state in which all three notes
        // show together.
        f->net->server.on(QStringLiteral("GET"), zns, Reply::raw(QByteArray(), "application/json", 200));
        QWidget *card = f->show(makeZnsSettingsCard(*f->net->container, nullptr));
        LabeledSwitch *remote = waitForSwitch(card, "zns-cong-tac");
        LabeledSwitch *onSite = waitForSwitch(card, "zns-cong-tac-tai-cho");
        QVERIFY(remote && onSite);
        QVERIFY(!remote->value() && !onSite->value());
        // The missing connection brings a note but does not lock this switch. Only the on-site one
        // is disabled, through the pickup mode.
        QVERIFY(remote->isEnabled());
        QVERIFY(!onSite->isEnabled());
        for (const char *note : {"zns-chua-ket-noi", "zns-tai-cho-khoa", "zns-tai-cho-chua-ket-noi"})
            QVERIFY2(visibleChild<AppNoticeBanner>(card, QString::fromLatin1(note)), note);
        // Without a name and time of a last change the line is left out, not shown with blanks.
        QVERIFY(!visibleChild(card, QStringLiteral("zns-cap-nhat")));
        QVERIFY(labelText(card, QStringLiteral("zns-cong-tac-mo-ta")).endsWith(
            QStringLiteral("hết thì trừ %1 mỗi tin từ ví tin Zalo.").arg(formatMoney(qint64(0)))));
    }

    void aChangeSendsOneKeyAndHoldsBothSwitchesUntilItsDialogCloses()
    {
        QWidget *card = f->show(makeZnsSettingsCard(*f->net->container, nullptr));
        LabeledSwitch *remote = waitForSwitch(card, "zns-cong-tac");
        LabeledSwitch *onSite = waitForSwitch(card, "zns-cong-tac-tai-cho");
        QVERIFY(remote && onSite);
        QVERIFY(remote->value());
        QVERIFY(labelText(card, QStringLiteral("zns-cap-nhat")).startsWith(QStringLiteral("Đổi lần cuối bởi Chủ Quán Mẫu lúc ")));
        // The sample store serves at the table: the on-site switch is locked off.
        QVERIFY(!onSite->isEnabled());
        QVERIFY(visibleChild(card, QStringLiteral("zns-tai-cho-khoa")));
        // Forgets the GET of the first load, so that the GET awaited further down can only be the
        // reload after the change.
        f->net->server.clearRequests();

        click(remote);
        // Checked right after the click, before any answer can have come in: the card shows the
        // requested value at once and holds the switch.
        QVERIFY(!remote->value());  // the requested value
        QVERIFY(!remote->isEnabled());
        QTRY_VERIFY(openResultDialog());
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("PUT"), zns).size(), 1);
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("PUT"), zns).first().jsonObject(),
                 QJsonObject({{QStringLiteral("order_received_enabled"), false}}));
        // The reload comes in while the dialog is up: still both held.
        QTRY_VERIFY(f->requestCount(QStringLiteral("GET"), zns) >= 1);
        // Waits until the reload has ended, then lets the card take it in. Without both steps the
        // checks below could pass on the rows from before the reload.
        QTRY_VERIFY_WITH_TIMEOUT(!f->net->container->read(znsSettingsProvider).isLoading, settleTimeoutMs);
        QCoreApplication::processEvents();
        // The reload may have rebuilt the rows, so the earlier pointers are replaced before they
        // are used again.
        remote = visibleChild<LabeledSwitch>(card, QStringLiteral("zns-cong-tac"));
        onSite = visibleChild<LabeledSwitch>(card, QStringLiteral("zns-cong-tac-tai-cho"));
        QVERIFY(!remote->isEnabled() && !onSite->isEnabled());
        QVERIFY(!remote->value());

        // Closing the dialog is what ends the hold. The remote switch becomes free again, now
        // showing the stored value, which is the same as the requested one.
        QVERIFY(closeResultDialog());
        QTRY_VERIFY(remote->isEnabled());
        QVERIFY(!remote->value());  // the stored value now
        QVERIFY(!onSite->isEnabled());  // still locked off at table service
    }

    void aRefusedChangeReturnsToTheStoredValue()
    {
        // Built directly instead of through makeZnsSettingsCard, because the test needs the card's
        // own type to read pending().
        auto *card = f->show(new ZnsSettingsCard(*f->net->container));
        LabeledSwitch *remote = waitForSwitch(card, "zns-cong-tac");
        QVERIFY(remote);
        // Planned only after the switch has shown, so the first load is over and the single
        // failure falls on the PUT.
        f->net->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/stores/{id}/zns"));
        click(remote);
        QTRY_VERIFY(openResultDialog());
        QVERIFY(!resultMessage().isEmpty());
        // The requested value is kept while the failure's dialog is open, and the switch stays
        // held with it. It is dropped on closing, and the switch falls back to the stored value,
        // on.
        QVERIFY(card->pending().has_value());
        QVERIFY(!remote->isEnabled());
        QVERIFY(closeResultDialog());
        QTRY_VERIFY(!card->pending().has_value());
        QVERIFY(remote->isEnabled());
        QVERIFY(remote->value());
    }

    void theOnSiteSwitchFollowsThePickupMode()
    {
        // Counter pickup is what unlocks the on-site switch. It is written before the card is
        // made, so the first load already has it.
        QJsonObject settings = standin::sampleStoreSettings(*f->store, SampleStore::storeId());
        settings.insert(QStringLiteral("pickup_mode"), QStringLiteral("COUNTER"));
        standin::setSampleStoreSettings(*f->store, SampleStore::storeId(), settings);
        QWidget *card = f->show(makeZnsSettingsCard(*f->net->container, nullptr));
        LabeledSwitch *onSite = waitForSwitch(card, "zns-cong-tac-tai-cho");
        QVERIFY(onSite && onSite->isEnabled());
        QVERIFY(!visibleChild(card, QStringLiteral("zns-tai-cho-khoa")));
        click(onSite);
        QTRY_VERIFY(openResultDialog());
        QVERIFY(closeResultDialog());
        // The card builds its rows again on the answer: the switch is looked
        // up on each try, and may be between two builds for a moment.
        const auto onSiteIs = [card](bool on, bool enabled) {
            // A null result counts as not yet, so a try that falls between two builds is repeated
            // instead of crashing.
            const LabeledSwitch *shown = visibleChild<LabeledSwitch>(card, QStringLiteral("zns-cong-tac-tai-cho"));
            return shown && shown->value() == on && shown->isEnabled() == enabled;
        };
        QTRY_VERIFY(onSiteIs(true, true));

        // Back to table service with the switch on: it can still go off,
        // and once off it is locked.
        settings.insert(QStringLiteral("pickup_mode"), QStringLiteral("TABLE"));
        standin::setSampleStoreSettings(*f->store, SampleStore::storeId(), settings);
        // The store was changed behind the app's back, so the card would not notice; invalidating
        // the provider makes it load again.
        f->net->container->invalidate(znsSettingsProvider);
        QTRY_VERIFY(visibleChild(card, QStringLiteral("zns-tai-cho-khoa")));
        // The lock depends on the value as well as the pickup mode: at table service a switch that
        // is on stays enabled, and only one that is off is locked.
        QTRY_VERIFY(onSiteIs(true, true));
        onSite = visibleChild<LabeledSwitch>(card, QStringLiteral("zns-cong-tac-tai-cho"));
        QVERIFY(onSite);
        click(onSite);
        QTRY_VERIFY(openResultDialog());
        QVERIFY(closeResultDialog());
        QTRY_VERIFY(onSiteIs(false, false));
    }

    // The rows sit on both sides of each limit: 760 is the least width for the full table and 520
    // the least for the compact one. One pixel less gives the next narrower form, with fewer tiles
    // in a line.
    void theUsageLayoutFollowsTheBlockWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ZnsLogLayout>("layout");
        QTest::addColumn<int>("perLine");
        QTest::newRow("760: full table") << 760 << ZnsLogLayout::day << 5;
        QTest::newRow("759: compact table") << 759 << ZnsLogLayout::vua << 3;
        QTest::newRow("520: compact table") << 520 << ZnsLogLayout::vua << 3;
        QTest::newRow("519: cards") << 519 << ZnsLogLayout::the << 2;
    }
    void theUsageLayoutFollowsTheBlockWidth()
    {
        QFETCH(int, width);
        QFETCH(ZnsLogLayout, layout);
        QFETCH(int, perLine);
        // The window stays wide: only the parent's width counts.
        auto *parent = new QWidget;
        auto *column = new QVBoxLayout(parent);
        column->setContentsMargins(0, 0, 0, 0);
        auto *body = new ZnsUsageSummary(sampleMonth(4), AppLocalizationsVi());
        column->addWidget(body);
        f->window = std::make_unique<QWidget>();
        // The parent is put into the window without a layout there, so the window's 1200 pixels do
        // not reach it and setGeometry below alone decides its width.
        parent->setParent(f->window.get());
        QVERIFY(showWindow(*f->window, QSize(1200, 1400)));
        // Goes to 1000 first, which is the full table, so that the narrower widths have to be
        // reached by a change of layout and not just by the first one.
        for (const int w : {1000, width}) {
            parent->setGeometry(0, 0, w, 1300);
            QTRY_COMPARE(body->width(), w);
        }
        QCOMPARE(body->logLayout(), layout);
        QCOMPARE(body->tilesPerLine(), perLine);
        QTRY_VERIFY(visibleChild(body, QStringLiteral("zns-so-gui")));
        // The tiles share what the 10 pixel gaps leave: at 760 with five in a line (760 - 40) / 5
        // = 144, at 519 with two (519 - 10) / 2 = 254.5. Real widths are whole pixels, hence the
        // tolerance of 1 below.
        const double tile = double(width - 10 * (perLine - 1)) / perLine;
        QSet<int> tops;
        for (const char *key : {"zns-so-gui", "zns-so-bo-qua", "zns-so-that-bai", "zns-so-cho", "zns-phi"}) {
            QWidget *value = body->findChild<QWidget *>(QString::fromLatin1(key));
            QVERIFY(value);
            QWidget *tileWidget = value->parentWidget();
            QVERIFY2(qAbs(tileWidget->width() - tile) <= 1.0, key);
            // Tiles in one line share their y, so the number of different values is the number of
            // lines.
            tops << tileWidget->y();
        }
        // Five tiles divided by perLine, rounded up: 5 gives 1 line, 3 gives (5 + 2) / 3 = 2, and
        // 2 gives (5 + 1) / 2 = 3.
        QCOMPARE(tops.size(), (5 + perLine - 1) / perLine);
        QCOMPARE(labelText(body, QStringLiteral("zns-phi")), formatMoney(qint64(2100)));
        QCOMPARE(labelText(body, QStringLiteral("zns-toi-da")), QStringLiteral("Tối đa 50 tin gần nhất"));
        const bool table = layout != ZnsLogLayout::the;
        // findChildren also returns hidden widgets, so these two counts show that the rows of the
        // former layout are gone and not merely out of sight.
        QCOMPARE(body->findChildren<ZnsTableRow *>().size(), table ? 4 : 0);
        QCOMPARE(body->findChildren<ZnsMessageCard *>().size(), table ? 0 : 4);
        // Every form shows when each message was queued; the full table also when it went out.
        QVERIFY(visibleChild(body, QStringLiteral("zns-tao-luc")));
        QCOMPARE(visibleChild(body, QStringLiteral("zns-gui-luc")) != nullptr, layout == ZnsLogLayout::day);
        // The cells: the reason with its code, "—" without an order number.
        QWidget *second = table ? static_cast<QWidget *>(body->findChildren<ZnsTableRow *>().at(1))
                                : body->findChildren<ZnsMessageCard *>().at(1);
        QCOMPARE(labelText(second, QStringLiteral("zns-ly-do")), QStringLiteral("Ngoài khung 7h–22h · mã 12"));
        QCOMPARE(visibleChild<StatusChip>(second, QStringLiteral("zns-trang-thai"))->text(), QStringLiteral("Thất bại"));
        // The object name ends in the order number, 1200 + 1 for the second message.
        QCOMPARE(labelText(second, QStringLiteral("zns-loai-1201")), QStringLiteral("Xác nhận đơn"));
        QWidget *third = table ? static_cast<QWidget *>(body->findChildren<ZnsTableRow *>().at(2))
                               : body->findChildren<ZnsMessageCard *>().at(2);
        QCOMPARE(labelText(third, QStringLiteral("zns-don")), QStringLiteral("—"));
    }

    void anEmptyMonthShowsItsNote()
    {
        // The body is given its month and its language directly, so nothing here depends on the
        // provider or on the app's locale.
        auto *body = new ZnsUsageBody(ZnsUsageMonth{}, AppLocalizationsEn());
        f->show(body, 700);
        QCOMPARE(labelText(body, QStringLiteral("zns-trong")), QStringLiteral("No Zalo messages this month."));
        QVERIFY(!visibleChild(body, QStringLiteral("zns-toi-da")));
    }

    void monthNavigationGoesBackAcrossAYear()
    {
        // Set before the card is made, which takes its current month from this clock. January
        // makes the first step back cross into another year.
        f->net->clock.setNow(QDateTime(QDate(2025, 1, 20), QTime(5, 0), Qt::UTC));
        auto *card = f->show(new ZnsUsageCard(*f->net->container), 900);
        QCOMPARE(labelText(card, QStringLiteral("zns-thang")), QStringLiteral("Tháng 1/2025"));
        auto *previous = card->findChild<IconTextButton *>(QStringLiteral("zns-thang-truoc"));
        auto *next = card->findChild<IconTextButton *>(QStringLiteral("zns-thang-sau"));
        QVERIFY(!next->isEnabled());
        QTRY_COMPARE(f->requestCount(QStringLiteral("GET"), usage), 1);
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("GET"), usage).last().queryValue(QStringLiteral("month")),
                 QStringLiteral("2025-01"));

        click(previous);
        // The heading changes with the click itself, without waiting for the month's answer, and
        // the way forward opens at the same moment.
        QCOMPARE(labelText(card, QStringLiteral("zns-thang")), QStringLiteral("Tháng 12/2024"));
        QVERIFY(next->isEnabled());
        QTRY_COMPARE(f->requestCount(QStringLiteral("GET"), usage), 2);
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("GET"), usage).last().queryValue(QStringLiteral("month")),
                 QStringLiteral("2024-12"));
        // The stand-in's months follow its clock: December is last month,
        // with its messages.
        ZnsUsageBody *december = nullptr;
        QTRY_VERIFY((december = visibleChild<ZnsUsageBody>(card, QStringLiteral("zns-thong-ke-than")))
                    && !december->findChildren<ZnsTableRow *>().isEmpty());

        // Back to the current month: it is cached, not asked again.
        click(next);
        QCOMPARE(labelText(card, QStringLiteral("zns-thang")), QStringLiteral("Tháng 1/2025"));
        QVERIFY(!next->isEnabled());
        // The button is disabled at the current month, so this second click must neither move the
        // heading nor send anything.
        click(next);
        QCOMPARE(labelText(card, QStringLiteral("zns-thang")), QStringLiteral("Tháng 1/2025"));
        // Lets a stray request arrive before the count is taken; the two are the first loads of
        // January and December.
        QVERIFY(roundTrip(f->net->server));
        QCOMPARE(f->requestCount(QStringLiteral("GET"), usage), 2);
    }

    void theUsageCardRelaysOutWithoutReloading()
    {
        auto *card = f->show(new ZnsUsageCard(*f->net->container), 900);
        ZnsUsageBody *body = nullptr;
        QTRY_VERIFY((body = visibleChild<ZnsUsageBody>(card, QStringLiteral("zns-thong-ke-than"))));
        QCOMPARE(body->logLayout(), ZnsLogLayout::day);  // 900 − 32 of padding
        QVERIFY(!body->findChildren<ZnsTableRow *>().isEmpty());
        // Taken after the first load, as the number that must not grow when the width changes.
        const int asked = f->requestCount(QStringLiteral("GET"), usage);
        // Less the 32 of padding this leaves 448, below the 520 the compact table needs. The same
        // body object is asked again afterwards: it changes its form in place from the data it
        // already has.
        f->window->resize(480, 900);
        QTRY_COMPARE(body->logLayout(), ZnsLogLayout::the);
        QVERIFY(!body->findChildren<ZnsMessageCard *>().isEmpty());
        QCOMPARE(f->requestCount(QStringLiteral("GET"), usage), asked);
    }

    // The message table of the stand-in's month, wide and narrow, in both
    // languages: each heading and cell has its own room (none over the one
    // before it, none cut).
    void everyCellOfTheLogHasItsOwnRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<ZnsLogLayout>("layout");
        // The layout follows the body, which is 32 narrower than the card: 1568 and 918 give the
        // full table, and 568 the compact one. Both languages run because their texts differ in
        // length.
        for (const bool english : {false, true}) {
            QTest::addRow("1600 %s", english ? "en" : "vi") << 1600 << english << ZnsLogLayout::day;
            QTest::addRow("950 %s", english ? "en" : "vi") << 950 << english << ZnsLogLayout::day;
            QTest::addRow("600 %s", english ? "en" : "vi") << 600 << english << ZnsLogLayout::vua;
        }
    }
    void everyCellOfTheLogHasItsOwnRoom()
    {
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(ZnsLogLayout, layout);
        // The language is changed and settled before the card is made, so its texts are English
        // from the start.
        if (english)
            settle(setAppLocale(f->net->container->notifier(appLocaleProvider), AppLocale(u"en")));
        auto *card = f->show(new ZnsUsageCard(*f->net->container), width);
        ZnsUsageBody *body = nullptr;
        QTRY_VERIFY((body = visibleChild<ZnsUsageBody>(card, QStringLiteral("zns-thong-ke-than"))));
        QTRY_COMPARE(body->logLayout(), layout);
        QTRY_VERIFY(!body->findChildren<ZnsTableRow *>().isEmpty());
        // Layout passes are posted events. Delivering them now gives the cells their final places
        // before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The heading line is checked along with the rows, and first of all for being there, since
        // findChild returns null when there is none.
        QList<QWidget *> lines{body->findChild<ZnsTableHeader *>()};
        QVERIFY(lines.first());
        for (ZnsTableRow *row : body->findChildren<ZnsTableRow *>())
            lines << row;
        for (QWidget *line : std::as_const(lines)) {
            // An empty text means no fault; any other text says what is wrong and becomes the
            // failure message.
            const QString fault = roomFaultIn(line);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void aFailedMonthShowsItsFailureAndRetries()
    {
        // One failure only, planned before the card is made: the first load gets the 400 and the
        // retry is answered normally.
        f->net->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")), usage);
        auto *card = f->show(new ZnsUsageCard(*f->net->container), 900);
        SecondaryButton *retry = nullptr;
        // Found by its type alone, so the text is checked next to make sure that it is the retry
        // button.
        QTRY_VERIFY((retry = card->findChild<SecondaryButton *>()));
        QCOMPARE(retry->text(), QStringLiteral("Thử lại"));
        QVERIFY(!visibleChild<ZnsUsageBody>(card, QStringLiteral("zns-thong-ke-than")));
        click(retry);
        QTRY_VERIFY(visibleChild<ZnsUsageBody>(card, QStringLiteral("zns-thong-ke-than")));
        // The failed load and the one the click started: the card did not ask again by itself.
        QCOMPARE(f->requestCount(QStringLiteral("GET"), usage), 2);
    }
};

QUOVEN_TEST(ZnsSettingsUsageCardsTest)
#include "ZnsSettingsUsageCardsTest.moc"
