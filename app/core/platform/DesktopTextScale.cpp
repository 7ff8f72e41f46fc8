/*
 * Turns the desktop's own text-size setting into a factor, with 1.0 whenever no usable value
 * exists. On Windows the registry is read at each call; elsewhere one background query fills
 * m_gnome, and textScaleFactor() returns whatever has arrived by then.
 */
#include "core/platform/DesktopTextScale.h"

#include "core/platform/GnomeInterfaceSetting.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quoven {

std::optional<double> gnomeTextScaleFrom(const QByteArray &gsettingsOutput)
{
    bool ok = false;
    // Output such as "1.25\n" gives 1.25; empty or non-numeric text clears ok.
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
    // 125 becomes 1.25; integer division would drop the fraction.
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
    // Set before the query, so a missing or failing tool is not asked again.
    m_asked = true;
    // Asked once; nothing waits for it.
    askGnomeInterfaceSetting(this, QStringLiteral("text-scaling-factor"),
                             [this](const QByteArray &answer) { m_gnome = gnomeTextScaleFrom(answer); });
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
