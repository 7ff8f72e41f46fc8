/*
 * Ends the program through the event loop when SIGTERM or SIGINT arrives on Unix; elsewhere the
 * class does nothing. The handler can reach only globals, so both socket ends sit in signalPair,
 * and one live instance at a time owns them.
 */
#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quoven::standin {

#ifdef Q_OS_UNIX
namespace {
int signalPair[2] = {-1, -1};

extern "C" void onQuitSignal(int)
{
    // write() may be called from a signal handler; QCoreApplication::quit() may not.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPair[0], &byte, 1);
}
}  // namespace
#endif

QuitOnSignal::QuitOnSignal(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPair) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        m_notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPair[1], &byte, 1);
        QCoreApplication::quit();
    });
    // Installed last, so that a signal can't reach the handler while signalPair still holds -1.
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}

QuitOnSignal::~QuitOnSignal()
{
#ifdef Q_OS_UNIX
    if (m_notifier) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::close(signalPair[0]);
        ::close(signalPair[1]);
        signalPair[0] = signalPair[1] = -1;
    }
#endif
}

}  // namespace quoven::standin
