/*
 * Sets up see-through scroll areas that move only vertically, and can attach a helper that keeps
 * the content's side margins steady as the scroll bar comes and goes. The helper works as an event
 * filter: it recomputes the margins from the area's width and the bar's visibility on each event
 * that could change either.
 */
#include "ui/PlainScroll.h"

#include "ui/ResponsiveGrid.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace quoven {

namespace {

// Sets the side margins again when the scroll area's width changes and
// when its vertical bar shows or hides (the area shows and hides the bar's
// container; the bar itself hears of it too).
class SidesBesideBar final : public QObject
{
public:
    explicit SidesBesideBar(QScrollArea *scroll)
        : QObject(scroll)
        , m_scroll(scroll)
    {
        scroll->installEventFilter(this);
        QScrollBar *bar = scroll->verticalScrollBar();
        bar->installEventFilter(this);
        if (QWidget *container = bar->parentWidget(); container && container != scroll)
            container->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The area counts only for its resizes; the bar and its container count only for showing
        // and hiding.
        if (watched == m_scroll ? type == QEvent::Resize : type == QEvent::Show || type == QEvent::Hide)
            place();
        return false;
    }

private:
    void place()
    {
        QWidget *content = m_scroll->widget();
        QLayout *layout = content ? content->layout() : nullptr;
        if (!layout)
            return;
        const int side = ResponsivePagePadding::sidePaddingFor(m_scroll->width());
        const QScrollBar *bar = m_scroll->verticalScrollBar();
        // isVisibleTo() answers for the bar relative to the area, so it also works before the
        // window itself is shown.
        const int barWidth = bar->isVisibleTo(m_scroll) ? bar->sizeHint().width() : 0;
        const QMargins now = layout->contentsMargins();
        // The bar's width comes out of the right margin: with a side of 16 and a bar of 10 the
        // right margin is 6, and a bar wider than the side leaves 0. The top and bottom margins
        // are kept as they are.
        const QMargins wanted(side, now.top(), std::max(0, side - barWidth), now.bottom());
        // Setting margins triggers a new layout pass, so unchanged ones are left alone.
        if (now != wanted)
            layout->setContentsMargins(wanted);
    }

    QScrollArea *m_scroll;
};

}  // namespace

void setUpPlainVerticalScroll(QScrollArea *scroll, QWidget *content, const QString &objectName)
{
    if (!objectName.isEmpty())
        scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // This must follow setWidget(), which turns the content's background filling on.
    if (content)
        content->setAutoFillBackground(false);
}

QScrollArea *plainVerticalScroll(QWidget *content, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    setUpPlainVerticalScroll(scroll, content, objectName);
    return scroll;
}

void padSidesBesideBar(QScrollArea *scroll)
{
    // Margins are placed at once, so the content and its layout should already be set; without a
    // layout nothing happens until the next watched event.
    new SidesBesideBar(scroll);
}

}  // namespace quoven
