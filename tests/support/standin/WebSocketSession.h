#pragma once

#include "RecordedRequest.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QWebSocket;
class QJsonObject;

namespace quoven::standin {

// The server's side of one accepted websocket connection.
class WebSocketSession : public QObject {
    Q_OBJECT

public:
    WebSocketSession(std::unique_ptr<QWebSocket> socket, const RecordedRequest &upgrade,
                     QObject *parent = nullptr);
    ~WebSocketSession() override;

    QString path() const { return m_upgrade.path; }
    QUrlQuery query() const { return m_upgrade.query; }
    // The headers of the upgrade request, "Authorization" included.
    const HeaderList &headers() const { return m_upgrade.headers; }
    QByteArray header(const QByteArray &name) const { return m_upgrade.header(name); }
    const RecordedRequest &upgradeRequest() const { return m_upgrade; }

    QStringList receivedTexts() const { return m_texts; }
    bool isOpen() const;
    // What the client sent in its close frame, once it closed.
    int clientCloseCode() const { return m_clientCloseCode; }
    QString clientCloseReason() const { return m_clientCloseReason; }

    void sendText(const QString &text);
    void sendJson(const QJsonObject &object);
    // A close frame with the given code (4000-4999 for the service's own codes).
    void close(int code = 1000, const QString &reason = {});
    // Drops the connection without a close frame.
    void abort();

signals:
    void textReceived(const QString &text);
    void disconnected();

private:
    std::unique_ptr<QWebSocket> m_socket;
    RecordedRequest m_upgrade;
    QStringList m_texts;
    int m_clientCloseCode = 0;
    QString m_clientCloseReason;
};

}  // namespace quoven::standin
