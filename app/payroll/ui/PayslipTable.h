#pragma once

#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"

#include "core/enums/EnumText.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quoven {

class ProviderContainer;

// How the payslips are laid out for a window width: cards below 600, a
// table from 600, the table with Position, Overtime and Bonus/Penalty from
// 900.
QUOVEN_ENUM(PayslipLayout, cards, table, wideTable)
PayslipLayout payslipLayoutFor(int windowWidth);

// What the payslip block shows.
QUOVEN_ENUM(PayslipTableFace, notCalculated, loading, failed, rows)

// The payslips of the chosen period: "Chưa tính lương — bấm Tính lương"
// while the period has none (the list is then not asked for), else a ring
// while it first loads, "Đã có lỗi xảy ra" whenever it holds an error (no
// Retry here: the next invalidation reloads it), else the rows in the
// server's order, each opening its payslip. The layout follows the
// window's width.
class PayslipTable final : public QWidget
{
    Q_OBJECT
public:
    PayslipTable(ProviderContainer &container, PayrollPeriod period, QWidget *parent = nullptr);

    PayslipTableFace face() const { return m_face; }
    PayslipLayout layoutShown() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void present(PayslipTableFace face, const QList<Payslip> &payslips);
    void rebuild();
    QWidget *buildRows();
    QWidget *buildCards();
    QWidget *buildTable(bool wide);
    void openPayslip(const Payslip &payslip);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    PayrollPeriod m_period;
    PayslipTableFace m_face = PayslipTableFace::loading;
    PayslipLayout m_layout = PayslipLayout::cards;
    QList<Payslip> m_payslips;
    QPointer<QWidget> m_body;
};

}  // namespace quoven
