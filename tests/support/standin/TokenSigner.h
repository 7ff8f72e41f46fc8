#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven::standin {

// Issues and checks JWT-shaped tokens (HS256). The key is random per
// instance, so tokens are only good for the run that issued them.
class TokenSigner {
public:
    TokenSigner();

    QString sign(const QJsonObject &claims) const;
    // The claims of a token this signer issued; none for anything else
    // (wrong shape, bad signature). Expiry is the caller's business.
    std::optional<QJsonObject> verify(const QString &token) const;

    static QByteArray base64Url(const QByteArray &bytes);
    static QByteArray randomBytes(int count);
    // Compares without leaking where the first difference is.
    static bool sameBytes(const QByteArray &a, const QByteArray &b);

private:
    QByteArray signature(const QByteArray &signingInput) const;

    QByteArray m_key;
};

}  // namespace quoven::standin
