#include "auth/LegalPages.h"

#include "core/errors/ErrorTypeName.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/AuthLog.h"
#include "core/session/ServiceProviders.h"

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

bool openLegalPage(PlatformServices *services, const QString &address)
{
    try {
        if (!services)
            throw std::runtime_error("no platform services");
        // The launcher itself refuses anything but http(s) with a host.
        return services->urlLauncher().openUrl(QUrl(address, QUrl::StrictMode));
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[legal] không mở được " + address + QStringLiteral(": ") + errorTypeName(error);
    } catch (...) {
        qCWarning(lcAuth).noquote() << "[legal] không mở được " + address;
    }
    return false;
}

const Provider<LegalPageOpener> legalPageOpenerProvider(
    "legalPageOpener",
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return LegalPageOpener(
            [container](const QString &address) { return openLegalPage(container->read(platformServicesProvider), address); });
    },
    ProviderLifetime::keepAlive);

}  // namespace quoven
