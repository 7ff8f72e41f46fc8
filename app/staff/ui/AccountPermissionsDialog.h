#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quoven {

class ProviderContainer;

// "Phân quyền chức năng · name": one account's permission rows, each with
// its switch and, when set by hand, "Reset to default"; the load starts as
// it opens, for an owner account too, whose dialog only says that the owner
// keeps every permission. Keys outside `grantable` are locked; a viewer who
// is not the owner never changes a key outside their own permission set,
// whatever the caller passed. Completes when the dialog has closed.
QCoro::Task<> showAccountPermissionsDialog(QWidget *context, ProviderContainer &container, QString role,
                                           QString accountId, QString fullName,
                                           std::optional<QStringList> grantable = std::nullopt);

}  // namespace quoven
