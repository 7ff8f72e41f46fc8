#pragma once

#include <QJsonObject>

namespace quoven::standin {

class SampleStore;

// Sends one desk frame ({"title", "body", "data"}) to every open desk socket
// of a registered PC; answers how many got it.
int sendDeskFrame(SampleStore &store, const QJsonObject &frame);

// A sample toast over the desk channel one minute after each sign-in of this
// PC (its registration), for the demo.
void setDeskDemoToast(SampleStore &store, bool on);

// The sample frame the demo sends: a new order that opens the orders.
QJsonObject sampleDeskFrame();

}  // namespace quoven::standin
