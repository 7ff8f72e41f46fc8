#pragma once

#include "staff/HrProviders.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace quoven {

class ProviderContainer;

// "Sinh mã mời" / "Create invite code": role, validity, department and
// position, agreed pay, job description and optionally an explicit
// permission set. After a code is made the dialog closes and the ready
// dialog shows the code once, over the window under it. Completes with true
// only when a code was made (also when its answer could not be read); Cancel
// and any other close give false.
QCoro::Task<bool> showCreateStaffAccountDialog(QWidget *context, ProviderContainer &container);

// The positions a non-owner may not invite into, each with the keys it
// grants that `held` lacks (in the position's order). Empty for the owner;
// a position whose set is unknown, or an empty `held`, counts as nothing
// missing.
// The missing keys come in catalogue order.
QMap<QString, QStringList> overPermissionPositions(bool owner, const PerPosition<QSet<QString>> &granted,
                                                   const QStringList &held);

// Whether an amount and a unit were given one without the other.
bool salaryHalfFilled(const QString &amountText, const QString &unit);

// The validity select's label for a number of hours: below 24 in hours,
// from 24 in days.
QString inviteValidityLabel(int hours, bool vietnamese);

}  // namespace quoven
