#pragma once

#include <QLabel>

namespace quoven {

// Plain text wrapped over at most `maxLines` lines; the last line shown ends
// in an ellipsis when the text goes on. text() stays the whole text.
class ZnsClampedLabel final : public QLabel
{
    Q_OBJECT
public:
    ZnsClampedLabel(const QString &text, const QFont &font, const QColor &colour, int maxLines,
                    QWidget *parent = nullptr);

    // The lines drawn at `width`.
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maxLines;
};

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
