#pragma once

#include "core/net/HttpFailure.h"
#include "core/net/ClientRequestId.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace quoven {

// Gives the holder a fresh id and returns it.
inline QString renewRequestId(ClientRequestId &holder)
{
    holder.current = holder.generator ? holder.generator() : newUuidV4();
    return holder.current;
}

// Runs `step` with the holder's id. A success or a 409 (the server already
// holds that id for another body) renews the id; any other failure keeps it,
// so a retry is recognised by the server as the same submit.
// The holder is shared so that a form closed while its submit runs does not
// leave the renewal writing into freed memory.
template<class Step>
auto runWithRequestId(Step step, std::shared_ptr<ClientRequestId> holder)
    -> QCoro::Task<typename std::invoke_result_t<Step, QString>::value_type>
{
    using Result = typename std::invoke_result_t<Step, QString>::value_type;
    if (!holder || holder->current.isEmpty())
        throw std::logic_error("runWithRequestId: the holder has no request id");
    const QString id = holder->current;
    try {
        // Named before the co_await: GCC 12 destroys temporaries of a
        // co_await expression twice (here the id handed to the step).
        QCoro::Task<Result> submit = step(id);
        if constexpr (std::is_void_v<Result>) {
            co_await std::move(submit);
            renewRequestId(*holder);
            co_return;
        } else {
            Result result = co_await std::move(submit);
            renewRequestId(*holder);
            co_return result;
        }
    } catch (const HttpFailure &failure) {
        if (failure.status == 409)
            renewRequestId(*holder);
        throw;
    }
}

}  // namespace quoven
