/*
 * Makes a short-lived self-signed certificate and runs a small loopback server that can present
 * it. A test makes the certificate, hands it to the server, calls listen, and afterwards reads the
 * public counters. Each accepted descriptor gets its own QSslSocket, whose signals drive the
 * exchange: bytes are collected, the fixed reply is written, and the socket closes and deletes
 * itself. Without a certificate the same sockets carry plain HTTP.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

namespace quoven::test {

// A certificate and key made for one test run with the system's openssl.
struct TestCertificate
{
    // Parsed from no bytes, so a default value is null and isNull() holds until both parts are
    // loaded.
    QSslCertificate certificate{QByteArray()};
    QSslKey key;
    bool isNull() const { return certificate.isNull() || key.isNull(); }

    // `altNames` as openssl writes them: "DNS:api.test", "IP:127.0.0.1".
    static TestCertificate make(const QString &commonName, const QString &altNames)
    {
        TestCertificate made;
        // Removed with its files when make returns, so the certificate and key have to be read
        // into memory before that.
        QTemporaryDir dir;
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("cert.pem"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + altNames});
        // Blocks for up to 20 s. A missing openssl, a timeout and a non-zero exit all give the
        // null value, so callers check isNull().
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            return made;
        QFile cert(dir.filePath(QStringLiteral("cert.pem")));
        QFile key(dir.filePath(QStringLiteral("key.pem")));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return made;
        made.certificate = QSslCertificate(&cert, QSsl::Pem);
        // The algorithm must match the "-newkey ec" argument above, or the key would not load and
        // stay null.
        made.key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
        return made;
    }
};

// An HTTP server on a loopback address, with TLS when given a certificate.
// It answers every request with 200 {} and keeps the bytes it could read,
// decrypted, so a test can tell whether a request (and its token) arrived.
class LoopbackTlsServer : public QTcpServer
{
public:
    LoopbackTlsServer() = default;
    explicit LoopbackTlsServer(TestCertificate certificate)
        : m_certificate(std::move(certificate))
    {
    }

    QByteArray received;
    // Counted on arrival, before any handshake, so a client that rejects the certificate still
    // raises it while received stays empty.
    int connections = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            socket->deleteLater();
            return;
        }
        // One request may arrive in several pieces, so the bytes are gathered until the blank line
        // that ends the headers; a body is not waited for.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            received += socket->readAll();
            if (received.contains("\r\n\r\n")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\n{}");
                // Closes only after the queued reply has been written out.
                socket->disconnectFromHost();
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::errorOccurred, socket, [socket] { socket->abort(); });
        if (!m_certificate.isNull()) {
            socket->setLocalCertificate(m_certificate.certificate);
            socket->setPrivateKey(m_certificate.key);
            socket->setPeerVerifyMode(QSslSocket::VerifyNone);
            // Comes after the certificate and key are set, because the handshake presents them.
            socket->startServerEncryption();
        }
    }

private:
    TestCertificate m_certificate;
};

}  // namespace quoven::test
