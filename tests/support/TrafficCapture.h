#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>

namespace quoven::test {

// Switches the HTTP client's traffic log on and keeps what it writes, from
// construction until stop() (or the end of the capture). One at a time.
class TrafficCapture
{
public:
    TrafficCapture()
    {
        lines().clear();
        previousHandler() = qInstallMessageHandler(&TrafficCapture::capture);
        previousFilter() = QLoggingCategory::installFilter(&TrafficCapture::switchOn);
    }
    ~TrafficCapture() { stop(); }
    TrafficCapture(const TrafficCapture &) = delete;
    TrafficCapture &operator=(const TrafficCapture &) = delete;

    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        QLoggingCategory::installFilter(previousFilter());
        qInstallMessageHandler(previousHandler());
    }
    // Everything logged so far, one line per entry.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static constexpr const char *category = "quoven.net.traffic";

    static QtMessageHandler &previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QLoggingCategory::CategoryFilter &previousFilter()
    {
        static QLoggingCategory::CategoryFilter filter = nullptr;
        return filter;
    }
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QByteArray(context.category) == category)
            lines().append(message);
        else if (previousHandler())
            previousHandler()(type, context, message);
    }
    static void switchOn(QLoggingCategory *logCategory)
    {
        if (previousFilter())
            previousFilter()(logCategory);
        if (QByteArray(logCategory->categoryName()) == category)
            logCategory->setEnabled(QtDebugMsg, true);
    }

    bool m_stopped = false;
};

}  // namespace quoven::test
