/*
 * Gives a shift its colour and reads its clock times, using pure functions over a fixed table of
 * six entries. A stored colour text is matched to the nearest fill by distance in Lab; when it
 * cannot be read, the name is folded and hashed to an index instead. The colour given to a new
 * template is the first index that active templates do not resolve to by that same route. The
 * clock helpers turn times into minutes, so that they can be normalised and compared.
 */
#include "attendance/ShiftPalette.h"

#include "attendance/ShiftTemplates.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <cmath>

namespace quoven {

namespace {

// The order matters: hashed names resolve to a position in this table, so moving entries recolours
// shifts that have no readable colour.
constexpr ShiftPaletteEntry shiftPaletteEntries[shiftPaletteSize] = {
    {0x2563EB, 0x2460E5}, {0xCA8A04, 0x936402}, {0x1E9E6A, 0x146B48},
    {0x9333EA, 0x9231EA}, {0xDC2626, 0xCC2121}, {0x0891B2, 0x067590},
};

double labPart(double t)
{
    // The cube root is replaced by a straight line near zero, where its slope would grow without
    // bound. The two pieces meet at about 0.2069.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Read as code points, so a letter outside the basic plane is one unit
// both in the fold and in the hash.
QList<char32_t> codePointsOf(const QString &text)
{
    QList<char32_t> points;
    for (char32_t c : QStringView(text).toUcs4())
        points.append(c);
    return points;
}

}  // namespace

ShiftPaletteEntry shiftPaletteAt(int index)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 5, and stays 5, while 7 gives 1.
    const int i = ((index % shiftPaletteSize) + shiftPaletteSize) % shiftPaletteSize;
    return shiftPaletteEntries[i];
}

double srgbToLinear(int channel)
{
    const double x = channel / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

LabColour rgbToLab(QRgb rgb)
{
    const double r = srgbToLinear(int((rgb >> 16) & 0xFF));
    const double g = srgbToLinear(int((rgb >> 8) & 0xFF));
    const double b = srgbToLinear(int(rgb & 0xFF));
    // The rows are the sRGB to XYZ matrix. Dividing by 0.95047 and 1.08883 scales to the D65 white
    // point, so that white comes out at l of about 100 with a and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labPart(x);
    const double fy = labPart(y);
    const double fz = labPart(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double labDistance(QRgb u, QRgb v)
{
    const LabColour p = rgbToLab(u);
    const LabColour q = rgbToLab(v);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

std::optional<int> hexToPaletteIndex(const std::optional<QString> &colour)
{
    if (!colour)
        return std::nullopt;
    QString digits = colour->trimmed();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // Short forms such as "#abc" and texts with a second "#" stop here, since one sign at most has
    // been removed.
    if (digits.size() != 6)
        return std::nullopt;
    // Each character checked: a number reader would take a sign or "0x".
    QRgb rgb = 0;
    for (QChar c : std::as_const(digits)) {
        if (!isHexDigit(c))
            return std::nullopt;
        rgb = (rgb << 4) | QRgb(QStringView(&c, 1).toUInt(nullptr, 16));
    }
    int best = 0;
    // A fill has distance 0 to itself, so a text made by paletteColourText comes back as the index
    // it was made from.
    double bestDistance = labDistance(rgb, shiftPaletteEntries[0].fill);
    for (int i = 1; i < shiftPaletteSize; ++i) {
        const double distance = labDistance(rgb, shiftPaletteEntries[i].fill);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QString foldVietnameseLowercase(const QString &text)
{
    // The two tables are paired by position: the letter at one place in the first becomes the
    // letter at the same place in the second. They must keep the same length and order.
    static const QList<char32_t> marked = codePointsOf(QStringLiteral(
        "àáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ"));
    static const QList<char32_t> plain = codePointsOf(QStringLiteral(
        "aaaaaaaaaaaaaaaaadeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyy"));
    QList<char32_t> out;
    for (char32_t c : codePointsOf(text.toLower())) {
        // Drops combining marks, so "a" followed by U+0300 folds to the same "a" as the single
        // letter "à".
        if (c >= 0x0300 && c <= 0x036F)
            continue;
        const qsizetype at = marked.indexOf(c);
        out.append(at >= 0 ? plain.at(at) : c);
    }
    return QString::fromUcs4(out.constData(), out.size());
}

int nameColourHash(const QString &text)
{
    qint64 h = 0;
    // Taking the remainder at each step keeps h below 1000003, so the product cannot overflow and
    // the index stays 0-5. For "ca" it goes 99, then 99 * 31 + 97 = 3166, which gives index 4.
    for (char32_t c : codePointsOf(text))
        h = (h * 31 + qint64(c)) % 1000003;
    return int(h % shiftPaletteSize);
}

int shiftColourIndex(const QString &name, const std::optional<QString> &colour)
{
    if (const std::optional<int> index = hexToPaletteIndex(colour))
        return *index;
    // Folding first gives "Ca Sáng" and "ca sang" the same colour. Blanks are kept and count in
    // the hash.
    const QString folded = foldVietnameseLowercase(name);
    return folded.isEmpty() ? 0 : nameColourHash(folded);
}

ShiftPaletteEntry shiftPaletteEntry(const QString &name, const std::optional<QString> &colour)
{
    return shiftPaletteEntries[shiftColourIndex(name, colour)];
}

int nextFreeShiftColour(const QList<ShiftTemplate> &templates)
{
    QSet<int> taken;
    for (const ShiftTemplate &shift : templates) {
        // Takes the colour the shift is drawn in, so a template with an empty colour text still
        // occupies the index its name hashes to.
        if (shift.isActive)
            taken.insert(shiftColourIndex(shift.name, shift.color));
    }
    for (int i = 0; i < shiftPaletteSize; ++i) {
        if (!taken.contains(i))
            return i;
    }
    return 0;
}

QString paletteColourText(int index)
{
    // The mask drops any alpha bits and the padding keeps leading zeros: index 5 gives "#0891B2",
    // which hexToPaletteIndex could not read with a digit fewer.
    return u'#' + QStringLiteral("%1").arg(shiftPaletteAt(index).fill & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<int> shiftClockMinutes(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = clock.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // The pattern limits only the number of digits, so the ranges are checked here: "7:05" gives
    // 425, "24:00" gives none.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

QString normalisedShiftTime(const QString &text)
{
    const std::optional<int> minutes = shiftClockMinutes(text);
    if (!minutes)
        return text.trimmed();
    return QStringLiteral("%1:%2").arg(*minutes / 60, 2, 10, QLatin1Char('0')).arg(*minutes % 60, 2, 10, QLatin1Char('0'));
}

bool isOvernightTemplate(const ShiftTemplate &shift)
{
    const std::optional<int> start = shiftClockMinutes(shift.startTime);
    const std::optional<int> end = shiftClockMinutes(shift.endTime);
    // 22:00 to 06:00 compares 360 with 1320 and is overnight. Equal times are not.
    if (start && end)
        return *end < *start;
    return shift.endTime < shift.startTime;
}

}  // namespace quoven
