#include "shell/home/ShellPopup.h"

#include <QKeyEvent>
#include <QPainter>

namespace quoven {

ShellPopup *ShellPopup::open(QWidget *from, QWidget *content, Options options, Closed onClosed)
{
    QWidget *window = from->window();
    auto *popup = new ShellPopup(window, from, content, std::move(options), std::move(onClosed));
    popup->show();
    popup->raise();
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
    content->setParent(this);
    content->show();
    window->installEventFilter(this);
    place();
}

QList<ShellPopup *> ShellPopup::openOn(const QWidget *window)
{
    QList<ShellPopup *> open;
    for (ShellPopup *p : window->findChildren<ShellPopup *>(Qt::FindDirectChildrenOnly)) {
        if (!p->m_finished)
            open.append(p);
    }
    return open;
}

void ShellPopup::finish(std::optional<QString> result)
{
    if (m_finished)
        return;
    m_finished = true;
    hide();
    deleteLater();
    if (!m_onClosed || !m_from)
        return;
    QMetaObject::invokeMethod(
        m_from.data(), [cb = std::move(m_onClosed), result] { cb(result); }, Qt::QueuedConnection);
}

void ShellPopup::place()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    const QSize hint = m_content->sizeHint().boundedTo(QSize(width(), height() - 24));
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
        if (m_options.anchor)
            a = QRect(m_options.anchor->mapTo(window, QPoint(0, 0)), m_options.anchor->size());
        int x = a.left();
        if (m_options.anchorAlignment & Qt::AlignRight)
            x = a.right() - r.width();
        else if (m_options.anchorAlignment & Qt::AlignHCenter)
            x = a.center().x() - r.width() / 2;
        const int y = m_options.placement == Placement::belowAnchor ? a.bottom() + 4 : a.top() - r.height() - 4;
        r.moveTo(std::clamp(x, 0, std::max(0, width() - r.width())), std::clamp(y, 12, std::max(12, height() - r.height() - 12)));
        break;
    }
    }
    m_content->setGeometry(r);
}

void ShellPopup::mousePressEvent(QMouseEvent *event)
{
    if (!m_content->geometry().contains(event->position().toPoint()))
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
