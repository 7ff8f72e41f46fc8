/*
 * Looks up values in one recorded request. The first match in list order wins, and a value lookup
 * that finds nothing gives an empty result, not an error.
 */
#include "RecordedRequest.h"

namespace quoven::standin {

QByteArray headerValue(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString RecordedRequest::bearerToken() const
{
    const QByteArray value = header(QByteArrayLiteral("Authorization")).trimmed();
    const QByteArray scheme = QByteArrayLiteral("bearer ");
    // The scheme is compared in lower case with its trailing space. A trimmed "Bearer" with no
    // token is 6 bytes against 7, so it gives an empty string.
    if (value.size() <= scheme.size() || value.left(scheme.size()).toLower() != scheme)
        return {};
    return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}

QString RecordedRequest::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

std::optional<MultipartPart> RecordedRequest::part(const QString &name) const
{
    for (const auto &p : parts) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

}  // namespace quoven::standin
