#pragma once

#include "ui/DialogRoute.h"

#include <QCoro/QCoroTask>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <optional>

namespace quoven::test {

// A shown, exposed window for the control under test.
inline bool showWindow(QWidget &window, QSize size = QSize(800, 600))
{
    QCursor::setPos(QPoint(-1000, -1000));
    window.move(0, 0);
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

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

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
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
