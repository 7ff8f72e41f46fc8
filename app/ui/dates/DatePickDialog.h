#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <optional>

class QDateEdit;
class QWidget;

namespace quoven {

class DialogRoute;

// The body of a date-picking dialog: the content centred in a box at least
// 32 px high that takes the content's own height.
QWidget *datePickBody(QWidget *content);

struct DatePickOptions
{
    QDate firstDate;
    QDate initialDate;
    std::optional<QString> title;
    std::optional<QDate> lastDate;  // none: the picker's own upper limit
};

// Opens the single-date dialog and returns its route at once; the route is
// closed with the picked QDate ("Chọn", moved into firstDate..lastDate) or
// dismissed ("Huỷ", Escape).
DialogRoute *openDatePickDialog(QWidget *context, const AppLocalizations &texts, DatePickOptions options);

// The picked date, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showDatePickDialog(QWidget *context, AppLocalizations texts, QDate firstDate,
                                                     QDate initialDate, std::optional<QString> title = std::nullopt,
                                                     std::optional<QDate> lastDate = std::nullopt);

// The picker inside an open date dialog (null when the route holds none).
QDateEdit *datePickerOf(const DialogRoute *route);

}  // namespace quoven
