/*
 * Sizes a scroll area from its content: bounded, its height hints stop at a maximum; unrolled,
 * they follow the whole content. They are computed on demand from the widget inside, so a content
 * change or a mode switch calls updateGeometry() to make the parent layout ask again.
 */
#include "ui/DialogListScroll.h"

#include "ui/PlainScroll.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace quoven {

DialogListScroll::DialogListScroll(QWidget *content, int maxHeight, int leastHeight, const QString &objectName,
                                   QWidget *parent)
    : QScrollArea(parent)
    , m_maxHeight(maxHeight)
    , m_leastHeight(std::min(leastHeight, maxHeight))
{
    setUpPlainVerticalScroll(this, content, objectName);
    setMaximumHeight(m_maxHeight);
    if (content) {
        // Rows added or hidden change what the list asks for; a scroll area
        // does not pass its widget's new size on by itself.
        content->installEventFilter(this);
    }
}

int DialogListScroll::contentHeight() const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    // Wrapping content is measured at the viewport's present width; until there is one, the plain
    // size hint stands in.
    if (content->hasHeightForWidth() && viewport()->width() > 0)
        return content->heightForWidth(viewport()->width());
    return content->sizeHint().height();
}

int DialogListScroll::boundedHeight() const
{
    return std::min(m_maxHeight, contentHeight());
}

QSize DialogListScroll::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), m_unrolled ? contentHeight() : boundedHeight()};
}

QSize DialogListScroll::minimumSizeHint() const
{
    // With a least height of 120 and only 80 of content the minimum is 80, so a short list
    // reserves no empty space.
    const int height = m_unrolled ? contentHeight() : std::min(m_leastHeight, boundedHeight());
    return {QScrollArea::minimumSizeHint().width(), height};
}

void DialogListScroll::setUnrolled(bool unrolled)
{
    if (m_unrolled == unrolled)
        return;
    m_unrolled = unrolled;
    setVerticalScrollBarPolicy(unrolled ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The cap from the constructor would otherwise still cut the unrolled list off.
    setMaximumHeight(unrolled ? QWIDGETSIZE_MAX : m_maxHeight);
    // With the bar off, a leftover offset would keep the first rows out of sight.
    if (unrolled)
        verticalScrollBar()->setValue(0);
    updateGeometry();
}

int DialogListScroll::unrolledExtra() const
{
    // Content of 500 under a maximum of 300 gives 200, in either mode; content that fits gives 0.
    return std::max(0, contentHeight() - boundedHeight());
}

bool DialogListScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace quoven
