#pragma once

#include <QObject>
#include <coroutine>
#include <memory>

namespace quoven {

// A point a coroutine waits on until someone calls finish(), once. Lives as a
// QObject so that timers and signal connections can hang off it and go with
// it. Release it with deleteLater (waitHandle does), never from inside one
// of its own slots.
class OneShotWait : public QObject
{
public:
    using QObject::QObject;

    bool isFinished() const { return m_finished; }
    // Resumes the waiting coroutine, if any; later calls do nothing.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    auto operator co_await()
    {
        struct Awaiter
        {
            OneShotWait *wait;
            bool await_ready() const noexcept { return wait->m_finished; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { wait->m_waiter = handle; }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    std::coroutine_handle<> m_waiter;
    bool m_finished = false;
};

struct DeleteLater
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

template<class T>
using LaterPtr = std::unique_ptr<T, DeleteLater>;

}  // namespace quoven
