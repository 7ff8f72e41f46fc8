#include "ui/CoverPicture.h"

#include "ui/PaintedControls.h"
#include "ui/DishMonogram.h"
#include "ui/ImageLoader.h"
#include "ui/NamedIcons.h"
#include "ui/theme/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quoven {

struct CoverPictureLoad
{
    // Holds the picture by QPointer (it may be gone when the load ends) and,
    // being detached, catches everything itself.
    static QCoro::Task<> run(QPointer<CoverPicture> picture, ImageLoader *loader, QUrl url, quint64 generation)
    {
        QImage image;
        try {
            image = co_await loader->load(url);
        } catch (...) {
            // A failed load is passed on as a null image, which paints the same as one still under
            // way.
            image = QImage();
        }
        if (picture)
            picture->arrived(generation, image);
    }
};

QPixmap coverPixmap(const QImage &image, QSize wanted, qreal ratio)
{
    // A 400 × 200 image for a wanted 100 × 100 is scaled to 200 × 100, then cropped from x = 50.
    // The wanted size is in device pixels; the ratio set below makes the pixmap draw at its
    // logical size.
    const QImage scaled = image.scaled(wanted, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((scaled.width() - wanted.width()) / 2, (scaled.height() - wanted.height()) / 2, wanted.width(),
                     wanted.height());
    QPixmap shown = QPixmap::fromImage(scaled.copy(crop));
    shown.setDevicePixelRatio(ratio);
    return shown;
}

void paintMissingPicture(QPainter &p, const QRectF &box, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, palette::hoverFill);
    // The sign takes 45 % of the shorter side, up to 28: a 40 × 60 box gives 18.
    const double side = std::min(28.0, std::min(box.width(), box.height()) * 0.45);
    paintNamedIcon(p, QStringLiteral("broken_image"),
                   QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), palette::muted);
}

CoverPicture::CoverPicture(QString address, QString name, double radius, double letterSize, QWidget *parent)
    : QWidget(parent)
    , m_address(address.trimmed())
    , m_name(std::move(name))
    , m_radius(radius)
    , m_letterSize(letterSize)
    , m_loader(sharedImageLoader())
{
    reload();
}

void CoverPicture::setImageLoader(ImageLoader *loader)
{
    // The loader is not owned. With null nothing is fetched, and an address that is set shows as
    // broken.
    m_loader = loader;
    reload();
}

CoverPicture::Shown CoverPicture::shown() const
{
    if (m_address.isEmpty())
        return Shown::monogram;
    return m_image.isNull() ? Shown::broken : Shown::image;
}

void CoverPicture::reload()
{
    // Raised even when no load follows, so a result still on its way from an earlier call is
    // dropped.
    ++m_generation;
    m_image = QImage();
    m_shown = QPixmap();
    update();
    if (m_address.isEmpty() || !m_loader || !isLoadableImageUrl(m_address))
        return;
    [[maybe_unused]] auto task = CoverPictureLoad::run(QPointer<CoverPicture>(this), m_loader,
                                                       QUrl(m_address, QUrl::StrictMode), m_generation);
}

void CoverPicture::arrived(quint64 generation, const QImage &image)
{
    // If reload moved from generation 1 to 2 in the meantime, the late result of 1 must not
    // replace the newer state.
    if (generation != m_generation)
        return;
    m_image = image;
    // Dropping the fitted pixmap forces a new fit even though the box size is unchanged.
    m_shown = QPixmap();
    update();
}

void CoverPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_address.isEmpty()) {
        paintDishMonogram(p, box, m_name, m_radius, m_letterSize);
        return;
    }
    if (m_image.isNull()) {
        paintMissingPicture(p, box, m_radius);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    // Cover: scaled to fill and cropped around the centre, once per size.
    const qreal ratio = devicePixelRatioF();
    // Includes the pixel ratio, so moving to a screen with another scale also refits the picture.
    const QSize wanted = (box.size() * ratio).toSize();
    if (m_shownSize != wanted || m_shown.isNull()) {
        m_shown = coverPixmap(m_image, wanted, ratio);
        m_shownSize = wanted;
    }
    p.setClipPath(shape);
    p.drawPixmap(box.topLeft(), m_shown);
}

}  // namespace quoven
