#pragma once

#include <exception>
#include <optional>

namespace quoven {

// Load state of an asynchronous value, in index order.
enum class AsyncPhase {
    loading,   // no value, no error
    retrying,  // no value, an error, a new load running
    failed,    // no value, an error, no load running
    data,      // a value is present, also while reloading or after a failed reload
};

template<class T>
struct AsyncValue
{
    std::optional<T> value;
    std::exception_ptr error;  // the last load's failure, kept beside an older value
    bool isLoading = true;

    AsyncPhase phase() const
    {
        if (value)
            return AsyncPhase::data;
        if (!error)
            return AsyncPhase::loading;
        return isLoading ? AsyncPhase::retrying : AsyncPhase::failed;
    }
    bool hasValue() const { return value.has_value(); }
    bool hasError() const { return bool(error); }
    // Data present and the last load succeeded.
    bool hasFreshData() const { return value.has_value() && !error; }
    const T *valueOrNull() const { return value ? &*value : nullptr; }
};

}  // namespace quoven
