/*
 * Keeps the top margin of page content equal to its own margin plus the inset of the nearest
 * holder. The inset is a dynamic property on the holder, read by walking up the parents. A
 * follower object, owned by the scroll area or top row it watches, applies it when created, on
 * show or reparenting, and when new content arrives; setPageTopInset finds the followers below the
 * holder and makes them apply it again.
 */
#include "ui/PageInsets.h"

#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

namespace quoven {

namespace {

const char *const pageTopInsetProperty = "quovenPageTopInset";
// The content's own top margin before any inset was added, so a second
// application replaces the first instead of adding to it.
const char *const baseTopMarginProperty = "quovenBaseTopMargin";
// Followers are looked up as plain QObjects by this name, so each constructor has to set it.
const QString insetFollowerName = QStringLiteral("pageTopInsetFollower");

// Keeps a widget's top margin at its own margin plus the inset: the content
// of a scroll area (whichever it holds), or a fixed top row itself.
class PageTopInsetFollower final : public QObject
{
public:
    explicit PageTopInsetFollower(QScrollArea *scroll)
        : QObject(scroll)
        , m_watched(scroll)
        , m_scroll(scroll)
    {
        setObjectName(insetFollowerName);
        scroll->installEventFilter(this);
        // The content widget is a child of the viewport, so its ChildAdded event is delivered
        // there and not to the scroll area.
        scroll->viewport()->installEventFilter(this);
        apply();
    }
    explicit PageTopInsetFollower(QWidget *topRow)
        : QObject(topRow)
        , m_watched(topRow)
    {
        setObjectName(insetFollowerName);
        topRow->installEventFilter(this);
        apply();
    }

    void apply()
    {
        if (m_scroll)
            applyTo(m_scroll->widget());
        else if (m_watched)
            applyTo(m_watched);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
            if (watched == m_watched)
                apply();
            break;
        case QEvent::ChildAdded:
            // A new content widget arrives in the viewport before the scroll
            // area knows it as its widget.
            if (m_scroll && watched == m_scroll->viewport()) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child && child->isWidgetType())
                    applyTo(static_cast<QWidget *>(child));
            }
            break;
        default:
            break;
        }
        // The filter only watches; every event goes on to its receiver.
        return false;
    }

private:
    void applyTo(QWidget *content)
    {
        if (!content || !m_watched)
            return;
        QMargins margins = content->contentsMargins();
        QVariant base = content->property(baseTopMarginProperty);
        // Recorded once, before the first change: an own margin of 12 with an inset of 56 gives
        // 68, and a later inset of 64 gives 76, not 132.
        if (!base.isValid()) {
            base = margins.top();
            content->setProperty(baseTopMarginProperty, base);
        }
        const int top = base.toInt() + pageTopInset(m_watched);
        // Setting equal margins again is skipped, which spares needless work each time the page
        // shows.
        if (margins.top() == top)
            return;
        margins.setTop(top);
        content->setContentsMargins(margins);
    }

    QPointer<QWidget> m_watched;
    QPointer<QScrollArea> m_scroll;
};

}  // namespace

void setPageTopInset(QWidget *holder, int inset)
{
    if (!holder)
        return;
    const QVariant current = holder->property(pageTopInsetProperty);
    // A first inset of 0 still gets stored, because the property is not valid yet; it then hides
    // the inset of any holder further up.
    if (current.isValid() && current.toInt() == inset)
        return;
    holder->setProperty(pageTopInsetProperty, inset);
    // The search covers all descendants. A follower under a nearer holder is called too, but reads
    // that holder's inset and stays as it was.
    for (QObject *found : holder->findChildren<QObject *>(insetFollowerName)) {
        if (auto *follower = dynamic_cast<PageTopInsetFollower *>(found))
            follower->apply();
    }
}

int pageTopInset(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant inset = w->property(pageTopInsetProperty);
        if (inset.isValid())
            return inset.toInt();
    }
    return 0;
}

void followPageTopInset(QScrollArea *scroll)
{
    // One follower per scroll area: a repeated call does nothing.
    if (!scroll || scroll->findChild<QObject *>(insetFollowerName, Qt::FindDirectChildrenOnly))
        return;
    new PageTopInsetFollower(scroll);
}

void followPageTopInsetAbove(QWidget *topRow)
{
    if (!topRow || topRow->findChild<QObject *>(insetFollowerName, Qt::FindDirectChildrenOnly))
        return;
    new PageTopInsetFollower(topRow);
}

bool followsPageTopInset(const QWidget *page)
{
    return page && page->findChild<QObject *>(insetFollowerName);
}

}  // namespace quoven
