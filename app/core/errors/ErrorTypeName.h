#pragma once

#include <QString>
#include <exception>

namespace quoven {

// The type name of an error for log lines and failure texts, without its
// namespace ("SecureStoreFailure", "std::out_of_range" stays as is for the
// standard library's own types). "unknown" for an error that is not a C++
// exception type we can name.
QString errorTypeName(const std::exception &error);
QString errorTypeName(const std::exception_ptr &error);

}  // namespace quoven
