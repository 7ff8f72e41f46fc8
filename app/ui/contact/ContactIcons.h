#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

namespace quoven {

// The icons of the contact blocks. Mail and copy are drawn here; phone,
// person and the tick come from the kit's icon set.
enum class ContactIcon { mail, phone, person, copy, check };

void paintContactIcon(QPainter &painter, ContactIcon icon, const QRectF &rect, const QColor &colour);

// A fixed-size square showing one contact icon.
class ContactIconView : public QWidget
{
    Q_OBJECT
public:
    ContactIconView(ContactIcon icon, int size, const QColor &colour, QWidget *parent = nullptr);
    ContactIcon icon() const { return m_icon; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContactIcon m_icon;
    QColor m_colour;
};

}  // namespace quoven
