// quoven_bare_window: the yardstick of the start-up benchmark. A window set
// up like the host's (same size and place, maximised on its first frame),
// with nothing in it, built with the app's flags. On its first painted
// frame it prints the same line as the app's start-up probe, with the same
// marks (shell/startup/StartupProbe.h), and exits.

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QEvent>
#include <cstdio>

namespace {

// Milliseconds since the launch the bench passed in, at each step (0: not
// reached, or no launch given).
struct Marks
{
    qint64 launch = 0;
    qint64 main = 0;
    qint64 application = 0;
    qint64 page = 0;
    qint64 paint = 0;
};

Marks marks;

qint64 sinceLaunch()
{
    return marks.launch ? QDateTime::currentMSecsSinceEpoch() - marks.launch : 0;
}

QByteArray markField(const char *name, qint64 ms)
{
    return marks.launch ? QByteArray(" ") + name + "_ms=" + QByteArray::number(ms) : QByteArray();
}

long long peakResidentKb()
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

class FirstPaintLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_fired)
            marks.paint = sinceLaunch();  // as the app's probe: when the first paint begins
        QLabel::paintEvent(event);
        if (m_fired)
            return;
        m_fired = true;
        // As the app's probe: the first event the loop hands out once the
        // frame's painting is through.
        QCoreApplication::postEvent(this, new QEvent(frameDoneEvent()), Qt::HighEventPriority);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != frameDoneEvent())
            return QLabel::event(event);
        const qint64 frame = sinceLaunch();
        const QByteArray line = "QUOVEN_FIRST_PAINT peak_rss_kb=" + QByteArray::number(peakResidentKb()) +
                                markField("main", marks.main) + markField("app", marks.application) +
                                markField("page", marks.page) + markField("paint", marks.paint) +
                                markField("frame", frame);
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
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

int main(int argc, char **argv)
{
    marks.launch = qEnvironmentVariable("QUOVEN_STARTUP_PROBE_LAUNCH_MS").toLongLong();
    marks.main = sinceLaunch();
    QApplication application(argc, argv);
    marks.application = sinceLaunch();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.move(10, 10);
    window.resize(1280, 720);
    window.setCentralWidget(new FirstPaintLabel(QStringLiteral("Bare window")));
    marks.page = sinceLaunch();
    window.showMaximized();
    return application.exec();
}
