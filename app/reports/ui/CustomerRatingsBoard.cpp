/*
 * Lays out a list of ratings as a summary beside or above a column of cards. The board computes
 * the summary once from its own copy of the ratings, then leaves it to a width-driven body to ask
 * for the wide or the narrow arrangement. Both arrangements are built from the same stored
 * ratings, summary and texts, so a change of width recomputes no figures. The smaller widgets fill
 * themselves in their constructors and keep nothing to update later; new ratings need a new board.
 */
#include "reports/ui/CustomerRatingsBoard.h"

#include "ui/Format.h"

#include "reports/ui/ReportWidgets.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/Format.h"
#include "ui/PlainScroll.h"
#include "ui/RatingTagChip.h"
#include "ui/ScoreStars.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

// Measured on the board's own width, not the window's: 900 gives two columns, 899 gives one.
constexpr int ratingsBoardWideFrom = 900;
constexpr int ratingsSummaryWidth = 340;
const QColor ratingsAmber{0xCA, 0x8A, 0x04};
const QColor ratingsTrack{0xE4, 0xEC, 0xEA};

// One filled star: the score is 1 and the row is cut to a single star, so no empty stars follow
// it.
ScoreStars *singleAmberStar(int size)
{
    auto *star = new ScoreStars(1, size);
    star->setStarCount(1);
    return star;
}

}  // namespace

// The percentage is handed in rather than worked out from the share, because it is rounded
// together with the other rows' figures. The bar still draws the exact share, so a bar and its
// number can differ by a fraction.
StarShareRow::StarShareRow(int stars, double share, int percentShown, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("star-share-") + QString::number(stars));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel *count = makeReportLabel(QString::number(stars), 13, 600, palette::ink);
    // The fixed widths of the digit here and the percentage below leave the bar the same room in
    // each row, so the five bars start and end in line.
    count->setFixedWidth(12);
    row->addWidget(count);
    row->addWidget(singleAmberStar(12), 0, Qt::AlignVCenter);
    auto *bar = new PillBar(share, 8, ratingsAmber, ratingsTrack);
    row->addWidget(bar, 1, Qt::AlignVCenter);
    QLabel *percent = makeReportLabel(QString::number(percentShown) + u'%', 12, 400, palette::muted);
    percent->setObjectName(QStringLiteral("star-share-percent"));
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent->setFixedWidth(40);
    row->addWidget(percent);
}

// Takes the average and count as the summary gives them, and works out the percentages for the
// five rows before it creates any of them.
RatingsSummaryPanel::RatingsSummaryPanel(const CustomerRatingsSummary &summary, const AppLocalizations &texts,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ratings-summary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    QLabel *average = makeReportLabel(ratingAverageText(summary.average), 46, 700, palette::ink);
    average->setObjectName(QStringLiteral("ratings-average"));
    top->addWidget(average);
    top->addWidget(singleAmberStar(36), 0, Qt::AlignVCenter);
    top->addStretch(1);
    column->addLayout(top);
    QLabel *count = makeReportLabel(pickText(texts, QStringLiteral("%1 lượt đánh giá"), QStringLiteral("%1 ratings"))
                                        .arg(summary.count),
                                    13, 400, palette::muted);
    count->setObjectName(QStringLiteral("ratings-count"));
    column->addWidget(count);
    column->addSpacing(6);
    // All five shares are collected first, because rounding each alone could miss 100: three
    // shares of a third would read 33% each and add to 99.
    QList<double> shares;
    for (int stars = 5; stars >= 1; --stars)
        shares.append(summary.shareOf(stars));
    const QList<int> percents = wholePercents(shares, 1.0);
    // The shares were appended from 5 stars down, so the row for a star count sits at index 5
    // minus that count: 5 stars at 0, 3 stars at 2, 1 star at 4. Changing the direction of one
    // loop means changing the other and this index.
    for (int stars = 5; stars >= 1; --stars)
        column->addWidget(new StarShareRow(stars, summary.shareOf(stars), percents.at(5 - stars)));
}

