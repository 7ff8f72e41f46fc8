#pragma once

#include "support/ui/ZnsCardParts.h"

#include <QDate>
#include <QPointer>

class QLabel;

namespace quoven {

class IconTextButton;
class ProviderContainer;

// "Tin Zalo tháng này": one month's counters and message log with
// month-by-month navigation (back without limit, not past the current
// month). Each month loads and stays cached on its own.
class ZnsUsageCard final : public ZnsCardFrame
{
    Q_OBJECT
public:
    explicit ZnsUsageCard(ProviderContainer &container, QWidget *parent = nullptr);

    QDate month() const { return m_month; }
    void showMonth(QDate month);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateNavigation();

    ProviderContainer *m_container;
    QDate m_month;
    QLabel *m_label;
    IconTextButton *m_previous;
    IconTextButton *m_next;
    QWidget *m_holder;
    QPointer<QWidget> m_view;
};

}  // namespace quoven
