#pragma once

#include "support/WidgetTestKit.h"
#include "ui/DialogRoute.h"

#include <QCoro/QCoroTask>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <optional>

namespace quoven::test {

// The dialogs over `window` that are still up (not closing), oldest first.
inline QList<DialogRoute *> openRoutes(const QWidget &window)
{
    QList<DialogRoute *> routes;
    for (DialogRoute *route : window.findChildren<DialogRoute *>(Qt::FindDirectChildrenOnly)) {
        if (!route->isClosing())
            routes << route;
    }
    return routes;
}

// The child label of `root` named `name`, its text or "".
inline QString labelText(const QWidget *root, const char *name)
{
    const auto *label = root ? root->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

// Keeps the result of an awaited task where the test can read it.
template<class T>
QCoro::Task<> captureInto(QCoro::Task<T> task, std::optional<T> &out)
{
    out = co_await std::move(task);
}
inline QCoro::Task<> captureDone(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

}  // namespace quoven::test
