#include "shell/startup/StartupProbe.h"

#include "core/time/Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <array>
#include <cstdio>
#if defined(__GLIBC__)
#include <link.h>
#endif

namespace quoven {

namespace {

bool probeWanted()
{
    static const bool wanted = qEnvironmentVariable("QUOVEN_STARTUP_PROBE") == u"1";
    return wanted;
}

// The steps' times on the app's clock, 0 for one not reached.
struct Marks
{
    qint64 launch = 0;  // the launcher's reading; 0 when it gave none
    std::array<qint64, 3> steps{};  // indexed by StartupMark
    qint64 paint = 0;
};

Marks &marks()
{
    static Marks m = [] {
        Marks made;
        bool ok = false;
        const qint64 launch = qEnvironmentVariable("QUOVEN_STARTUP_PROBE_LAUNCH_MS").toLongLong(&ok);
        if (ok && launch > 0)
            made.launch = launch;
        return made;
    }();
    return m;
}

// The process's peak resident set in KiB; 0 where the system does not say.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Whether the widget lies on the page the router shows at "/login".
bool onSignInPage(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->objectName() == u"page:/login" || w->objectName() == u"loginPage")
            return true;
    }
    return false;
}

QByteArray markField(const char *name, qint64 at)
{
    const Marks &m = marks();
    if (!m.launch || !at)
        return {};
    return QByteArray(" ") + name + "_ms=" + QByteArray::number(at - m.launch);
}

void report()
{
    const qint64 frame = appClock().nowMs();
    const Marks &m = marks();
    const QStringList plugins = loadedImagePlugins();
    QByteArray line = "QUOVEN_FIRST_PAINT peak_rss_kb=" + QByteArray::number(peakResidentKb()) + " image_plugins=" +
                      (plugins.isEmpty() ? QByteArray("-") : plugins.join(QLatin1Char(',')).toLatin1());
    line += markField("main", m.steps[std::size_t(StartupMark::main)]);
    line += markField("app", m.steps[std::size_t(StartupMark::application)]);
    line += markField("page", m.steps[std::size_t(StartupMark::firstPage)]);
    line += markField("paint", m.paint);
    line += markField("frame", frame);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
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
        if (m_fired || event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !onSignInPage(widget))
            return false;
        m_fired = true;
        marks().paint = appClock().nowMs();
        QCoreApplication::instance()->removeEventFilter(this);
        // Report once this frame's painting is through: the first event the
        // loop hands out after it. Ahead of what others queued behind the
        // frame (the steps that wait for the first frame post theirs from
        // its first painted widget, before this page paints): their work
        // comes after the frame and is not the frame's.
        QCoreApplication::postEvent(this, new QEvent(frameDoneEvent()), Qt::HighEventPriority);
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != frameDoneEvent())
            return QObject::event(event);
        report();
        QCoreApplication::exit(0);
        return true;
    }

private:
    static QEvent::Type frameDoneEvent()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    bool m_fired = false;
};

}  // namespace

void markStartup(StartupMark mark)
{
    if (!probeWanted())
        return;
    qint64 &at = marks().steps[std::size_t(mark)];
    if (!at)
        at = appClock().nowMs();
}

void installStartupProbe()
{
    if (!probeWanted() || !QCoreApplication::instance())
        return;
    markStartup(StartupMark::application);
    new FirstPaintProbe(QCoreApplication::instance());
}

QStringList loadedImagePlugins()
{
    QStringList paths;
#if defined(__GLIBC__)
    // The loader's own list of what it has mapped, walked in memory: reading
    // /proc/self/maps would add its cost to the very frame it reports on.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QStringList *>(out)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &paths);
#endif
    QStringList names;
    for (const QString &path : std::as_const(paths)) {
        // ".../imageformats/libqsvg.so" names "svg".
        const qsizetype folder = path.lastIndexOf(QLatin1String("/imageformats/"));
        if (folder < 0)
            continue;
        QString file = path.mid(folder + qsizetype(sizeof "/imageformats/") - 1);
        if (file.startsWith(QLatin1String("libq")))
            file = file.mid(4);
        else if (file.startsWith(QLatin1String("lib")))
            file = file.mid(3);
        const QString name = file.left(file.indexOf(u'.'));
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

}  // namespace quoven

namespace {
void installStartupProbeAtStart()
{
    quoven::installStartupProbe();
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(installStartupProbeAtStart)
