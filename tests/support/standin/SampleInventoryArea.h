#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>
#include <QString>

namespace quoven::standin {

class SampleStore;

// The sample store's inventory: about 36 ingredients and supplies with
// their stock, threshold, seeded daily use and the server's level, the
// routes to list, create and adjust them, and the demo switch that loses
// the next adjustment's answer after the stock has moved.

// The next `count` adjustments move the stock and then close the
// connection without an answer; a retry with the same request id is
// answered as the first time, without moving the stock again.
void dropNextAdjustAnswers(SampleStore &store, int count = 1);

// The recipes of the order's dishes (matched by name) leave the stock, as
// the real server does when an order is placed.
void deductSampleOrderStock(SampleStore &store, const QJsonObject &order);

// The stock as it stands now, for the reports worked out from it (the
// stock forecast); empty before the inventory area is installed.
struct SampleStockLine
{
    QString id;
    QString name;
    QString unit;
    double stock = 0;
    double threshold = 0;
    double dailyUse = 0;  // over the last four weeks
    double rate7d = 0;    // over the last week
};
QList<SampleStockLine> sampleStockLines(SampleStore &store);

// The daily use the runway leans on: the last week's when it runs faster.
double sampleRunwayRate(double rate7d, double rate28d);
// The days the stock lasts at that rate, never below 0; none when the item
// is not used lately. The inventory list and the stock forecast both answer
// it, so every page shows the same runway.
std::optional<double> sampleDaysLeft(double stock, double rate7d, double rate28d);

}  // namespace quoven::standin
