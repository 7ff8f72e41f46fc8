/*
 * Builds and drives a whole app root for the shell tests. Constructing the fixture makes the
 * network side and its container, so a test can replace services or replies before start() creates
 * the window. openAsSampleOwner() runs the full path from start through sign-in to a named page.
 */
#pragma once

// An app root over a NetFixture: fake platform services, the stand-in API
// and the virtual clock. Animations are off so pages appear at once.

#include "core/net/NetTestKit.h"
#include "shell/home/HomeShell.h"
#include "shell/root/AppRoot.h"
#include "support/SampleOwner.h"
#include "support/standin/SampleStore.h"
#include "ui/router/AppRouter.h"
#include "ui/theme/Motion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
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

// Nests staffJson(), so the role and the terms flag end up inside the "staff" object.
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
        // The root works on the container that net owns, so it must go first. Deleting a null
        // pointer is harmless if start() never ran.
        delete root.data();
        net.reset();
        overrideAnimationsDisabled(std::nullopt);
        // Runs pending deleteLater() calls now, so they do not spill into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Call once per fixture: a second call would overwrite the pointer to the first root, which
    // would then never be deleted. openAsSampleOwner() already calls it.
    AppRoot &start()
    {
        root = new AppRoot(*net->container);
        root->resize(1280, 720);
        root->show();
        return *root;
    }
    // Shows the root at `size`, signs the sample store's owner in and goes
    // to `path`: the home shell once it shows that page, or null.
    HomeShell *openAsSampleOwner(standin::SampleStore &store, const QString &path, QSize size)
    {
        AppRoot &shown = start();
        shown.resize(size);
        if (!QTest::qWaitForWindowExposed(&shown))
            return nullptr;
        signInSampleOwner(*net, store);
        if (!QTest::qWaitFor([this] { return root->findChild<HomeShell *>() != nullptr; }))
            return nullptr;
        shown.router().go(path);
        auto *shell = root->findChild<HomeShell *>();
        // Both are needed, as the location alone does not prove that a page exists. A timeout
        // gives null.
        if (!QTest::qWaitFor([shell, path] { return shell->location() == path && shell->page(); }))
            return nullptr;
        return shell;
    }
    ProviderContainer &container() { return *net->container; }
    // Needs a started root, since it dereferences the pointer.
    QString location() const { return root->router().location(); }

    std::unique_ptr<NetFixture> net;
    QPointer<AppRoot> root;
};

}  // namespace quoven::test
