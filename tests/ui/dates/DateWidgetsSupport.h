#pragma once

#include "core/texts/AppTexts.h"
#include "support/WidgetTestKit.h"
#include "ui/DialogRoute.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QCursor>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <optional>

namespace quoven::test {

// The dialog layer that is open now (not closing), if any.
inline DialogRoute *openRoute()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *route = qobject_cast<DialogRoute *>(w); route && route->isVisible() && !route->isClosing())
            return route;
    }
    return nullptr;
}

// What a month calendar of the control set shows: the month's name on its
// bar, then the weekday row, left to right.
inline QStringList calendarTexts(const QCalendarWidget *calendar)
{
    QStringList texts;
    const auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    texts << (month ? month->text() : QStringLiteral("(no month button)"));
    const auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    // Row 0 is the weekday row; the week numbers' column, when there is
    // one, leaves its cell empty.
    for (int column = 0; view && column < view->model()->columnCount(); ++column) {
        const QString day = view->model()->data(view->model()->index(0, column), Qt::DisplayRole).toString();
        if (!day.isEmpty())
            texts << day;
    }
    return texts;
}

// A task started now whose answer the test collects later.
template<class T>
class Started
{
public:
    explicit Started(QCoro::Task<T> task)
        : m_state(std::make_shared<State>())
    {
        run(std::move(task), m_state);
    }
    bool waitDone(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([s = m_state] { return s->done; }, timeoutMs);
    }
    const T &value() const { return m_state->value; }

private:
    struct State
    {
        T value{};
        bool done = false;
    };
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        state->value = co_await std::move(task);
        state->done = true;
    }
    std::shared_ptr<State> m_state;
};

}  // namespace quoven::test
