#include "core/net/NetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace quoven {

QNetworkAccessManager &networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed only within the same scheme, host and port,
        // so a bearer token is never carried to another server.
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        manager->setAutoDeleteReplies(false);
        manager->setTransferTimeout(0);
    }
    return *manager;
}

}  // namespace quoven
