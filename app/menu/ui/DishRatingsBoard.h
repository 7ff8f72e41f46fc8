#pragma once

#include "menu/DishRatingRules.h"
#include "reports/DishRatings.h"
#include "core/texts/AppTexts.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

// The body of the dish ratings block: the summary line and one row per dish
// in the report's order, as a table (with the distribution column from 760
// of its own width, without it from 520) or as cards below that. A row
// opens that dish's rating feed through `openFeed`.
class DishRatingsBoard final : public QWidget
{
    Q_OBJECT
public:
    using OpenFeed = std::function<void(const DishRatingRow &row)>;

    DishRatingsBoard(DishRatingsReport report, AppLocalizations texts, OpenFeed openFeed, QWidget *parent = nullptr);

    DishTableLayout currentLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *headerRow() const;
    QWidget *tableRow(const DishRatingRow &row) const;
    QWidget *cardRow(const DishRatingRow &row) const;
    QWidget *nameCell(const DishRatingRow &row) const;
    QWidget *averageCell(const DishRatingRow &row) const;
    QWidget *reasonCell(const DishRatingRow &row) const;

    DishRatingsReport m_report;
    AppLocalizations m_texts;
    OpenFeed m_openFeed;
    DishTableLayout m_layout = DishTableLayout::the;
    bool m_built = false;
    QVBoxLayout *m_rows;
};

}  // namespace quoven
