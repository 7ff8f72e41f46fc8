#include "RootTestKit.h"

#include "core/texts/AppTexts.h"
#include "shell/home/HomeShell.h"
#include "shell/home/WelcomeTour.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/ChoicePill.h"

#include <QDir>
#include <QGraphicsEffect>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

namespace {

// No widget under `top` is drawn through a graphics effect now: every motion
// and page transition has come to rest.
bool paintMotionAtRest(const QWidget *top)
{
    for (const QWidget *w : top->findChildren<QWidget *>()) {
        if (w->isVisible() && w->graphicsEffect() && w->graphicsEffect()->isEnabled())
            return false;
    }
    return true;
}


// The widgets drawn through an effect now, for a failure's message.
QString widgetsInMotion(const QWidget *top)
{
    QStringList names;
    for (const QWidget *w : top->findChildren<QWidget *>()) {
        if (w->isVisible() && w->graphicsEffect() && w->graphicsEffect()->isEnabled())
            names << QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName();
    }
    return names.join(u' ');
}

// What the window shows now: its backing store as it was last painted, not a
// fresh render, so a region nobody repainted shows as it is.
QImage paintedWindowImage(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A fresh render of the window, in the same format.
QImage freshWindowImage(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The orders page's status strip on a real window: after resizes, a full-size
// window, a language switch and a page switch, what the window shows of the
// strip is what a fresh render shows, and nothing is painted inside another
// painter.
class OrdersPagePaintTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

    HomeShell *openOrders(QSize size)
    {
        // The welcome tour would cover the page.
        f->net->platform->preferences->values.insert(welcomeTourSeenKey(QStringLiteral("acc-owner-1")), true);
        AppRoot &root = f->start();
        root.resize(size);
        if (!QTest::qWaitForWindowExposed(&root))
            return nullptr;
        signInSampleOwner(*f->net, *store);
        if (!QTest::qWaitFor([this] { return f->root->findChild<HomeShell *>() != nullptr; }))
            return nullptr;
        return goTo(QStringLiteral("/orders"));
    }

    HomeShell *goTo(const QString &path)
    {
        f->root->router().go(path);
        auto *shell = f->root->findChild<HomeShell *>();
        if (!shell || !QTest::qWaitFor([shell, path] { return shell->location() == path && shell->page(); }))
            return nullptr;
        return shell;
    }

    // The strip on screen (a rebuilt filter bar leaves the old one to be
    // deleted later).
    QWidget *strip() const
    {
        for (QWidget *w : f->root->findChildren<QWidget *>(QStringLiteral("orders-status-pills"))) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    // The page on screen is built, the orders page's strip shown (unless
    // another page is asked for) and every motion at rest.
    bool settle(bool ordersPage = true)
    {
        const bool settled = QTest::qWaitFor(
            [this, ordersPage] {
                QCoreApplication::sendPostedEvents();
                return (!ordersPage || strip()) && paintMotionAtRest(f->root);
            },
            20000);
        if (!settled)
            qWarning("still moving: %s", qPrintable(widgetsInMotion(f->root)));
        return settled;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<RootFixture>();
        // The faults lie in the motion: page transitions and entrances run.
        overrideAnimationsDisabled(false);
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        f.reset();
        store.reset();
    }

    void stripRepaintsCleanly_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("resize") << QStringLiteral("resize");
        QTest::newRow("full size") << QStringLiteral("full size");
        QTest::newRow("language switch") << QStringLiteral("language");
        QTest::newRow("page switch") << QStringLiteral("page");
    }
    void stripRepaintsCleanly()
    {
        QFETCH(QString, step);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^QPainter::")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Painter not active")));
        // The offscreen screen is smaller than a desktop: the full-size case
        // starts below it and grows.
        QVERIFY(openOrders(step == u"full size" ? QSize(700, 500) : QSize(1600, 1000)));
        QVERIFY(settle());

        if (step == u"resize") {
            f->root->resize(1300, 900);
            QVERIFY(settle());
            f->root->resize(1100, 800);
        } else if (step == u"full size") {
            f->root->showFullScreen();
            const QSize screen = f->root->screen()->geometry().size();
            QTRY_COMPARE(f->root->size(), screen);
        } else if (step == u"language") {
            runTask(setAppLocale(f->container(), AppLocale(u"en")));
            QTRY_VERIFY(strip() && strip()->findChild<ChoicePill *>(QStringLiteral("status-pill-all"))
                        && strip()->findChild<ChoicePill *>(QStringLiteral("status-pill-all"))->label() == u"All");
        } else {
            QVERIFY(goTo(QStringLiteral("/dashboard")));
            QVERIFY(settle(false));
            QVERIFY(goTo(QStringLiteral("/orders")));
        }
        QVERIFY(settle());
        // One whole paint of the window as it stands.
        f->root->repaint();

        // What the window shows of the page is what a fresh render shows.
        QWidget *page = f->root->findChild<HomeShell *>()->page();
        const QRect pageRect(page->mapTo(f->root, QPoint(0, 0)), page->size());
        const QImage painted = paintedWindowImage(f->root);
        const QImage fresh = freshWindowImage(f->root);
        QCOMPARE(painted.size(), fresh.size());
        int differing = 0;
        for (int y = pageRect.top(); y <= pageRect.bottom(); ++y) {
            for (int x = pageRect.left(); x <= pageRect.right(); ++x) {
                if (painted.pixel(x, y) != fresh.pixel(x, y))
                    ++differing;
            }
        }
        // Between and after the pills the strip shows the page's background,
        // never black.
        QWidget *bar = strip();
        const QRect stripRect(bar->mapTo(f->root, QPoint(0, 0)), bar->size());
        int black = 0;
        for (int y = stripRect.top(); y <= stripRect.bottom(); ++y) {
            for (int x = stripRect.left(); x <= stripRect.right(); ++x) {
                const QRgb p = painted.pixel(x, y);
                if (qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40)
                    ++black;
            }
        }
        if (differing || black) {
            painted.save(QDir::temp().filePath(QStringLiteral("orders-page-painted.png")));
            fresh.save(QDir::temp().filePath(QStringLiteral("orders-page-fresh.png")));
        }
        QCOMPARE(black, 0);
        QCOMPARE(differing, 0);
    }
};

QUOVEN_TEST(OrdersPagePaintTest)
#include "OrdersPagePaintTest.moc"
