/*
 * Works out whether the desktop wants animations off. On Windows each query goes to the system;
 * elsewhere the constructor reads two settings files into m_files, and askDesktop may later fill
 * m_gnome, which then takes precedence. The parsers give none for input they don't recognise,
 * which leaves the decision to the next source.
 */
#include "core/platform/DesktopReducedMotion.h"

#include "core/platform/GnomeInterfaceSetting.h"
#include "core/platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quoven {

namespace {

// The value of `key` in an INI-like text, the first one found.
std::optional<QByteArray> iniValueOf(const QByteArray &text, const QByteArray &key)
{
    // Section headers are not tracked, so the key matches in whichever section it appears first.
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('#') || line.startsWith(';'))
            continue;
        const int eq = line.indexOf('=');
        if (eq <= 0 || line.left(eq).trimmed() != key)
            continue;
        // Only the value is lower-cased: "False" compares equal to "false", but keys must match by
        // exact case.
        return line.mid(eq + 1).trimmed().toLower();
    }
    return std::nullopt;
}

QByteArray readSettingsFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty text, which simply holds no key.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(256 * 1024);
}

}  // namespace

std::optional<bool> linuxAnimationsDisabledFrom(const QByteArray &gtkSettingsIni, const QByteArray &kdeGlobals)
{
    if (const auto gtk = iniValueOf(gtkSettingsIni, "gtk-enable-animations")) {
        if (*gtk == "false" || *gtk == "0")
            return true;
        if (*gtk == "true" || *gtk == "1")
            return false;
    }
    // Reached also when the GTK value is present but is none of the four accepted words.
    if (const auto factor = iniValueOf(kdeGlobals, "AnimationDurationFactor")) {
        bool ok = false;
        const double value = factor->toDouble(&ok);
        // A factor of 0 gives true, 0.5 gives false; text that is not a number ends in none.
        if (ok)
            return value <= 0.0;
    }
    return std::nullopt;
}

std::optional<bool> gnomeAnimationsDisabledFrom(const QByteArray &gsettingsOutput)
{
    const QByteArray answer = gsettingsOutput.trimmed();
    if (answer == "false")
        return true;
    if (answer == "true")
        return false;
    return std::nullopt;
}

DesktopReducedMotion::DesktopReducedMotion(QObject *parent)
    : QObject(parent)
{
#ifndef Q_OS_WIN
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_files = linuxAnimationsDisabledFrom(readSettingsFile(config + QStringLiteral("/gtk-3.0/settings.ini")),
                                          readSettingsFile(config + QStringLiteral("/kdeglobals")));
#endif
}

void DesktopReducedMotion::askDesktop()
{
#ifndef Q_OS_WIN
    if (m_asked)
        return;
    // Set before the answer arrives, so a second call cannot start another query meanwhile.
    m_asked = true;
    // GNOME keeps the setting in its own database: ask its tool once.
    askGnomeInterfaceSetting(this, QStringLiteral("enable-animations"),
                             [this](const QByteArray &answer) { m_gnome = gnomeAnimationsDisabledFrom(answer); });
#endif
}

bool DesktopReducedMotion::animationsDisabled() const
{
#ifdef Q_OS_WIN
    BOOL animate = TRUE;
    // If the system call fails, animations count as enabled.
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0))
        return !animate;
    return false;
#else
    // An unrecognised GNOME answer leaves this empty, and the files still decide.
    if (m_gnome)
        return *m_gnome;
    return m_files.value_or(false);
#endif
}

}  // namespace quoven
