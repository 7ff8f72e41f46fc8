#pragma once

#include "orders/QrModules.h"

#include <QColor>
#include <QWidget>

namespace quoven {

// A text painted as a QR code filling the square: square modules in one
// colour on white, no quiet zone. Paints nothing for a text that does not fit.
class TableQrView final : public QWidget
{
    Q_OBJECT
public:
    TableQrView(const QString &text, int side, const QColor &colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_colour;
    QrModules m_modules;
};

}  // namespace quoven
