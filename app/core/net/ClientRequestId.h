#pragma once

#include "core/net/Uuid.h"

#include <QString>
#include <functional>

namespace quoven {

// One open form's client request id. The server keeps each id it has seen, so
// a submit retried with the same id is applied once. Made with a fresh id when
// the form opens; renewed after a success or a 409 answer, kept after any
// other failure.
struct ClientRequestId
{
    std::function<QString()> generator = [] { return newUuidV4(); };
    QString current = generator();
};

}  // namespace quoven
