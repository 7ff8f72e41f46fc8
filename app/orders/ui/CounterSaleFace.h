#pragma once

#include "orders/CounterSale.h"

namespace quoven {

// The widget side of the app's counter sale, as the counter page gives it:
// the send of the cart with its dialogs (submitNewOrder) and the add flow of
// one dish. The add reads the dish's groups on sale through the offline
// menu copy, then puts it straight into the cart or asks through the options
// dialog. A dish whose groups cannot be read (out of reach with no copy on
// the device, or any other failure) goes in as it is, without options: the
// counter can still sell it, and the server refuses an order that lacks a
// required choice.
CounterSaleFace counterSaleFace();

}  // namespace quoven
