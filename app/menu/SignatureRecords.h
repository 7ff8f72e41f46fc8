#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The signature report: what the customer QR menu shows first, the server's
// own suggestions and the dishes worth pushing to clear stock. Readers throw
// RecordParseFailure for a present value of the wrong JSON type, so the
// whole report fails instead of showing made-up figures.

struct SignatureScore
{
    double penetration = 0;      // share of orders holding the dish, percent
    double penetrationRank = 0;
    double consistency = 0;
    qint64 daysSold = 0;
    qint64 openDays = 0;
    std::optional<double> rating;
    qint64 ratingCount = 0;
    std::optional<double> repeatShare;  // percent
    std::optional<double> trend;        // percent against the previous 28 days
    qint64 quantityNow = 0;
};

struct SignatureCandidate
{
    QString menuItemId;
    QString name;
    double score = 0;
    SignatureScore components;
};

struct SignaturePin
{
    QString menuItemId;
    std::optional<QString> name;
    bool onSale = false;
};

struct ExcessIngredient
{
    QString name;
    QString unit;
    double excessQuantity = 0;
};

struct ClearanceItem
{
    QString menuItemId;
    QString name;
    qint64 price = 0;
    qint64 excessPortions = 0;
    qint64 clearingRevenue = 0;
    QList<ExcessIngredient> ingredients;
};

struct SignatureReport
{
    qint64 windowDays = 0;
    QStringList displayIds;
    QList<SignatureCandidate> autoPicks;
    QList<SignaturePin> pins;
    QList<ClearanceItem> clearStock;
};

// "/stores/" + store id + "/signature".
QString storeSignaturePath(const QString &storeId);

SignatureReport parseSignatureReport(const QJsonObject &json);
SignatureCandidate parseSignatureCandidate(const QJsonObject &json);
// None reads as an empty object.
SignatureScore parseSignatureScore(const std::optional<QJsonObject> &json);
SignaturePin parseSignaturePin(const QJsonObject &json);
ClearanceItem parseClearanceItem(const QJsonObject &json);
ExcessIngredient parseExcessIngredient(const QJsonObject &json);

// One of 2, 4, 6, 8, 10: the nearest, the smaller on a tie.
int snapSignatureLimit(qint64 n);

// What the editor takes from the saved settings document. A "limit" that is
// not a number, an "item_ids" that is not a list of texts or a "pin_until"
// that is not an object fails the read (RecordParseFailure): editing over a
// document the app cannot understand would overwrite it with guesses.
struct SignatureEditorValues
{
    int limit = 6;
    QStringList picks;
    QMap<QString, QString> pinUntil;  // values never empty
};
SignatureEditorValues readSignatureSettings(const QJsonObject &settings);

// The picks still running on `today` (the store's date): no end date, or an
// end date not before it, compared as "yyyy-MM-dd" texts.
QStringList currentSignaturePicks(const QStringList &picks, const QMap<QString, QString> &pinUntil,
                                  const QDate &today);
bool isSignaturePickExpired(const QString &id, const QMap<QString, QString> &pinUntil, const QDate &today);

// The PUT body: "limit", "ranking" "MANUAL", "item_ids" and, when given,
// "pin_until" with only the entries of picked ids.
QJsonObject signatureSaveBody(const QStringList &itemIds, int limit,
                              const std::optional<QMap<QString, QString>> &pinUntil);

}  // namespace quoven
