#pragma once

#include <QLabel>

namespace quoven {

// One line of plain text whose font shrinks (down to a third) until it fits
// the width; text() stays the whole text.
class ZnsShrinkLabel final : public QLabel
{
    Q_OBJECT
public:
    ZnsShrinkLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);

    // The font size the text is drawn in at the current width.
    double shownPixelSize() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
