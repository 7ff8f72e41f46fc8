/*
 * Draws line icons into a box given by the caller, wraps one in a button, and shows pictures from
 * an address clipped to a rounded box. A picture widget starts its load while it is being
 * constructed; the detached coroutine reports back through pictureArrived, which stores the result
 * and asks for a repaint. Painting looks only at whether an image is held, so loading, an empty
 * address and a failure look the same on screen and differ only in failed().
 */
#include "support/ui/MarketingWidgets.h"

#include "support/MarketingLog.h"
#include "ui/ImageLoader.h"
#include "ui/Icons.h"
#include "ui/NamedIcons.h"

#include <QCoro/QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace quoven {

namespace {

// Holds the picture by QPointer: it may be gone when the load ends.
// Detached, so it catches everything itself.
QCoro::Task<> loadEventPicture(QPointer<EventPicture> picture, ImageLoader *loader, QUrl url)
{
    // Stays null when the load throws, and that null image is how pictureArrived learns of the
    // failure.
    QImage image;
    try {
        // Built before the co_await: with GCC 12 a picture answered from the
        // loader's cache at once came back empty when the task was a
        // temporary of the co_await expression.
        QCoro::Task<QImage> load = loader->load(url);
        image = co_await load;
    } catch (const std::exception &e) {
        qCDebug(lcMarketing).noquote() << "[marketing] không tải được ảnh banner:" << e.what();
    } catch (...) {
        qCDebug(lcMarketing).noquote() << "[marketing] không tải được ảnh banner";
    }
    if (picture)
        picture->pictureArrived(image);
}

}  // namespace

// Shapes are given as fractions of the box, and both axes are scaled by its width, so the box is
// expected to be square. In an 18 px box at (8, 8), at(0.5, 0.5) is (17, 17). The cases without
// strokes of their own pass the same box and colour on to the shared icon painters.
void paintMarketingGlyph(QPainter &p, MarketingGlyph glyph, const QRectF &box, const QColor &colour)
{
    // Paired with the restore() at the end, which keeps the pen, brush and hint out of the
    // caller's later drawing; each case therefore leaves by break, not by return.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = box.width();
    const QPointF o = box.topLeft();
    auto at = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };
    // The stroke grows with the icon but never gets thinner than 1.5: an 18 px box gives about
    // 1.64, and anything below 16.5 px stays at 1.5.
    QPen pen(colour, std::max(1.5, s / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case MarketingGlyph::edit: {
        QPainterPath path;
        path.moveTo(at(0.2, 0.8));
        path.lineTo(at(0.22, 0.64));
        path.lineTo(at(0.66, 0.2));
        path.lineTo(at(0.8, 0.34));
        path.lineTo(at(0.36, 0.78));
        path.closeSubpath();
        p.drawPath(path);
        // Both ends lie on the long edges of the outline, so the line crosses the shaft exactly.
        p.drawLine(at(0.56, 0.3), at(0.7, 0.44));
        break;
    }
    case MarketingGlyph::left:
        p.drawLine(at(0.62, 0.22), at(0.34, 0.5));
        p.drawLine(at(0.34, 0.5), at(0.62, 0.78));
        break;
    case MarketingGlyph::right:
        p.drawLine(at(0.38, 0.22), at(0.66, 0.5));
        p.drawLine(at(0.66, 0.5), at(0.38, 0.78));
        break;
    case MarketingGlyph::clock:
        p.drawEllipse(QRectF(at(0.14, 0.14), at(0.86, 0.86)));
        p.drawLine(at(0.5, 0.3), at(0.5, 0.5));
        p.drawLine(at(0.5, 0.5), at(0.64, 0.6));
        break;
    case MarketingGlyph::copy: paintNamedIcon(p, QStringLiteral("copy"), box, colour); break;
    case MarketingGlyph::remove: paintNamedIcon(p, QStringLiteral("delete_forever"), box, colour); break;
    case MarketingGlyph::calendar: paintNamedIcon(p, QStringLiteral("calendar_month"), box, colour); break;
    case MarketingGlyph::close: paintNamedIcon(p, QStringLiteral("close"), box, colour); break;
    case MarketingGlyph::add: paintNamedIcon(p, QStringLiteral("plus"), box, colour); break;
    case MarketingGlyph::info: paintAppIcon(p, AppIcon::info, box, colour); break;
    }
    p.restore();
}

// The button shows no text, so the tooltip also serves as its semantic label. The fixed size
// policy holds it at sizeHint().
MarketingIconButton::MarketingIconButton(MarketingGlyph glyph, const QString &tooltip, QColor colour,
                                         std::function<void()> onPressed, double iconSize, QWidget *parent)
    : PressScaleButton(parent)
    , m_glyph(glyph)
    , m_colour(colour)
    , m_iconSize(iconSize)
{
    setToolTip(tooltip);
    setSemanticLabel(tooltip);
    setClickCursor(true);
    setOnPressed(std::move(onPressed));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MarketingIconButton::sizeHint() const
{
    // The default 18 px icon gives a side of 34; a fractional size is cut down, so 18.5 gives 34
    // as well.
    const int side = int(m_iconSize + 16);
    return {side, side};
}

void MarketingIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF box((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    paintMarketingGlyph(p, m_glyph, box, m_colour);
}

// An empty address leaves failed() false, because nothing was tried. A missing loader or an
// address that cannot be loaded sets it at once, without starting a load.
EventPicture::EventPicture(const QString &url, double radius, Fallback fallback, QWidget *parent)
    : QWidget(parent)
    , m_url(url.trimmed())
    , m_radius(radius)
    , m_fallback(std::move(fallback))
{
    ImageLoader *loader = sharedImageLoader();
    if (m_url.isEmpty())
        return;
    if (!loader || !isLoadableImageUrl(m_url)) {
        m_failed = true;
        return;
    }
    // QCoro tasks start running at once, so a load that finishes without suspending calls
    // pictureArrived inside this constructor. That is why this comes last, after the members are
    // set.
    [[maybe_unused]] auto task = loadEventPicture(QPointer<EventPicture>(this), loader, QUrl(m_url));
}

void EventPicture::pictureArrived(const QImage &image)
{
    m_image = image;
    m_failed = image.isNull();
    update();
}

void EventPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    // The clip stays on for the whole paint, so the fallback and the overlay get the rounded
    // corners too.
    clip.addRoundedRect(box, m_radius, m_radius);
    p.setClipPath(clip);
    if (!m_image.isNull()) {
        // Scales until both sides cover the box, then centres the surplus. A 400x200 image in a
        // 100x100 box becomes 200x100 with its left edge at -50, so 50 px are cut off on each
        // side.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, m_image);
    } else if (m_fallback) {
        m_fallback(p, box);
    }
    paintOverlay(p, box);
}

}  // namespace quoven
