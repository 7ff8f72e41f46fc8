#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;

// The most user-perceived characters a rejection reason holds.
inline constexpr int kLeaveRejectReasonMaxChars = 300;

// "Từ chối đơn nghỉ": the trimmed reason, or none when cancelled.
QCoro::Task<std::optional<QString>> askLeaveRejectReason(QWidget *context, AppLocalizations texts, QString name,
                                                         QString detail);
// The reason dialog's card for its route: the subject and detail line, a
// three-line reason of at most 300 characters with its counter, Cancel and
// Reject (only while the trimmed reason is not empty).
QWidget *buildReasonPromptDialog(DialogRoute &route, const AppLocalizations &texts, const QString &subject,
                                 const QString &detail);

}  // namespace quoven
