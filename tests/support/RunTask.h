#pragma once

#include <QCoro/QCoroTask>
#include <QTest>
#include <exception>
#include <optional>
#include <stdexcept>

namespace quoven::test {

namespace detail {

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<> settle(QCoro::Task<> task, std::exception_ptr &error, bool &done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

}  // namespace detail

// Runs a task to its end, spinning the event loop while it waits, and hands
// back its value or rethrows its exception (QCoro::waitFor loses them).
template <class T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto settling = detail::settle(std::move(task), result, error, done);
    if (!QTest::qWaitFor([&done] { return done; }, 5000))
        throw std::runtime_error("task did not finish");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    auto settling = detail::settle(std::move(task), error, done);
    if (!QTest::qWaitFor([&done] { return done; }, 5000))
        throw std::runtime_error("task did not finish");
    if (error)
        std::rethrow_exception(error);
}

}  // namespace quoven::test
