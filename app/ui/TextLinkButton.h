#pragma once

#include "ui/PressScaleButton.h"

#include <QColor>

namespace quoven {

// An underlined text link (#0B5C61, 13, weight 600), left-aligned, at least
// 44 px tall, reacting to presses anywhere in its box.
class TextLinkButton : public PressScaleButton
{
    Q_OBJECT
public:
    TextLinkButton(QString text, std::function<void()> onTap, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setLook(const QColor &colour, double px, int weight);
    // Underlined only while the pointer is over it (else always).
    void setUnderlineOnHover(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont linkFont() const;

    QString m_text;
    QColor m_colour;
    double m_px = 13;
    int m_weight = 600;
    bool m_underlineOnHover = false;
};

}  // namespace quoven
