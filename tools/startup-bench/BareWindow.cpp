// quoven_bare_window: the yardstick of the start-up benchmark. A window set
// up like the host's (same size and place, maximised on its first frame),
// with nothing in it, built with the app's flags. On its first painted
// frame it prints the same line as the app's start-up probe and exits.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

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
        QLabel::paintEvent(event);
        if (m_fired)
            return;
        m_fired = true;
        QTimer::singleShot(0, qApp, [] {
            std::printf("QUOVEN_FIRST_PAINT peak_rss_kb=%lld\n", peakResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_fired = false;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.move(10, 10);
    window.resize(1280, 720);
    window.setCentralWidget(new FirstPaintLabel(QStringLiteral("Bare window")));
    window.showMaximized();
    return application.exec();
}
