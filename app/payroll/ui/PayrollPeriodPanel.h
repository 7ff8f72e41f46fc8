#pragma once

#include "payroll/PayrollPeriod.h"

#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class ContentButton;
class ProviderContainer;

// The chosen period's card: its label and status, "Chốt kỳ lương" for a
// draft with payslips, the projected total, the attendance logged and the
// total overtime of its payslips, and the actions its status allows. It
// holds no state of its own: a newer copy of the period builds a new panel.
// Confirmed actions go out while `page` (the page holding the panel) is
// open, also when a reload has rebuilt the panel meanwhile.
class PayrollPeriodPanel final : public QWidget
{
    Q_OBJECT
public:
    PayrollPeriodPanel(ProviderContainer &container, PayrollPeriod period, QWidget *page = nullptr,
                       QWidget *parent = nullptr);

    const PayrollPeriod &period() const { return m_period; }
    // What the overtime figure shows now; "" while it is left out.
    QString overtimeText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFigures();
    QWidget *buildActions();
    QWidget *figure(const QString &caption, const QString &value, const QString &name, QLabel **valueLabel = nullptr);
    void showPayslips(bool hasValue, bool failed, double overtimeHours);
    void setWritesRunning(bool running);
    void placeLockText();
    QWidget *actionPage() const;

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    PayrollPeriod m_period;
    QPointer<QWidget> m_page;
    QPointer<AccentButton> m_lock;
    QPointer<QWidget> m_overtime;
    QPointer<QLabel> m_overtimeValue;
    QList<QPointer<ContentButton>> m_writes;
};

}  // namespace quoven
