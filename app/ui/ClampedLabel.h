#pragma once

#include <QLabel>

namespace quoven {

// Plain text wrapped over at most `maxLines` lines; the last line shown ends
// in an ellipsis when the text goes on. text() stays the whole text.
class ClampedLabel final : public QLabel
{
    Q_OBJECT
public:
    ClampedLabel(const QString &text, const QFont &font, const QColor &colour, int maxLines,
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

}  // namespace quoven
