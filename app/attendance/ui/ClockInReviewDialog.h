#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// "Ca cần xem lại" / "Clock-ins to review": the clock-ins the server could
// not verify for the days from..to ("yyyy-MM-dd", both included), each to
// accept (with an optional reason) or reject (with a reason), and "Đóng" /
// "Close". A decision reloads the list; its result shows only while
// `context`, the screen that opened the dialog, is still there. The dialog
// itself checks no right: its openers offer it to holders of "hr.operate".
DialogRoute *openClockInReviewDialog(QWidget *context, ProviderContainer &container, const QString &from,
                                     const QString &to);
// The same; completes when the dialog has closed.
QCoro::Task<> showClockInReviewDialog(QWidget *context, ProviderContainer &container, QString from, QString to);

}  // namespace quoven
