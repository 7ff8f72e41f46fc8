#include "TestRegistry.h"

#include "core/net/NetworkManager.h"

#include <QApplication>
#include <QTest>
#include <map>

namespace quoven::test {

namespace {
std::map<QString, TestFactory> &registry()
{
    static std::map<QString, TestFactory> tests;
    return tests;
}
}  // namespace

bool registerTest(const char *name, TestFactory factory)
{
    registry().emplace(QString::fromLatin1(name), std::move(factory));
    return true;
}

}  // namespace quoven::test

// Runs every registered class, or only the one named by "--class Name"; the
// remaining arguments go to Qt Test as usual.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quoven-owner-tests"));

    QStringList args = app.arguments();
    QString only;
    const int at = args.indexOf(QStringLiteral("--class"));
    if (at > 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }

    int failures = 0;
    int ran = 0;
    for (const auto &[name, factory] : quoven::test::registry()) {
        if (!only.isEmpty() && name != only)
            continue;
        auto object = factory();
        failures += QTest::qExec(object.get(), args);
        ++ran;
    }
    // What the last test left queued (requests cut off when its clock
    // stopped, the network side's clean-up of them and of its idle
    // connections, deferred deletes) runs before the application goes, as it
    // would on the next turns of the event loop; otherwise it is thrown away
    // unrun and its objects are lost. Posted events only: a full turn would
    // also dispatch outside sources (a test's own message bus going away).
    quoven::dropIdleConnections();
    for (int turn = 0; turn < 8; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (ran == 0) {
        qCritical("no test class named %s", qPrintable(only));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
