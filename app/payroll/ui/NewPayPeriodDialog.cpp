/*
 * Lets the user choose the first and last day of a pay period, starting from the whole current
 * month. The presets, the two pickers and the setters all write the same pair of days and then
 * call refresh(), which derives the button texts, the error line and the Save state from them.
 * Save is created by actions(), not by the constructor, and the date buttons stay blank until the
 * first refresh(), which actions() runs. The result leaves through the dialog route, so nothing is
 * stored here.
 */
#include "payroll/ui/NewPayPeriodDialog.h"

#include "core/refresh/DetachedTask.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

// Shifts the month as a plain number, then carries whole years until it lies in 1 to 12. November
// 2024 with offset 3 gives month 14, which becomes month 2 of 2025, so the result is 1 to 28
// February 2025.
PayPeriodDates payPeriodMonthDates(const QDate &today, int monthOffset)
{
    int year = today.year();
    int month = today.month() + monthOffset;
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const QDate start(year, month, 1);
    // The start already counts as one day, hence the minus one: in February 2024, day 1 plus 28
    // gives the 29th.
    return {start, start.addDays(start.daysInMonth() - 1)};
}

namespace {

QString shownDay(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

NewPayPeriodDialog::NewPayPeriodDialog(AppLocalizations texts, QDate today, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_today(today)
{
    setObjectName(QStringLiteral("newPayPeriodDialog"));
    const PayPeriodDates month = payPeriodMonthDates(m_today, 0);
    m_start = month.start;
    m_end = month.end;
    const AppLocalizations &t = m_texts;
    // The button handlers hold this guarded pointer, so a press that arrives after the form is
    // destroyed does nothing.
    const QPointer<NewPayPeriodDialog> self(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *presets = new QWidget;
    auto *presetRow = new QHBoxLayout(presets);
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(8);
    const auto preset = [self](int offset) {
        return [self, offset] {
            if (self)
                self->applyPreset(offset);
        };
    };
    auto *thisMonth = new SecondaryButton(pickText(t, QStringLiteral("Cả tháng này"), QStringLiteral("This month")), preset(0));
    thisMonth->setObjectName(QStringLiteral("newPayPeriodThisMonth"));
    auto *lastMonth = new SecondaryButton(pickText(t, QStringLiteral("Cả tháng trước"), QStringLiteral("Last month")), preset(-1));
    lastMonth->setObjectName(QStringLiteral("newPayPeriodLastMonth"));
    for (SecondaryButton *button : {thisMonth, lastMonth}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        presetRow->addWidget(button, 1);
    }
    column->addWidget(presets);

    // Builds one caption and its button, and is used only while the constructor runs. The text is
    // left empty because refresh() writes the day; `start` decides which end the picker will
    // change.
    const auto dateField = [self, column](const QString &caption, bool start) {
        column->addSpacing(4);
        column->addWidget(plainLabel(caption, 13, 600, palette::muted));
        auto *button = new SecondaryButton(QString(), [self, start] {
            if (!self)
                return;
            NewPayPeriodDialog *form = self;
            runDetached([form, start] { return form->pickDate(start); }, QStringLiteral("[payroll] chọn ngày kỳ lương"));
        });
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(button);
        return button;
    };
    m_startButton = dateField(pickText(t, QStringLiteral("Từ ngày"), QStringLiteral("From")), true);
    m_startButton->setObjectName(QStringLiteral("newPayPeriodStart"));
    m_endButton = dateField(pickText(t, QStringLiteral("Đến ngày"), QStringLiteral("To")), false);
    m_endButton->setObjectName(QStringLiteral("newPayPeriodEnd"));

    m_rangeError = plainLabel(pickText(t, QStringLiteral("Ngày kết thúc phải bằng hoặc sau ngày bắt đầu"),
                                       QStringLiteral("End date must be on or after the start date")),
                              13, 500, palette::errorText);
    m_rangeError->setObjectName(QStringLiteral("newPayPeriodRangeError"));
    m_rangeError->setWordWrap(true);
    column->addWidget(m_rangeError);
}

// Creates the footer buttons for one route. m_save has to be set before refresh() runs, otherwise
// Save would not get its enabled state from the current range and write flag.
QList<QWidget *> NewPayPeriodDialog::actions(DialogRoute &route)
{
    const QPointer<DialogRoute> guard(&route);
    const QPointer<NewPayPeriodDialog> self(this);
    auto *cancel = new SecondaryButton(pickText(m_texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                       dismissRouteAction(guard));
    cancel->setObjectName(QStringLiteral("newPayPeriodCancel"));
    m_save = new AccentButton(pickText(m_texts, QStringLiteral("Lưu"), QStringLiteral("Save")), [guard, self] {
        if (!guard || !self || !self->canSave())
            return;
        // The receiver can tell the days apart only by position: start first, end second.
        guard->closeWith(QStringList{formatQueryDate(self->m_start), formatQueryDate(self->m_end)});
    });
    m_save->setObjectName(QStringLiteral("newPayPeriodSave"));
    refresh();
    return {cancel, m_save.data()};
}

// Replaces both ends together, including days picked by hand.
void NewPayPeriodDialog::applyPreset(int monthOffset)
{
    const PayPeriodDates month = payPeriodMonthDates(m_today, monthOffset);
    m_start = month.start;
    m_end = month.end;
    refresh();
}

void NewPayPeriodDialog::setWriteRunning(bool running)
{
    m_writeRunning = running;
    refresh();
}

// An invalid day is ignored and the old one kept. A start after the end is accepted, so the two
// ends can be changed in either order while the error line shows and Save is off.
void NewPayPeriodDialog::setStartDate(const QDate &day)
{
    if (!day.isValid())
        return;
    m_start = day;
    refresh();
}

void NewPayPeriodDialog::setEndDate(const QDate &day)
{
    if (!day.isValid())
        return;
    m_end = day;
    refresh();
}

// Everything the picker needs is worked out before the wait. The choice runs from five years
// before m_today to two years after it: 10 March 2025 allows 10 March 2020 to 10 March 2027.
QCoro::Task<> NewPayPeriodDialog::pickDate(bool start)
{
    const QPointer<NewPayPeriodDialog> self(this);
    const AppLocalizations t = m_texts;
    const QDate first = m_today.addYears(-5);
    const QDate last = m_today.addYears(2);
    const QDate initial = start ? m_start : m_end;
    const QString title = start ? pickText(t, QStringLiteral("Từ ngày"), QStringLiteral("From"))
                                : pickText(t, QStringLiteral("Đến ngày"), QStringLiteral("To"));
    QCoro::Task<std::optional<QDate>> asked = showDatePickDialog(this, t, first, initial, title, last);
    const std::optional<QDate> picked = co_await std::move(asked);
    // Either no day was chosen or the form went away during the wait; members may be touched only
    // past this check.
    if (!picked || !self)
        co_return;
    if (start)
        self->setStartDate(*picked);
    else
        self->setEndDate(*picked);
}

// The pointers are tested because Save does not exist before actions() runs. Equal days count as a
// valid range, so a one-day period can be saved.
void NewPayPeriodDialog::refresh()
{
    if (m_startButton)
        m_startButton->setText(shownDay(m_start));
    if (m_endButton)
        m_endButton->setText(shownDay(m_end));
    if (m_rangeError)
        m_rangeError->setVisible(!rangeValid());
    if (m_save)
        m_save->setEnabled(canSave());
}

}  // namespace quoven
