#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace quoven {

class ImageLoader;

// A picture cropped to cover a rounded box, fetched through the kit's image
// loader (http and https addresses only; any other address counts as one
// that cannot be shown). While it is not there, or cannot be shown, a
// broken-picture sign on a light grey fill; with no address at all, the
// named thing's monogram tile.
class CoverPicture final : public QWidget
{
    Q_OBJECT
public:
    CoverPicture(QString address, QString name, double radius, double letterSize, QWidget *parent = nullptr);

    enum class Shown { image, broken, monogram };
    Shown shown() const;
    void setImageLoader(ImageLoader *loader);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct CoverPictureLoad;
    void reload();
    void arrived(quint64 generation, const QImage &image);

    QString m_address;
    QString m_name;
    double m_radius;
    double m_letterSize;
    ImageLoader *m_loader;
    QImage m_image;
    QPixmap m_shown;  // m_image fitted to the box, for painting
    QSize m_shownSize;
    quint64 m_generation = 0;
};

}  // namespace quoven
