#include "ui/Skeletons.h"

#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

// A white card with a 1 px border.
class SkeletonCard final : public QWidget
{
public:
    explicit SkeletonCard(double radius)
        : m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::border, 1));
        p.setBrush(palette::white);
        // The half-pixel inset centres the 1 px pen inside the widget; on the bare rect half of
        // the line would be cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    double m_radius;
};

QVBoxLayout *column(QWidget *owner, QMargins margins = {}, int spacing = 0)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// Cards laid out by a maximum cross-axis extent.
class CardGridBody final : public QWidget
{
public:
    explicit CardGridBody(SkeletonCardGrid::Settings settings)
        : m_settings(settings)
    {
        for (int i = 0; i < settings.cardCount; ++i) {
            auto *card = new SkeletonCard(16);
            card->setParent(this);
            auto *inner = column(card, {12, 12, 12, 12});
            if (settings.imageBlock) {
                inner->addWidget(new SkeletonBar(std::nullopt, 10, 10), 1);
                // The bar was built with a fixed height of 10, which sets both its minimum and
                // maximum. Lifting the maximum and changing the policy lets it fill the height
                // left above the two text bars, with 10 remaining as the minimum.
                inner->itemAt(0)->widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                inner->itemAt(0)->widget()->setMaximumHeight(QWIDGETSIZE_MAX);
                inner->addSpacing(10);
            } else {
                // Without an image block, this stretch and the one after the bars centre them
                // vertically.
                inner->addStretch(1);
            }
            inner->addWidget(new SkeletonBar(120, 13));
            inner->addSpacing(8);
            inner->addWidget(new SkeletonBar(80, 11));
            if (!settings.imageBlock)
                inner->addStretch(1);
            m_cards << card;
        }
    }

    // At width 600 with the default settings there are 2 columns and 4 rows, so the hint is 32 + 4
    // * 332 + 3 * 16 = 1408 high.
    QSize sizeHint() const override { return {600, heightFor(600)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return heightFor(w); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QMargins &pad = m_settings.padding;
        const double inner = std::max(0, width() - pad.left() - pad.right());
        // Must use the same inputs as heightFor(), or the rows laid out here would not match the
        // height reported to the parent layout.
        const int columns = maxExtentColumns(inner, m_settings.maxCardWidth, m_settings.crossSpacing);
        // For an inner width of 568 and 2 columns, (568 - 17) / 2 = 275.5. Offsets are summed in
        // double and cut to int per card, so the lost fractions do not add up across a row.
        const double cell = (inner - (columns - 1) * m_settings.crossSpacing) / columns;
        for (int i = 0; i < m_cards.size(); ++i) {
            const int r = i / columns;
            const int c = i % columns;
            m_cards[i]->setGeometry(int(pad.left() + c * (cell + m_settings.crossSpacing)),
                                    pad.top() + r * (m_settings.cardHeight + m_settings.mainSpacing), int(cell),
                                    m_settings.cardHeight);
        }
    }

private:
    int heightFor(int w) const
    {
        const QMargins &pad = m_settings.padding;
        const int columns =
            maxExtentColumns(std::max(0, w - pad.left() - pad.right()), m_settings.maxCardWidth, m_settings.crossSpacing);
        // Integer division rounded up: 8 cards in 3 columns give (8 + 2) / 3 = 3 rows, and 0 cards
        // give 0 rows.
        const int rows = (m_settings.cardCount + columns - 1) / columns;
        return pad.top() + pad.bottom() + rows * m_settings.cardHeight + std::max(0, rows - 1) * m_settings.mainSpacing;
    }

    SkeletonCardGrid::Settings m_settings;
    QList<QWidget *> m_cards;
};

// One placeholder table row: a bar per cell, sized to its share.
class TableRowBars final : public QWidget
{
public:
    TableRowBars(int rowHeight, QList<int> flexes)
        : m_flexes(std::move(flexes))
    {
        // Only the height is fixed here; the bars start 10 wide and get their real width and place
        // in resizeEvent.
        setFixedHeight(rowHeight);
        for (int i = 0; i < m_flexes.size(); ++i) {
            auto *bar = new SkeletonBar(10, 12);
            bar->setParent(this);
            m_bars << bar;
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        int total = 0;
        for (int f : m_flexes)
            total += f;
        const double inner = std::max(0, width() - 32);
        // The 16 px start matches half of the 32 taken off the width. With the flexes 1, 2, 3, 2,
        // 2, 2 and a width of 632, the first cell is 50 wide with a 35 px bar, and the second
        // starts at x = 66 with a 50 px bar.
        double x = 16;
        for (int i = 0; i < m_bars.size(); ++i) {
            // A flex total of 0 would divide by zero; the cells are then 0 wide and each bar keeps
            // the 1 px minimum.
            const double cell = total > 0 ? inner * m_flexes[i] / total : 0;
            const int barWidth = std::max(1, int(cell * (i == 0 ? 0.7 : 0.5)));
            m_bars[i]->setFixedWidth(barWidth);
            m_bars[i]->move(int(x), (height() - 12) / 2);
            x += cell;
        }
    }

private:
    QList<int> m_flexes;
    QList<SkeletonBar *> m_bars;
};

class Hairline final : public QWidget
{
public:
    Hairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette::border); }
};

