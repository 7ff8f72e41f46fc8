/*
 * Creates the listener through a maker that the network module registers, and turns the browser's
 * raw request head into a LoopbackRequest.
 */
#include "auth/LoopbackListener.h"

#include "core/platform/ProgramModule.h"

namespace quoven {

namespace {

// The listener's code comes with the network code.
constinit ModuleSlot<LoopbackListenerMaker> listenerMaker("quoven_network");

}  // namespace

QString LoopbackRequest::queryValue(const QString &key) const
{
    // A missing key gives an empty string; use hasQueryItem to tell the two apart.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

LoopbackListener *LoopbackListener::create(QObject *parent)
{
    LoopbackListenerMaker make = listenerMaker.get();
    return make ? make(parent) : nullptr;
}

void provideLoopbackListener(LoopbackListenerMaker made)
{
    listenerMaker.fill(made);
}

std::optional<LoopbackRequest> LoopbackListener::parseRequest(const QByteArray &head)
{
    // Without the blank line the head is incomplete, and the caller keeps buffering.
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> parts = head.left(lineEnd).split(' ');
    LoopbackRequest request;
    // Empty parts count too, so a doubled space makes four parts and is refused.
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/"))
        return request;  // method left empty: answered 404
    request.method = QString::fromLatin1(parts.at(0));
    const QByteArray target = parts.at(1);
    const qsizetype mark = target.indexOf('?');
    // Split before decoding, so an encoded "%3F" stays in the path.
    request.path = QUrl::fromPercentEncoding(mark < 0 ? target : target.left(mark));
    if (mark >= 0)
        request.query = QUrlQuery(QString::fromLatin1(target.mid(mark + 1)));
    return request;
}

}  // namespace quoven
