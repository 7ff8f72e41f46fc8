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
    // The whole answer, head and body (none for HEAD or a status without one),
    // as one buffer: written at once it leaves in as few segments as it fits.
    static QByteArray message(const Reply &reply, bool keepAlive, bool headOnly);
    static bool statusHasBody(int status);
};

}  // namespace quoven::standin
