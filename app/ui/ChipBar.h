#pragma once

#include <QColor>
#include <QWidget>

class QScrollArea;

namespace quoven {

class EdgeFade;

// A horizontal strip of chips that scrolls sideways (wheel, scroll bar-less
// drag with the mouse), with a fade over each edge behind which more chips
// lie. A fade is min(24, 0.45 × viewport width) wide.
class ChipBar final : public QWidget
{
    Q_OBJECT
public:
    // Takes `child` (the row of chips). No background: #F8FAFC.
    explicit ChipBar(QWidget *child, QColor background = QColor(0xF8, 0xFA, 0xFC), QWidget *parent = nullptr);

    bool showStartFade() const { return m_showStart; }
    bool showEndFade() const { return m_showEnd; }
    int viewportWidth() const { return m_viewportWidth; }
    int fadeWidth() const;
    QScrollArea *scrollView() const { return m_scroll; }
    EdgeFade *startFade() const { return m_startFade; }
    EdgeFade *endFade() const { return m_endFade; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFades();
    void placeFades();

    QScrollArea *m_scroll;
    QWidget *m_child;
    EdgeFade *m_startFade;
    EdgeFade *m_endFade;
    bool m_showStart = false;
    bool m_showEnd = false;
    int m_viewportWidth = 0;
    bool m_dragging = false;
    int m_dragStartX = 0;
    int m_dragStartValue = 0;
};

}  // namespace quoven
