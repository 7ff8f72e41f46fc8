/*
 * Ties the support chat to the reconnecting socket of the base class: it supplies the address,
 * turns text frames into events and writes the log lines. The conversation id is kept as the
 * base's target, and the address is built from it. Frames carry no content onwards, only which of
 * three things happened. Disposing is final, and the destructor does it too.
 */
#include "support/SupportChatSocket.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiPath.h"
#include "support/SupportLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quoven {

std::optional<SupportEvent> parseSupportEvent(const QString &frame)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // Only the type is looked at; other keys in the frame are ignored, and an unknown type is
    // dropped without an error.
    const QJsonValue type = document.object().value(QLatin1StringView("type"));
    if (!type.isString())
        return std::nullopt;
    const QString name = type.toString();
    if (name == u"support.message")
        return SupportEvent::message;
    if (name == u"support.resolved")
        return SupportEvent::resolved;
    if (name == u"support.reopened")
        return SupportEvent::reopened;
    return std::nullopt;
}

QUrl supportSocketUrl(const QString &conversationId)
{
    return buildWebSocketUrl(QStringLiteral("support/") + encodePathSegment(conversationId));
}

QString httpStatusSuffix(const ChannelError &error)
{
    return error.httpStatus ? QStringLiteral(" (HTTP %1)").arg(*error.httpStatus) : QString();
}

SupportChatSocket::SupportChatSocket(RealtimeSocketHooks hooks, QObject *parent)
    : ReconnectingSocket(std::move(hooks), parent)
{
}

SupportChatSocket::~SupportChatSocket()
{
    // Done here while this class's overrides still apply; in the base's destructor they no longer
    // would.
    disposeSupportSocket();
}

void SupportChatSocket::setSupportConversation(const QString &conversationId)
{
    if (conversationId.isEmpty() || isDisposed() || conversationId == target())
        return;
    // The target goes first, because socketUrl() reads it when a connection is opened.
    setTarget(conversationId);
    reconnectNow();
}

void SupportChatSocket::disposeSupportSocket()
{
    // Lets an owner dispose early and the destructor call this again without effect.
    if (isDisposed())
        return;
    disposeSocket();
    // Closes the events stream: no listener hears this socket again.
    disconnect(this, &SupportChatSocket::supportEvent, nullptr, nullptr);
}

void SupportChatSocket::handleTextFrame(const QString &frame)
{
    if (const std::optional<SupportEvent> event = parseSupportEvent(frame))
        Q_EMIT supportEvent(*event);
}

void SupportChatSocket::logFailure(FailedStep step, const QString &detail) const
{
    // Any step other than connect and refresh gets the text about 4003.
    const char *what = step == FailedStep::connect   ? "[support-ws] mở socket hỏng: "
                       : step == FailedStep::refresh ? "[support-ws] làm mới token hỏng: "
                                                     : "[support-ws] dừng sau 4003 hỏng: ";
    qCDebug(lcSupport).noquote() << QString::fromUtf8(what) + detail;
}

void SupportChatSocket::handshakeFailed(const ChannelError &error)
{
    qCDebug(lcSupport).noquote() << "[support-ws] bắt tay hỏng: ChannelError" + httpStatusSuffix(error);
}

ChannelError SupportChatSocket::connectorFailure(const std::exception &error) const
{
    // The log gets the exception's type name only; its message travels in the returned error,
    // which has no HTTP status because no response was read here.
    logFailure(FailedStep::connect, errorTypeName(error));
    return ChannelError{QString::fromUtf8(error.what()), std::nullopt};
}

}  // namespace quoven
