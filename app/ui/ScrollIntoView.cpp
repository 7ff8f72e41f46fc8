#include "ui/ScrollIntoView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace quoven {

namespace {

QScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

}  // namespace

void scrollIntoViewSoon(QWidget *widget, int margin)
{
    const QPointer<QWidget> target(widget);
    QTimer::singleShot(0, widget, [target, margin] {
        if (!target || !target->isVisible())
            return;
        QScrollArea *area = enclosingScrollArea(target);
        if (!area)
            return;
        // The line's layout and the scroll area's range follow the change
        // only once their layout requests have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        area->ensureWidgetVisible(target, margin, margin);
    });
}

}  // namespace quoven
