#pragma once

#include <QImage>
#include <QWidget>

namespace quoven {

class ImageLoader;

// A person's round avatar: the photo when its address (http or https only)
// loads, else the initials in white on the name's avatar colour.
class InitialsAvatar : public QWidget
{
    Q_OBJECT
public:
    InitialsAvatar(const QString &name, const QString &photoUrl = {}, int diameter = 36, QWidget *parent = nullptr);

    void setName(const QString &name);
    // Shows these initials instead of the avatar rule's (where a place names
    // its own rule, as the signed-in user's avatars do); "" for the rule's.
    void setInitialsText(const QString &initials);
    void setPhotoUrl(const QString &photoUrl);
    void setDiameter(int diameter);
    // The loader of the photo; the shared one by default, none: initials only.
    void setImageLoader(ImageLoader *loader);

    QString name() const { return m_name; }
    QString initials() const;
    QColor colour() const;
    // True while the photo is shown instead of the initials.
    bool showsPhoto() const { return !m_photo.isNull(); }
    int diameter() const { return m_diameter; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The photo arrived, or loading it failed (the initials stay).
    void photoSettled(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct AvatarPhotoLoad;
    void reload();
    void photoArrived(quint64 generation, const QImage &image);

    QString m_name;
    QString m_initials;
    QString m_photoUrl;
    int m_diameter;
    ImageLoader *m_loader;
    QImage m_photo;
    quint64 m_generation = 0;
};

// Paints a circle of `diameter` at `origin` holding `text` centred in white,
// bold, at 0.38 of the diameter (the initials face of avatars and the store
// monogram).
void paintInitialsFace(QPainter &painter, const QRectF &circle, const QColor &fill, const QString &text);

}  // namespace quoven
