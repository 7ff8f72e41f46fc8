#include "RootTestKit.h"

#include "core/router/NavCatalogue.h"
#include "core/texts/AppTexts.h"
#include "orders/TablesRepository.h"
#include "orders/ui/TableTile.h"
#include "shell/home/CompactNavBar.h"
#include "shell/home/CompactShellHeader.h"
#include "shell/home/HomeShell.h"
#include "shell/home/WelcomeTour.h"
#include "shell/home/ShellAttentionArea.h"
#include "shell/home/ShellHeaderBar.h"
#include "shell/home/ShellSideRail.h"
#include "shell/root/PageHeaderHolders.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/Skeletons.h"
#include "ui/StatusChip.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

namespace {

// Every text shown now under `top`, from plain labels, buttons and fields
// and from the kit's painted controls.
QStringList shownTextsUnder(const QWidget *top)
{
    QStringList texts;
    for (const QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(w))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            texts << button->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            texts << edit->placeholderText();
        else if (const auto *pill = qobject_cast<const ChoicePill *>(w))
            texts << pill->label();
        else if (const auto *content = qobject_cast<const ContentButton *>(w))
            texts << content->text();
        else if (const auto *chip = qobject_cast<const StatusChip *>(w))
            texts << chip->text();
        else if (const auto *rail = qobject_cast<const RailItemButton *>(w))
            texts << rail->label();
        else if (const auto *tab = qobject_cast<const CompactNavTab *>(w))
            texts << tab->label();
    }
    texts.removeAll(QString());
    return texts;
}

// Whether the router's entrance has finished on `page`: its run (an
// animation the page holds) has stopped and its fade is gone.
bool transitionOver(const QWidget *page)
{
    if (!page || page->graphicsEffect())
        return false;
    const auto runs = page->findChildren<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    return std::none_of(runs.begin(), runs.end(),
                        [](const QAbstractAnimation *run) { return run->state() == QAbstractAnimation::Running; });
}

bool anyContains(const QStringList &texts, const QString &part)
{
    for (const QString &text : texts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

// The highest top edge, in `shell`'s coordinates, of the visible pieces of
// the scroll area's content (texts, buttons, cards, tiles; not the holders
// that span the page).
int topOfShownContent(QScrollArea *scroll, QWidget *shell)
{
    int top = INT_MAX;
    const QRect viewport(scroll->viewport()->mapTo(shell, QPoint(0, 0)), scroll->viewport()->size());
    for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->height() == 0 || w->height() > viewport.height() / 2)
            continue;
        const QRect at(w->mapTo(shell, QPoint(0, 0)), w->size());
        if (at.intersects(viewport))
            top = std::min(top, at.top());
    }
    return top;
}

// Watches the widget events under `window` while it lives: whether the
// tables' placeholder grid was ever shown, and whether it was ever shown
// together with a table tile. Checked on every show, hide and paint under
// the window, so a moment between two checks of the test is not missed.
class TablesPlaceholderWatch final : public QObject
{
public:
    explicit TablesPlaceholderWatch(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~TablesPlaceholderWatch() override { qApp->removeEventFilter(this); }

    bool placeholderSeen = false;
    bool seenWithTiles = false;

    void check()
    {
        if (!m_window)
            return;
        bool placeholder = false;
        bool tile = false;
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            placeholder = placeholder || qobject_cast<SkeletonCardGrid *>(w);
            tile = tile || qobject_cast<TableTile *>(w);
        }
        placeholderSeen = placeholderSeen || placeholder;
        seenWithTiles = seenWithTiles || (placeholder && tile);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::Paint) && watched->isWidgetType()
            && m_window && (watched == m_window || m_window->isAncestorOf(static_cast<QWidget *>(watched))))
            check();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

class ShellPagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

    HomeShell *signInAndOpen(const QString &path, QSize size) { return f->openAsSampleOwner(*store, path, size); }

    static QWidget *headerOf(HomeShell *shell)
    {
        return shell->widthClass() == ShellWidth::compact ? static_cast<QWidget *>(shell->compactHeader())
                                                          : static_cast<QWidget *>(shell->header());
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
        overrideAnimationsDisabled(std::nullopt);
    }

    // A page that does not scroll as a whole (the orders keep their filter
    // bar, the inventory its header row, and scroll only their lists) lies
    // under the floating header, its top row starting below it.
    void fixedTopRowPagesStartBelowTheFloatingHeader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("topRow");
        QTest::newRow("inventory wide") << QStringLiteral("/inventory") << QSize(1000, 600)
                                        << QStringLiteral("quoven::InventoryScreen") << QStringLiteral("inventory-header");
        QTest::newRow("inventory compact") << QStringLiteral("/inventory") << QSize(500, 600)
                                           << QStringLiteral("quoven::InventoryScreen") << QStringLiteral("inventory-header");
        QTest::newRow("orders wide") << QStringLiteral("/orders") << QSize(1000, 600)
                                     << QStringLiteral("quoven::OrdersScreen") << QStringLiteral("orders-filter-bar");
        QTest::newRow("orders medium") << QStringLiteral("/orders") << QSize(700, 600)
                                       << QStringLiteral("quoven::OrdersScreen") << QStringLiteral("orders-filter-bar");
    }
    void fixedTopRowPagesStartBelowTheFloatingHeader()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QString, className);
        QFETCH(QString, topRow);
        const standin::Reply none = standin::Reply::json(QJsonObject{{QStringLiteral("notices"), QJsonArray{}}});
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/system/status"), none);
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/system/notices"), none);
        HomeShell *shell = signInAndOpen(path, size);
        QVERIFY(shell);
        QVERIFY(shell->headerFloats());
        QTRY_VERIFY(shell->page() && shell->page()->inherits(className.toLatin1().constData()));
        QWidget *header = headerOf(shell);
        const int headerTop = header->mapTo(shell, QPoint(0, 0)).y();
        const int headerBottom = headerTop + header->height();
        QTRY_VERIFY(!shell->attentionArea()->isVisible());
        QTRY_COMPARE(shell->page()->mapTo(shell, QPoint(0, 0)).y(), headerTop);
        QWidget *row = shell->page()->findChild<QWidget *>(topRow);
        QVERIFY(row);
        QTRY_VERIFY2(row->mapTo(shell, QPoint(0, 0)).y() >= headerBottom,
                     qPrintable(QStringLiteral("%1 < %2").arg(row->mapTo(shell, QPoint(0, 0)).y()).arg(headerBottom)));
    }

    void floatingPagesScrollOnUnderTheHeader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("scrollName");
        QTest::addColumn<bool>("notice");
        QTest::newRow("dashboard wide") << QStringLiteral("/dashboard") << QSize(1000, 220)
                                        << QStringLiteral("dashboard-scroll") << false;
        QTest::newRow("dashboard medium") << QStringLiteral("/dashboard") << QSize(700, 250)
                                          << QStringLiteral("dashboard-scroll") << false;
        QTest::newRow("dashboard compact") << QStringLiteral("/dashboard") << QSize(500, 300)
                                           << QStringLiteral("dashboard-scroll") << false;
        QTest::newRow("tables wide") << QStringLiteral("/tables") << QSize(1000, 600) << QStringLiteral("tables-scroll") << false;
        QTest::newRow("tables compact") << QStringLiteral("/tables") << QSize(500, 600)
                                        << QStringLiteral("tables-scroll") << false;
        // A platform notice above the page sits below the header, and the page
        // below the notice: neither is hidden behind the header.
        QTest::newRow("tables under a notice") << QStringLiteral("/tables") << QSize(1000, 600)
                                               << QStringLiteral("tables-scroll") << true;
    }
    void floatingPagesScrollOnUnderTheHeader()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QString, scrollName);
        QFETCH(bool, notice);
        if (!notice) {
            const standin::Reply none = standin::Reply::json(QJsonObject{{QStringLiteral("notices"), QJsonArray{}}});
            f->net->server.on(QStringLiteral("GET"), QStringLiteral("/system/status"), none);
            f->net->server.on(QStringLiteral("GET"), QStringLiteral("/system/notices"), none);
        }
        HomeShell *shell = signInAndOpen(path, size);
        QVERIFY(shell);
        QVERIFY(shell->headerFloats());
        QWidget *page = shell->page();
        auto *scroll = scrollName == u"comingSoonPage" ? qobject_cast<QScrollArea *>(page)
                                                       : page->findChild<QScrollArea *>(scrollName);
        QVERIFY(scroll);
        if (path == u"/tables")
            QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("tables-content")));
        QWidget *header = headerOf(shell);
        QVERIFY(header->isVisible());
        const int headerTop = header->mapTo(shell, QPoint(0, 0)).y();
        const int headerBottom = headerTop + header->height();
        if (notice) {
            QWidget *strip = shell->attentionArea();
            QTRY_VERIFY(strip->isVisible());
            QTRY_VERIFY(strip->mapTo(shell, QPoint(0, 0)).y() >= headerBottom);
            QTRY_VERIFY(page->mapTo(shell, QPoint(0, 0)).y() >= strip->mapTo(shell, QPoint(0, 0)).y() + strip->height());
            return;
        }
        QVERIFY(!shell->attentionArea()->isVisible());

        // The page itself starts where the header does: nothing holds it
        // below the header.
        QTRY_COMPARE(page->mapTo(shell, QPoint(0, 0)).y(), headerTop);
        QTRY_COMPARE(scroll->viewport()->mapTo(shell, QPoint(0, 0)).y(), headerTop);

        // Unscrolled, the first line starts below the header.
        QScrollBar *bar = scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QTRY_VERIFY(topOfShownContent(scroll, shell) != INT_MAX);
        QTRY_VERIFY2(topOfShownContent(scroll, shell) >= headerBottom,
                 qPrintable(QStringLiteral("%1 < %2").arg(topOfShownContent(scroll, shell)).arg(headerBottom)));

        // Scrolled with the wheel to the end, the content runs on under it.
        QTRY_VERIFY2(bar->maximum() > 0, "the window is short enough to scroll");
        for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i) {
            const QPoint at = scroll->viewport()->rect().center();
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        }
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY2(topOfShownContent(scroll, shell) < headerBottom,
                 qPrintable(QStringLiteral("the content stops short of the header: %1, %2 max %3")
                                .arg(topOfShownContent(scroll, shell))
                                .arg(headerBottom)
                                .arg(bar->maximum())));
    }

    // The promotions page opens with its filters and create button at the
    // top of the page, in the first frame already where a pointer move
    // leaves them.
    void eventsToolbarStartsAtThePageTop_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("motion");
        for (const bool motion : {true, false}) {
            const char *how = motion ? "with motion" : "reduced motion";
            QTest::addRow("1600, %s", how) << QSize(1600, 1000) << motion;
            QTest::addRow("950, %s", how) << QSize(950, 800) << motion;
            QTest::addRow("850, %s", how) << QSize(850, 800) << motion;
            QTest::addRow("560, %s", how) << QSize(560, 800) << motion;
        }
    }
    void eventsToolbarStartsAtThePageTop()
    {
        QFETCH(QSize, size);
        QFETCH(bool, motion);
        // The page comes in with the router's transition when motion is on.
        overrideAnimationsDisabled(!motion);
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), size);
        QVERIFY(shell);
        f->root->router().go(QStringLiteral("/marketing/events"));
        QTRY_VERIFY(shell->location() == u"/marketing/events" && shell->page());
        const auto shownNamed = [shell](const QString &name) -> QWidget * {
            for (QWidget *w : shell->findChildren<QWidget *>(name))
                if (w->isVisible())
                    return w;
            return nullptr;
        };
        QTRY_VERIFY(shownNamed(QStringLiteral("marketing-filter-ALL")) && shownNamed(QStringLiteral("marketing-create")));
        // Past the transition: the page stands where the shell's layout puts it.
        QTRY_VERIFY_WITH_TIMEOUT(transitionOver(shell->page()), 20000);
        runPostedWork();
        QWidget *page = shell->page();
        const QRect settled = page->geometry();
        const int pillFirst = shownNamed(QStringLiteral("marketing-filter-ALL"))->mapTo(shell, QPoint(0, 0)).y();
        const int createFirst = shownNamed(QStringLiteral("marketing-create"))->mapTo(shell, QPoint(0, 0)).y();
        const int pageTop = page->mapTo(shell, QPoint(0, 0)).y();
        QVERIFY2(pillFirst - pageTop <= 40, qPrintable(QStringLiteral("%1 below the page top").arg(pillFirst - pageTop)));

        // A pointer passing over the page lays nothing out again.
        QTest::mouseMove(shell, QPoint(size.width() / 2, size.height() / 2));
        QTest::mouseMove(shell, QPoint(size.width() / 2, createFirst + 10));
        // What laying the page out again would give, as a late layout does.
        if (QLayout *holder = page->parentWidget()->layout()) {
            holder->invalidate();
            holder->activate();
        }
        // The pointer's events and any layout they asked for are through.
        QCoreApplication::processEvents();
        runPostedWork();
        QCOMPARE(page->geometry(), settled);
        QCOMPARE(shownNamed(QStringLiteral("marketing-filter-ALL"))->mapTo(shell, QPoint(0, 0)).y(), pillFirst);
        QCOMPARE(shownNamed(QStringLiteral("marketing-create"))->mapTo(shell, QPoint(0, 0)).y(), createFirst);
    }

    // The dishes tab that cannot load its list, reached with the page's
    // transition: its failure face alone, Retry right under the sentence.
    void dishesFailureFaceAfterTheTransition_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600") << QSize(1600, 1000);
        QTest::newRow("950") << QSize(950, 800);
        QTest::newRow("560") << QSize(560, 800);
    }
    void dishesFailureFaceAfterTheTransition()
    {
        QFETCH(QSize, size);
        overrideAnimationsDisabled(false);
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), size);
        QVERIFY(shell);
        f->net->server.failNext(3, standin::Reply::error(500, QStringLiteral("INTERNAL")),
                                QStringLiteral("/stores/{id}/menu/items"));
        f->root->router().go(QStringLiteral("/menu"));
        QTRY_VERIFY(shell->location() == u"/menu" && shell->page());
        QWidget *face = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            f->net->clock.advance(std::chrono::milliseconds(500));
            for (QWidget *w : shell->page()->findChildren<QWidget *>(QStringLiteral("failedFace")))
                if (w->isVisible())
                    face = w;
            return face != nullptr;
        }, 20000));
        // Past the page's transition and the placeholder's fade above the
        // face: no skeleton is left in view.
        const auto shownSkeleton = [shell]() -> QString {
            for (QWidget *w : shell->page()->findChildren<QWidget *>()) {
                const QString cls = QString::fromLatin1(w->metaObject()->className());
                if (cls.contains(u"Skeleton") && w->isVisible())
                    return cls;
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(transitionOver(shell->page()), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(shownSkeleton().isEmpty(), qPrintable(shownSkeleton()), 20000);
        for (QWidget *w : shell->page()->findChildren<QWidget *>()) {
            const QString cls = QString::fromLatin1(w->metaObject()->className());
            QVERIFY2(!(cls.contains(u"Skeleton") && w->isVisible()), qPrintable(cls));
        }
        QLabel *sentence = nullptr;
        for (QLabel *l : face->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                sentence = l;
        auto *retry = face->findChild<SecondaryButton *>();
        QVERIFY(sentence && retry);
        const int gap = retry->mapTo(face, QPoint(0, 0)).y() - (sentence->mapTo(face, QPoint(0, 0)).y() + sentence->height());
        QVERIFY2(gap >= 0 && gap <= 16, qPrintable(QStringLiteral("%1, sentence %2 high").arg(gap).arg(sentence->height())));
    }

    void languageSwitchReTextsThePageOnScreen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("dashboard title") << QStringLiteral("/dashboard") << 1280 << QStringLiteral("Tổng quan")
                                         << QStringLiteral("Overview");
        QTest::newRow("dashboard page") << QStringLiteral("/dashboard") << 1280 << QStringLiteral("Doanh thu 7 ngày")
                                        << QStringLiteral("Revenue · 7 days");
        QTest::newRow("orders pills") << QStringLiteral("/orders") << 1280 << QStringLiteral("Tất cả")
                                      << QStringLiteral("All");
        QTest::newRow("orders create") << QStringLiteral("/orders") << 1280 << QStringLiteral("Tạo đơn")
                                       << QStringLiteral("Create order");
        QTest::newRow("tables chip") << QStringLiteral("/tables") << 1280 << QStringLiteral(" đang dùng")
                                     << QStringLiteral(" in use");
        QTest::newRow("compact bar") << QStringLiteral("/tables") << 500 << QStringLiteral("Đơn")
                                     << QStringLiteral("Orders");
        QTest::newRow("side rail") << QStringLiteral("/orders") << 1280 << QStringLiteral("Nhân sự")
                                   << QStringLiteral("People");
    }
    void languageSwitchReTextsThePageOnScreen()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        HomeShell *shell = signInAndOpen(path, QSize(width, 720));
        QVERIFY(shell);
        QTRY_VERIFY2(anyContains(shownTextsUnder(f->root), vi), qPrintable(shownTextsUnder(f->root).join(u'|')));
        const QPointer<HomeShell> sameShell(shell);

        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY2(anyContains(shownTextsUnder(f->root), en), qPrintable(shownTextsUnder(f->root).join(u'|')));
        QVERIFY2(!anyContains(shownTextsUnder(f->root), vi), qPrintable(shownTextsUnder(f->root).join(u'|')));
        // Nobody moved: the same location in the same frame.
        QVERIFY(sameShell);
        QCOMPARE(f->location(), path);

        runTask(setAppLocale(f->container(), AppLocale(u"vi")));
        QTRY_VERIFY(anyContains(shownTextsUnder(f->root), vi));
    }

    void languageSwitchKeepsTheSharedSearchText()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/orders"), QSize(1280, 720));
        QVERIFY(shell);
        f->container().notifier(sharedSearchTextProvider).set(QStringLiteral("bàn 4"));
        const QPointer<QWidget> replaced(shell->page());
        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY(anyContains(shownTextsUnder(f->root), QStringLiteral("Create order")));
        // The orders page re-texts in place; were it rebuilt, whatever the
        // replaced page does on its way out is over once it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!replaced || replaced == shell->page(), 20000);
        runPostedWork();
        QCOMPARE(f->container().read(sharedSearchTextProvider), QStringLiteral("bàn 4"));
        QCOMPARE(shell->values().location, QStringLiteral("/orders"));
    }

    // The counter page holds the cart being rung up: a language switch keeps
    // the page (and the cart in it) instead of building it again.
    void languageSwitchKeepsTheCounterPage()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/orders/new"), QSize(1280, 720));
        QVERIFY(shell);
        const QPointer<QWidget> counter(shell->page());
        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY(shell->values().vietnamese == false);
        // The rebuild the switch queued has had its turn.
        runPostedWork();
        QVERIFY(counter);
        QCOMPARE(shell->page(), counter.data());
        QCOMPARE(f->location(), QStringLiteral("/orders/new"));
    }

    // The first visit to the tables shows the placeholder grid until the
    // tables come; a return to the page (a new page over the kept list)
    // shows the tiles and never the placeholders, also while the list
    // reloads in the background, with the placeholder's fade and without.
    void aReturnToTheTablesShowsTheTilesWithoutPlaceholders_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::addColumn<bool>("reloading");  // the list was marked stale while away
        QTest::addColumn<int>("width");
        QTest::newRow("motion") << true << false << 1280;
        QTest::newRow("motion, reloading") << true << true << 1280;
        QTest::newRow("reduced motion, reloading") << false << true << 1280;
        QTest::newRow("compact, motion, reloading") << true << true << 500;
    }
    void aReturnToTheTablesShowsTheTilesWithoutPlaceholders()
    {
        QFETCH(bool, motion);
        QFETCH(bool, reloading);
        QFETCH(int, width);
        overrideAnimationsDisabled(!motion);
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), QSize(width, 800));
        QVERIFY(shell);
        const auto tileShown = [shell] {
            auto *tile = shell->page() ? shell->page()->findChild<TableTile *>(QStringLiteral("table-tile-table-1")) : nullptr;
            return tile && tile->isVisible();
        };
        {
            TablesPlaceholderWatch first(f->root.data());
            f->root->router().go(QStringLiteral("/tables"));
            QTRY_VERIFY(shell->location() == u"/tables" && shell->page());
            QTRY_VERIFY_WITH_TIMEOUT(tileShown(), 20000);
            QVERIFY(first.placeholderSeen);
        }
        QVERIFY(settleLoads(*f->net));
        // Away on a page that does not show the tables.
        f->root->router().go(QStringLiteral("/menu"));
        QTRY_VERIFY(shell->location() == u"/menu" && shell->page());
        QVERIFY(settleLoads(*f->net));
        if (reloading)
            f->container().invalidate(diningTablesProvider);

        TablesPlaceholderWatch watch(f->root.data());
        f->root->router().go(QStringLiteral("/tables"));
        QTRY_VERIFY(shell->location() == u"/tables" && shell->page());
        QTRY_VERIFY_WITH_TIMEOUT(tileShown(), 20000);
        QVERIFY(settleLoads(*f->net));
        runPostedWork();
        watch.check();
        QVERIFY(!watch.seenWithTiles);
        QVERIFY(!watch.placeholderSeen);
        QVERIFY(tileShown());
    }

    // A page the owner opens fades in from nothing over the shell: at the
    // entrance's first frame the window shows what it shows without the
    // page, nothing of the page left behind (a scroll content that fills its
    // own background once kept the shell from painting behind it). Each
    // page is opened once before, so its lists are at hand on the return,
    // then another page, then the page again. Without motion there is no
    // fade and the first frame is the page painted whole.
    void aPageFadesInOverTheShellNotOverTheLastPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("away");
        QTest::addColumn<bool>("motion");
        const auto row = [](const QString &path, const QString &away, bool motion) {
            const QString name = path + QStringLiteral(" after ") + away + (motion ? QString() : QStringLiteral(" still"));
            QTest::newRow(qPrintable(name)) << path << away << motion;
        };
        const QStringList opened{
            QStringLiteral("/store-settings/delete"), QStringLiteral("/account/delete"), QStringLiteral("/orders/new"),
            QStringLiteral("/reports/analytics"), QStringLiteral("/reports/inventory-runway"),
        };
        QStringList paths = opened;
        for (const NavEntry &entry : navEntries()) {
            if (!paths.contains(entry.path))
                paths << entry.path;
        }
        for (const QString &path : paths)
            row(path, path == u"/menu" ? QStringLiteral("/orders") : QStringLiteral("/menu"), true);
        row(QStringLiteral("/tables"), QStringLiteral("/orders"), true);
        row(QStringLiteral("/tables"), QStringLiteral("/menu"), false);
        row(QStringLiteral("/menu"), QStringLiteral("/tables"), false);
    }
    void aPageFadesInOverTheShellNotOverTheLastPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, away);
        QFETCH(bool, motion);
        overrideAnimationsDisabled(!motion);
        // The welcome tour would cover the page.
        f->net->platform->preferences->values.insert(welcomeTourSeenKey(QStringLiteral("acc-owner-1")), true);
        HomeShell *shell = signInAndOpen(path, QSize(1600, 950));
        QVERIFY(shell);
        QVERIFY(settleLoads(*f->net));
        QTRY_VERIFY_WITH_TIMEOUT(transitionOver(shell->page()), 20000);
        f->root->router().go(away);
        QTRY_VERIFY(shell->location() == away && shell->page());
        QVERIFY(settleLoads(*f->net));
        QTRY_VERIFY_WITH_TIMEOUT(transitionOver(shell->page()), 20000);

        f->root->router().go(path);
        QCOMPARE(shell->location(), path);
        QWidget *page = shell->page();
        QVERIFY(page);
        f->root->repaint();
        const QImage painted = f->root->screen()->grabWindow(f->root->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (motion) {
            // The fade has begun, from nothing: the window shows what it
            // shows without the page.
            auto *fade = qobject_cast<QGraphicsOpacityEffect *>(page->graphicsEffect());
            QVERIFY(fade);
            QCOMPARE(fade->opacity(), 0.0);
            page->hide();
            const QImage without = f->root->grab().toImage().convertToFormat(QImage::Format_RGB32);
            page->show();
            QCOMPARE(painted, without);
        } else {
            QVERIFY(!page->graphicsEffect());
            QCOMPARE(painted, f->root->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }

    void languageSwitchSaysTheTablesSubtitleAgain()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/tables"), QSize(1280, 720));
        QVERIFY(shell);
        QTRY_VERIFY(f->container().read(tablesSubtitleProvider).value_or(QString()).contains(QStringLiteral(" bàn · ")));
        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY(f->container().read(tablesSubtitleProvider).value_or(QString()).contains(QStringLiteral(" tables · ")));
        // The page rebuilt for the switch has settled its own subtitle.
        QVERIFY(settleLoads(*f->net));
        QVERIFY(f->container().read(tablesSubtitleProvider).value_or(QString()).contains(QStringLiteral(" tables · ")));
        QVERIFY(shell->values().subtitle.contains(QStringLiteral(" tables · ")));
    }
};

QUOVEN_TEST(ShellPagesTest)
#include "ShellPagesTest.moc"
