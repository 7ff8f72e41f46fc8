#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quoven {

class ProviderContainer;

// "Default permissions · name": the position's permission rows, each with
// its switch and, when the store set it, "Reset to default". Only the owner
// changes them; for anyone else every control is disabled. Completes when
// the dialog has closed.
QCoro::Task<> showPositionPermissionsDialog(QWidget *context, ProviderContainer &container, QString positionId,
                                            QString positionName);

}  // namespace quoven
