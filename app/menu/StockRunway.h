#pragma once

#include "core/state/Providers.h"
#include "core/net/UrlTools.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

class ReportsRepository;

// One inventory item of the stock forecast. Every figure is the server's.
struct StockRunwayRow
{
    QString inventoryItemId;
    QString name;
    QString unit;
    double currentQuantity = 0;
    double minQuantity = 0;
    double rate7d = 0;
    double rate28d = 0;
    double dailyRate = 0;
    double otherOut28d = 0;
    std::optional<double> daysLeft;  // none when the server cannot tell
    QString status;
    double reorderSuggestion = 0;
    bool operator==(const StockRunwayRow &) const = default;
};

struct StockRunwayReport
{
    std::optional<QDateTime> generatedAt;  // on the store's clock
    QList<StockRunwayRow> items;
    QMap<QString, qint64> counts;  // items per status code
    bool operator==(const StockRunwayReport &) const = default;
};

// Throws RecordParseFailure at the first value of the wrong JSON type.
StockRunwayRow parseStockRunwayRow(const QJsonObject &json);
StockRunwayReport parseStockRunway(const QJsonObject &json);

// The status codes in the filter's order.
const QStringList &stockLevelCodes();
// The label of a status code; an unknown code reads as not used recently.
QString stockLevelLabel(const AppLocalizations &texts, const QString &code);

// The lead days the page starts with, and their bounds.
inline constexpr int defaultLeadDays = 2;
inline constexpr int minLeadDays = 1;
inline constexpr int maxLeadDays = 14;

// "{lead days}|{status or ""}".
QString runwayKey(int leadDays, const QString &status);

// The parts of a runway key: lead days (2 when the first part does not
// read) and the statuses of the second part, empty pieces dropped.
struct RunwayKeyParts
{
    int leadDays = defaultLeadDays;
    QStringList statuses;
};
RunwayKeyParts runwayKeyOf(const QString &key);

// "lead_days", then "status" (joined with ",") only when there are statuses.
QueryItems stockRunwayQuery(int leadDays, const QStringList &statuses);

QCoro::Task<StockRunwayReport> fetchStockRunway(std::shared_ptr<ReportsRepository> repository, QString storeId,
                                                int leadDays, QStringList statuses);

// Keyed by runwayKey; store-scoped, on the app-wide reset list, and
// reloaded by the store's live refresh on order events.
extern const AsyncFamily<StockRunwayReport> stockRunwayProvider;

}  // namespace quoven

namespace quoven {

// The "lasts about" text of a row: out of stock, "—" without days left,
// under a day, else about N days (one decimal, the table's separators).
QString stockDaysLeftText(const AppLocalizations &texts, const StockRunwayRow &row);
// "Hàng về sau N ngày" / "Delivery takes N day(s)".
QString leadTimeLabel(const AppLocalizations &texts, int leadDays);

}  // namespace quoven
