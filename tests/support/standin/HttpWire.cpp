/*
 * Turns a Reply into the bytes of an HTTP/1.1 answer. message() builds the start through head()
 * and adds the body where the status and method allow one. statusHasBody() decides for both, so
 * the length header and the body bytes follow the same rule.
 */
#include "HttpWire.h"

namespace quoven::standin {

QByteArray HttpWire::reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

bool HttpWire::statusHasBody(int status)
{
    // 1xx, 204 and 304 answers end at the blank line; body bytes after it would be read as the
    // start of the next answer on a kept connection.
    return status >= 200 && status != 204 && status != 304;
}

QByteArray HttpWire::head(const Reply &reply, qsizetype contentLength, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &header : reply.headers) {
        // These two are written below from the arguments. Letting the reply's own copies through
        // could send two lengths or two connection rules that disagree.
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || header.first.compare("Connection", Qt::CaseInsensitive) == 0)
            continue;
        out += header.first + ": " + header.second + "\r\n";
    }
    if (statusHasBody(reply.status))
        out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    out += keepAlive ? QByteArrayLiteral("Connection: keep-alive\r\n") : QByteArrayLiteral("Connection: close\r\n");
    out += "\r\n";
    return out;
}

QByteArray HttpWire::message(const Reply &reply, bool keepAlive, bool headOnly)
{
    // The length comes from the full body even for HEAD: a 200 with 12 bytes says "Content-Length:
    // 12" and sends none of them.
    QByteArray out = head(reply, reply.body.size(), keepAlive);
    if (!headOnly && statusHasBody(reply.status))
        out += reply.body;
    return out;
}

}  // namespace quoven::standin
