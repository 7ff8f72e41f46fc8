#pragma once

#include "orders/DiningTable.h"

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// The table's QR code as the server renders it, its scan count, and two ways
// onto paper: the 800 px poster image handed to the share facility, and a
// printed poster card. The image request starts when the dialog is built and
// runs once.
QWidget *buildTableQrDialog(DialogRoute &route, ProviderContainer &container, const DiningTable &table);

}  // namespace quoven
