#pragma once

#include "RecordedRequest.h"

namespace quoven::standin {

// Reads multipart/form-data bodies as browsers and QHttpMultiPart write them.
class MultipartParser {
public:
    // The boundary parameter of a Content-Type value; empty when the type is
    // not multipart/form-data.
    static QByteArray boundaryOf(const QByteArray &contentType);
    // The parts in body order; a malformed body gives the parts read so far.
    static QList<MultipartPart> parse(const QByteArray &body, const QByteArray &boundary);

private:
    static void readDisposition(const QByteArray &value, MultipartPart &part);
};

}  // namespace quoven::standin
