#pragma once

#include "orders/DiningTable.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace quoven {

class AppCheckbox;
class ProviderContainer;
class StatusChip;

// One cell of the tables grid: the table's live state and its actions. A
// wide card from 900 px of grid, a compact tile below; a selectable item
// while the screen is selecting tables to print.
class TableTile final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        DiningTable table;
        bool selecting = false;
        bool selected = false;
        std::function<void()> onToggle;
        bool compact = false;
        bool qrIcon = false;
    };

    TableTile(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    const DiningTable &table() const { return m_settings.table; }
    bool compact() const { return m_settings.compact; }
    // The wide card's flyout or the compact tile's action dialog.
    void openActions();
    QWidget *actionsFlyout() const { return m_flyout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWide();
    void buildCompact();
    void openActionDialog();
    void openFlyout();

    ProviderContainer *m_container;
    Settings m_settings;
    StatusChip *m_wideChip = nullptr;
    StatusChip *m_compactChip = nullptr;
    QLabel *m_payment = nullptr;
    QWidget *m_paymentRow = nullptr;
    QPointer<QWidget> m_flyout;
};

}  // namespace quoven
