/*
 * Marks widgets with dynamic properties that their descendants look up, and delays a callback by
 * two event loop turns. A lookup starts at the widget itself and climbs its parents, so it finds a
 * mark only once the widget has been parented. Switching a mark off on a child does not hide one
 * set on an ancestor.
 */
#include "ui/MotionScopes.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace quoven {

namespace {

constexpr const char *kDirectional = "quovenDirectionalPageScope";
constexpr const char *kSkipEntrance = "quovenSkipEntranceScope";

bool hasMarkedAncestor(const QWidget *widget, const char *property)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(property).toBool())
            return true;
    }
    return false;
}

}  // namespace

void setDirectionalPageScope(QWidget *page, bool on)
{
    page->setProperty(kDirectional, on);
}

bool isInDirectionalPageScope(const QWidget *widget)
{
    return hasMarkedAncestor(widget, kDirectional);
}

void setSkipEntranceScope(QWidget *widget, bool on)
{
    widget->setProperty(kSkipEntrance, on);
}

bool isInSkipEntranceScope(const QWidget *widget)
{
    return hasMarkedAncestor(widget, kSkipEntrance);
}

void runAfterTwoFrames(QObject *context, std::function<void()> callback)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, callback = std::move(callback)]() mutable {
            if (!guard)
                return;
            // Posted from inside the first queued call, so it runs in a later turn, after events
            // already waiting. The guard is checked in both turns because the context may be
            // destroyed in between.
            QMetaObject::invokeMethod(
                guard.data(),
                [guard, callback = std::move(callback)] {
                    if (guard)
                        callback();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace quoven
