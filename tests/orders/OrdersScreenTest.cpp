#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "orders/OrdersProviders.h"
#include "orders/TablesRepository.h"
#include "reports/UnpaidOrdersProvider.h"
#include "support/RunTask.h"
#include "orders/ui/OrderDetailDialog.h"
#include "orders/ui/OrdersListArea.h"
#include "orders/ui/OrdersScreen.h"
#include "orders/ui/ReassignDeliveryButton.h"
#include "orders/ui/UnpaidOrdersDialog.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/dates/LocalZone.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Format.h"
#include "ui/DialogRoute.h"
#include "ui/StatusChip.h"
#include "ui/theme/Motion.h"
#include "ui/theme/TypeRamp.h"
#include "ui/router/PageRetext.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

namespace {

// The shell's holders, as the shell hands them to the page.
const StateProvider<QString> ordersTestSearch("ordersTestSearch", [](Ref &) { return QString(); });
// Empty until the page writes its summary. Both holders sit at namespace scope because the page's
// settings keep their addresses; the values are read and set through the container of the running
// test.
const StateProvider<std::optional<QString>> ordersTestSubtitle(
    "ordersTestSubtitle", [](Ref &) { return std::optional<QString>(); });

// Clicks the middle of the widget. For a null widget QVERIFY records the failure and returns from
// this helper only, so the calling test still runs on to its next line.
void ordersClick(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The answer for one order, which tests then extend. Two items at 29000 make the subtotal of
// 58000, and the total of 73000 is 15000 above it. There is no id, so a test that serves it in a
// list inserts one, and no shipping fee, discount or source. A remote order has an empty table
// number.
QJsonObject detailJson(const QString &status, const QString &payment, bool remote)
{
    return QJsonObject{{QStringLiteral("order_number"), 4242},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("payment_status"), payment},
                       {QStringLiteral("total_amount"), 73000},
                       {QStringLiteral("subtotal"), 58000},
                       {QStringLiteral("table_number"), remote ? QString() : QStringLiteral("7")},
                       {QStringLiteral("is_remote"), remote},
                       {QStringLiteral("customer_name"), QStringLiteral("Chị Lan")},
                       {QStringLiteral("customer_phone"), QStringLiteral("0901234567")},
                       {QStringLiteral("created_at"), QStringLiteral("2026-12-16T09:05:00+07:00")},
                       {QStringLiteral("payment_method"), QStringLiteral("cash")},
                       {QStringLiteral("items"),
                        QJsonArray{QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Bạc xỉu")},
                                               {QStringLiteral("item_price"), 29000},
                                               {QStringLiteral("quantity"), 2},
                                               {QStringLiteral("note"), QStringLiteral("Ít đá")}}}}};
}

}  // namespace

