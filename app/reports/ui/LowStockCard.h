#pragma once

#include "reports/ui/LowStockRules.h"
#include "reports/ui/ReportWidgets.h"

#include <optional>

namespace quoven {

// The dashboard's ingredients running low, the most urgent first. Full face:
// the count and the first four with their quantity, days left and stock bar,
// then "+n more". Compact face (compact with at least one item): only the
// most urgent, its bar, and how many others there are; its border turns to
// the accent colour in a window narrower than 600.
class LowStockCard final : public ReportCardBox
{
    Q_OBJECT
public:
    LowStockCard(const QList<LowStockEntry> &items, const AppLocalizations &texts, bool compact,
                 std::optional<double> columnWidth = std::nullopt, QWidget *parent = nullptr);

    bool isCompactFace() const { return m_compactFace; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followWindowWidth();

    QList<LowStockEntry> m_sorted;
    AppLocalizations m_texts;
    bool m_compactFace;
    QLabel *m_compactLine = nullptr;
};

// The accent of the low-stock card (an orange red).
QColor lowStockAccent();

}  // namespace quoven
