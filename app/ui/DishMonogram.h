#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace quoven {

struct MonogramColours
{
    QColor dark;
    QColor light;
    bool operator==(const MonogramColours &) const = default;
};

// The first code point of `name`, upper-cased; "?" for an empty name.
QString dishMonogramLetter(const QString &name);
// Entry hash mod 8 of the table, hash = (hash × 31 + code point) & 0x7FFFFFFF.
int dishMonogramEntry(const QString &name);
MonogramColours dishMonogramColours(const QString &name);

// Paints the tile below into `box` (for painted lists without a widget per
// tile).
void paintDishMonogram(QPainter &painter, const QRectF &box, const QString &name, double radius, double fontSize);

// The tile that stands in for a dish without a photo: a diagonal gradient
// of the name's colour pair with its letter in white at 42 %.
class DishMonogram final : public QWidget
{
    Q_OBJECT
public:
    DishMonogram(QString name, int height, double radius, double fontSize, QWidget *parent = nullptr);

    QString letter() const { return dishMonogramLetter(m_name); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    double m_radius;
    double m_fontSize;
};

}  // namespace quoven
