/*
 * Lays a child widget over the whole window and shows the content in a scrolling frame on top of
 * it, so that presses beside the frame reach the layer and dismiss it. open creates, shows and
 * focuses the layer; place computes the frame's rectangle at the start and again on each resize of
 * the window. Every way of closing goes through finish, which hides the layer, schedules its
 * deletion and queues the close callback on the widget that opened it.
 */
#include "shell/home/ShellPopup.h"

#include "ui/theme/Motion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

namespace quoven {

ShellPopup *ShellPopup::open(QWidget *from, QWidget *content, Options options, Closed onClosed)
{
    QWidget *window = from->window();
    auto *popup = new ShellPopup(window, from, content, std::move(options), std::move(onClosed));
    popup->show();
    popup->raise();
    // Without the focus, Escape would not arrive in keyPressEvent.
    popup->setFocus(Qt::PopupFocusReason);
    return popup;
}

ShellPopup::ShellPopup(QWidget *window, QWidget *from, QWidget *content, Options options, Closed onClosed)
    : QWidget(window)
    , m_from(from)
    , m_content(content)
    , m_options(std::move(options))
    , m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("shellPopup"));
    setAccessibleName(m_options.barrierLabel);
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new QScrollArea(this);
    m_frame->setObjectName(QStringLiteral("shellPopupFrame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frame->setWidgetResizable(true);
    m_frame->setStyleSheet(QStringLiteral("QScrollArea#shellPopupFrame, QScrollArea#shellPopupFrame > QWidget > QWidget"
                                          " { background: transparent; }"));
    m_frame->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the content, which is therefore deleted together with the
    // layer.
    m_frame->setWidget(content);
    content->show();
    // No layout sizes the layer, so it has to watch the window to follow its size.
    window->installEventFilter(this);
    place();
}

QList<ShellPopup *> ShellPopup::openOn(const QWidget *window)
{
    QList<ShellPopup *> open;
    for (ShellPopup *p : window->findChildren<ShellPopup *>(Qt::FindDirectChildrenOnly)) {
        // A finished layer stays a child of the window until its deferred deletion runs, so it is
        // filtered out here.
        if (!p->m_finished)
            open.append(p);
    }
    return open;
}

void ShellPopup::finish(std::optional<QString> result)
{
    if (m_finished)
        return;
    // Set before anything else happens, so a second call returns early and the callback is queued
    // at most once.
    m_finished = true;
    hide();
    deleteLater();
    if (!m_onClosed || !m_from)
        return;
    // The lambda owns the callback and the result, so it doesn't need the popup, which may be
    // deleted by then. Qt drops the queued call if the receiver, the opening widget, is destroyed
    // first.
    QMetaObject::invokeMethod(
        m_from.data(), [cb = std::move(m_onClosed), result] { cb(result); }, Qt::QueuedConnection);
}

void ShellPopup::place()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    // A flyout stays inside the window: 8 px from its sides, 12 from the top
    // and bottom, scrolling when it is taller than that leaves.
    constexpr int sideMargin = 8;
    QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    // A fixed width also counts as a minimum width, so a card fixed at 360 gets at least 360 here
    // even if its hint is narrower.
    if (m_content->minimumWidth() > 0)
        hint.setWidth(std::max(hint.width(), m_content->minimumWidth()));
    // Wrapped text needs the height of the width it gets, which the plain
    // size hint guesses from another width: the card would be cut under its
    // buttons and scroll.
    if (m_content->hasHeightForWidth()) {
        const int shownWidth = std::min(hint.width(), std::max(0, width() - 2 * sideMargin));
        if (const int needed = m_content->heightForWidth(shownWidth); needed > 0)
            hint.setHeight(std::max(needed, m_content->minimumSizeHint().height()));
    }
    // The 24 is the top and bottom margin of 12 each: in a window 600 high, content above 576
    // scrolls, and the frame is widened so that the scroll bar doesn't take its width from the
    // content.
    const bool tooTall = hint.height() > height() - 24;
    if (tooTall)
        hint.setWidth(hint.width() + m_frame->verticalScrollBar()->sizeHint().width());
    hint = hint.boundedTo(QSize(std::max(0, width() - 2 * sideMargin), std::max(0, height() - 24)));
    QRect r(QPoint(0, 0), hint);
    switch (m_options.placement) {
    case Placement::centre:
        r.moveCenter(rect().center());
        break;
    case Placement::fill:
        r = rect();
        break;
    case Placement::bottom:
        r.setWidth(width());
        r.moveBottomLeft(rect().bottomLeft());
        break;
    case Placement::left:
        r.setHeight(height());
        r.moveTopLeft(QPoint(0, 0));
        break;
    case Placement::belowAnchor:
    case Placement::aboveAnchor: {
        QRect a;
        // With no anchor, or one already deleted, the rectangle stays null and the clamping below
        // puts the frame at the top left margins.
        if (m_options.anchor)
            a = QRect(m_options.anchor->mapTo(window, QPoint(0, 0)), m_options.anchor->size());
        int x = a.left();
        if (m_options.anchorAlignment & Qt::AlignRight)
            x = a.right() - r.width();
        else if (m_options.anchorAlignment & Qt::AlignHCenter)
            x = a.center().x() - r.width() / 2;
        const int y = m_options.placement == Placement::belowAnchor ? a.bottom() + 4 : a.top() - r.height() - 4;
        int top = y;
        // No room below (or above): flip to the other side, else shift.
        if (m_options.placement == Placement::belowAnchor && y + r.height() > height() - 12 && a.top() - r.height() - 4 >= 12)
            top = a.top() - r.height() - 4;
        else if (m_options.placement == Placement::aboveAnchor && y < 12 && a.bottom() + 4 + r.height() <= height() - 12)
            top = a.bottom() + 4;
        // The inner max keeps the upper bound from falling below the lower one in a small window,
        // which std::clamp does not allow.
        r.moveTo(std::clamp(x, sideMargin, std::max(sideMargin, width() - r.width() - sideMargin)),
                 std::clamp(top, 12, std::max(12, height() - r.height() - 12)));
        break;
    }
    }
    m_frame->setGeometry(r);
    // place runs again on resizes; m_slid keeps the sheet from sliding in a second time.
    if (m_slid || m_options.placement != Placement::bottom || m_options.slideIn.count() <= 0)
        return;
    m_slid = true;
    const auto duration = motionDuration(m_options.slideIn);
    if (duration.count() == 0)
        return;
    auto *slide = new QVariantAnimation(this);
    slide->setStartValue(r.top() + r.height());
    slide->setEndValue(r.top());
    slide->setDuration(int(duration.count()));
    QEasingCurve outCubic(QEasingCurve::BezierSpline);
    outCubic.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    slide->setEasingCurve(outCubic);
    QPointer<QScrollArea> frame(m_frame);
    connect(slide, &QVariantAnimation::valueChanged, this, [frame](const QVariant &v) {
        if (frame)
            frame->move(frame->x(), v.toInt());
    });
    // The frame already sits at its final place, so it is moved out of view before the animation
    // starts. A sheet 300 high in a window 800 high travels from 800 to 500.
    m_frame->move(r.left(), r.top() + r.height());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ShellPopup::mousePressEvent(QMouseEvent *event)
{
    // Presses that the content ignores propagate up to the layer too, so the position is checked
    // before dismissing.
    if (!m_frame->geometry().contains(event->position().toPoint()))
        finish(std::nullopt);
}

void ShellPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        finish(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShellPopup::paintEvent(QPaintEvent *)
{
    // A fully transparent barrier paints nothing, yet the layer still receives the presses beside
    // the frame.
    if (m_options.barrier.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_options.barrier);
}

bool ShellPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quoven
