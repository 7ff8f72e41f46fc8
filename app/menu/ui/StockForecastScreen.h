#pragma once

#include "menu/StockRunway.h"
#include "core/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class ChoicePill;

// "/reports/inventory-runway": the reports bar, then one section with the
// lead-time stepper, the status pills (with counts once a report is held),
// the forecast table and the reorder note. Lead days start at 2 and the
// filter at every status each time the page opens.
class StockForecastScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<void(const QString &)> replaceLocation{};
    };

    StockForecastScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    int leadDays() const { return m_leadDays; }
    QString statusFilter() const { return m_status; }
    QString currentKey() const { return runwayKey(m_leadDays, m_status); }

    // The page's refresh: every member of the forecast again, awaiting the
    // one shown.
    static QCoro::Task<> refreshStockRunway(ProviderContainer *container, QString key);

private:
    void setState(int leadDays, QString status);
    void watchMember();
    void render();

    ProviderContainer &m_container;
    Settings m_settings;
    int m_leadDays = defaultLeadDays;
    QString m_status;
    Subscription m_subscription;
    AsyncValue<StockRunwayReport> m_value;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_section;
};

}  // namespace quoven
