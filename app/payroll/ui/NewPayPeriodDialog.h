#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class DialogRoute;
class SecondaryButton;

// The first and last day of the month `monthOffset` months from `today`'s
// (0 this month, -1 last month: January's last month is December of the
// year before).
struct PayPeriodDates
{
    QDate start;
    QDate end;
    bool operator==(const PayPeriodDates &) const = default;
};
PayPeriodDates payPeriodMonthDates(const QDate &today, int monthOffset);

// The body of "Tạo kỳ lương": the two month presets, the start and end
// pickers and, while the end lies before the start, the line saying so
// with Save off. `today` is the store's day when the dialog opened; the
// presets count from it however long the dialog stays open.
class NewPayPeriodDialog final : public QWidget
{
    Q_OBJECT
public:
    NewPayPeriodDialog(AppLocalizations texts, QDate today, QWidget *parent = nullptr);

    // "Huỷ" and "Lưu"; Save closes `route` with the two days as
    // "yyyy-MM-dd" texts (a QStringList).
    QList<QWidget *> actions(DialogRoute &route);

    QDate startDate() const { return m_start; }
    QDate endDate() const { return m_end; }
    bool rangeValid() const { return m_end >= m_start; }
    // Save waits while another pay-period write runs: one at a time.
    bool canSave() const { return rangeValid() && !m_writeRunning; }
    void setWriteRunning(bool running);
    void applyPreset(int monthOffset);
    void setStartDate(const QDate &day);
    void setEndDate(const QDate &day);

private:
    QCoro::Task<> pickDate(bool start);
    void refresh();

    AppLocalizations m_texts;
    QDate m_today;
    QDate m_start;
    QDate m_end;
    bool m_writeRunning = false;
    QPointer<SecondaryButton> m_startButton;
    QPointer<SecondaryButton> m_endButton;
    QPointer<QLabel> m_rangeError;
    QPointer<AccentButton> m_save;
};

}  // namespace quoven
