/*
 * Supplies the addresses of the public pages and opens them in the external browser. A screen
 * calls openLegalPageThen, which reads the opener from the container and runs it detached; the
 * default opener ends in openLegalPage, which turns every failure into a logged false.
 */
#include "auth/LegalPages.h"

#include "core/errors/ErrorTypeName.h"
#include "core/refresh/DetachedTask.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/AuthLog.h"
#include "core/session/ServiceProviders.h"

#include <QPointer>
#include <QUrl>

#ifndef QUOVEN_TERMS_URL
#define QUOVEN_TERMS_URL "https://quoven.vn/dieu-khoan-su-dung"
#endif
#ifndef QUOVEN_PRIVACY_URL
#define QUOVEN_PRIVACY_URL "https://quoven.vn/chinh-sach-bao-mat"
#endif
#ifndef QUOVEN_ACCOUNT_DELETION_URL
#define QUOVEN_ACCOUNT_DELETION_URL "https://quoven.vn/xoa-tai-khoan"
#endif

#ifndef QUOVEN_SUPPORT_EMAIL
#define QUOVEN_SUPPORT_EMAIL "hotro@quoven.vn"
#endif

namespace quoven {

QString supportDeskEmail()
{
    return QStringLiteral(QUOVEN_SUPPORT_EMAIL);
}

QString termsOfServiceUrl()
{
    return QStringLiteral(QUOVEN_TERMS_URL);
}

QString privacyPolicyUrl()
{
    return QStringLiteral(QUOVEN_PRIVACY_URL);
}

QString accountDeletionHelpUrl()
{
    return QStringLiteral(QUOVEN_ACCOUNT_DELETION_URL);
}

// The address is taken by value because the coroutine still needs it for the log after it has been
// suspended.
QCoro::Task<bool> openLegalPage(PlatformServices *services, QString address)
{
    bool opened = false;
    try {
        // Throwing here sends a missing service through the same logging as a failed launch.
        if (!services)
            throw std::runtime_error("no platform services");
        // The launcher itself refuses anything but http(s) with a host.
        opened = co_await services->urlLauncher().openUrl(QUrl(address, QUrl::StrictMode));
        if (!opened)
            qCWarning(lcAuth).noquote() << "[legal] không mở được " + address + QStringLiteral(": no browser took it");
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[legal] không mở được " + address + QStringLiteral(": ") + errorTypeName(error);
    } catch (...) {
        qCWarning(lcAuth).noquote() << "[legal] không mở được " + address;
    }
    co_return opened;
}

void openLegalPageThen(ProviderContainer &container, QString address, QObject *receiver,
                       std::function<void(bool opened)> then)
{
    const LegalPageOpener opener = container.read(legalPageOpenerProvider);
    // Becomes null when the receiver is destroyed, which is checked only after the opening has
    // ended.
    QPointer<QObject> alive(receiver);
    runDetached(
        [opener, address, alive, then]() -> QCoro::Task<> {
            // An empty opener counts as not opened and is never called, so the callback still gets
            // its answer.
            const bool opened = opener && co_await opener(address);
            if (alive && then)
                then(opened);
        },
        QStringLiteral("[legal] mở trang"));
}

const Provider<LegalPageOpener> legalPageOpenerProvider(
    "legalPageOpener",
    [](Ref &ref) {
        // The opener keeps this plain pointer, so it must not be called after the container is
        // gone. The services are read anew on each call.
        ProviderContainer *container = &ref.container();
        return LegalPageOpener(
            [container](QString address) { return openLegalPage(container->read(platformServicesProvider), std::move(address)); });
    },
    ProviderLifetime::keepAlive);

}  // namespace quoven
