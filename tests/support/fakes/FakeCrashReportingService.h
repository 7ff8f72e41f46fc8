/*
 * Keeps the last collection switch, the last user and a growing list of reports in plain fields a
 * test can read. The three coroutines run failIfAsked() before they store anything, so a refused
 * call leaves no trace; isInitialized() is not affected by the failing flag.
 */
#pragma once

#include "core/platform/CrashReportingService.h"
#include "core/platform/PlatformFailure.h"

#include <QList>

namespace quoven::test {

class FakeCrashReportingService final : public CrashReportingService
{
public:
    struct Report
    {
        QString error;
        QString stackTrace;
    };

    bool isInitialized() const override { return initialized; }
    QCoro::Task<> setCollectionEnabled(bool on) override
    {
        failIfAsked();
        collectionEnabled = on;
        co_return;
    }
    QCoro::Task<> setUser(QString userId) override
    {
        failIfAsked();
        user = userId;
        co_return;
    }
    QCoro::Task<> recordError(QString error, QString stackTrace) override
    {
        failIfAsked();
        reports.append({error, stackTrace});
        co_return;
    }

    bool initialized = true;
    bool failing = false;
    // Empty until a call succeeds, which tells "never set" apart from "set to false".
    std::optional<bool> collectionEnabled;
    QString user;
    QList<Report> reports;

private:
    void failIfAsked() const
    {
        if (failing)
            throw PlatformFailure(QStringLiteral("crash reporting refused (test)"));
    }
};

}  // namespace quoven::test
