#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <string>

namespace quoven {

// How a request failed when there was no usable reply (or what the reply was).
enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,  // the server answered with a failure status
    cancel,
    connectionError,
    unknown,
};

// The HTTP client's one failure type: the reply's status and body when the
// server answered, else the failure kind.
class HttpFailure : public std::exception
{
public:
    HttpFailureKind kind = HttpFailureKind::unknown;
    int status = 0;          // 0 when there was no reply
    QByteArray body;         // raw reply body
    QJsonValue json;         // decoded body (undefined when not JSON)
    QString method;          // upper-case
    QString path;            // request path relative to the base URL
    QVariantMap extras;      // the request's extras ("__khong_tu_thu_lai", …)
    QString message;         // the network layer's own text (never shown raw)

    bool hasResponse() const { return status > 0; }
    const char *what() const noexcept override
    {
        m_what = QStringLiteral("HttpFailure(%1 %2: %3)")
                     .arg(method, path, hasResponse() ? QString::number(status) : kindName(kind))
                     .toStdString();
        return m_what.c_str();
    }

    static QString kindName(HttpFailureKind kind)
    {
        switch (kind) {
        case HttpFailureKind::connectionTimeout: return QStringLiteral("connectionTimeout");
        case HttpFailureKind::sendTimeout: return QStringLiteral("sendTimeout");
        case HttpFailureKind::receiveTimeout: return QStringLiteral("receiveTimeout");
        case HttpFailureKind::badCertificate: return QStringLiteral("badCertificate");
        case HttpFailureKind::badResponse: return QStringLiteral("badResponse");
        case HttpFailureKind::cancel: return QStringLiteral("cancel");
        case HttpFailureKind::connectionError: return QStringLiteral("connectionError");
        case HttpFailureKind::unknown: break;
        }
        return QStringLiteral("unknown");
    }

private:
    mutable std::string m_what;
};

}  // namespace quoven
