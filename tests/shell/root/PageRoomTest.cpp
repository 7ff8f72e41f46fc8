#include "RootTestKit.h"

#include "core/texts/AppTexts.h"
#include "shell/home/ShellHeaderBar.h"
#include "support/RoomCheck.h"
#include "support/RunTask.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/PaintedPieces.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The report, dashboard and people pages over the sample store, in the shell
// at the widths people use them (a wide window and a medium one), in both
// languages: every text, chip and button of their tables and cards has its
// own room, and the people pages keep to the column of the bar above them.
class PageRoomTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

    HomeShell *signInAndOpen(const QString &path, int width, bool english)
    {
        if (english)
            runTask(setAppLocale(f->container(), AppLocale(u"en")));
        HomeShell *shell = f->openAsSampleOwner(*store, path, QSize(width, 1000));
        if (!shell || !settleLoads(*f->net))
            return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return shell;
    }

    // The shown widget under `root` named `name`.
    static QWidget *shown(const QWidget *root, const QString &name)
    {
        for (QWidget *w : root->findChildren<QWidget *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // The rows of a page at 1600 and 950 px in each language; `narrowTable`,
    // when given, names what the page shows at 950 px instead of `table`.
    static void addWidthsAndLanguages(const char *page, const QString &path, const QString &table,
                                      const QStringList &endInEllipsis = {}, const QString &narrowTable = {})
    {
        for (const int width : {1600, 950}) {
            for (const bool english : {false, true})
                QTest::addRow("%s %d %s", page, width, english ? "en" : "vi")
                    << path << width << english << (width < 1600 && !narrowTable.isEmpty() ? narrowTable : table)
                    << endInEllipsis;
        }
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<RootFixture>();
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        f.reset();
        store.reset();
    }

    // Each page's tables and cards: none of their texts cut (one that ends
    // in an ellipsis by its design named), none over or touching another,
    // none out of its box. `table` names a table the page must show, so a
    // page that did not load fails rather than passing with nothing on it.
    void everyTableAndCardHasItsRoom_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("endInEllipsis");
        // A recent order's items take what the fixed columns leave and end
        // in an ellipsis there.
        addWidthsAndLanguages("dashboard", QStringLiteral("/dashboard"), QStringLiteral("dashboardKpi0"),
                              {QStringLiteral("recentOrderSummary")});
        addWidthsAndLanguages("reports", QStringLiteral("/reports"), QStringLiteral("sales-summary"));
        addWidthsAndLanguages("analytics", QStringLiteral("/reports/analytics"), QStringLiteral("ca-tieu-de"));
        addWidthsAndLanguages("forecast", QStringLiteral("/reports/inventory-runway"), QStringLiteral("kho-tieu-de"));
        addWidthsAndLanguages("activity", QStringLiteral("/staff-activity"), QStringLiteral("activity-list"));
    }
    void everyTableAndCardHasItsRoom()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(QString, table);
        QFETCH(QStringList, endInEllipsis);
        HomeShell *shell = signInAndOpen(path, width, english);
        QVERIFY(shell);
        QWidget *page = shell->page();
        QWidget *named = nullptr;
        QTRY_VERIFY2((named = shown(page, table)), qPrintable(table));
        if (const auto *painted = dynamic_cast<const PaintedPieces *>(named))
            QVERIFY2(!painted->paintedPieces().isEmpty(), qPrintable(table + QStringLiteral(" paints nothing")));
        RoomRules rules;
        rules.endInEllipsis = endInEllipsis;
        const QStringList faults = roomFaultsIn(page, rules);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The bell's list: each kind's label whole on its line beside its count.
    void bellRowsHaveTheirRoom_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("vi") << false;
        QTest::newRow("en") << true;
    }
    void bellRowsHaveTheirRoom()
    {
        QFETCH(bool, english);
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), 1600, english);
        QVERIFY(shell);
        QWidget *bell = shell->header()->bell();
        QTRY_VERIFY(static_cast<GlyphButton *>(bell)->hasDot());
        QTest::mouseClick(bell, Qt::LeftButton);
        QWidget *flyout = nullptr;
        QTRY_VERIFY((flyout = shell->window()->findChild<QWidget *>(QStringLiteral("attentionFlyout"))));
        QTRY_VERIFY(flyout->isVisible());
        // The sample store has contracts running out: the longest label.
        QVERIFY(flyout->findChild<QWidget *>(QStringLiteral("attentionRow-expiringDocs")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QStringList faults = roomFaultsIn(flyout);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The people pages under the people bar: their texts, chips, buttons
    // and cards stay within the bar's column, as the profile page's do, and
    // each has its room; the page's card (`table`) runs the column's whole
    // width, as the bar and the page's toolbar do, scroll bar or not.
    void peoplePagesKeepToTheBarsColumn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("endInEllipsis");
        // Below 900 px the tickets are a grid of cards, one across here.
        addWidthsAndLanguages("tickets", QStringLiteral("/tickets"), QStringLiteral("ticketsMasterDetail"), {},
                              QStringLiteral("ticketRow"));
        addWidthsAndLanguages("shifts", QStringLiteral("/hr/schedule"), QStringLiteral("roster-card"));
        addWidthsAndLanguages("accounts", QStringLiteral("/staff"), QStringLiteral("store-accounts-view"));
        addWidthsAndLanguages("employees", QStringLiteral("/hr/employees"), QStringLiteral("employee-rows"));
    }
    void peoplePagesKeepToTheBarsColumn()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(QString, table);
        HomeShell *shell = signInAndOpen(path, width, english);
        QVERIFY(shell);
        QWidget *page = shell->page();
        QTRY_VERIFY2(shown(page, table), qPrintable(table));
        // The bar's column: where its pills start, as far from the page's
        // right edge.
        QWidget *links = shown(page, QStringLiteral("hrAreaLinks"));
        QVERIFY(links);
        const QRect column(links->mapTo(page, QPoint()), links->size());
        QVERIFY2(column.left() > 0 && column.right() < page->width() - 1, qPrintable(room::boxText(column)));
        RoomRules rules;
        rules.column = column;
        rules.spanColumn = {table};
        const QStringList faults = roomFaultsIn(page, rules);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QUOVEN_TEST(PageRoomTest)

#include "PageRoomTest.moc"
