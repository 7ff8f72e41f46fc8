#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

namespace quoven {

struct ShiftTemplate;

// One of the six shift colours: the swatch (and the light tint behind a
// rostered shift) and the colour of a shift's name and times on that tint.
struct ShiftPaletteEntry
{
    QRgb fill;
    QRgb text;
    bool operator==(const ShiftPaletteEntry &) const = default;
};

inline constexpr int shiftPaletteSize = 6;

// The entry at `index` modulo six.
ShiftPaletteEntry shiftPaletteAt(int index);

// The roster draws every shift with these, so they are pure and exact: the
// same name and colour text give the same colour on every PC.

// Linear value 0-1 of an sRGB channel 0-255.
double srgbToLinear(int channel);
struct LabColour
{
    double l;
    double a;
    double b;
};
LabColour rgbToLab(QRgb rgb);
// Euclidean distance of the two colours in CIE Lab.
double labDistance(QRgb u, QRgb v);

// The nearest palette colour (a tie keeps the lower index) of a colour text
// of six hexadecimal digits after at most one leading "#", blanks around it
// allowed; none for any other text, so the name decides.
std::optional<int> hexToPaletteIndex(const std::optional<QString> &colour);

// Lower case without Vietnamese diacritics (precomposed or combining).
QString foldVietnameseLowercase(const QString &text);
// 0-5 from the text's code points.
int nameColourHash(const QString &text);

// The template's colour when it maps to a palette colour, else one derived
// from the name; 0 for neither.
int shiftColourIndex(const QString &name, const std::optional<QString> &colour);
ShiftPaletteEntry shiftPaletteEntry(const QString &name, const std::optional<QString> &colour);

// The first colour no active template uses (0 when all six are taken):
// inactive templates are off the roster, so their colour is free again.
int nextFreeShiftColour(const QList<ShiftTemplate> &templates);
// "#RRGGBB" of the entry at `index` modulo six: what a template saves.
QString paletteColourText(int index);

// Minutes since midnight of "H:mm" or "HH:mm" (hours 0-23); none otherwise.
std::optional<int> shiftClockMinutes(const QString &text);
// "HH:mm" of a readable time, anything else trimmed as typed (the server
// judges it).
QString normalisedShiftTime(const QString &text);
// Whether the shift ends on the next day: its end earlier than its start.
// Readable times compare as minutes (7:00 to 12:00 is a day shift); when
// either cannot be read the texts compare as they are.
bool isOvernightTemplate(const ShiftTemplate &shift);

}  // namespace quoven
