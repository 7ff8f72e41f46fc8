#pragma once

#include "ui/Shimmer.h"

#include <QList>
#include <QMargins>

namespace quoven {

// The placeholder list of short rows: per row 8 px above and below a bar
// taking the width left and a 60 px bar, 16 apart, both 14 high. It is its
// own shimmer scope, never scrolls and clips at its edges; 0 rows is empty.
class SkeletonList final : public ShimmerScope
{
    Q_OBJECT
public:
    explicit SkeletonList(int rowCount = 5, QWidget *parent = nullptr);
    int rowCount() const { return m_rows; }
    QSize sizeHint() const override;

private:
    int m_rows;
};

// A column of placeholder cards (white, 1 px border, radius 8, 10 px apart)
// each with three bars (140 × 13, 200 × 11, 90 × 11), under its own shimmer
// and fade-in.
class SkeletonCardList final : public SkeletonFadeIn
{
    Q_OBJECT
public:
    explicit SkeletonCardList(int cardCount = 6, int cardHeight = 78, QMargins padding = {16, 16, 16, 16},
                              QWidget *parent = nullptr);
};

// A grid of placeholder cards at most `maxCardWidth` wide and `cardHeight`
// high (radius 16), with an optional image block, under its own shimmer and
// fade-in.
class SkeletonCardGrid final : public SkeletonFadeIn
{
    Q_OBJECT
public:
    struct Settings
    {
        int maxCardWidth = 287;
        int cardHeight = 332;
        int cardCount = 8;
        int mainSpacing = 16;
        int crossSpacing = 17;
        QMargins padding{16, 16, 16, 16};
        bool imageBlock = true;
    };
    explicit SkeletonCardGrid(Settings settings, QWidget *parent = nullptr);
};

// One card holding placeholder table rows split by hairlines; each cell's
// bar is 70 % of the first column and 50 % of the others.
class SkeletonTable final : public SkeletonFadeIn
{
    Q_OBJECT
public:
    explicit SkeletonTable(int rowCount = 8, int rowHeight = 56, QList<int> flexes = {1, 2, 3, 2, 2, 2},
                           QMargins padding = {16, 16, 16, 16}, QWidget *parent = nullptr);
};

// The number of grid columns for cells at most `maxExtent` wide.
int maxExtentColumns(double width, double maxExtent, double spacing);

}  // namespace quoven