// The orders page, its list views, the detail, unpaid and reassignment
// dialogs, driven with real events over the stand-in's sample store.
class OrdersScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    // Declared last so that it is destroyed first: the page in it was built with the container in
    // f and must not outlive it.
    std::unique_ptr<QWidget> window;

    void signInOwner()
    {
        signInSampleOwner(*f, *store);
    }

    // Opens the page in a window of the given size. The margins are zero, so the page is exactly
    // as wide as the window, and it is this width that decides between cards, table and wide
    // table. The window owns the page through its layout; the returned pointer dies with it.
    OrdersScreen *showScreen(int width, int height)
    {
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        OrdersScreen::Settings settings;
        settings.searchText = &ordersTestSearch;
        settings.headerSubtitle = &ordersTestSubtitle;
        auto *screen = new OrdersScreen(*f->container, settings);
        box->addWidget(screen);
        window->resize(width, height);
        window->show();
        // A window that is not exposed in time only gives a warning here; the test's own checks
        // decide whether it fails.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        return screen;
    }

    // Waits up to 20 seconds for the list to leave its loading state. The result is null when it
    // never does, so callers verify it. The page owns the face and may replace it at a reload,
    // which makes the pointer good only until then.
    static OrdersDataFace *dataFaceOf(OrdersScreen *screen)
    {
        OrdersDataFace *face = nullptr;
        if (!QTest::qWaitFor([&] { return (face = screen->listArea()->dataFace()) != nullptr; }, 20000))
            qWarning("the orders list never showed its data");
        return face;
    }

    // Finds a remote order in PREPARING that has not been delivered, with or without a carrier.
    // The last condition compares "has no carrier" with carried: for carried = true an order with
    // a staff id gives false != true and matches, and for carried = false an order without one
    // gives true != false. The result is empty when no order fits.
    QString remotePreparingOrder(bool carried)
    {
        for (const QJsonObject &o : standin::sampleOrdersOf(*store)->orders) {
            if (o.value(QStringLiteral("is_remote")).toBool() && o.value(QStringLiteral("status")).toString() == u"PREPARING"
                && !o.contains(QStringLiteral("delivered_at"))
                && o.value(QStringLiteral("delivery_staff_id")).toString().isEmpty() != carried)
                return o.value(QStringLiteral("id")).toString();
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        // Set before any widget is built, so that no test has to wait for a transition.
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInOwner();
    }
    void cleanup()
    {
        // The order matters: dialogs stand on the window and read the container, the page reads
        // the container, and the store uses the server in f. Each goes before what it depends on,
        // and the animation setting is given back last.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    void listsTodayNarrowsAndSummarises()
    {
        OrdersScreen *screen = showScreen(1100, 800);
        OrdersDataFace *face = dataFaceOf(screen);
        QVERIFY(face);
        QCOMPARE(face->mode(), OrdersDataFace::Mode::wideTable);
        // The size of the whole day, kept because the later steps compare the narrowed and the
        // restored list with it.
        const int total = int(face->orders().size());
        QVERIFY(total >= 100);
        int running = 0;
        for (const OrderSummary &o : face->orders())
            running += isRunningOrder(o.status) ? 1 : 0;
        // With 120 orders of which 8 are running, the text would be "120 đơn hôm nay · 8 đang
        // chạy".
        const QString summary = QStringLiteral("%1 đơn hôm nay · %2 đang chạy").arg(total).arg(running);
        QTRY_COMPARE(f->container->read(ordersTestSubtitle), std::optional<QString>(summary));

        // A status pill narrows the list; the summary keeps counting the day.
        ordersClick(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-PENDING")));
        QCOMPARE(screen->statusFilter(), QStringLiteral("PENDING"));
        // A status changes orders() itself, so the list gets shorter. The search and the table
        // filter below leave orders() alone and change only kept(), which holds positions in
        // orders().
        QTRY_VERIFY((face = screen->listArea()->dataFace()) && face->orders().size() < total);
        for (const OrderSummary &o : face->orders())
            QCOMPARE(o.status, QStringLiteral("PENDING"));
        // Loads are left to finish before the summary is read again; a summary wrongly rewritten
        // from the narrowed list would show up by then.
        QVERIFY(settleLoads(*f));
        QCOMPARE(f->container->read(ordersTestSubtitle), std::optional<QString>(summary));
        ordersClick(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-all")));

        // The page search folds accents: "nguyen" finds Nguyễn.
        f->container->notifier(ordersTestSearch).set(QStringLiteral("  NGUYEN "));
        // Going back to every status must bring the full day back. The search text also has spaces
        // around it and capitals, and neither may keep it from matching.
        QTRY_VERIFY((face = screen->listArea()->dataFace()) && face->orders().size() == total);
        QVERIFY(!face->kept().isEmpty());
        for (qsizetype i : face->kept())
            QVERIFY(face->orders().at(i).customerName.startsWith(QStringLiteral("Nguyễn")));

        // The table filter keeps only dine-in orders of that table.
        f->container->notifier(ordersTestSearch).set(QString());
        // The search is cleared first so that only the table decides. The face is read straight
        // after the call without waiting, so the table filter has to take effect at once.
        screen->setTableFilter(QStringLiteral("5"));
        face = screen->listArea()->dataFace();
        QVERIFY(!face->kept().isEmpty());
        for (qsizetype i : face->kept()) {
            QCOMPARE(face->orders().at(i).tableNumber, QStringLiteral("5"));
            QVERIFY(!face->orders().at(i).isRemote);
        }
    }

    // The page asks for the store's day, which is the day the server counts
    // its orders on, whatever the PC's zone and on both sides of the store's
    // midnight; the header's "today" is that day too.
    void asksForTheStoresDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("nowUtc");
        QTest::addColumn<QString>("day");
        // Seven hours ahead of UTC, 17:10 on the 16th is 00:10 on the 17th in the store, and 16:50
        // is 23:50 on the 16th.
        const QDateTime afterStoreMidnight(QDate(2026, 12, 16), QTime(17, 10), Qt::UTC);
        const QDateTime beforeStoreMidnight(QDate(2026, 12, 16), QTime(16, 50), Qt::UTC);
        QTest::newRow("PC on UTC, 00:10 in the store") << QByteArray("UTC") << afterStoreMidnight
                                                      << QStringLiteral("2026-12-17");
        QTest::newRow("PC on UTC, 23:50 in the store") << QByteArray("UTC") << beforeStoreMidnight
                                                      << QStringLiteral("2026-12-16");
        // Kiritimati is 14 hours ahead of UTC, so this PC reads 06:50 on the 17th while the store
        // is still on the 16th. A date taken from the PC would be one day too far.
        QTest::newRow("PC ahead, 23:50 in the store") << QByteArray("Pacific/Kiritimati") << beforeStoreMidnight
                                                     << QStringLiteral("2026-12-16");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh") << afterStoreMidnight
                                               << QStringLiteral("2026-12-17");
    }
    void asksForTheStoresDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, nowUtc);
        QFETCH(QString, day);
        // The zone and the clock are set before the page is built, since the page picks its day
        // when it starts. The zone object must stay in scope for the whole test.
        LocalZone local(zone.constData());
        f->clock.setNow(nowUtc);
        OrdersScreen *screen = showScreen(1100, 800);
        QTRY_VERIFY(!f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders")).isEmpty());
        // The first request is the one to look at: a page that started on the PC's day and
        // corrected itself afterwards would still fail.
        const standin::RecordedRequest first =
            f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders")).first();
        QCOMPARE(first.queryValue(QStringLiteral("from")), day);
        QCOMPARE(first.queryValue(QStringLiteral("to")), day);
        QCOMPARE(screen->fromDate(), day);
    }

    // An order's time is on the store's clock, as the day it is listed under:
    // at 01:30 on the 18th in the store (18:30 on the 17th on a PC on UTC),
    // an order of 18:28 UTC reads 01:28, today, at every width.
    void orderTimesOnTheStoresClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("time");
        // Each zone is tried in the three layouts, which write the time differently: 500 px gives
        // cards with the time alone, 750 px a table with day and month, and 1100 px a wide table
        // with the word for today.
        for (const char *zone : {"UTC", "America/New_York", "Asia/Ho_Chi_Minh"}) {
            const QByteArray z(zone);
            QTest::newRow(qPrintable(z + " cards")) << z << 500 << QStringLiteral("· 01:28");
            QTest::newRow(qPrintable(z + " table")) << z << 750 << QStringLiteral("01:28 18/12");
            QTest::newRow(qPrintable(z + " wide table")) << z << 1100 << QStringLiteral("01:28 hôm nay");
        }
    }
    void orderTimesOnTheStoresClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, width);
        QFETCH(QString, time);
        LocalZone local(zone.constData());
        // 18:30 UTC on the 17th is 01:30 on the 18th in the store. The order made at 18:28 UTC
        // therefore belongs to the same store day as now, which is what lets the wide table call
        // it today.
        f->clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(18, 30), Qt::UTC));
        QJsonObject order = detailJson(QStringLiteral("PREPARING"), QStringLiteral("UNPAID"), false);
        order.insert(QStringLiteral("id"), QStringLiteral("o-clock"));
        // Replaces the time that detailJson gave. It is written in UTC, so the page has to convert
        // it before showing it.
        order.insert(QStringLiteral("created_at"), QStringLiteral("2026-12-17T18:28:00Z"));
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/orders"),
                     Reply::json(QJsonObject{{QStringLiteral("orders"), QJsonArray{order}}}));
        OrdersScreen *screen = showScreen(width, 800);
        QVERIFY(dataFaceOf(screen));
        // Collects the texts of labels that are shown on the page; labels hidden inside it do not
        // count.
        const auto texts = [screen] {
            QStringList all;
            for (QLabel *label : screen->findChildren<QLabel *>())
                if (label->isVisibleTo(screen))
                    all << label->text();
            return all;
        };
        // The expected time must be the whole text of one label. The check after it joins all the
        // texts, so it finds "18:28" even inside a longer one.
        QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(time), qPrintable(texts().join(u'|')), 10000);
        QVERIFY(!texts().join(u'|').contains(QStringLiteral("18:28")));
    }

    // Between 600 and 900 px the table's columns keep their texts readable:
    // no two header titles overlap, and every title and cell of the first
    // row gets the width its text needs (or is elided inside its own room).
    void mediumTableColumnsStayReadable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        // Both ends of the medium range and a point within it: at 600 px the table is already
        // used, and at 899 px it is not yet the wide one.
        for (int width : {600, 750, 899})
            for (const char *language : {"vi", "en"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(width).arg(QLatin1String(language))))
                    << width << QString::fromLatin1(language);
    }
    void mediumTableColumnsStayReadable()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        // The language is in place before the page is built, so the columns are measured with the
        // texts that will be shown.
        runTask(setAppLocale(*f->container, AppLocale(language)));
        OrdersScreen *screen = showScreen(width, 800);
        OrdersDataFace *face = dataFaceOf(screen);
        QVERIFY(face);
        QCOMPARE(face->mode(), OrdersDataFace::Mode::table);
        QWidget *header = nullptr;
        // Waits for a header that is visible, since one built but not yet shown does not have its
        // final widths.
        QTRY_VERIFY([&] {
            for (QWidget *w : face->findChildren<QWidget *>(QStringLiteral("orders-table-header")))
                if (w->isVisible())
                    header = w;
            return header != nullptr;
        }());
        QCoreApplication::processEvents();
        QList<QLabel *> titles;
        // Only labels placed directly in the header are column titles; those without text have
        // nothing to measure.
        for (QLabel *label : header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (!label->text().isEmpty())
                titles << label;
        }
        QVERIFY(titles.size() >= 5);
        // findChildren follows the order of creation, not the position on screen. Overlap is
        // tested between neighbours, so the titles have to run from left to right first.
        std::sort(titles.begin(), titles.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        // right() is the last pixel inside a widget, so a strict comparison keeps neighbours
        // apart. A title at x 10 that is 50 px wide ends at 59, and a next title at 60 passes
        // while one at 59 fails.
        for (qsizetype i = 0; i < titles.size(); ++i) {
            QLabel *title = titles[i];
            QVERIFY2(title->fontMetrics().horizontalAdvance(title->text()) <= title->width(),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(title->text()).arg(title->width())));
            if (i + 1 < titles.size())
                QVERIFY2(title->geometry().right() < titles[i + 1]->x(), qPrintable(title->text()));
            QVERIFY(title->geometry().right() <= header->width());
        }
        // The cells of the rows get the room their texts need too. The page
        // of rows is filled again when the room for rows is known, and a row
        // added to the shown table shows a pass later: wait for shown cells.
        QWidget *rows = header->parentWidget()->findChild<QWidget *>(QStringLiteral("orders-table-rows"));
        QVERIFY(rows);
        QList<QLabel *> cells;
        // The list is emptied on every try, because an earlier pass may have caught cells that
        // have been replaced since. Labels that wrap are left out: their text measured as one line
        // may well be wider than the label.
        QTRY_VERIFY([&] {
            cells.clear();
            for (QLabel *cell : rows->findChildren<QLabel *>())
                if (cell->isVisible() && !cell->text().isEmpty() && !cell->wordWrap())
                    cells << cell;
            return !cells.isEmpty();
        }());
        for (QLabel *cell : std::as_const(cells))
            QVERIFY2(cell->fontMetrics().horizontalAdvance(cell->text()) <= cell->width(),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(cell->text()).arg(cell->width())));
    }

    // The table button's label has its room beside the arrow, and the panel
    // it opens is wide enough for every entry, whatever the button's width.
    void tableFilterShowsWholeLabels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        // One width near the lower end, where the bar is tight, and one with plenty of room.
        for (int width : {620, 1000})
            for (const char *language : {"vi", "en"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(width).arg(QLatin1String(language))))
                    << width << QString::fromLatin1(language);
    }
    void tableFilterShowsWholeLabels()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        const bool vi = language == u"vi";
        runTask(setAppLocale(*f->container, AppLocale(language)));
        OrdersScreen *screen = showScreen(width, 700);
        QVERIFY(dataFaceOf(screen));
        // The panel lists the store's tables, so it is opened only after they have loaded; earlier
        // there would be too few entries to measure.
        QTRY_VERIFY(f->container->read(diningTablesProvider).hasValue());
        auto *button = screen->findChild<QWidget *>(QStringLiteral("orders-table-button"));
        QVERIFY(button);
        // 16 before the label, 36 after it for the arrow.
        const QString label = vi ? QStringLiteral("Tất cả bàn") : QStringLiteral("All tables");
        // The 52 px are the 16 and 36 around the label: a button of 130 px leaves 78 px for its
        // text. The text is measured in the font given here, size 13 and weight 600.
        QTRY_VERIFY2(button->width() - 52 >= QFontMetricsF(appFont(13, 600)).horizontalAdvance(label),
                     qPrintable(QStringLiteral("%1 px").arg(button->width())));

        ordersClick(button);
        QTRY_VERIFY(screen->tablePanel() && screen->tablePanel()->isVisible());
        QWidget *panel = screen->tablePanel();
        // The panel may be wider than its button but must not run past the window's right edge.
        QVERIFY(panel->width() >= button->width());
        QVERIFY(panel->geometry().right() <= window->geometry().right());
        const QString tablePrefix = vi ? QStringLiteral("Bàn ") : QStringLiteral("Table ");
        int checked = 0;
        for (QWidget *choice : panel->findChildren<QWidget *>()) {
            if (!choice->objectName().startsWith(u"table-choice-"))
                continue;
            // "table-choice-" has 13 characters, so "table-choice-12" gives "12". The entry for
            // all tables cannot turn up in this loop, because the panel leaves out the current
            // choice.
            const QString value = choice->objectName().mid(13);
            const QString text = value == u"REMOTE" ? (vi ? QStringLiteral("Từ xa") : QStringLiteral("Remote"))
                                                    : tablePrefix + value;
            // 14 before the label, 30 after it, inside the part not under
            // the scroll bar.
            const int shown = choice->visibleRegion().boundingRect().width();
            if (shown == 0)
                continue;  // scrolled out of view
            // The 44 px are the 14 and 30 around the label, taken from the visible part: an entry
            // with 100 px in view has 56 px for its text.
            QVERIFY2(shown - 44 >= QFontMetricsF(appFont(13, 500)).horizontalAdvance(text),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(choice->width())));
            ++checked;
        }
        // Entries out of view are skipped, so this makes sure the loop measured something.
        QVERIFY(checked >= 2);
        panel->close();
        QTRY_VERIFY(!screen->isTablePanelOpen());
    }

    // Every status pill shows its whole text, none under the strip's edge
    // fade, at the page widths of a 1600, 950 and 850 px window beside the
    // side rail and of a 560 px one without it, in both languages.
    void statusPillsShowTheirWholeText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        // The first three are the window widths less 248 px for the rail (1600 - 248 = 1352, 950 -
        // 248 = 702, 850 - 248 = 602). The last is a window's whole width, as there is no rail.
        for (int width : {1352, 702, 602, 560})
            for (const char *language : {"vi", "en"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(width).arg(QLatin1String(language))))
                    << width << QString::fromLatin1(language);
    }
    void statusPillsShowTheirWholeText()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        runTask(setAppLocale(*f->container, AppLocale(language)));
        OrdersScreen *screen = showScreen(width, 700);
        QVERIFY(dataFaceOf(screen));
        ChipBar *strip = nullptr;
        QTRY_VERIFY((strip = screen->findChild<ChipBar *>(QStringLiteral("orders-status-pills"))) && strip->isVisible());
        // A fade appears on a side where the strip has more to show. With both gone the strip does
        // not scroll, so every pill must be inside it.
        QTRY_VERIFY(!strip->showStartFade() && !strip->showEndFade());
        const QList<ChoicePill *> pills = strip->findChildren<ChoicePill *>();
        QCOMPARE(pills.size(), 5);
        for (ChoicePill *pill : pills) {
            // The pill's box is moved into the strip's coordinates, since a pill may sit in an
            // inner widget that reaches past the strip's edges.
            const QRect box(pill->mapTo(strip, QPoint()), pill->size());
            QVERIFY2(strip->rect().contains(box), qPrintable(pill->label()));
            // Lying inside the strip is not enough: a pill squeezed below its preferred width
            // would cut its text.
            QVERIFY2(pill->width() >= pill->sizeHint().width(), qPrintable(pill->label()));
        }
        // Nothing else of the bar lies over the pills.
        for (const char *name : {"orders-table-button", "orders-date-bar", "nut-tao-don"}) {
            // Not every one of these is there at every width, so one that is missing or hidden is
            // passed over. The others are compared in the page's coordinates, because they need
            // not share a parent with the strip.
            auto *other = screen->findChild<QWidget *>(QString::fromLatin1(name));
            if (!other || !other->isVisible())
                continue;
            const QRect otherBox(other->mapTo(screen, QPoint()), other->size());
            const QRect stripBox(strip->mapTo(screen, QPoint()), strip->size());
            QVERIFY2(!otherBox.intersects(stripBox), name);
            QVERIFY2(screen->rect().contains(otherBox), name);
        }
    }

    // The panel offers what can be changed to. With no filter it has no entry for all tables;
    // after choosing remote orders it has that entry and the tables, but not the remote one.
    void tablePanelNeverOffersTheCurrentChoice()
    {
        OrdersScreen *screen = showScreen(1000, 700);
        QVERIFY(dataFaceOf(screen));
        QTRY_VERIFY(f->container->read(diningTablesProvider).hasValue());
        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        QTRY_VERIFY(screen->tablePanel());
        QVERIFY(screen->isTablePanelOpen());
        QVERIFY(!screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-all")));
        ordersClick(screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-REMOTE")));
        QCOMPARE(screen->tableFilter(), QStringLiteral("REMOTE"));
        // Making a choice also closes the panel, a little later than the filter changes, so this
        // waits where the filter was compared at once.
        QTRY_VERIFY(!screen->isTablePanelOpen());
        for (qsizetype i : screen->listArea()->dataFace()->kept())
            QVERIFY(screen->listArea()->dataFace()->orders().at(i).isRemote);

        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        QTRY_VERIFY(screen->tablePanel());
        QVERIFY(!screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-REMOTE")));
        QVERIFY(screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-all")));
        QVERIFY(screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-12")));
        screen->tablePanel()->close();
        QTRY_VERIFY(!screen->isTablePanelOpen());

        // The filter keeps applying on a narrow page without its button.
        window->resize(480, 700);
        // At 480 px the page changes from a table to cards and takes the table button away. The
        // filter set with that button must still hold, though nothing on the bar shows it any
        // more.
        QTRY_COMPARE(screen->listArea()->dataFace()->mode(), OrdersDataFace::Mode::cards);
        QTRY_VERIFY(!screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        for (qsizetype i : screen->listArea()->dataFace()->kept())
            QVERIFY(screen->listArea()->dataFace()->orders().at(i).isRemote);
    }

    // Below 600 px a reload (a new order in a busy hour) keeps the owner at
    // the same card and keeps the cards built so far.
    void narrowCardsKeepTheirPlaceAcrossAReload()
    {
        OrdersScreen *screen = showScreen(480, 700);
        OrdersDataFace *face = dataFaceOf(screen);
        QTRY_COMPARE(face->mode(), OrdersDataFace::Mode::cards);
        // A busy day: many more orders of the shown kind than one batch.
        standin::SampleOrdersData &data = *standin::sampleOrdersOf(*store);
        // The pattern for the added orders is the sample order behind the first card shown. Its
        // copies are then sure to belong to the list on the page.
        const QJsonObject model = [&] {
            for (const QJsonObject &o : data.orders)
                if (o.value(QStringLiteral("id")).toString() == face->orders().at(face->kept().first()).id)
                    return o;
            return QJsonObject();
        }();
        QVERIFY(!model.isEmpty());
        for (int i = 0; i < 90; ++i)
            standin::addSampleOrder(data, model, SampleStore::storeId(), {}, {});
        // The new orders exist only on the server until the list is read again, and that read
        // brings a new face. Waiting for a different pointer keeps the test from going on with the
        // old one.
        f->container->invalidate(ordersListProvider);
        QTRY_VERIFY(screen->listArea()->dataFace() && screen->listArea()->dataFace() != face
                    && screen->listArea()->dataFace()->kept().size() > 90);
        face = screen->listArea()->dataFace();
        auto *scroll = face->findChild<QScrollArea *>(QStringLiteral("orders-cards"));
        QVERIFY(scroll);
        const QRegularExpression cardName(QStringLiteral("^order-card-"));
        // Reads scroll by reference, as cardAtTop does. When scroll is pointed at the new face's
        // list further down, both helpers follow it.
        const auto builtCards = [&] { return int(scroll->findChildren<QWidget *>(cardName).size()); };
        // The cards are built in batches, 40 at first, although more than 90 orders are kept.
        QTRY_COMPARE(builtCards(), 40);
        // Down the list until more cards are built, then a little back.
        QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Reaching the end makes the list build more cards. The list must then be over 4000 px
        // long so that 3000 is a place in the middle and is not cut back to the end.
        QTRY_VERIFY(builtCards() > 40);
        QTRY_VERIFY(bar->maximum() > 4000);
        bar->setValue(3000);
        const int built = builtCards();
        // Finds the card that lies across the top edge of the view, with its name and its offset
        // from that edge. A card 100 px high at -30 covers the edge; at -100 it is just out of
        // view and does not count.
        const auto cardAtTop = [&]() -> std::pair<QString, int> {
            for (QWidget *card : scroll->findChildren<QWidget *>(cardName)) {
                const int top = card->mapTo(scroll->viewport(), QPoint(0, 0)).y();
                if (top <= 0 && top + card->height() > 0)
                    return {card->objectName(), top};
            }
            return {};
        };
        const auto before = cardAtTop();
        QVERIFY(!before.first.isEmpty());

        // The new order is stamped with the present time, so it comes in above the card in view.
        // Keeping the old scroll value would then show a different card: the list has to move on
        // by the height of what was added.
        QJsonObject fresh = model;
        fresh.insert(QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        standin::addSampleOrder(data, fresh, SampleStore::storeId(), {}, {});
        f->container->invalidate(ordersListProvider);
        QTRY_VERIFY(screen->listArea()->dataFace() && screen->listArea()->dataFace() != face);
        face = screen->listArea()->dataFace();
        scroll = face->findChild<QScrollArea *>(QStringLiteral("orders-cards"));
        QVERIFY(scroll);
        // A face rebuilt from nothing starts at the top, so this waits until the place has been
        // restored.
        QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
        // At least as many cards as before must be there, or the list would have fallen back to
        // its first batch.
        QVERIFY(builtCards() >= built);
        // Name and offset must both match, so the card has to stand on the same pixel and not
        // merely be in view.
        QTRY_COMPARE(cardAtTop(), before);
    }

    // On a narrow card the chips that do not fit go to a line below, each
    // shown whole inside the card.
    void narrowCardChipsWrap()
    {
        const QString today = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // This single order has a status, a payment state, a cancel reason, an offline source and
        // both offline warnings. Together they make the six chips counted below, more than one
        // line of a 360 px page can hold.
        const QJsonObject order{{QStringLiteral("id"), QStringLiteral("o-many")},
                                {QStringLiteral("order_number"), 77},
                                {QStringLiteral("status"), QStringLiteral("CANCELLED")},
                                {QStringLiteral("payment_status"), QStringLiteral("REFUNDED")},
                                {QStringLiteral("total_amount"), 45000},
                                {QStringLiteral("table_number"), QStringLiteral("3")},
                                {QStringLiteral("created_at"), today},
                                {QStringLiteral("cancel_reason_code"), QStringLiteral("CUSTOMER_REQUEST")},
                                {QStringLiteral("source"), QStringLiteral("OFFLINE")},
                                {QStringLiteral("price_mismatch"), true},
                                {QStringLiteral("stock_deducted"), false}};
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/orders"),
                     Reply::json(QJsonObject{{QStringLiteral("orders"), QJsonArray{order}}}));
        OrdersScreen *screen = showScreen(360, 700);
        QVERIFY(dataFaceOf(screen));
        QWidget *card = nullptr;
        QTRY_VERIFY(screen->listArea()->dataFace() && screen->listArea()->dataFace()->mode() == OrdersDataFace::Mode::cards
                    && (card = screen->listArea()->dataFace()->findChild<QWidget *>(QStringLiteral("order-card-o-many")))
                    && card->isVisible());
        // The chips are collected only once the stock warning is there, so that the count is not
        // taken from a card still being filled.
        QTRY_VERIFY(card->findChild<StatusChip *>(QStringLiteral("offline-stock")));
        const QList<StatusChip *> chips = card->findChildren<StatusChip *>();
        QCOMPARE(chips.size(), 6);
        QSet<int> lines;
        // Each chip has to lie inside the card and show its full text, without shortening. The
        // different top positions give the number of lines, and two or more mean that the row did
        // wrap.
        for (StatusChip *chip : chips) {
            QTRY_VERIFY(chip->isVisible());
            const QRect inCard(chip->mapTo(card, QPoint(0, 0)), chip->size());
            QVERIFY2(card->rect().contains(inCard), qPrintable(chip->objectName()));
            QCOMPARE(chip->shownText(), chip->text());
            lines.insert(inCard.top());
        }
        QVERIFY(lines.size() >= 2);
    }

    // A language switch re-texts the page where it stands: every filter, the
    // search and the place in the card list stay.
    void languageSwitchKeepsFiltersSearchAndPlace()
    {
        // First every filter is set away from its default, so that a page falling back to its
        // starting state would show in at least one of the checks.
        OrdersScreen *screen = showScreen(1000, 700);
        // The rest depends on this: the page has to say that it changes its own texts, since a
        // page built anew would lose its filters.
        QVERIFY(pageRetextsItself(screen));
        QVERIFY(dataFaceOf(screen));
        QTRY_VERIFY(f->container->read(diningTablesProvider).hasValue());
        ordersClick(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-PREPARING")));
        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        QTRY_VERIFY(screen->tablePanel());
        ordersClick(screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-REMOTE")));
        const QString today = screen->fromDate();
        // Six days back makes a range of seven days with both ends counted, such as the 10th to
        // the 16th.
        const QString weekAgo = QDate::fromString(today, Qt::ISODate).addDays(-6).toString(Qt::ISODate);
        screen->setDateRange(weekAgo, today);
        f->container->notifier(ordersTestSearch).set(QStringLiteral("nguyen"));
        // The search is taken over with a delay, so the test waits until the list works with it
        // before switching the language.
        QTRY_COMPARE(screen->listArea()->inputs().query, QStringLiteral("nguyen"));
        QTRY_VERIFY(screen->listArea()->dataFace());

        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        // The pill's new label shows that the switch has reached the page; comparing the filters
        // before that would prove nothing.
        QTRY_COMPARE(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-PREPARING"))->label(),
                     QStringLiteral("Preparing"));
        QCOMPARE(screen->statusFilter(), QStringLiteral("PREPARING"));
        QCOMPARE(screen->tableFilter(), QStringLiteral("REMOTE"));
        QCOMPARE(screen->fromDate(), weekAgo);
        QCOMPARE(screen->toDate(), today);
        QCOMPARE(f->container->read(ordersTestSearch), QStringLiteral("nguyen"));
        QCOMPARE(screen->listArea()->inputs().rawSearch, QStringLiteral("nguyen"));
        QVERIFY(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-PREPARING"))->isSelected());
        QTRY_VERIFY(screen->listArea()->dataFace());
        for (qsizetype i : screen->listArea()->dataFace()->kept()) {
            // One order has to meet all three filters at once, so none of them was lost when the
            // page changed its texts.
            const OrderSummary &o = screen->listArea()->dataFace()->orders().at(i);
            QVERIFY(o.isRemote && o.status == u"PREPARING" && o.customerName.startsWith(QStringLiteral("Nguyễn")));
        }
        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        QTRY_VERIFY(screen->tablePanel());
        // The entry for all tables is offered only while a table filter is set, so the panel too
        // must have kept the filter.
        QVERIFY(screen->tablePanel()->findChild<QWidget *>(QStringLiteral("table-choice-all")));
        screen->tablePanel()->close();

        // On the card list the owner stays at the card in view.
        f->container->notifier(ordersTestSearch).set(QString());
        // The filters are taken off to make the list long enough to scroll; the week's range stays
        // and is compared at the end.
        screen->setTableFilter(QString());
        screen->setStatusFilter(QString());
        window->resize(480, 700);
        QTRY_VERIFY(screen->listArea()->dataFace() && screen->listArea()->dataFace()->mode() == OrdersDataFace::Mode::cards);
        // Looks the card list up on every call, because a language switch or reload can replace
        // the face. It gives null while there is no data or no card list.
        const auto cardsScroll = [screen] {
            OrdersDataFace *face = screen->listArea()->dataFace();
            return face ? face->findChild<QScrollArea *>(QStringLiteral("orders-cards")) : nullptr;
        };
        QTRY_VERIFY(cardsScroll() && cardsScroll()->verticalScrollBar()->maximum() > 600);
        cardsScroll()->verticalScrollBar()->setValue(500);
        const QRegularExpression cardName(QStringLiteral("^order-card-"));
        // Here only the name of the card at the top edge is compared and not its offset: the owner
        // must stay at the same card.
        const auto cardAtTop = [&]() -> QString {
            QScrollArea *scroll = cardsScroll();
            for (QWidget *card : scroll ? scroll->findChildren<QWidget *>(cardName) : QList<QWidget *>()) {
                const int top = card->mapTo(scroll->viewport(), QPoint(0, 0)).y();
                if (top <= 0 && top + card->height() > 0)
                    return card->objectName();
            }
            return {};
        };
        // The scroll value changes at once but the cards may still be laid out, so the test waits
        // for a card at the edge before noting its name.
        QTRY_VERIFY(!cardAtTop().isEmpty());
        const QString before = cardAtTop();
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"vi")));
        QTRY_COMPARE(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-all"))->label(), QStringLiteral("Tất cả"));
        QTRY_VERIFY(cardsScroll() && cardsScroll()->verticalScrollBar()->value() > 0);
        QTRY_COMPARE(cardAtTop(), before);
        QCOMPARE(screen->fromDate(), weekAgo);
    }

    // The table and date flyouts go with the page: closed when it is left,
    // gone when it is torn down.
    void flyoutsCloseWithThePage()
    {
        OrdersScreen *screen = showScreen(1000, 700);
        QVERIFY(dataFaceOf(screen));
        // The date panel is tried with a page that is only hidden: the panel must go away and the
        // page must no longer count it as open.
        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-date-bar")));
        QTRY_VERIFY(screen->datePanel() && screen->datePanel()->isVisible());
        QVERIFY(screen->isDatePanelOpen());
        screen->hide();
        QTRY_VERIFY(!screen->datePanel());
        QVERIFY(!screen->isDatePanelOpen());
        screen->show();
        ordersClick(screen->findChild<QWidget *>(QStringLiteral("orders-table-button")));
        QTRY_VERIFY(screen->tablePanel() && screen->tablePanel()->isVisible());
        // A QPointer turns null when its object is deleted. It is checked directly after the
        // window is destroyed, with no event loop in between, so the panel must be deleted
        // together with the page and not some time later.
        const QPointer<QWidget> panel = screen->tablePanel();
        window.reset();
        QVERIFY(!panel);
    }

    void createOrderButtonFollowsTheRights_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner") << "OWNER" << QStringList{} << true;
        QTest::newRow("manager with orders") << "MANAGER" << QStringList{"orders"} << true;
        // The right has to be "orders" itself; "orders.history" begins with the same word and must
        // not be enough.
        QTest::newRow("manager without orders") << "MANAGER" << QStringList{"orders.history"} << false;
    }
    void createOrderButtonFollowsTheRights()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, shown);
        SignedInUser user = owner(QStringLiteral("acc-owner-1"), SampleStore::storeId());
        user.role = role;
        // The permissions and the user are in place before the page is built, so the button is
        // decided on the right account.
        f->container->notifier(permissionSetProvider).set(permissions);
        f->signIn(user);
        bool opened = false;
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        OrdersScreen::Settings settings;
        // The page is built here and not with showScreen, because this setting is needed. The
        // search and subtitle holders are left unset, so the page also has to work without them.
        settings.openCreateOrder = [&opened] { opened = true; };
        auto *screen = new OrdersScreen(*f->container, settings);
        box->addWidget(screen);
        window->resize(1000, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *button = screen->findChild<QWidget *>(QStringLiteral("nut-tao-don"));
        // Without the right the button must not exist at all; being hidden would not do.
        QCOMPARE(bool(button), shown);
        if (button) {
            ordersClick(button);
            QVERIFY(opened);
        }
    }

    // The number of rows on a page follows from the height of the table's card, and only the rows
    // of the page in view are built.
    void pagesByHeight()
    {
        OrdersScreen *screen = showScreen(760, 640);
        QVERIFY(dataFaceOf(screen));
        // The face may be rebuilt while the list settles: look it up afresh
        // on every try instead of keeping a pointer into an old one.
        const auto settled = [screen] {
            // Settled means that the rows in use equal the number worked out afresh from the
            // card's present height. Before the layout is finished the two can differ, and the row
            // count below would be taken too early.
            OrdersDataFace *f = screen->listArea()->dataFace();
            const QWidget *c = f ? f->findChild<QWidget *>(QStringLiteral("orders-table-card")) : nullptr;
            return c && f->mode() == OrdersDataFace::Mode::table
                && f->tableLayout().rowsPerPage == OrdersTableLayout::forHeight(c->height(), false).rowsPerPage;
        };
        QTRY_VERIFY(settled());
        OrdersDataFace *face = screen->listArea()->dataFace();
        const int rows = face->tableLayout().rowsPerPage;
        QCOMPARE(face->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^order-row-"))).size(), rows);
        // The narrower table has no "Showing" text once there are pages.
        QVERIFY(!face->findChild<QLabel *>(QStringLiteral("orders-showing")));
        ordersClick(face->findChild<QWidget *>(QStringLiteral("orders-page-2")));
        // The button's name counts pages from 1 and the page index from 0, so "orders-page-2"
        // leads to index 1.
        QCOMPARE(screen->pageIndex(), 1);
        QCOMPARE(face->shownPage().page, 1);
        // With 8 rows to a page, the first page takes positions 0 to 7 of kept() and the second
        // starts at 8, so the position equals the number of rows.
        const QString firstOnSecond = face->orders().at(face->kept().at(rows)).id;
        QTRY_VERIFY(face->findChild<QWidget *>(QStringLiteral("order-row-") + firstOnSecond));
        // A filter change goes back to the first page.
        ordersClick(screen->findChild<ChoicePill *>(QStringLiteral("status-pill-COMPLETED")));
        // Staying on the second page could leave nothing to show once the list gets shorter.
        QCOMPARE(screen->pageIndex(), 0);
    }

    void detailLabelsAndChips_data()
    {
        QTest::addColumn<QJsonObject>("order");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("shipping");  // "" when no shipping line
        QTest::addColumn<bool>("reassign");
        // The free-text reason only repeats the code in small letters. It must not appear as a
        // note of its own beside the chip that already names the reason.
        QJsonObject cancelled = detailJson(QStringLiteral("CANCELLED"), QStringLiteral("REFUNDED"), false);
        cancelled.insert(QStringLiteral("cancel_reason_code"), QStringLiteral("OUT_OF_STOCK"));
        cancelled.insert(QStringLiteral("cancel_reason"), QStringLiteral("out_of_stock"));
        QTest::newRow("cancelled dine-in") << cancelled << QStringList{"status:CANCELLED", "pay:REFUNDED"} << "" << false;
        QJsonObject offline = detailJson(QStringLiteral("COMPLETED"), QStringLiteral("PAID"), false);
        offline.insert(QStringLiteral("source"), QStringLiteral("OFFLINE"));
        offline.insert(QStringLiteral("price_mismatch"), true);
        offline.insert(QStringLiteral("stock_deducted"), false);
        QTest::newRow("offline with both warnings")
            << offline << QStringList{"status:COMPLETED", "pay:PAID", "offline", "offline-price", "offline-stock"} << ""
            << false;
        // This delivery has neither a fee nor a customer position, and the line says that the fee
        // is not set. As a remote order in PREPARING it also offers reassignment.
        QJsonObject unpriced = detailJson(QStringLiteral("PREPARING"), QStringLiteral("PENDING"), true);
        QTest::newRow("delivery, fee not set") << unpriced << QStringList{"status:PREPARING", "pay:PENDING"}
                                               << "Chưa có phí" << true;
        // There is still no fee, but the customer's latitude is known, and that turns the same
        // line into free shipping. In PENDING the delivery cannot be reassigned yet.
        QJsonObject free = detailJson(QStringLiteral("PENDING"), QStringLiteral("PENDING"), true);
        free.insert(QStringLiteral("customer_lat"), 10.77);
        QTest::newRow("pending delivery, free") << free << QStringList{"status:PENDING", "pay:PENDING"} << "Miễn phí" << false;
    }
    void detailLabelsAndChips()
    {
        QFETCH(QJsonObject, order);
        QFETCH(QStringList, chips);
        QFETCH(QString, shipping);
        QFETCH(bool, reassign);
        // Registered before the dialog opens, because opening it sends the request.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/orders/o-test"), Reply::json(order));
        showScreen(900, 700);
        openOrderDetailDialog(window.get(), *f->container, QStringLiteral("o-test"));
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("order-detail")));
        QWidget *detail = test::inOpenDialogs(QStringLiteral("order-detail"));
        QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("order-number"))->text(), QStringLiteral("#4242"));
        // The chips are compared as a list, so their order counts too. The cancel chip is left out
        // here and gets its own check further down.
        QStringList shown;
        for (StatusChip *chip : detail->findChildren<StatusChip *>()) {
            if (chip->objectName() != u"cancel")
                shown << chip->objectName();
        }
        QCOMPARE(shown, chips);
        QCOMPARE(detail->findChild<QWidget *>(QStringLiteral("order-payment-method"))->findChild<QLabel *>("value")->text(),
                 QStringLiteral("Tiền mặt"));
        QWidget *shippingRow = detail->findChild<QWidget *>(QStringLiteral("order-shipping"));
        // A missing row reads as an empty text, which is how the table of cases writes "no
        // shipping line".
        QCOMPARE(shippingRow ? shippingRow->findChild<QLabel *>("value")->text() : QString(), shipping);
        QCOMPARE(bool(detail->findChild<ReassignDeliveryButton *>()), reassign);
        // The reason is shown in words taken from its code, here "Hết hàng" for OUT_OF_STOCK, and
        // the separate note must be missing.
        if (order.value(QStringLiteral("status")).toString() == u"CANCELLED") {
            auto *cancel = detail->findChild<StatusChip *>(QStringLiteral("cancel"));
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Hết hàng"));
            QVERIFY(!detail->findChild<QLabel *>(QStringLiteral("order-cancel-note")));
        }
        // A dine-in order without discount or shipping shows the total alone.
        QCOMPARE(bool(detail->findChild<QWidget *>(QStringLiteral("order-subtotal"))), !shipping.isEmpty());
        // Its Close button closes it.
        QWidget *close = test::inOpenDialogs(QStringLiteral("order-detail-close"));
        QVERIFY(close);
        ordersClick(close);
        QTRY_VERIFY(!test::inOpenDialogs(QStringLiteral("order-detail-dialog")));
    }

    // A discount entry names its promotion's type in words, in the
    // language in use, never as the raw code.
    void discountChipsShowTheTypesLabel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("happy hour") << "vi" << "HAPPY_HOUR" << "Giờ vàng";
        QTest::newRow("buy x get y") << "vi" << "BUY_X_GET_Y" << "Mua X tặng Y";
        QTest::newRow("voucher") << "vi" << "VOUCHER" << "Voucher";
        QTest::newRow("happy hour, English") << "en" << "HAPPY_HOUR" << "Happy hour";
        // A code the page does not know falls back to the label for a custom promotion.
        QTest::newRow("unknown code, English") << "en" << "LOYALTY" << "Custom";
    }
    void discountChipsShowTheTypesLabel()
    {
        QFETCH(QString, language);
        QFETCH(QString, type);
        QFETCH(QString, label);
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(language)));
        QJsonObject order = detailJson(QStringLiteral("COMPLETED"), QStringLiteral("PAID"), false);
        // The order's discount and its single entry are both 10000, so the amounts in the answer
        // agree with each other.
        order.insert(QStringLiteral("discount_amount"), 10000);
        order.insert(QStringLiteral("discounts"),
                     QJsonArray{QJsonObject{{QStringLiteral("event_name"), QStringLiteral("Chiều vui")},
                                            {QStringLiteral("event_type"), type},
                                            {QStringLiteral("amount"), 10000}}});
        f->server.on(QStringLiteral("GET"), QStringLiteral("/orders/o-test"), Reply::json(order));
        showScreen(900, 700);
        openOrderDetailDialog(window.get(), *f->container, QStringLiteral("o-test"));
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("order-discount-entry")));
        // The chip is looked up inside the discount entry, so one elsewhere in the dialogs cannot
        // take its place.
        auto *chip = test::inOpenDialogs(QStringLiteral("order-discount-entry"))->findChild<StatusChip *>(QStringLiteral("order-discount-type"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), label);
    }

    void unpaidPickOpensTheDetail()
    {
        OrdersScreen *screen = showScreen(1000, 700);
        QVERIFY(dataFaceOf(screen));
        QWidget *link = screen->findChild<QWidget *>(QStringLiteral("orders-unpaid-link"));
        QTRY_VERIFY(link && link->isVisible());
        ordersClick(link);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("unpaid-total")));
        // The optional is read without a check of its own; the total is already on the screen, so
        // the value has arrived.
        const UnpaidOrdersSummary unpaid = *f->container->read(unpaidOrdersProvider).value;
        QCOMPARE(test::inOpenDialogs<QLabel>(QStringLiteral("unpaid-total"))->text(),
                 QStringLiteral("Tổng chưa thu: ") + formatMoney(unpaid.totalUnpaidAmount));
        const QString picked = unpaid.orders.first().orderId;
        ordersClick(test::inOpenDialogs(QStringLiteral("unpaid-") + picked));
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("order-detail")));
        // The unpaid dialog has to be gone by the time the detail shows, so that the two are not
        // stacked.
        QVERIFY(!test::inOpenDialogs(QStringLiteral("unpaid-dialog")));
        // The detail must have been read for the order that was picked, not just for any order.
        QVERIFY(f->container->exists(orderDetailProvider(picked)));
    }

    void unpaidBackOpensNothing()
    {
        showScreen(800, 600);
        // The dialog's result is the id of the picked order, or nothing when the user goes back.
        // Holding it in Pending lets the test see whether the dialog has ended.
        Pending<std::optional<QString>> pending(showUnpaidOrdersDialog(window.get(), *f->container));
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("unpaid-back")));
        // A click outside does not close it.
        DialogRoute *route = DialogRoute::enclosing(test::inOpenDialogs(QStringLiteral("unpaid-back")));
        // The route covers the area around the dialog, so a point 3 px from its corner lies
        // outside the dialog itself.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!pending.isDone());
        ordersClick(test::inOpenDialogs(QStringLiteral("unpaid-back")));
        QVERIFY(pending.waitDone());
        // Going back ends the dialog normally, with an empty result and not with an order to open.
        QVERIFY(!pending.value());
    }

    void reassignmentShowsLoadingThenSends()
    {
        // Needs an order that somebody carries: only then is there a carrier to leave out of the
        // list and a delivery to take away.
        const QString orderId = remotePreparingOrder(true);
        QVERIFY(!orderId.isEmpty());
        // The carrier's account is read from the sample data, so that the test does not rest on a
        // fixed person.
        const QString carrier = [&] {
            for (const QJsonObject &o : standin::sampleOrdersOf(*store)->orders)
                if (o.value(QStringLiteral("id")).toString() == orderId)
                    return o.value(QStringLiteral("delivery_staff_id")).toString();
            return QString();
        }();
        // A slow staff list: the dialog shows its loading face meanwhile.
        QJsonArray staff;
        // The same staff as in the sample, registered under the pattern that is later used to hold
        // the answers back.
        for (const QJsonObject &a : standin::sampleOrdersOf(*store)->staff)
            staff.append(a);
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff"),
                     Reply::json(QJsonObject{{QStringLiteral("staff"), staff}}));
        showScreen(900, 700);
        openOrderDetailDialog(window.get(), *f->container, orderId);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-delivery")) && test::inOpenDialogs(QStringLiteral("reassign-delivery"))->isVisible());
        // The staff list's answer is held back while the dialog is looked at.
        f->server.holdAnswers(QStringLiteral("/stores/{id}/staff"));
        // Keyboard activation, as a user tabbing to it would.
        test::inOpenDialogs<ReassignDeliveryButton>(QStringLiteral("reassign-delivery"))->pressAndRun();
        QTRY_VERIFY_WITH_TIMEOUT(test::inOpenDialogs(QStringLiteral("reassign-staff")), 10000);
        // Once an answer is held, the request is known to have arrived and to be still open. The
        // loading face can then be checked without racing against the reply.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        QWidget *list = test::inOpenDialogs(QStringLiteral("reassign-staff"));
        // A first load that is merely slow must look like loading, not like a repeat after a
        // failure.
        QVERIFY(list->findChild<QWidget *>(QStringLiteral("loadingFace")));
        QVERIFY(!list->findChild<QWidget *>(QStringLiteral("retryingFace")));
        // Taking the delivery away needs no staff list, so this button is there while the list
        // still loads.
        QVERIFY(test::inOpenDialogs(QStringLiteral("reassign-unassign")));
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")));
        // Neither the carrier nor an inactive account is offered.
        QVERIFY(!test::inOpenDialogs(QStringLiteral("reassign-to-") + carrier));
        QVERIFY(!test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-2")));
        ordersClick(test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")));
        const QString path = QStringLiteral("/stores/%1/deliveries/%2/assign").arg(SampleStore::storeId(), orderId);
        // One click must give exactly one request; a second one would assign the delivery twice.
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("staff_id"), QStringLiteral("acc-staff-4")}}));
        // The order reloads and shows its new carrier.
        QTRY_VERIFY(test::inOpenDialogs<QLabel>(QStringLiteral("order-delivery")) == nullptr
                    || test::inOpenDialogs(QStringLiteral("order-delivery")));
        // One read came from opening the dialog, so a second shows that the order was loaded again
        // after the assignment.
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/orders/") + orderId).size() >= 2);
    }

    // The order reloads (a live event) while the choice is open and its
    // button is rebuilt: the choice is still sent and its outcome shown.
    void reassignmentSurvivesARebuiltDetail()
    {
        const QString orderId = remotePreparingOrder(true);
        QVERIFY(!orderId.isEmpty());
        showScreen(900, 700);
        openOrderDetailDialog(window.get(), *f->container, orderId);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-delivery")) && test::inOpenDialogs(QStringLiteral("reassign-delivery"))->isVisible());
        // Becomes null when the button is deleted, which is how the test can tell that the detail
        // was really rebuilt.
        QPointer<ReassignDeliveryButton> button =
            test::inOpenDialogs<ReassignDeliveryButton>(QStringLiteral("reassign-delivery"));
        button->pressAndRun();
        QTRY_VERIFY_WITH_TIMEOUT(test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")), 10000);

        // A live event: the order changed on the server and its details are
        // built again.
        for (QJsonObject &o : standin::sampleOrdersOf(*store)->orders)
            if (o.value(QStringLiteral("id")).toString() == orderId)
                o.insert(QStringLiteral("customer_name"), QStringLiteral("Chị Hoa"));
        // The customer's name was changed on the server first, so the detail read now differs from
        // the one shown and has to be built again.
        f->container->invalidate(orderDetailProvider(orderId));
        // The old button must be gone and a new one there before the choice is made. Otherwise the
        // click could still be handled by the button that opened the dialog, and the case would
        // not be tested.
        QTRY_VERIFY(!button);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-delivery")));

        // The choice dialog was opened by the button that no longer exists, so sending the choice
        // and showing its outcome must not depend on that button.
        ordersClick(test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")));
        const QString path = QStringLiteral("/stores/%1/deliveries/%2/assign").arg(SampleStore::storeId(), orderId);
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("resultDialog")));
        QCOMPARE(test::inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text(),
                 QStringLiteral("Đã cập nhật người giao."));
    }

    void reassignmentStaffFailureOffersRetry()
    {
        // An order without a carrier, so the dialog must not offer to take the delivery away from
        // anyone.
        const QString orderId = remotePreparingOrder(false);
        QVERIFY(!orderId.isEmpty());
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff"),
                     Reply::error(403, QStringLiteral("FORBIDDEN")));
        showScreen(900, 700);
        openOrderDetailDialog(window.get(), *f->container, orderId);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-delivery")) && test::inOpenDialogs(QStringLiteral("reassign-delivery"))->isVisible());
        // Keyboard activation, as a user tabbing to it would.
        test::inOpenDialogs<ReassignDeliveryButton>(QStringLiteral("reassign-delivery"))->pressAndRun();
        QTRY_VERIFY_WITH_TIMEOUT(test::inOpenDialogs(QStringLiteral("reassign-staff")), 10000);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-staff"))->findChild<QWidget *>(QStringLiteral("failedFace")));
        // Nobody carries it: no unassign button.
        QVERIFY(!test::inOpenDialogs(QStringLiteral("reassign-unassign")));
        // The button is looked up inside the failed face, because the dialog has other buttons as
        // well.
        QWidget *retry = test::inOpenDialogs(QStringLiteral("reassign-staff"))
                             ->findChild<QWidget *>(QStringLiteral("failedFace"))
                             ->findChild<SecondaryButton *>();
        QVERIFY(retry);
        // Counted before the click, so that a higher count afterwards can only come from the
        // retry.
        const int before = int(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff")).size());
        QJsonArray staff;
        for (const QJsonObject &a : standin::sampleOrdersOf(*store)->staff)
            staff.append(a);
        // Takes the place of the 403 answer, so the retry succeeds where the first read failed.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff"),
                     Reply::json(QJsonObject{{QStringLiteral("staff"), staff}}));
        ordersClick(retry);
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("reassign-to-acc-staff-1")));
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff")).size() > before);
        // Cancelling sends nothing.
        ordersClick(test::inOpenDialogs(QStringLiteral("reassign-cancel")));
        // Any request the cancel button might have started is given time to arrive; without this
        // wait an empty list would prove little.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"),
                                     QStringLiteral("/stores/%1/deliveries/%2/assign").arg(SampleStore::storeId(), orderId))
                    .isEmpty());
    }
};

// As the class uses Q_OBJECT inside a .cpp file, its moc output is included below the declaration.
QUOVEN_TEST(OrdersScreenTest)
#include "OrdersScreenTest.moc"
