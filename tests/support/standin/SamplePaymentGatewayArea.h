#pragma once

namespace quoven::standin {

class SampleStore;

// The payment gateway of the sample stores ("/stores/{id}/payment-gateway").
// The demo store is configured and taking payments; any other store has no
// keys. The stand-in never talks to a real gateway: the saved Client ID's
// first letters choose how the gateway "answers" the connection test and
// the webhook registration:
//   "reject…"   the gateway refuses the keys (test REJECTED, webhook PAYOS_WEBHOOK_REJECTED);
//   "offline…"  the gateway cannot be reached (test not ok, webhook PAYOS_UNREACHABLE);
//   "keeplink…" the test succeeds but its 2,000đ test link stays uncancelled;
//   anything else works.
void installPaymentGatewayArea(SampleStore &store);

// The server's secure key storage off: every store reads "may_chu_san_sang"
// false and a save is refused.
void setSamplePaymentKeyStorageOff(SampleStore &store, bool off);
// No public address for webhooks: "webhook_url" is empty and a registration
// is refused with WEBHOOK_BASE_NOT_CONFIGURED.
void setSamplePaymentWebhookBaseMissing(SampleStore &store, bool missing);

}  // namespace quoven::standin
