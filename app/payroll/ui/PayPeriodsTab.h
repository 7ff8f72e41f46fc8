#pragma once

#include "payroll/PayrollPeriod.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;
template<class T>
class AsyncValueView;

// The "Kỳ lương" tab of the payroll page: the disclaimer, the period list
// with its choice of period, the chosen period's panel and its payslips.
// The chosen period survives tab switches and a language switch (which
// builds the page again), and is dropped with the page.
// Without a choice, or once the chosen period has left the list, the first
// period of the list is shown; a period created here is not chosen by
// itself.
class PayPeriodsTab final : public QWidget
{
    Q_OBJECT
public:
    explicit PayPeriodsTab(ProviderContainer &container, QWidget *parent = nullptr);

    // The id the owner chose, none before a choice.
    std::optional<QString> chosenPeriodId() const { return m_chosen; }
    // The id of the period shown now ("" while none is).
    QString shownPeriodId() const;
    // Chooses a period, as the period select does.
    void choosePeriod(const QString &periodId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFace(const QList<PayrollPeriod> &periods);
    void fillFace();
    void placePadding();

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    std::optional<QString> m_chosen;
    QList<PayrollPeriod> m_periods;
    QString m_shown;
    QPointer<QWidget> m_disclaimer;
    QPointer<QWidget> m_face;
    QPointer<QWidget> m_faceContent;
    AsyncValueView<QList<PayrollPeriod>> *m_view = nullptr;
};

// "Tạo kỳ lương": this month's dates to start with, the presets, both
// pickers and the end-before-start line; Save closes it and creates the
// period. Completes when the dialog closes.
QCoro::Task<void> showNewPayPeriodDialog(QWidget *context, ProviderContainer &container);

}  // namespace quoven
