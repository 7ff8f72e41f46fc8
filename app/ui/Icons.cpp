/*
 * Renders the bundled SVG icons in a single chosen colour and keeps the results. appIconPixmap
 * does the work: it looks in QPixmapCache first and, on a miss, draws the SVG through a renderer
 * kept per icon, recolours it and stores it. appIconIcon and paintAppIcon are built on it, so they
 * share cache entries when icon, pixel size, colour and ratio agree.
 */
#include "ui/Icons.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace quoven {

namespace {

QString resourceOf(AppIcon icon)
{
    // There is no default case, so a compiler that checks enum switches can point out an icon
    // added without a path; a value outside the enum gets an empty path.
    switch (icon) {
    case AppIcon::check: return QStringLiteral(":/assets/icons/check.svg");
    case AppIcon::chevronDown: return QStringLiteral(":/assets/icons/chevron_down.svg");
    case AppIcon::error: return QStringLiteral(":/assets/icons/error.svg");
    case AppIcon::eye: return QStringLiteral(":/assets/icons/eye.svg");
    case AppIcon::eyeOff: return QStringLiteral(":/assets/icons/eye_off.svg");
    case AppIcon::info: return QStringLiteral(":/assets/icons/info.svg");
    case AppIcon::inventory: return QStringLiteral(":/assets/icons/nav/inventory_2.svg");
    case AppIcon::language: return QStringLiteral(":/assets/icons/language.svg");
    case AppIcon::location: return QStringLiteral(":/assets/icons/location.svg");
    case AppIcon::person: return QStringLiteral(":/assets/icons/person.svg");
    case AppIcon::phone: return QStringLiteral(":/assets/icons/phone.svg");
    case AppIcon::plus: return QStringLiteral(":/assets/icons/nav/plus.svg");
    case AppIcon::search: return QStringLiteral(":/assets/icons/search.svg");
    case AppIcon::warning: return QStringLiteral(":/assets/icons/warning.svg");
    case AppIcon::list: return QStringLiteral(":/assets/icons/nav/checklist.svg");
    case AppIcon::history: return QStringLiteral(":/assets/icons/history.svg");
    case AppIcon::send: return QStringLiteral(":/assets/icons/send.svg");
    case AppIcon::sync: return QStringLiteral(":/assets/icons/sync.svg");
    case AppIcon::cart: return QStringLiteral(":/assets/icons/nav/shopping_cart.svg");
    case AppIcon::print: return QStringLiteral(":/assets/icons/print.svg");
    case AppIcon::download: return QStringLiteral(":/assets/icons/download.svg");
    case AppIcon::qrCode: return QStringLiteral(":/assets/icons/nav/qr_code_2.svg");
    case AppIcon::group: return QStringLiteral(":/assets/icons/nav/group.svg");
    case AppIcon::ticket: return QStringLiteral(":/assets/icons/nav/ticket.svg");
    case AppIcon::refresh: return QStringLiteral(":/assets/icons/nav/refresh.svg");
    }
    return {};
}

QSvgRenderer &rendererOf(AppIcon icon)
{
    // Owned here so they go with the process instead of leaking at exit.
    static std::unordered_map<int, std::unique_ptr<QSvgRenderer>> renderers;
    // operator[] adds an empty slot for a new icon, filled on first use. The returned reference
    // survives later insertions, since the renderer itself lives on the heap.
    std::unique_ptr<QSvgRenderer> &renderer = renderers[int(icon)];
    if (!renderer)
        renderer = std::make_unique<QSvgRenderer>(resourceOf(icon));
    return *renderer;
}

}  // namespace

QPixmap appIconPixmap(AppIcon icon, double size, const QColor &colour, qreal devicePixelRatio)
{
    // Rounded up to whole device pixels (15 at 1.25 is 18.75, so 19) and at least 1, so a size of
    // 0 still gives a valid image.
    const int px = std::max(1, int(std::ceil(size * devicePixelRatio)));
    // Icons are drawn on every repaint: render each size and colour once.
    const QString key = QStringLiteral("quoven-icon:%1:%2:%3:%4")
                            .arg(int(icon))
                            .arg(px)
                            .arg(colour.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and SourceIn below depends on the undrawn ones
    // having zero alpha.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        rendererOf(icon).render(&painter, QRectF(0, 0, px, px));
        // The drawings are single-colour shapes: recolour what was drawn.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn keeps the drawn alpha, soft edges included, and takes the colour from the fill.
        painter.fillRect(image.rect(), colour);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio is stored with the cached pixmap, which is why the key holds it beside the pixel
    // count: 32 at ratio 1 and 16 at ratio 2 both make 32 pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon appIconIcon(AppIcon icon, double size, const QColor &colour)
{
    QIcon result;
    result.addPixmap(appIconPixmap(icon, size, colour, 1.0));
    result.addPixmap(appIconPixmap(icon, size, colour, 2.0));
    return result;
}

void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &rect, const QColor &colour)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Only the width sets the size; the square pixmap goes to the top left, so a taller rect
    // leaves space below.
    const QPixmap pixmap = appIconPixmap(icon, rect.width(), colour, dpr);
    painter.drawPixmap(rect.topLeft(), pixmap);
}

}  // namespace quoven
