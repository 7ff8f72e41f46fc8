#pragma once

#include "Reply.h"

#include <QByteArray>

namespace quoven::standin {

// Bytes of HTTP/1.1 answers as the stand-in writes them.
struct HttpWire {
    static QByteArray reasonPhrase(int status);
    // Status line and headers, ending with the blank line. Content-Length is
    // `contentLength` (left out for statuses that carry no body).
    static QByteArray head(const Reply &reply, qsizetype contentLength, bool keepAlive);
    static bool statusHasBody(int status);
};

}  // namespace quoven::standin
