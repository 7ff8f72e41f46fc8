#include "core/net/UrlTools.h"

#include <QRegularExpression>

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
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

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
    static const QRegularExpression pattern(QStringLiteral("\\.ngrok(-free)?\\.(app|dev|io)$"));
    return pattern.match(host.toLower()).hasMatch();
}

HeaderItems ngrokHeadersFor(const QString &url)
{
    const std::optional<QUrl> parsed = tryParseUri(url);
    if (!parsed || parsed->host().isEmpty() || !isNgrokHost(parsed->host()))
        return {};
    return {{QByteArrayLiteral("ngrok-skip-browser-warning"), QByteArrayLiteral("true")}};
}

}  // namespace quoven
