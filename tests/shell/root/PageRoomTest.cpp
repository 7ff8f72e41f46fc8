#include "RootTestKit.h"

#include "core/texts/AppTexts.h"
#include "shell/home/HomeShell.h"
#include "support/RoomCheck.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/AppCard.h"
#include "ui/HoverLiftCard.h"

#include <QTest>
#include <functional>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

class PageRoomTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

    HomeShell *signInAndOpen(const QString &path, QSize size, bool english)
    {
        AppRoot &root = f->start();
        root.resize(size);
        if (!QTest::qWaitForWindowExposed(&root))
            return nullptr;
        if (english)
            runTask(setAppLocale(f->container(), AppLocale(u"en")));
        signInSampleOwner(*f->net, *store);
        if (!QTest::qWaitFor([this] { return f->root->findChild<HomeShell *>() != nullptr; }))
            return nullptr;
        root.router().go(path);
        auto *shell = f->root->findChild<HomeShell *>();
        if (!QTest::qWaitFor([shell, path] { return shell->location() == path && shell->page(); }))
            return nullptr;
        if (!settleLoads(*f->net))
            return nullptr;
        return shell;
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

    void probe_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        for (const char *path : {"/dashboard", "/reports", "/reports/analytics", "/reports/inventory-runway", "/staff-activity",
                                 "/tickets", "/hr/schedule", "/staff"})
            for (int width : {1600, 950})
                for (bool english : {false, true})
                    QTest::addRow("%s %d %s", path, width, english ? "en" : "vi") << QString::fromLatin1(path) << width << english;
    }
    void probe()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(bool, english);
        HomeShell *shell = signInAndOpen(path, QSize(width, 1000), english);
        QVERIFY(shell);
        QWidget *page = shell->page();
        QStringList faults;
        QList<QWidget *> frames;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            if (qobject_cast<AppCard *>(w) || qobject_cast<HoverLiftCard *>(w) || w->inherits("quoven::ReportCardBox"))
                frames << w;
        }
        for (QWidget *frame : frames) {
            const QString fault = roomFaultIn(frame);
            if (!fault.isEmpty())
                faults << QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(frame->metaObject()->className()), frame->objectName(), fault);
        }
        const QString pageFault = roomFaultsIn(page).join(QStringLiteral("\n  "));
        if (qEnvironmentVariableIsSet("RC_DUMP")) {
            std::function<void(QWidget *, int)> dump = [&](QWidget *w, int depth) {
                if (depth > 14 || !w->isVisible())
                    return;
                qWarning().noquote() << QString(depth * 2, u' ') + QString::fromLatin1(w->metaObject()->className()) << w->objectName()
                                     << QRect(w->mapTo(shell, QPoint()), w->size());
                for (QObject *o : w->children())
                    if (auto *c = qobject_cast<QWidget *>(o))
                        dump(c, depth + 1);
            };
            dump(shell->page()->parentWidget(), 0);
        }
        qWarning().noquote() << "PAGE" << path << width << english << "frames" << frames.size() << "\n  "
                             << faults.join(QStringLiteral("\n  ")) << "\n  page:" << pageFault;
    }
};

QUOVEN_TEST(PageRoomTest)

#include "PageRoomTest.moc"
