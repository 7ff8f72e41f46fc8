#pragma once

#include "core/texts/AppTexts.h"
#include "support/WidgetTestKit.h"
#include "ui/DialogRoute.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QCursor>
#include <QTest>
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
