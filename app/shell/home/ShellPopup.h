#pragma once

#include <QColor>
#include <QPointer>
#include <chrono>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

// A modal layer over the window: a barrier (tapping it dismisses) and one
// piece of content, placed centred, along the bottom or left edge, or next
// to an anchor (flyouts). The result is a text or none (dismissed); the
// close callback runs after the current event, and not at all when the
// widget that opened the layer is gone by then.
class ShellPopup : public QWidget
{
    Q_OBJECT
public:
    enum class Placement { centre, fill, bottom, left, belowAnchor, aboveAnchor };
    struct Options
    {
        Placement placement = Placement::centre;
        QColor barrier = QColor(0, 0, 0, 102);  // black at 40 %
        QString barrierLabel;
        QPointer<QWidget> anchor;                // for the anchored placements
        Qt::Alignment anchorAlignment = Qt::AlignLeft;
        // A bottom sheet slides up from one sheet height below over this
        // time (through motionDuration: at once when motion is reduced).
        std::chrono::milliseconds slideIn{0};
    };
    using Closed = std::function<void(const std::optional<QString> &result)>;

    static ShellPopup *open(QWidget *from, QWidget *content, Options options, Closed onClosed = {});

    // Closes with a result (none: dismissed). Only the first call counts.
    void finish(std::optional<QString> result);
    QWidget *content() const { return m_content; }
    // The frame that holds the content: it scrolls when the content is
    // taller than the window leaves room for.
    QScrollArea *frame() const { return m_frame; }

    // The open layers over a window, topmost last.
    static QList<ShellPopup *> openOn(const QWidget *window);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShellPopup(QWidget *window, QWidget *from, QWidget *content, Options options, Closed onClosed);
    void place();

    QPointer<QWidget> m_from;
    QWidget *m_content;
    QScrollArea *m_frame = nullptr;
    bool m_slid = false;
    Options m_options;
    Closed m_onClosed;
    bool m_finished = false;
};

}  // namespace quoven
