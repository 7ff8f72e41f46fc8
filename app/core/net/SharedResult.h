#pragma once

#include <QCoro/QCoroTask>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quoven {

// The one result of a job that any number of coroutines await:
// the work runs once, every waiter gets the same value (or exception), and
// a waiter arriving after the end gets it at once. Copies share the result.
template<class T>
class SharedResult
{
public:
    // Starts `work` now. `onSettled` runs when it has finished, before any
    // waiter resumes (it may, for example, empty a slot that holds this
    // result, so that a resumed waiter asking again starts new work).
    static SharedResult start(std::function<QCoro::Task<T>()> work, std::function<void()> onSettled = {})
    {
        SharedResult result;
        result.m_state = std::make_shared<State>();
        drive(result.m_state, std::move(work), std::move(onSettled));
        return result;
    }

    bool isSettled() const { return m_state && m_state->settled; }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<typename SharedResult::State> state;
            bool await_ready() const noexcept { return state->settled; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                return *state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        std::optional<T> value;
        std::exception_ptr error;
        bool settled = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

    // Detached: it catches everything, so nothing escapes an un-awaited task.
    static QCoro::Task<> drive(std::shared_ptr<State> state, std::function<QCoro::Task<T>()> work,
                               std::function<void()> onSettled)
    {
        try {
            state->value = co_await work();
        } catch (...) {
            state->error = std::current_exception();
        }
        state->settled = true;
        if (onSettled)
            onSettled();
        auto waiters = std::exchange(state->waiters, {});
        for (auto handle : waiters)
            handle.resume();
    }

    std::shared_ptr<State> m_state;
};

}  // namespace quoven
