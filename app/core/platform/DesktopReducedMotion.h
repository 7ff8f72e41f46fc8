#pragma once

#include "core/platform/ReducedMotionSource.h"

#include <QByteArray>
#include <QObject>
#include <optional>

namespace quoven {

// What the Linux desktop's own settings files say about animations:
// GTK's "gtk-enable-animations" in gtk-3.0/settings.ini, KDE's
// "AnimationDurationFactor" of 0 in kdeglobals. None when neither says.
std::optional<bool> linuxAnimationsDisabledFrom(const QByteArray &gtkSettingsIni, const QByteArray &kdeGlobals);
// The answer of "gsettings get org.gnome.desktop.interface enable-animations".
std::optional<bool> gnomeAnimationsDisabledFrom(const QByteArray &gsettingsOutput);

// The desktop reader: on Windows the system's client-area animation
// setting, read at each ask; on Linux the GNOME setting (asked once in the
// background at start) or else the GTK/KDE settings files.
class DesktopReducedMotion final : public QObject, public ReducedMotionSource
{
    Q_OBJECT
public:
    explicit DesktopReducedMotion(QObject *parent = nullptr);
    bool animationsDisabled() const override;

private:
    std::optional<bool> m_gnome;
    std::optional<bool> m_files;
};

}  // namespace quoven
