/*
 * Draws a round avatar that starts as initials and changes to a photo once one has been fetched.
 * Setting the address or the loader goes through reload, which clears the photo, raises the
 * generation and starts a detached load. The load hands its result, or a null image on failure, to
 * photoArrived together with the generation it started with, and only a matching one is kept.
 * Painting then depends on one thing: whether the held photo is null.
 */
#include "ui/InitialsAvatar.h"

#include "ui/theme/TypeRamp.h"
#include "ui/ImageLoader.h"
#include "ui/Initials.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcUiImages)

namespace quoven {

struct AvatarPhotoLoad
{
    // A free coroutine: it holds the avatar by QPointer and checks it after
    // the wait, since the avatar may be gone by then. Detached, so it catches
    // everything itself.
    static QCoro::Task<> run(QPointer<InitialsAvatar> avatar, ImageLoader *loader, QUrl url, quint64 generation)
    {
        try {
            QImage image = co_await loader->load(url);
            if (avatar)
                avatar->photoArrived(generation, image);
        } catch (const std::exception &e) {
            qCDebug(lcUiImages).noquote() << "[ui] không tải được ảnh đại diện:" << e.what();
            if (avatar)
                avatar->photoArrived(generation, QImage());
        } catch (...) {
            if (avatar)
                avatar->photoArrived(generation, QImage());
        }
    }
};

void paintInitialsFace(QPainter &painter, const QRectF &circle, const QColor &fill, const QString &text)
{
    // The save and restore keep the caller's pen, brush and font as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    // The text size follows the circle: 36 across gives 36 * 0.38 = 13.68.
    painter.setFont(appFont(circle.width() * 0.38, 700));
    painter.drawText(circle, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

InitialsAvatar::InitialsAvatar(const QString &name, const QString &photoUrl, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_photoUrl(photoUrl)
    , m_diameter(diameter)
    , m_loader(sharedImageLoader())
{
    setFixedSize(diameter, diameter);
    setAccessibleName(name);
    reload();
}

void InitialsAvatar::setName(const QString &name)
{
    // The photo depends on the address alone, so a new name needs a repaint and no new load.
    // Initials set by setInitialsText outlast it.
    m_name = name;
    setAccessibleName(name);
    update();
}

void InitialsAvatar::setPhotoUrl(const QString &photoUrl)
{
    if (photoUrl == m_photoUrl)
        return;
    m_photoUrl = photoUrl;
    reload();
}

void InitialsAvatar::setDiameter(int diameter)
{
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
    update();
}

void InitialsAvatar::setImageLoader(ImageLoader *loader)
{
    m_loader = loader;
    reload();
}

QString InitialsAvatar::initials() const
{
    return m_initials.isEmpty() ? avatarInitials(m_name) : m_initials;
}

void InitialsAvatar::setInitialsText(const QString &initials)
{
    m_initials = initials;
    update();
}

QColor InitialsAvatar::colour() const
{
    return avatarColour(m_name);
}

QSize InitialsAvatar::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

void InitialsAvatar::reload()
{
    // Raised before the early returns, so that clearing the address also makes a load still under
    // way out of date. For example, the first address loads as generation 1 and a second as 2; a
    // late answer carrying 1 is then dropped.
    ++m_generation;
    m_photo = QImage();
    update();
    const QString address = m_photoUrl.trimmed();
    // With no address, no loader or a refused address, photoSettled isn't emitted; it reports only
    // loads that were started.
    if (address.isEmpty() || !m_loader)
        return;
    if (!isLoadableImageUrl(address)) {
        // Anything but http(s) keeps the initials.
        qCDebug(lcUiImages).noquote() << "[ui] bỏ qua địa chỉ ảnh không phải http(s)";
        return;
    }
    // The task object is dropped at the end of this method while the coroutine runs on, which is
    // why run takes a guarded pointer and a copy of the generation.
    [[maybe_unused]] auto task = AvatarPhotoLoad::run(QPointer<InitialsAvatar>(this), m_loader,
                                                      QUrl(address, QUrl::StrictMode), m_generation);
}

void InitialsAvatar::photoArrived(quint64 generation, const QImage &image)
{
    if (generation != m_generation)
        return;  // an answer for an earlier address
    m_photo = image;
    update();
    Q_EMIT photoSettled(!image.isNull());
}

void InitialsAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, m_diameter, m_diameter);
    if (!m_photo.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Cover: fill the circle, cropping the longer side.
        const QSizeF scaled = QSizeF(m_photo.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // A 100x50 photo in a 36 px circle scales to 72x36 and, once centred, spans x from -18 to
        // 54, so 18 px are cut from each side.
        QRectF target(QPointF(0, 0), scaled);
        target.moveCenter(circle.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_photo);
        return;
    }
    paintInitialsFace(painter, circle, colour(), initials());
}

}  // namespace quoven
