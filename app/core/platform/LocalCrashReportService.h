#pragma once

#include "core/platform/CrashReportingService.h"

#include <QString>

namespace quoven {

// Crash reporting without an outside backend: each report is a small text
// file in a folder of the app's data (the newest few are kept), so a
// support conversation can ask for them.
class LocalCrashReportService final : public CrashReportingService
{
public:
    // How many report files stay; older ones are removed.
    static constexpr int keptReports = 20;
    // Longest error or stack text kept in one report, in characters.
    static constexpr int maxTextLength = 4000;

    // `folder` is created on the first report.
    LocalCrashReportService(QString folder, QString appVersion);

    bool isInitialized() const override { return true; }
    QCoro::Task<> setCollectionEnabled(bool on) override;
    QCoro::Task<> setUser(QString userId) override;
    // Writes the report before it first suspends (a fatal message may end the
    // process right after). Fails with PlatformFailure when it cannot write.
    QCoro::Task<> recordError(QString error, QString stackTrace) override;

    QString folder() const { return m_folder; }
    bool isCollecting() const { return m_collecting; }
    QString user() const { return m_user; }

    // The folder under the app's data location that the host uses.
    static QString defaultFolder();

private:
    void writeReport(const QString &error, const QString &stackTrace);
    void pruneOldReports();

    QString m_folder;
    QString m_appVersion;
    QString m_user;
    bool m_collecting = false;
    int m_sequence = 0;
};

}  // namespace quoven
