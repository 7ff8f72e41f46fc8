#include "core/net/NetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

namespace quoven {

namespace {

// Puts the one-connection-per-request rule on every request, whoever builds
// it. HTTP/2 is left out because it multiplexes requests over one long-lived
// connection and ignores "Connection: close".
class FreshConnectionManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        QNetworkRequest single(request);
        single.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        single.setRawHeader("Connection", "close");
        return QNetworkAccessManager::createRequest(op, single, outgoingData);
    }
};

void configureNetworkManager(QNetworkAccessManager &manager)
{
    // Redirects are followed only within the same scheme, host and port,
    // so a bearer token is never carried to another server.
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    manager.setAutoDeleteReplies(false);
    manager.setTransferTimeout(0);
}

QPointer<QNetworkAccessManager> g_shared;
QPointer<QNetworkAccessManager> g_fresh;

}  // namespace

QNetworkAccessManager &networkManager()
{
    if (!g_shared) {
        g_shared = new QNetworkAccessManager(QCoreApplication::instance());
        configureNetworkManager(*g_shared);
    }
    return *g_shared;
}

QNetworkAccessManager &freshConnectionManager()
{
    if (!g_fresh) {
        g_fresh = new FreshConnectionManager(QCoreApplication::instance());
        configureNetworkManager(*g_fresh);
    }
    return *g_fresh;
}

void dropIdleConnections()
{
    for (QNetworkAccessManager *manager : {g_shared.data(), g_fresh.data()}) {
        if (manager)
            manager->clearConnectionCache();
    }
}

}  // namespace quoven
