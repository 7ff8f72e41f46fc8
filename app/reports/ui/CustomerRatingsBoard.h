#pragma once

#include "payroll/CustomerRating.h"
#include "reports/CustomerRatingTexts.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QWidget>

namespace quoven {

class WidthModeBody;

// The body of the customer comments: the summary (average, count, a share
// row per star) beside the latest ratings from 900 px of its own width, a
// 340 px column of its own; narrower, one column with the summary above.
class CustomerRatingsBoard final : public QWidget
{
    Q_OBJECT
public:
    CustomerRatingsBoard(QList<CustomerRating> ratings, AppLocalizations texts, QWidget *parent = nullptr);

    const CustomerRatingsSummary &summary() const { return m_summary; }
    bool isWide() const;

private:
    QWidget *build(int mode) const;

    QList<CustomerRating> m_ratings;
    AppLocalizations m_texts;
    CustomerRatingsSummary m_summary;
    WidthModeBody *m_body;
};

// The average in large type with a star, "<n> lượt đánh giá" / "<n>
// ratings", then the share rows of 5 down to 1 star.
class RatingsSummaryPanel final : public QWidget
{
    Q_OBJECT
public:
    RatingsSummaryPanel(const CustomerRatingsSummary &summary, const AppLocalizations &texts, QWidget *parent = nullptr);
};

// "<stars>★", a bar of the share and "<p>%" (the five rows' percents are
// rounded together, so they add to 100).
class StarShareRow final : public QWidget
{
    Q_OBJECT
public:
    StarShareRow(int stars, double share, int percent, QWidget *parent = nullptr);
};

// One rating: stars and time, the comment, then the scope chip, who served
// and the tag chips.
class CustomerRatingCard final : public QWidget
{
    Q_OBJECT
public:
    CustomerRatingCard(const CustomerRating &rating, const AppLocalizations &texts, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Mới nhất" / "Latest", then a card per rating in the order received.
class LatestRatingsList final : public QWidget
{
    Q_OBJECT
public:
    LatestRatingsList(const QList<CustomerRating> &ratings, const AppLocalizations &texts, QWidget *parent = nullptr);
};

}  // namespace quoven