// Builds the card from top to bottom and leaves out what the rating lacks: no time label without a
// creation time, no comment label for an empty comment, no scope chip for a scope without a label.
// The line about who served is always there.
CustomerRatingCard::CustomerRatingCard(const CustomerRating &rating, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rating-card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    // The score is clamped while it is still 64 bits wide, so the cast to int cannot change it: 7
    // is drawn as 5 stars and -1 as none.
    top->addWidget(new ScoreStars(int(std::clamp<qint64>(rating.score, 0, 5)), 16));
    top->addStretch(1);
    if (rating.createdAt) {
        QLabel *time = makeReportLabel(ratingTimeLabel(texts, *rating.createdAt), 11, 400, palette::muted);
        time->setObjectName(QStringLiteral("rating-time"));
        top->addWidget(time);
    }
    column->addLayout(top);
    if (!rating.comment.isEmpty()) {
        // A comment wraps onto as many lines as it needs.
        QLabel *comment = makeReportLabel(rating.comment, 14, 600, palette::ink, 2);
        // Lifts the maximum height the label came with, so a long comment is not cut off.
        comment->setMaximumHeight(QWIDGETSIZE_MAX);
        comment->setObjectName(QStringLiteral("rating-comment"));
        column->addWidget(comment);
    }
    auto *chips = new QWidget;
    // The chips, the served-by text and the tags share one wrapping layout, so they flow onto
    // further lines in a narrow card instead of widening it.
    auto *wrap = new WrapLayout(6, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    if (const std::optional<QString> scope = ratingScopeLabel(texts, rating.scope)) {
        auto *chip = new StatusChip(*scope, rating.scope == u"SERVICE" ? ChipTone::primary : ChipTone::neutral,
                                    std::nullopt, true);
        chip->setObjectName(QStringLiteral("rating-scope"));
        wrap->addWidget(chip);
    }
    QLabel *served = makeReportLabel(ratingServedByText(texts, rating.staffName), 12, 400, palette::muted);
    served->setObjectName(QStringLiteral("rating-served-by"));
    wrap->addWidget(served);
    for (const QString &tag : rating.tags)
        wrap->addWidget(makeRatingTagChip(tag, texts));
    column->addWidget(chips);
}

// Draws the card's white rounded face; the child widgets are painted on top of it.
void CustomerRatingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(palette::white);
    // The pen is 1.5 wide and centred on the outline, so the rectangle is drawn in by half of
    // that, 0.75, on each side. Without the inset the outer half of the border would be clipped at
    // the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
}

// Adds the cards in the order of the list and does no sorting; the trailing stretch keeps a short
// list at the top.
LatestRatingsList::LatestRatingsList(const QList<CustomerRating> &ratings, const AppLocalizations &texts,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("latest-ratings"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Mới nhất"), QStringLiteral("Latest")), 15, 700,
                                      palette::ink));
    for (const CustomerRating &rating : ratings)
        column->addWidget(new CustomerRatingCard(rating, texts));
    column->addStretch(1);
}

// The summary is computed from the member, not from the parameter, which has been moved from by
// then. This relies on the ratings being declared before the summary in the class, since members
// are initialised in that order.
CustomerRatingsBoard::CustomerRatingsBoard(QList<CustomerRating> ratings, AppLocalizations texts, QWidget *parent)
    : QWidget(parent)
    , m_ratings(std::move(ratings))
    , m_texts(std::move(texts))
    , m_summary(summariseCustomerRatings(m_ratings))
{
    setObjectName(QStringLiteral("ratings-board"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Turns a width into mode 1 (wide) or 0 (narrow). The same two numbers are tested in isWide
    // and build, so all three places must agree.
    m_body = new WidthModeBody([](int width) { return width >= ratingsBoardWideFrom ? 1 : 0; },
                               [this](int mode) { return build(mode); });
    column->addWidget(m_body);
}

bool CustomerRatingsBoard::isWide() const
{
    return m_body->mode() == 1;
}

// Makes a fresh widget tree for the given mode and hands it to the caller. It changes no member,
// so it can be called again for either mode.
QWidget *CustomerRatingsBoard::build(int mode) const
{
    if (mode == 1) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("ratings-board-wide"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(24);
        auto *summaryBox = new QWidget;
        auto *summaryColumn = new QVBoxLayout(summaryBox);
        summaryColumn->setContentsMargins(0, 12, 0, 24);
        summaryColumn->addWidget(new RatingsSummaryPanel(m_summary, m_texts));
        summaryColumn->addStretch(1);
        // In the wide form the summary and the list have a scroll area each, so the summary stays
        // in view while the list is scrolled.
        QScrollArea *summaryScroll = plainVerticalScroll(summaryBox, QStringLiteral("ratings-summary-column"));
        summaryScroll->setFixedWidth(ratingsSummaryWidth);
        layout->addWidget(summaryScroll);
        auto *listBox = new QWidget;
        auto *listColumn = new QVBoxLayout(listBox);
        listColumn->setContentsMargins(0, 12, 0, 24);
        listColumn->addWidget(new LatestRatingsList(m_ratings, m_texts));
        // The stretch of 1 gives the list all the width left beside the fixed summary column.
        layout->addWidget(plainVerticalScroll(listBox, QStringLiteral("ratings-list-column")), 1);
        return row;
    }
    // In the narrow form both parts sit in one scroll area, so the summary scrolls away with the
    // cards.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(24);
    column->addWidget(new RatingsSummaryPanel(m_summary, m_texts));
    column->addWidget(new LatestRatingsList(m_ratings, m_texts));
    column->addStretch(1);
    return plainVerticalScroll(content, QStringLiteral("ratings-board-narrow"));
}

}  // namespace quoven
