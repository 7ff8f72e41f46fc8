#pragma once

#include "ui/theme/TypeRamp.h"
#include "ui/InteractionState.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <array>
#include <chrono>

class QApplication;
class QPainter;
class QRectF;

namespace quoven {

// Seven shades of the accent, darkest first.
struct AccentSwatch
{
    QColor darkest, darker, dark, normal, light, lighter, lightest;
    bool operator==(const AccentSwatch &) const = default;
};

struct ButtonLook
{
    double radius = 999;  // fully rounded
    double borderWidth = 1.5;
    QColor borderColour;
    // The filled (accent) button has no border.
    double filledBorderWidth = 0;
};

struct DialogLook
{
    QColor background;
    QColor borderColour;
    double borderWidth = 1.5;
    double radius = 20;
    QColor shadowColour;
    QPointF shadowOffset;
    double shadowBlur = 24;
    double contentPadding = 24;
    double actionBarPadding = 24;
    TextStyle title;
};

// The decoration of a switched-on toggle switch's track.
struct TrackDecoration
{
    QColor fill;
    double radius = 999;
    bool operator==(const TrackDecoration &) const = default;
};

struct ThemeDurations
{
    std::chrono::milliseconds faster{83}, fast{167}, medium{250}, slow{358};
};

// The one light theme of the app.
struct AppTheme
{
    QColor accent;
    AccentSwatch accentSwatch;
    QColor selection;
    QString fontFamily;
    TypeRamp typeRamp;
    QColor pageBackground;
    QColor text;
    ButtonLook buttons;
    DialogLook dialogs;
    TrackDecoration toggleOnTrack;
    std::chrono::milliseconds toggleDuration{320};
    ThemeDurations durations;
};

// Pure: builds the values of the theme.
AppTheme buildAppTheme();
AccentSwatch appAccentSwatch();
// Hovered or pressed darkens the fill; the track is always fully rounded.
TrackDecoration toggleTrackDecoration(InteractionStates states);

// Registers the bundled font files once and makes the family name
// "BeVietnamPro" resolve to them. False when a file could not be loaded (the
// app then falls back to the system's sans-serif). GUI thread.
bool loadAppFonts();

// Puts the theme in force for the control set's own widgets: the fonts, the
// application font and palette, the pill-shaped push buttons and the
// dialog background.
void applyAppTheme(QApplication &app, const AppTheme &theme);

// Paints the framed dialog box (shadow, white box, light border, 20 px
// corners) into `box`; the shadow falls outside it, so callers leave room.
void paintDialogFrame(QPainter &painter, const QRectF &box, const DialogLook &look);

}  // namespace quoven
