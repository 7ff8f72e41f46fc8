#pragma once

#include "core/texts/AppTexts.h"
#include "support/ZnsUsage.h"
#include "support/ui/ZnsMessageLog.h"

#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ZnsFlowLayout;

// One month's counters and message log, laid out from the width its parent
// gives it (not the window's): the counter tiles per line and the log as a
// full table, a compact table or cards (ZnsLogLayout). A new width rebuilds
// the log only when its layout changes; the month is not loaded again.
class ZnsUsageBody final : public QWidget
{
    Q_OBJECT
public:
    ZnsUsageBody(ZnsUsageMonth month, AppLocalizations texts, QWidget *parent = nullptr);

    ZnsLogLayout logLayout() const { return m_layout; }
    // Counter tiles per line at the current width.
    int tilesPerLine() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLog();

    ZnsUsageMonth m_month;
    AppLocalizations m_texts;
    ZnsLogLayout m_layout;
    ZnsFlowLayout *m_tiles;
    QWidget *m_log = nullptr;
    QVBoxLayout *m_column;
};

// The monthly usage block as the settings screens call it.
using ZnsUsageSummary = ZnsUsageBody;

}  // namespace quoven
