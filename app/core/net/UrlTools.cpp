/*
 * Parses addresses, builds percent-encoded query strings and picks the extra header for ngrok
 * hosts.
 */
#include "core/net/UrlTools.h"

#include <algorithm>

namespace quoven {

std::optional<QUrl> tryParseUri(const QString &text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString encodeQueryComponent(const QString &value)
{
    // The encoded form is pure ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Keeps the order and any repeated keys: (a, x y) and (b, 1&2) give a=x%20y&b=1%262.
QString encodeQuery(const QueryItems &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const auto &[key, value] : items)
        parts.append(encodeQueryComponent(key) + u'=' + encodeQueryComponent(value));
    return parts.join(u'&');
}

bool isNgrokHost(const QString &host)
{
    // Plain suffixes: the first client is made during start-up, and a
    // pattern would be compiled there.
    static const QLatin1String suffixes[] = {
        QLatin1String(".ngrok.app"),      QLatin1String(".ngrok.dev"),      QLatin1String(".ngrok.io"),
        QLatin1String(".ngrok-free.app"), QLatin1String(".ngrok-free.dev"), QLatin1String(".ngrok-free.io")};
    // Each suffix starts with a dot, so a subdomain matches but ngrok.io alone does not.
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&host](QLatin1String suffix) { return host.endsWith(suffix, Qt::CaseInsensitive); });
}

HeaderItems ngrokHeadersFor(const QString &url)
{
    const std::optional<QUrl> parsed = tryParseUri(url);
    // Text without a scheme can parse as a valid relative URL with an empty host, and gets no
    // header.
    if (!parsed || parsed->host().isEmpty() || !isNgrokHost(parsed->host()))
        return {};
    return {{QByteArrayLiteral("ngrok-skip-browser-warning"), QByteArrayLiteral("true")}};
}

}  // namespace quoven
