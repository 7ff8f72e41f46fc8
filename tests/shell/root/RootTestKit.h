#pragma once

// An app root over a NetFixture: fake platform services, the stand-in API
// and the virtual clock. Animations are off so pages appear at once.

#include "core/net/NetTestKit.h"
#include "shell/root/AppRoot.h"
#include "ui/router/AppRouter.h"
#include "ui/theme/Motion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace quoven::test {

inline QJsonObject staffJson(const QString &role, bool termsRequired = false)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                       {QStringLiteral("store_id"), QStringLiteral("s-1")},
                       {QStringLiteral("email"), QStringLiteral("chu@quan.vn")},
                       {QStringLiteral("role"), role},
                       {QStringLiteral("terms_required"), termsRequired}};
}

inline QJsonObject loginReplyJson(const QString &role, bool termsRequired = false)
{
    return QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-2")},
                       {QStringLiteral("refresh_token"), QStringLiteral("refresh-2")},
                       {QStringLiteral("staff"), staffJson(role, termsRequired)},
                       {QStringLiteral("permissions"), QJsonArray{}}};
}

inline SignedInUser manager()
{
    SignedInUser user = owner();
    user.role = QStringLiteral("MANAGER");
    return user;
}

struct RootFixture
{
    RootFixture()
        : net(std::make_unique<NetFixture>())
    {
        overrideAnimationsDisabled(true);
    }
    ~RootFixture()
    {
        delete root.data();
        net.reset();
        overrideAnimationsDisabled(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AppRoot &start()
    {
        root = new AppRoot(*net->container);
        root->resize(1280, 720);
        root->show();
        return *root;
    }
    ProviderContainer &container() { return *net->container; }
    QString location() const { return root->router().location(); }

    std::unique_ptr<NetFixture> net;
    QPointer<AppRoot> root;
};

}  // namespace quoven::test
