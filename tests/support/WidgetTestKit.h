#pragma once

#include "ui/DialogRoute.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace quoven::test {

// Shows a widget in its own window, with the pointer parked outside it, and
// waits until events reach it.
inline bool showWindow(QWidget &window, QSize size = QSize(800, 600))
{
    QCursor::setPos(QPoint(-1000, -1000));
    window.move(0, 0);
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// A left click, at the centre unless told where.
inline void click(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// The dialogs that are up now (not closing), oldest first.
inline QList<DialogRoute *> openDialogRoutes()
{
    QList<DialogRoute *> routes;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *route = qobject_cast<DialogRoute *>(top); route && route->isVisible() && !route->isClosing())
            routes << route;
    }
    return routes;
}

// Whether a dialog is still playing its closing.
inline bool dialogClosing()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *route = qobject_cast<DialogRoute *>(top); route && route->isVisible() && route->isClosing())
            return true;
    }
    return false;
}

// Deletes every dialog window, up or closing, so that none outlives its test.
inline void deleteDialogRoutes()
{
    QList<QPointer<QWidget>> routes;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<DialogRoute *>(top))
            routes << top;
    }
    for (const QPointer<QWidget> &route : routes)
        delete route.data();
}

// The cards of the dialogs that are up now, oldest first.
inline QList<QWidget *> openDialogCards()
{
    QList<QWidget *> cards;
    for (DialogRoute *route : openDialogRoutes()) {
        if (route->card())
            cards << route->card();
    }
    return cards;
}

// The widget named `name` in an open dialog: a card itself or one of its
// children.
template<class T = QWidget>
T *inOpenDialogs(const QString &name)
{
    for (QWidget *card : openDialogCards()) {
        if (card->objectName() == name)
            if (auto *self = qobject_cast<T *>(card))
                return self;
        if (T *found = card->findChild<T *>(name))
            return found;
    }
    return nullptr;
}

// Whether a label of an open dialog reads exactly `text`.
inline bool openDialogShows(const QString &text)
{
    for (QWidget *card : openDialogCards())
        for (QLabel *label : card->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
    return false;
}

}  // namespace quoven::test
