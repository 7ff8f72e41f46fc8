#pragma once

#include "core/platform/TextScaleSource.h"

#include <QByteArray>
#include <QObject>
#include <optional>

namespace quoven {

// The answer of "gsettings get org.gnome.desktop.interface
// text-scaling-factor": a positive factor, none for anything else.
std::optional<double> gnomeTextScaleFrom(const QByteArray &gsettingsOutput);
// Windows' "TextScaleFactor" percentage (100 to 225) as a factor; none
// outside that range.
std::optional<double> windowsTextScaleFrom(unsigned long percent);

// The desktop reader: on Windows the accessibility text size, read at each
// ask; on Linux the GNOME factor, asked once in the background (see
// askDesktop).
class DesktopTextScale final : public QObject, public TextScaleSource
{
    Q_OBJECT
public:
    explicit DesktopTextScale(QObject *parent = nullptr);
    double textScaleFactor() const override;
    // Asks GNOME's settings tool (once; a process of its own, so the host
    // asks once the window is up). Until it answers, the factor is 1.
    void askDesktop();

private:
    bool m_asked = false;
    std::optional<double> m_gnome;
};

}  // namespace quoven
