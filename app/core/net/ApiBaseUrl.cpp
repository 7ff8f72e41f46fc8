#include "core/net/ApiBaseUrl.h"

#include "core/net/UrlTools.h"

#include <QHostAddress>

namespace quoven {

namespace {

QString &baseUrlSlot()
{
    static QString url;
    return url;
}

constexpr bool isReleaseBuild()
{
#ifdef QUOVEN_RELEASE_BUILD
    return true;
#else
    return false;
#endif
}

bool isLoopbackHttp(const QString &url)
{
    if (!url.startsWith(QLatin1String("http://")))
        return false;
    const std::optional<QUrl> parsed = tryParseUri(url);
    if (!parsed || !parsed->userInfo().isEmpty())
        return false;
    const QString host = parsed->host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6);
}

}  // namespace

QString apiBaseUrl()
{
    return baseUrlSlot();
}

void setApiBaseUrl(const QString &url)
{
    baseUrlSlot() = url;
}

QString buildApiBaseUrl()
{
    if constexpr (!isReleaseBuild()) {
        const QString fromEnvironment = qEnvironmentVariable("QUOVEN_API_BASE_URL");
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
    }
#ifdef QUOVEN_API_BASE_URL
    return QStringLiteral(QUOVEN_API_BASE_URL);
#else
    return {};
#endif
}

void configureApiBaseUrl()
{
    setApiBaseUrl(buildApiBaseUrl());
    requireSecureBaseUrl(apiBaseUrl());
}

bool isAcceptedBaseUrl(const QString &url, bool releaseBuild)
{
    if (url.startsWith(QLatin1String("https://")))
        return true;
    return !releaseBuild && isLoopbackHttp(url);
}

void requireSecureBaseUrl(const QString &url)
{
    if (isAcceptedBaseUrl(url, isReleaseBuild()))
        return;
    throw InsecureBaseUrl(QStringLiteral("Bản phát hành phải dùng ") + QStringLiteral("https://")
                          + QStringLiteral(" — đang là ") + url);
}

}  // namespace quoven
