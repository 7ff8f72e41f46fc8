#pragma once

#include "menu/StockRunway.h"
#include "ui/ChipTone.h"

#include <QWidget>

class QVBoxLayout;

namespace quoven {

// The forecast's rows in the server's order: seven columns from 760 px,
// six (without the other-out column) from 520, else one card per row.
class StockRunwayTable final : public QWidget
{
    Q_OBJECT
public:
    enum class Layout { wide, compact, cards };

    StockRunwayTable(StockRunwayReport report, AppLocalizations texts, QWidget *parent = nullptr);

    static Layout layoutFor(int width);
    Layout currentLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(Layout layout);
    void addTable(bool wide);
    void addCards();

    StockRunwayReport m_report;
    AppLocalizations m_texts;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    Layout m_layout = Layout::wide;
    bool m_built = false;
};

// The chip tone of a status code (unknown codes are neutral).
ChipTone stockLevelTone(const QString &code);

}  // namespace quoven