QWidget *cardListBody(int count, int cardHeight, QMargins padding)
{
    auto *body = new QWidget;
    auto *list = column(body, padding);
    for (int i = 0; i < count; ++i) {
        auto *card = new SkeletonCard(8);
        card->setFixedHeight(cardHeight);
        auto *inner = column(card, {12, 12, 12, 12});
        // Four equal stretches share the spare height: a 78 px card has 54 inside its margins, and
        // the bars take 35 of that.
        inner->addStretch(1);
        inner->addWidget(new SkeletonBar(140, 13));
        inner->addStretch(1);
        inner->addWidget(new SkeletonBar(200, 11));
        inner->addStretch(1);
        inner->addWidget(new SkeletonBar(90, 11));
        inner->addStretch(1);
        list->addWidget(card);
        list->addSpacing(10);
    }
    // Takes up surplus height so that the cards stay at the top at their fixed height.
    list->addStretch(1);
    return body;
}

QWidget *tableBody(int rows, int rowHeight, const QList<int> &flexes, QMargins padding)
{
    auto *body = new QWidget;
    auto *outer = column(body, padding);
    auto *card = new SkeletonCard(16);
    auto *inner = column(card);
    for (int r = 0; r < rows; ++r) {
        // Lines go between rows only, so 8 rows of 56 px need 8 * 56 + 7 = 455 px.
        if (r > 0)
            inner->addWidget(new Hairline);
        inner->addWidget(new TableRowBars(rowHeight, flexes));
    }
    outer->addWidget(card);
    outer->addStretch(1);
    return body;
}

}  // namespace

int maxExtentColumns(double width, double maxExtent, double spacing)
{
    // Written as negated comparisons so that NaN is caught too. The result is at least 1, which
    // the callers rely on when they divide by it.
    if (!(width > 0) || !(maxExtent > 0))
        return 1;
    // Gives the fewest columns whose cells stay within maxExtent. With a maximum of 287 and
    // spacing 17, a width of 287 gives 304 / 304 = 1 column, and 288 gives just over 1, rounded up
    // to 2.
    return std::max(1, int(std::ceil((width + spacing) / (maxExtent + spacing))));
}

SkeletonList::SkeletonList(int rowCount, QWidget *parent)
    : ShimmerScope(nullptr, parent)
    , m_rows(std::max(0, rowCount))
{
    // The base constructor, given no child, still installs an empty column layout, and the rows go
    // into that one.
    auto *list = qobject_cast<QVBoxLayout *>(layout());
    for (int i = 0; i < m_rows; ++i) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(16);
        row->addWidget(new SkeletonBar(std::nullopt, 14), 1);
        row->addWidget(new SkeletonBar(60, 14));
        list->addLayout(row);
    }
    list->addStretch(1);
    // A fixed vertical policy makes sizeHint() the actual height: 30 px per row, so 150 for 5
    // rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SkeletonList::sizeHint() const
{
    return {200, m_rows * (14 + 16)};
}

SkeletonCardList::SkeletonCardList(int cardCount, int cardHeight, QMargins padding, QWidget *parent)
    : SkeletonFadeIn(new ShimmerScope(cardListBody(cardCount, cardHeight, padding)), parent)
{
}

SkeletonCardGrid::SkeletonCardGrid(Settings settings, QWidget *parent)
    : SkeletonFadeIn(new ShimmerScope(new CardGridBody(settings)), parent)
{
}

SkeletonTable::SkeletonTable(int rowCount, int rowHeight, QList<int> flexes, QMargins padding, QWidget *parent)
    : SkeletonFadeIn(new ShimmerScope(tableBody(rowCount, rowHeight, flexes, padding)), parent)
{
}

}  // namespace quoven
