#pragma once

#include "staff/Invite.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quoven {

class ProviderContainer;

// "Mã mời đã sẵn sàng" / "Invite code ready": the new code once, as a QR
// image and as text, with Copy and Send; what it grants, where it places the
// person and when it expires. Only its own button closes it, and the code
// goes with it. Completes when it has closed.
QCoro::Task<> showInviteReadyDialog(QWidget *context, ProviderContainer &container, CreatedInvite invite);

}  // namespace quoven
