/*
 * Drives the running app through a fixed walk and prints its resident memory to standard output at
 * several points. A 100 ms timer calls step(), a small state machine that moves from sign-in to
 * the orders page, through the other rail pages and back to orders. The sign-in runs as a detached
 * coroutine and reports success through a shared flag that step() polls. The exit code tells the
 * caller how it went: 0 after the full walk, 1 when the sign-in throws.
 */
#include "shell/root/MemoryProbe.h"

#include "auth/AuthController.h"
#include "core/refresh/DetachedTask.h"
#include "core/router/NavCatalogue.h"
#include "core/state/ProviderContainer.h"
#include "shell/home/WelcomeTour.h"
#include "shell/root/RootLog.h"
#include "ui/router/AppRouter.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace quoven {

namespace {

// The process's resident set in KiB, as the system counts it now.
long long residentKb()
{
    // Linux lists the value in /proc; where the file cannot be opened or has no VmRSS line, the
    // result is 0 and the walk goes on.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For "VmRSS:  20480 kB", mid(6) drops the label, trimming leaves "20480 kB", and the part
    // before the space gives 20480.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Steps through the walk on a timer: each step waits for what it needs and
// then gives the page time to load and paint before the next.
class MemoryProbe final : public QObject
{
public:
    MemoryProbe(ProviderContainer &container, AppRouter &router, QObject *parent)
        : QObject(parent)
        , m_container(container)
        , m_router(&router)
    {
        // Orders is left out because the walk starts and ends there and measures it separately.
        for (const NavEntry &entry : navEntries())
            if (entry.path != u"/orders")
                m_pages.append(entry.path);
        auto *timer = new QTimer(this);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, [this] { step(); });
        timer->start();
    }

private:
    static constexpr int settleTicks = 30;  // 3 s on the orders page
    static constexpr int pageTicks = 10;    // 1 s on every other page

    void step()
    {
        // The router can be destroyed before the probe, so later ticks do nothing then.
        if (!m_router)
            return;
        const QString at = m_router->location();
        // A wait of 30 uses up 30 ticks and the next stage runs on the 31st, about 3.1 s after the
        // navigation.
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        switch (m_stage) {
        case Stage::signIn:
            if (at != u"/login")
                return;
            signIn();
            m_stage = Stage::signedIn;
            return;
        case Stage::signedIn:
            // Stays here until the coroutine sets the flag; after a failed sign-in the flag
            // remains false while the application exits.
            if (!*m_signedIn)
                return;
            markWelcomeTourSeen(m_container);
            m_router->go(QStringLiteral("/orders"));
            m_stage = Stage::onOrders;
            m_wait = settleTicks;
            return;
        case Stage::onOrders:
            report(QStringLiteral("orders"));
            m_stage = Stage::visiting;
            return;
        case Stage::visiting:
            // What each page left behind, for the bench's full report.
            if (m_next > 0)
                report(QStringLiteral("after_%1").arg(m_pages.at(m_next - 1).mid(1).replace(u'/', u'_').replace(u'-', u'_')));
            // m_next points at the page to open next, so the report above concerns m_next - 1 and
            // is skipped on the first pass. A path "/a/b-c" is reported as "after_a_b_c".
            if (m_next < m_pages.size()) {
                m_router->go(m_pages.at(m_next++));
                m_wait = pageTicks;
                return;
            }
            m_router->go(QStringLiteral("/orders"));
            m_stage = Stage::back;
            m_wait = settleTicks;
            return;
        case Stage::back:
            report(QStringLiteral("every_page"));
            // exit() only asks the event loop to end, so the done stage keeps a late tick from
            // reporting again.
            QCoreApplication::exit(0);
            m_stage = Stage::done;
            return;
        case Stage::done:
            return;
        }
    }

    void signIn()
    {
        const std::shared_ptr<AuthController> controller = m_container.read(authControllerProvider);
        const QString email = qEnvironmentVariable("QUOVEN_MEMORY_PROBE_EMAIL");
        const QString password = qEnvironmentVariable("QUOVEN_MEMORY_PROBE_PASSWORD");
        // The coroutine holds its own share of the flag, so setting it is valid even if the probe
        // is gone by then.
        std::shared_ptr<bool> signedIn = m_signedIn;
        runDetached([controller, email, password, signedIn]() -> QCoro::Task<> {
            try {
                co_await controller->signInWithPassword(email, password);
                *signedIn = true;
            } catch (const std::exception &e) {
                qCWarning(lcRoot).noquote() << "[memory probe] sign-in failed:" << e.what();
                QCoreApplication::exit(1);
            }
        }, QStringLiteral("[memory probe] sign-in"));
    }

    static void report(const QString &where)
    {
        std::printf("QUOVEN_MEMORY %s rss_kb=%lld\n", qPrintable(where), residentKb());
        // Flushed at once so that a reader on a pipe sees the line without waiting for the buffer
        // to fill.
        std::fflush(stdout);
    }

    enum class Stage { signIn, signedIn, onOrders, visiting, back, done };

    ProviderContainer &m_container;
    QPointer<AppRouter> m_router;
    QStringList m_pages;
    qsizetype m_next = 0;
    Stage m_stage = Stage::signIn;
    int m_wait = 0;
    std::shared_ptr<bool> m_signedIn = std::make_shared<bool>(false);
};

}  // namespace

void installMemoryProbe(ProviderContainer &container, AppRouter &router, QObject *parent)
{
    if (qEnvironmentVariable("QUOVEN_MEMORY_PROBE") != u"1")
        return;
    new MemoryProbe(container, router, parent);
}

}  // namespace quoven
