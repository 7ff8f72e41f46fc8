#pragma once

namespace quoven::standin {

class SampleStore;

// The demo switch of the signature settings: every PUT answers this many
// milliseconds late (0: at once), so queued saves are seen going out in order.
void setSampleSignatureSaveDelay(SampleStore &store, int ms);

}  // namespace quoven::standin
