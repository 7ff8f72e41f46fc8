#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// "Lời khai giờ ra" / "Clock-out claims": the claims of the days from..to
// ("yyyy-MM-dd", both included), each to approve at once or reject with a
// reason, and "Quay lại" / "Back". A decision that reached the server
// reloads every claims list; its result shows only while the dialog is
// still open. The dialog checks no right: its opener offers it to holders of
// "hr.operate" and the server refuses the others.
DialogRoute *openClockOutClaimsDialog(QWidget *context, ProviderContainer &container, const QString &from,
                                      const QString &to);
// The same; completes when the dialog has closed.
QCoro::Task<> showClockOutClaimsDialog(QWidget *context, ProviderContainer &container, QString from, QString to);

}  // namespace quoven
