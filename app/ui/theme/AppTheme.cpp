/*
 * Assembles the theme's colours and type sizes, loads the bundled fonts and installs the result on
 * the QApplication. buildAppTheme() only fills in a value; applyAppTheme() puts it into effect,
 * loading the fonts before it sets the application font and setting the style before it derives
 * the palette from it. Font loading runs once per process through function statics, and later
 * calls get the stored result. paintDialogFrame() stands apart and draws a dialog's shadow and box
 * from a DialogLook.
 */
#include "ui/theme/AppTheme.h"

#include "ui/theme/AppStyle.h"
#include "ui/theme/Palette.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <QPalette>

Q_LOGGING_CATEGORY(lcTheme, "quoven.theme")

namespace quoven {

namespace {

// Each channel moved `percent` of the way toward `target` (0 or 255), in
// exact integer steps rounded half to even, so the shades come out as the
// design table writes them.
int mixChannel(int channel, int target, int percent)
{
    // Worked in hundredths. Channel 100 moved 15 % toward 255 is 12325, so 123. Channel 30 moved
    // 15 % toward 0 is 2550, a tie on the odd 25, so 26; channel 50 gives 4250, a tie on the even
    // 42, which stays. For channels of 0 to 255 and percentages of 0 to 100 the sum is never
    // negative, so division and remainder behave as expected.
    const int scaled = channel * 100 + (target - channel) * percent;
    int whole = scaled / 100;
    const int rest = scaled % 100;
    if (rest > 50 || (rest == 50 && (whole % 2) == 1))
        ++whole;
    return whole;
}

QColor mixToward(const QColor &colour, int target, int percent)
{
    return QColor(mixChannel(colour.red(), target, percent), mixChannel(colour.green(), target, percent),
                  mixChannel(colour.blue(), target, percent));
}

TextStyle style(double size, int weight, double lineHeightPx)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    // Kept as a multiple of the font size, while callers pass pixels: 20 px at size 14 becomes
    // about 1.43.
    s.lineHeight = lineHeightPx / size;
    s.colour = palette::controlText;
    return s;
}

}  // namespace

AccentSwatch appAccentSwatch()
{
    const QColor &a = palette::brandTeal;
    // Filled by position, from the darkest shade to the lightest, with the unmixed brand colour in
    // the middle; changing the order would swap shades silently.
    return AccentSwatch{mixToward(a, 0, 38), mixToward(a, 0, 30), mixToward(a, 0, 15), a,
                        mixToward(a, 255, 15), mixToward(a, 255, 30), mixToward(a, 255, 38)};
}

TrackDecoration toggleTrackDecoration(InteractionStates states)
{
    TrackDecoration d;
    d.fill = palette::success;
    // Hover and press share one fill: 0x1A is 26 of 255, about 10 % black over the success colour.
    if (states.testFlag(InteractionState::hovered) || states.testFlag(InteractionState::pressed))
        d.fill = palette::blend(palette::success, QColor(0, 0, 0, 0x1A));
    return d;
}

AppTheme buildAppTheme()
{
    AppTheme t;
    t.accent = palette::brandTeal;
    t.accentSwatch = appAccentSwatch();
    // Reads the swatch, so it has to come after the line that fills it.
    t.selection = t.accentSwatch.normal;
    t.fontFamily = appFontFamily;
    t.typeRamp.display = style(68, 600, 92);
    t.typeRamp.titleLarge = style(40, 600, 52);
    t.typeRamp.title = style(28, 600, 36);
    t.typeRamp.subtitle = style(20, 600, 28);
    t.typeRamp.bodyLarge = style(18, 500, 24);
    t.typeRamp.bodyStrong = style(14, 600, 20);
    t.typeRamp.body = style(14, 500, 20);
    t.typeRamp.caption = style(12, 500, 16);
    t.pageBackground = palette::pageBackground;
    t.text = palette::controlText;
    t.buttons.borderColour = palette::border;
    t.dialogs.background = palette::white;
    t.dialogs.borderColour = palette::border;
    t.dialogs.shadowColour = QColor(0, 0, 0, 0x14);
    t.dialogs.shadowOffset = QPointF(0, 8);
    // Written as a product so that style() divides it back to a line height of 1.2.
    t.dialogs.title = style(18, 700, 18 * 1.2);
    t.dialogs.title.colour = palette::ink;
    t.toggleOnTrack = toggleTrackDecoration({});
    return t;
}

