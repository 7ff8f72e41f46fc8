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
// background, see askDesktop) or else the GTK/KDE settings files.
class DesktopReducedMotion final : public QObject, public ReducedMotionSource
{
    Q_OBJECT
public:
    explicit DesktopReducedMotion(QObject *parent = nullptr);
    bool animationsDisabled() const override;
    // Asks GNOME's settings tool (once; a process of its own, so the host
    // asks once the window is up). Until it answers, the files say.
    void askDesktop();

private:
    bool m_asked = false;
    std::optional<bool> m_gnome;
    std::optional<bool> m_files;
};

}  // namespace quoven
