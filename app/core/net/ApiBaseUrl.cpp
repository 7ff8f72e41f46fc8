/*
 * Holds the process-wide API base URL and decides which URLs are accepted. At configuration the
 * URL is chosen from the environment or the compile setting, stored, and then checked; a refused
 * URL throws InsecureBaseUrl.
 */
#include "core/net/ApiBaseUrl.h"

#include "core/net/UrlTools.h"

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
    // The URL's host comes out canonical: any spelling of the loopback
    // addresses (127.1, 0x7f.0.0.1, [0:0:0:0:0:0:0:1]) reads as one of these.
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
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
        // A variable set to empty counts as unset and falls through to the compile setting.
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
    }
#ifdef QUOVEN_API_BASE_URL
    return QStringLiteral(QUOVEN_API_BASE_URL);
#else
    // With no setting the result is empty, which requireSecureBaseUrl refuses in both build kinds.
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
