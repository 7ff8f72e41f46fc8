/*
 * Asks for a single date in a dialog. openDatePickDialog builds the picker and two buttons and
 * returns the route, while showDatePickDialog wraps it in a coroutine that waits for the outcome
 * and turns it into an optional date. The picker and the Select button share the current choice,
 * which is checked against the bounds only when Select is pressed.
 */
#include "ui/dates/DatePickDialog.h"

#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/dates/AppDateEdit.h"

#include <QCoro/QCoroSignal>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace quoven {

namespace {
// Set on the picker when the dialog is built and searched for by datePickerOf, so both must use
// the same name.
const QString pickerName = QStringLiteral("datePicker");
}

QWidget *datePickBody(QWidget *content)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(content, 0, Qt::AlignCenter);
    box->setMinimumHeight(32);
    // Fixed holds the box at its hinted height, so spare room in the dialog does not stretch it.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return box;
}

DialogRoute *openDatePickDialog(QWidget *context, const AppLocalizations &texts, DatePickOptions options)
{
    const AppLocalizations table = texts;
    return openAppDialog(context, [table, options](DialogRoute &route) -> QWidget * {
        const QDate first = options.firstDate;
        // The choice starts as given, even outside the bounds: Select moves
        // it in, so an untouched picker still answers a date it may take.
        auto choice = std::make_shared<QDate>(options.initialDate);

        // Its month and weekday names follow the app's language through the
        // window's locale (ControlLocale), a switch while it is open too.
        auto *picker = new AppDateEdit;
        picker->setObjectName(pickerName);
        if (first.isValid())
            picker->setMinimumDate(first);
        if (options.lastDate && options.lastDate->isValid())
            picker->setMaximumDate(*options.lastDate);
        // Read back from the picker, so Select has an upper bound even when the options name none.
        const QDate last = picker->maximumDate();
        // The picker moves a date outside its bounds by itself. The signal is connected only
        // afterwards, so this does not touch the choice: with a first date of 10 May and an
        // initial date of 1 May the picker shows the 10th, the choice stays on the 1st, and Select
        // answers the 10th.
        picker->setDate(options.initialDate.isValid() ? options.initialDate : first);
        QObject::connect(picker, &QDateEdit::dateChanged, picker, [choice](QDate date) { *choice = date; });

        // The buttons may outlive the route for a while; the guard turns null when it is deleted,
        // and a late click then does nothing.
        QPointer<DialogRoute> guard(&route);
        auto *cancel = new SecondaryButton(pickText(table, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [guard] {
            if (guard)
                guard->dismiss();
        });
        cancel->setBodyHeight(40);
        cancel->setObjectName(QStringLiteral("datePickCancel"));
        auto *select = new AccentButton(pickText(table, QStringLiteral("Chọn"), QStringLiteral("Select")),
                                        [guard, choice, first, last] {
                                            if (!guard)
                                                return;
                                            // An initial date that was not valid, and never
                                            // changed in the picker, falls back to the first date.
                                            QDate picked = choice->isValid() ? *choice : first;
                                            if (first.isValid() && picked < first)
                                                picked = first;
                                            if (last.isValid() && picked > last)
                                                picked = last;
                                            guard->closeWith(QVariant(picked));
                                        });
        select->setBodyHeight(40);
        select->setObjectName(QStringLiteral("datePickSelect"));

        return new AppDialog({.title = options.title,
                              .content = datePickBody(picker),
                              .actions = {cancel, select},
                              .maxWidth = 368,
                              .maxHeight = 756,
                              .fit = AppDialogFit::auto_});
    });
}

QCoro::Task<std::optional<QDate>> showDatePickDialog(QWidget *context, AppLocalizations texts, QDate firstDate,
                                                     QDate initialDate, std::optional<QString> title,
                                                     std::optional<QDate> lastDate)
{
    // The context is used only here, before the coroutine can suspend; the other arguments are
    // held by value, so the caller need not keep them.
    DialogRoute *route = openDatePickDialog(context, texts, {firstDate, initialDate, std::move(title), lastDate});
    // The outcome outlives the route, which deletes itself after closing.
    const std::shared_ptr<DialogOutcome> outcome = route->outcome();
    // A signal that has already fired would not come again, so waiting on a settled outcome would
    // never end.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    const QVariant value = outcome->value();
    // A dismissed dialog carries no date, and a value of another type counts as none too.
    if (!value.isValid() || value.typeId() != QMetaType::QDate)
        co_return std::nullopt;
    co_return value.toDate();
}

QDateEdit *datePickerOf(const DialogRoute *route)
{
    return route ? route->findChild<QDateEdit *>(pickerName) : nullptr;
}

}  // namespace quoven
