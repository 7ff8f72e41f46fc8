#pragma once

#include <QJsonObject>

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

}  // namespace quoven::standin
