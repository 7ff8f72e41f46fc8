#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace quoven {

struct ScreenDescription
{
    QString name;
    QRect geometry;           // logical units
    QRect availableGeometry;  // without task bars, logical units
    qreal scaleFactor = 1.0;  // device pixels per logical unit
    bool primary = false;

    bool operator==(const ScreenDescription &) const = default;
};

// The monitors attached to this computer.
class ScreenInfo
{
public:
    virtual ~ScreenInfo() = default;

    virtual QList<ScreenDescription> screens() const = 0;

    std::optional<ScreenDescription> primaryScreen() const
    {
        for (const ScreenDescription &screen : screens()) {
            if (screen.primary)
                return screen;
        }
        return std::nullopt;
    }
};

}  // namespace quoven
