#include "core/platform/DesktopTextScale.h"

#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quoven {

std::optional<double> gnomeTextScaleFrom(const QByteArray &gsettingsOutput)
{
    bool ok = false;
    const double factor = gsettingsOutput.trimmed().toDouble(&ok);
    // The desktop allows 0.5 to 3; anything else is not a setting.
    if (!ok || factor < 0.5 || factor > 3.0)
        return std::nullopt;
    return factor;
}

std::optional<double> windowsTextScaleFrom(unsigned long percent)
{
    if (percent < 100 || percent > 225)
        return std::nullopt;
    return percent / 100.0;
}

DesktopTextScale::DesktopTextScale(QObject *parent)
    : QObject(parent)
{
}

void DesktopTextScale::askDesktop()
{
#ifndef Q_OS_WIN
    if (m_asked)
        return;
    m_asked = true;
    // A fixed command with fixed arguments, asked once; nothing waits for it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!tool.isEmpty()) {
        auto *process = new QProcess(this);
        connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0)
                m_gnome = gnomeTextScaleFrom(process->readAllStandardOutput());
            process->deleteLater();
        });
        connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
        process->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                              QStringLiteral("text-scaling-factor")});
    }
#endif
}

double DesktopTextScale::textScaleFactor() const
{
#ifdef Q_OS_WIN
    DWORD percent = 0;
    DWORD size = sizeof(percent);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", L"TextScaleFactor", RRF_RT_REG_DWORD,
                     nullptr, &percent, &size)
        == ERROR_SUCCESS)
        return windowsTextScaleFrom(percent).value_or(1.0);
    return 1.0;
#else
    return m_gnome.value_or(1.0);
#endif
}

}  // namespace quoven