namespace {

// `all` turns false as soon as one file fails; `family` is the name reported by the last file that
// loaded and had one.
struct LoadedFonts {
    bool all = true;
    QString family;
};

const LoadedFonts &loadedFontFiles()
{
    // A function static is initialised exactly once, even with several threads calling. A file
    // that failed is therefore not tried again.
    static const LoadedFonts loaded = [] {
        static const char *const files[] = {
            ":/assets/fonts/BeVietnamPro-Regular.ttf", ":/assets/fonts/BeVietnamPro-Medium.ttf",
            ":/assets/fonts/BeVietnamPro-SemiBold.ttf", ":/assets/fonts/BeVietnamPro-Bold.ttf",
            ":/assets/fonts/BeVietnamPro-ExtraBold.ttf"};
        LoadedFonts out;
        for (const char *file : files) {
            // Stored uncompressed in the resources: the font engines read the
            // bytes where they lie instead of copying the file for each face.
            const QResource resource(QString::fromLatin1(file));
            // fromRawData neither copies nor owns the bytes, so the resource must stay registered
            // for as long as the fonts are used. A compressed resource cannot be read in place and
            // goes through its path instead; so does a missing one, which then fails with a
            // negative id.
            const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                      reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
                : QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            // One bad file costs only its own weight; the loop goes on with the rest.
            if (id < 0) {
                qCWarning(lcTheme).noquote() << "[theme] không nạp được phông chữ" << file;
                out.all = false;
                continue;
            }
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                out.family = families.first();
        }
        return out;
    }();
    return loaded;
}

}  // namespace

bool loadAppFonts()
{
    const LoadedFonts &loaded = loadedFontFiles();
    // The files name their family "Be Vietnam Pro"; the app asks for it by
    // the one-word name everywhere. The substitution table has no lock of
    // its own: it is written on the GUI thread.
    static const bool substituted = [&loaded] {
        // Nothing is registered when no file gave a family, or when the files already use the name
        // the app asks for.
        if (!loaded.family.isEmpty() && loaded.family != appFontFamily)
            QFont::insertSubstitution(appFontFamily, loaded.family);
        return true;
    }();
    Q_UNUSED(substituted);
    return loaded.all;
}

void applyAppTheme(QApplication &app, const AppTheme &theme)
{
    loadAppFonts();
    app.setFont(theme.typeRamp.body.font());
    // QApplication takes ownership of the style. It is set before the palette is built, because
    // standardPalette() below is asked of this new style.
    app.setStyle(new AppStyle(theme));

    // Starting from the style's own palette gives the roles not set here sensible colours.
    QPalette pal = app.style()->standardPalette();
    pal.setColor(QPalette::Window, theme.pageBackground);
    pal.setColor(QPalette::Base, palette::white);
    pal.setColor(QPalette::AlternateBase, palette::pageBackground);
    pal.setColor(QPalette::WindowText, theme.text);
    pal.setColor(QPalette::Text, theme.text);
    pal.setColor(QPalette::ButtonText, theme.text);
    pal.setColor(QPalette::Button, palette::white);
    pal.setColor(QPalette::Highlight, theme.selection);
    pal.setColor(QPalette::HighlightedText, palette::white);
    pal.setColor(QPalette::Link, palette::deepTeal);
    pal.setColor(QPalette::PlaceholderText, palette::muted);
    pal.setColor(QPalette::ToolTipBase, palette::ink);
    pal.setColor(QPalette::ToolTipText, palette::white);
    // The disabled colours must come last: setColor without a group writes every group and would
    // overwrite them.
    pal.setColor(QPalette::Disabled, QPalette::Text, palette::muted);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, palette::muted);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, palette::muted);
    pal.setColor(QPalette::Disabled, QPalette::Button, palette::hoverFill);
    app.setPalette(pal);
}

void paintDialogFrame(QPainter &painter, const QRectF &box, const DialogLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow from stacked translucent rounded rectangles: cheap, and
    // close enough to a 24 px Gaussian blur at this low alpha.
    const QRectF shadowBox = box.translated(look.shadowOffset);
    const int steps = 12;
    // Goes from the widest rectangle to the narrowest, so the layers pile up toward the box and
    // the edge fades out. With a blur of 24 the growth runs from 12 px down to 1 px. The last
    // factor rises from 1/12 to 1 and adds up to 6.5 over the steps; times 2/12 that is about
    // 1.08, so the layers together come close to the look's own alpha.
    for (int i = steps; i >= 1; --i) {
        const double grow = look.shadowBlur / 2.0 * i / steps;
        QColor c = look.shadowColour;
        c.setAlphaF(float(look.shadowColour.alphaF() * 2.0 / steps * (1.0 - double(i - 1) / steps)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawRoundedRect(shadowBox.adjusted(-grow, -grow, grow, grow), look.radius + grow,
                                look.radius + grow);
    }
    // Half the border width, so the stroke ends exactly at the edge of the box.
    const double inset = look.borderWidth / 2.0;
    painter.setBrush(look.background);
    painter.setPen(QPen(look.borderColour, look.borderWidth));
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), look.radius, look.radius);
    painter.restore();
}

}  // namespace quoven
