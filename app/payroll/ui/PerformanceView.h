#pragma once

#include "payroll/PerformanceSummary.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace quoven {

template<class T>
class AsyncValueView;

// The text and tone of an employee's overall score: "4.3/5" (one decimal,
// a point in both languages) toned success from 4, warning from 3,
// destructive below; "Chưa đủ dữ liệu" / "Not enough data", neutral, when no
// criterion had data (coverage 0 or less).
struct OverallScoreFace
{
    QString text;
    ChipTone tone = ChipTone::neutral;
};
OverallScoreFace overallScoreFace(const AppLocalizations &texts, double overall, double coverage);

// "Độ phủ 67%" / "67% coverage", the share rounded to a whole percent.
QString coverageText(const AppLocalizations &texts, double coverage);

// The name of a criterion ("PREP_TIME" → "Tốc độ ra món" / "Prep speed");
// a key the app does not know is shown as the server sent it.
QString criterionLabel(const AppLocalizations &texts, const QString &key);

// The staff performance of a date range ("yyyy-MM-dd" texts): the coverage
// note, then one row per employee, highest overall score first, each with
// its work and attitude criteria; "Chưa đủ
// dữ liệu" / "Not enough data" for an empty list. Failures show their
// sentence with Retry, which reloads this range only.
class PerformanceView final : public QWidget
{
    Q_OBJECT
public:
    PerformanceView(ProviderContainer &container, QString from, QString to, QWidget *parent = nullptr);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    // Shows another range (its own cached list when it was loaded before).
    void setRange(const QString &from, const QString &to);

private:
    void rebuild();

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QString m_from;
    QString m_to;
    QVBoxLayout *m_column;
};

}  // namespace quoven
