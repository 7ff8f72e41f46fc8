/*
 * Measures the process's peak memory at the first paint of the sign-in page, then quits. Qt's
 * start-up hook calls installStartupProbe, which puts an event filter on the whole application;
 * the filter fires once and leaves the report to a zero-delay timer.
 */
#include "auth/ui/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace quoven {

namespace {

// The process's peak resident set in KiB; 0 where the system does not say.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // With "VmHWM: 51200 kB", dropping 6 characters and trimming leaves "51200 kB", and the part
    // before the space gives 51200.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Whether the widget lies on the page the router shows at "/login".
bool onSignInPage(const QWidget *widget)
{
    // A paint event may go to a child deep inside the page, so the search climbs the parents until
    // a page name matches.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->objectName() == u"page:/login" || w->objectName() == u"loginPage")
            return true;
    }
    return false;
}

class FirstPaintProbe final : public QObject
{
public:
    explicit FirstPaintProbe(QObject *parent)
        : QObject(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event of the application's thread passes through here, so the cheap tests come
        // before the cast and the climb.
        if (m_fired || event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !onSignInPage(widget))
            return false;
        m_fired = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Report once this frame's painting is through.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            std::printf("QUOVEN_FIRST_PAINT peak_rss_kb=%lld\n", static_cast<long long>(peakResidentKb()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        // False lets the paint event reach its widget, so the frame is still drawn.
        return false;
    }

private:
    bool m_fired = false;
};

}  // namespace

void installStartupProbe()
{
    if (qEnvironmentVariable("QUOVEN_STARTUP_PROBE") != u"1" || !QCoreApplication::instance())
        return;
    new FirstPaintProbe(QCoreApplication::instance());
}

}  // namespace quoven

namespace {
void installStartupProbeAtStart()
{
    quoven::installStartupProbe();
}
}  // namespace
// Qt runs the function while constructing the application object, so the instance it needs already
// exists.
Q_COREAPP_STARTUP_FUNCTION(installStartupProbeAtStart)
