/*
 * Reads the wallet, its transactions and its top-ups from JSON, and prepares their expiry, payment
 * address and amounts for display. Most numbers fall back to 0 when they cannot be read, but the
 * offered top-up amounts are strict and fail the whole wallet. Expiry is judged against a time
 * that the caller passes in, so no clock is read here.
 */
#include "support/ZnsWallet.h"

#include "core/session/SignedInUser.h"
#include "support/ZnsFields.h"
#include "ui/Format.h"

#include <QJsonArray>
#include <QUrl>
#include <cmath>

namespace quoven {

ZnsWalletEntry ZnsWalletEntry::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsWalletEntry e;
    e.type = text(json, QLatin1StringView("type"));
    e.amount = integer(json, QLatin1StringView("amount"));
    e.balanceAfter = integer(json, QLatin1StringView("balance_after"));
    e.note = text(json, QLatin1StringView("note"));
    e.byName = text(json, QLatin1StringView("by_name"));
    e.createdAt = time(json, QLatin1StringView("created_at"));
    return e;
}

namespace {

// Reads the list by hand because the lenient integer reader would turn a bad element into an offer
// of 0.
QList<qint64> offeredAmounts(const QJsonObject &json)
{
    const QJsonValue value = json.value(QLatin1StringView("topup_amounts"));
    // A missing or null list offers nothing and is no failure, unlike a value of another type.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw RecordParseFailure("zns wallet: topup_amounts is not a list");
    QList<qint64> amounts;
    for (const QJsonValue &element : value.toArray()) {
        // A number written as text is not an amount the app may offer.
        if (!element.isDouble() || !std::isfinite(element.toDouble()) || std::fabs(element.toDouble()) > 9.0e15)
            throw RecordParseFailure("zns wallet: an offered amount is not a number");
        // The range was checked above, so the cast cannot overflow; a fraction is dropped, as in
        // the other amounts.
        amounts.append(qint64(std::trunc(element.toDouble())));
    }
    return amounts;
}

}  // namespace

ZnsWallet ZnsWallet::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsWallet w;
    w.balance = integer(json, QLatin1StringView("balance"));
    w.unitFee = integer(json, QLatin1StringView("unit_fee"));
    w.freeQuota = integer(json, QLatin1StringView("free_quota"));
    w.freeLeft = integer(json, QLatin1StringView("free_left"));
    w.messagesLeft = integer(json, QLatin1StringView("messages_left"));
    w.low = flag(json, QLatin1StringView("low"));
    w.topupAmounts = offeredAmounts(json);
    w.topupAvailable = flag(json, QLatin1StringView("topup_available"));
    for (const QJsonObject &element : objectList(json, QLatin1StringView("recent")))
        w.recent.append(ZnsWalletEntry::fromJson(element));
    return w;
}

ZnsTopUp ZnsTopUp::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsTopUp t;
    t.id = text(json, QLatin1StringView("id"));
    t.amount = integer(json, QLatin1StringView("amount"));
    t.status = text(json, QLatin1StringView("status"));
    t.checkoutUrl = text(json, QLatin1StringView("checkout_url"));
    t.qrCode = text(json, QLatin1StringView("qr_code"));
    t.accountNumber = text(json, QLatin1StringView("account_number"));
    t.accountName = text(json, QLatin1StringView("account_name"));
    t.transferContent = text(json, QLatin1StringView("transfer_content"));
    t.expiresAt = time(json, QLatin1StringView("expires_at"));
    return t;
}

bool ZnsTopUp::isExpiredAt(const QDateTime &now) const
{
    // The moment of expiry itself does not count as expired yet. A top-up without an expiry is
    // expired only when its status is closed.
    return isClosed() || (expiresAt && *expiresAt < now);
}

QString znsTopUpCountdown(const ZnsTopUp &topUp, const QDateTime &now)
{
    if (!topUp.expiresAt)
        return QStringLiteral("—");
    // Negative once the expiry has passed. It is caught below, as the division and remainder would
    // otherwise put a minus sign into the text.
    const qint64 ms = now.msecsTo(*topUp.expiresAt);
    if (ms < 0)
        return QStringLiteral("0:00");
    // Part seconds are dropped: 125900 ms is 125 s and shows "2:05". There is no hours part, so
    // 3725 s shows "62:05".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool isHttpsUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QString formatSignedMoney(qint64 amount)
{
    // 0 and negative amounts get no sign here and go to formatMoney as they are.
    return amount >= 1 ? QStringLiteral("+") + formatMoney(amount) : formatMoney(amount);
}

}  // namespace quoven
