/*
 * Turns icon names into SVG renderers and then into tinted pixmaps. Painting asks for a pixmap,
 * which comes from QPixmapCache or is drawn by the name's renderer, and the renderer is loaded
 * from a checked resource path on first use. Failure travels the same way back: an empty path
 * becomes a null renderer, then a null pixmap, then false.
 */
#include "ui/NamedIcons.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

namespace quoven {

namespace {

QSvgRenderer *namedIconRenderer(const QString &name)
{
    // Loaded once per name; a missing file is remembered as missing.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.constFind(name);
    if (found != renderers.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> renderer;
    const QString path = namedIconResource(name);
    if (!path.isEmpty()) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid())
            renderer.reset();
    }
    // A null renderer is stored too, so a bad name costs one lookup of the file. The hash keeps
    // ownership and drops nothing, which keeps the returned pointers valid.
    renderers.insert(name, renderer);
    return renderer.get();
}

}  // namespace

QString namedIconResource(const QString &name)
{
    // Only plain icon words: a name never reaches outside the icon folder.
    if (name.isEmpty())
        return {};
    for (const QChar c : name) {
        // Slashes, dots and capitals are refused, so a name like "../x" yields an empty path
        // before any file is looked up.
        if (!(c.isLower() && c.unicode() < 128) && !c.isDigit() && c != u'_')
            return {};
    }
    const QString path = QStringLiteral(":/assets/icons/nav/") + name + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

bool hasNamedIcon(const QString &name)
{
    return namedIconRenderer(name) != nullptr;
}

QPixmap namedIconPixmap(const QString &name, double size, const QColor &colour, qreal devicePixelRatio)
{
    QSvgRenderer *renderer = namedIconRenderer(name);
    if (!renderer)
        return {};
    // Rounded up to whole device pixels, at least one: 14 at a ratio of 1.25 is 17.5 and becomes
    // 18.
    const int px = std::max(1, int(std::ceil(size * devicePixelRatio)));
    // The ratio is in the key beside the pixel size because 20 at 2.0 and 40 at 1.0 are both 40
    // px, yet differ in logical size.
    const QString key = QStringLiteral("quoven-named-icon:%1:%2:%3:%4")
                            .arg(name)
                            .arg(px)
                            .arg(colour.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer->render(&painter, QRectF(0, 0, px, px));
        // Single-colour drawings: recolour what was drawn.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn keeps the coverage already drawn and replaces its colour, so smooth edges
        // survive.
        painter.fillRect(image.rect(), colour);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

bool paintNamedIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &colour)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Only the width sets the size: the icon is a square at the top left of `rect`, whatever its
    // height.
    const QPixmap pixmap = namedIconPixmap(name, rect.width(), colour, dpr);
    if (pixmap.isNull())
        return false;
    painter.drawPixmap(rect.topLeft(), pixmap);
    return true;
}

}  // namespace quoven
