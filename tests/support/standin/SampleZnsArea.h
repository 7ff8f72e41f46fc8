#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// The latest top-up of the demo store becomes `status` ("PAID" credits the
// wallet, "EXPIRED", "CANCELLED"); false when there is none.
bool settleLatestZnsTopUp(SampleStore &store, const QString &status);
// Opens or closes online top-up for the demo store.
void setZnsTopUpOpen(SampleStore &store, bool open);
// The demo store's wallet document as GET ".../zns/wallet" answers it.
QJsonObject sampleZnsWallet(SampleStore &store);

// The control routes of the Zalo wallet on the demo switches' server:
// POST /control/zns-topup/{paid|expired|cancelled} and
// POST /control/zns-topup-open/{on|off}.
void installZnsControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
