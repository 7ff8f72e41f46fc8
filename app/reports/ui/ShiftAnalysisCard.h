#pragma once

#include "reports/AnalyticsRecords.h"
#include "reports/ui/AnalyticsCardFrame.h"

namespace quoven {

// Revenue and staffing per shift template over the range; no option, so
// two cards on one range share one member.
class ShiftAnalysisCard final : public AnalyticsCardFrame<ShiftAnalysis>
{
public:
    ShiftAnalysisCard(ProviderContainer &container, QString from, QString to, QWidget *parent = nullptr);

protected:
    QString buildKey() const override;
    QString title(const AppLocalizations &texts) const override;
    QWidget *buildBody(const AppLocalizations &texts, const ShiftAnalysis &value) override;
};

// Ten columns from 860 px, five from 520, else a list; the outside-shift
// row last.
class ShiftAnalysisTable final : public QWidget
{
    Q_OBJECT
public:
    ShiftAnalysisTable(const ShiftAnalysis &analysis, const AppLocalizations &texts, QWidget *parent = nullptr);
    enum Mode { wide = 0, compact = 1, list = 2 };
    static int modeFor(int width);
};

}  // namespace quoven
