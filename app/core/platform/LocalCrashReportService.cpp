/*
 * Writes each recorded error as a text file in one folder and keeps only the newest files.
 * recordError() passes the error to writeReport() if collection is on, which it is not until
 * setCollectionEnabled(true). The report carries the user set last by setUser(), so that call must
 * come before the errors it should label.
 */
#include "core/platform/LocalCrashReportService.h"

#include "core/platform/PlatformFailure.h"
#include "core/time/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quoven {

namespace {

QString clippedReportText(const QString &text)
{
    if (text.size() <= LocalCrashReportService::maxTextLength)
        return text;
    // The mark shows that text was cut: 5000 characters become the first 4000 plus a space and an
    // ellipsis.
    return text.left(LocalCrashReportService::maxTextLength) + QStringLiteral(" …");
}

}  // namespace

LocalCrashReportService::LocalCrashReportService(QString folder, QString appVersion)
    : m_folder(std::move(folder))
    , m_appVersion(std::move(appVersion))
{
}

QString LocalCrashReportService::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash-reports");
}

QCoro::Task<> LocalCrashReportService::setCollectionEnabled(bool on)
{
    m_collecting = on;
    co_return;
}

QCoro::Task<> LocalCrashReportService::setUser(QString userId)
{
    m_user = std::move(userId);
    co_return;
}

QCoro::Task<> LocalCrashReportService::recordError(QString error, QString stackTrace)
{
    // An exception from writeReport() is kept in the returned task and reaches whoever awaits it.
    if (m_collecting)
        writeReport(error, stackTrace);
    co_return;
}

void LocalCrashReportService::writeReport(const QString &error, const QString &stackTrace)
{
    if (!QDir().mkpath(m_folder))
        throw PlatformFailure(QStringLiteral("crash report folder cannot be made: ") + m_folder);
    const QDateTime now = appClock().now();
    // The sequence keeps two reports of the same millisecond apart; the
    // names sort by time.
    const QString name = QStringLiteral("crash-%1-%2.txt")
                             .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(++m_sequence, 3, 10, QLatin1Char('0'));
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves no
    // half report under the final name.
    QSaveFile file(m_folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw PlatformFailure(QStringLiteral("crash report cannot be opened: ") + file.errorString());
    QString text;
    text += QStringLiteral("time: ") + now.toString(Qt::ISODateWithMs) + QLatin1Char('\n');
    text += QStringLiteral("version: ") + m_appVersion + QLatin1Char('\n');
    text += QStringLiteral("user: ") + m_user + QLatin1Char('\n');
    text += QStringLiteral("error: ") + clippedReportText(error) + QLatin1Char('\n');
    text += QStringLiteral("where:\n") + clippedReportText(stackTrace) + QLatin1Char('\n');
    file.write(text.toUtf8());
    // Also reports an error from the write() above, whose own result is not checked.
    if (!file.commit())
        throw PlatformFailure(QStringLiteral("crash report cannot be written: ") + file.errorString());
    // Runs only after a successful commit, so a failed report does not cost an older one.
    pruneOldReports();
}

void LocalCrashReportService::pruneOldReports()
{
    QDir dir(m_folder);
    // Reversed name order puts the newest report first.
    const QFileInfoList reports =
        dir.entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name | QDir::Reversed);
    // With 21 reports only index 20, the oldest, is removed; with 20 or fewer the loop does not
    // run.
    for (qsizetype i = keptReports; i < reports.size(); ++i)
        QFile::remove(reports.at(i).absoluteFilePath());
}

}  // namespace quoven
