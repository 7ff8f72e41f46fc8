#pragma once

#include <QColor>
#include <QWidget>

namespace quoven {

// A gradient from `colour` at one edge to transparent at the other, laid
// over a strip's edge to hint that more content scrolls there. Never takes
// pointer events; draws nothing while hidden.
class EdgeFade final : public QWidget
{
    Q_OBJECT
public:
    EdgeFade(bool atStart, QColor colour, QWidget *parent = nullptr);

    bool atStart() const { return m_atStart; }
    bool isFadeVisible() const { return m_visible; }
    void setFadeVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_atStart;
    bool m_visible = false;
    QColor m_colour;
};

}  // namespace quoven
