/*
 * Turns a dish ratings report into labels and pressable rows, and builds them anew when the width
 * calls for another layout. The constructor keeps the report and the callback, picks a layout and
 * runs rebuild(), which empties m_rows and fills it from m_report. resizeEvent() must set m_layout
 * before it runs rebuild() again, because rebuild(), headerRow() and tableRow() read it to choose
 * cards or table and the distribution column. Table rows and cards share nameCell(), averageCell()
 * and reasonCell(), and the caller then adjusts width or size policy for its own form. A press
 * hands the row to the open callback.
 */
#include "menu/ui/DishRatingsBoard.h"

#include "menu/ui/RatingDistributionBar.h"
#include "ui/PressScaleButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The label gets no parent here; the layout it is added to gives it one. The weight is on Qt 6's
// scale, where 400 is normal and 700 bold.
QLabel *dishBoardLabel(const QString &text, double px, int weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    // QLabel guesses the format by default, so a text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font(appFontFamily);
    // The cast drops any fraction, so 13.5 would give 13 pixels.
    font.setPixelSize(int(px));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// A one-line label cut with an ellipsis where the width runs out.
class DishElidedLabel final : public QLabel
{
public:
    explicit DishElidedLabel(const QString &text)
        : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        // With the width hint ignored, a long text cannot widen its column; the layout alone
        // decides the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Zero width lets the layout shrink the label below its text, and only then is there something
    // to cut. The height stays that of QLabel, so the line is not squeezed.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's own drawing, so an alignment or word wrap set on this label has no effect.
    // Font and text colour still count, as both are read here at each paint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// A dish row: tinted while hovered; the card form also has a border.
class DishRowButton final : public PressScaleButton
{
public:
    // The flag only chooses the painting; the contents come from tableRow() or cardRow() through
    // setContent().
    explicit DishRowButton(bool card)
        : m_card(card)
    {
        setPressedScale(0.97);
        setClickCursor(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hovered = states().testFlag(InteractionState::hovered);
        // A card is filled and outlined in both states, while a table row paints nothing until it
        // is hovered and so shows what lies behind it.
        if (m_card) {
            p.setPen(QPen(palette::border, 1.5));
            p.setBrush(hovered ? palette::hoverFill : palette::white);
            // The pen is 1.5 wide and centred on the path, so the box moves in by half of that,
            // 0.75, to keep the outer half of the line inside the widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        } else if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::hoverFill);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
    }

private:
    bool m_card;
};

// Success and warning have colours of their own; every other tone falls through to the muted one.
QColor dishReasonColour(ChipTone tone)
{
    if (tone == ChipTone::success)
        return palette::success;
    if (tone == ChipTone::warning)
        return QColor(0x93, 0x64, 0x02);
    return palette::muted;
}

// Fixed column widths, used by both headerRow() and tableRow() so that titles and values keep the
// same widths. The dish and reason columns share what is left.
constexpr int dishAverageWidth = 90;
constexpr int dishCountWidth = 56;
constexpr int dishDistributionWidth = 150;
constexpr int dishArrowWidth = 24;

}  // namespace

// m_rows and m_layout have to be set before rebuild(), which uses both. The report has no setter,
// so a new report needs a new board.
DishRatingsBoard::DishRatingsBoard(DishRatingsReport report, AppLocalizations texts, OpenFeed openFeed,
                                   QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_texts(std::move(texts))
    , m_openFeed(std::move(openFeed))
{
    setObjectName(QStringLiteral("dish-ratings-board"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The widget may not have its final width yet; resizeEvent() chooses again once a size is
    // given.
    m_layout = dishTableLayoutFor(width());
    rebuild();
}

void DishRatingsBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const DishTableLayout layout = dishTableLayoutFor(event->size().width());
    // Rows are rebuilt only when the layout kind changes, so most steps of a window drag cost no
    // new widgets.
    if (layout != m_layout) {
        m_layout = layout;
        rebuild();
    }
}

void DishRatingsBoard::rebuild()
{
    // The layout holds only widgets and spacers, never nested layouts, so this loop clears it
    // fully. A layout item does not own its widget, hence the two separate deletions; a spacer has
    // no widget and only the item goes.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // An empty report shows the message alone, without summary or header.
    if (m_report.items.isEmpty()) {
        QLabel *empty = dishBoardLabel(pickText(m_texts, QStringLiteral("Chưa có lượt đánh giá món nào trong khoảng này."),
                                                QStringLiteral("No dish ratings in this period yet.")),
                                       13, 400, palette::muted);
        empty->setObjectName(QStringLiteral("dish-ratings-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setContentsMargins(0, 24, 0, 24);
        m_rows->addWidget(empty);
        return;
    }
    QLabel *summary =
        dishBoardLabel(dishRatingsSummaryText(m_texts, m_report.totalRatings, m_report.average), 13, 600, palette::muted);
    summary->setObjectName(QStringLiteral("dish-ratings-tong"));
    m_rows->addWidget(summary);
    m_rows->addSpacing(10);
    // Cards need no header, since each carries its own texts. The gap also follows the last card.
    if (m_layout == DishTableLayout::the) {
        for (const DishRatingRow &row : m_report.items) {
            m_rows->addWidget(cardRow(row));
            m_rows->addSpacing(8);
        }
        return;
    }
    m_rows->addWidget(headerRow());
    // A divider comes before each row, the first included, so it also parts the header from the
    // rows: three dishes give three dividers.
    for (const DishRatingRow &row : m_report.items) {
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        // A plain child widget does not fill its background by itself, and without this the
        // palette colour would not show.
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, palette::border);
        divider->setPalette(pal);
        m_rows->addWidget(divider);
        m_rows->addWidget(tableRow(row));
    }
}

QWidget *DishRatingsBoard::headerRow() const
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dish-ratings-header"));
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(8, 4, 8, 8);
    line->setSpacing(8);
    const auto cell = [&](const QString &vi, const QString &en) {
        return dishBoardLabel(pickText(m_texts, vi, en), 12, 600, palette::muted);
    };
    // The stretches 3 here and 2 for the reason must match those in tableRow(), or titles and
    // values drift apart.
    line->addWidget(cell(QStringLiteral("Món"), QStringLiteral("Dish")), 3);
    QLabel *average = cell(QStringLiteral("Điểm TB"), QStringLiteral("Average"));
    average->setFixedWidth(dishAverageWidth);
    line->addWidget(average);
    QLabel *count = cell(QStringLiteral("Lượt"), QStringLiteral("Ratings"));
    count->setFixedWidth(dishCountWidth);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(count);
    // Same condition as in tableRow(); header and rows have to gain or lose this column together.
    if (m_layout == DishTableLayout::day) {
        QLabel *spread = cell(QStringLiteral("Phân bố"), QStringLiteral("Distribution"));
        spread->setObjectName(QStringLiteral("dish-ratings-phan-bo"));
        spread->setFixedWidth(dishDistributionWidth);
        line->addWidget(spread);
    }
    line->addWidget(cell(QStringLiteral("Lý do nhiều nhất"), QStringLiteral("Top reason")), 2);
    // Leaves room for the arrow of the rows, which has no title.
    line->addSpacing(dishArrowWidth);
    return header;
}

QWidget *DishRatingsBoard::nameCell(const DishRatingRow &row) const
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *name = new DishElidedLabel(row.itemName);
    QFont font(appFontFamily);
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    name->setFont(font);
    column->addWidget(name);
    // A row without a menu item id still has ratings and a name, so it is listed with a note under
    // the name.
    if (!row.menuItemId) {
        QLabel *removed = dishBoardLabel(pickText(m_texts, QStringLiteral("Đã xoá khỏi thực đơn"),
                                                  QStringLiteral("Removed from the menu")),
                                         11, 400, palette::muted);
        removed->setObjectName(QStringLiteral("dish-removed-") + dishRowKey(row));
        column->addWidget(removed);
    }
    // Keeps the longer of name and note from setting the column width, so every row divides its
    // space by stretch alone.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

QWidget *DishRatingsBoard::averageCell(const DishRatingRow &row) const
{
    // The limit is strict: 2.9 gets the error colour, exactly 3 the normal ink.
    const QColor colour = row.average < 3 ? palette::errorText : palette::ink;
    QLabel *average = dishBoardLabel(formatAverage(m_texts, row.average), 14, 700, colour);
    average->setObjectName(QStringLiteral("dish-avg-") + dishRowKey(row));
    QLabel *star = dishBoardLabel(QStringLiteral("★"), 14, 400, QColor(0xCA, 0x8A, 0x04));
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(average);
    line->addWidget(star);
    // Takes the spare width, so number and star stay together at the left of the fixed column.
    line->addStretch(1);
    return cell;
}

QWidget *DishRatingsBoard::reasonCell(const DishRatingRow &row) const
{
    // Without tags a dash keeps the cell filled. This label has no object name and is not elided.
    if (row.topTags.isEmpty())
        return dishBoardLabel(QStringLiteral("—"), 13, 400, palette::muted);
    // The first tag is taken as it comes; nothing is sorted here. A count of 4 gives the tag's
    // label followed by " · 4".
    const TagCount &top = row.topTags.first();
    auto *reason = new DishElidedLabel(dishReasonLabel(m_texts, top.tag) + QStringLiteral(" · ") +
                                       QString::number(top.count));
    QFont font(appFontFamily);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    reason->setFont(font);
    QPalette pal = reason->palette();
    pal.setColor(QPalette::WindowText, dishReasonColour(dishReasonTone(top.tag)));
    reason->setPalette(pal);
    reason->setObjectName(QStringLiteral("dish-reason-") + dishRowKey(row));
    return reason;
}

// Lays out one line with the header's columns. With content 800 wide and the distribution shown,
// 16 of margins, 40 of gaps and 320 of fixed columns leave 424, which 3 to 2 splits into about 254
// for the dish and 170 for the reason.
QWidget *DishRatingsBoard::tableRow(const DishRatingRow &row) const
{
    auto *button = new DishRowButton(false);
    button->setObjectName(QStringLiteral("dish-row-") + dishRowKey(row));
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(8, 10, 8, 10);
    line->setSpacing(8);
    line->addWidget(nameCell(row), 3);
    QWidget *average = averageCell(row);
    average->setFixedWidth(dishAverageWidth);
    line->addWidget(average);
    QLabel *count = dishBoardLabel(QString::number(row.count), 13, 400, palette::ink);
    count->setFixedWidth(dishCountWidth);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(count);
    if (m_layout == DishTableLayout::day) {
        auto *spread = new QWidget;
        spread->setFixedWidth(dishDistributionWidth);
        auto *column = new QVBoxLayout(spread);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new RatingDistributionBar(row.distribution, 8));
        // Only %1 is a placeholder and the last percent sign stays, so a share of 25 reads "1–2★:
        // 25%".
        column->addWidget(dishBoardLabel(QStringLiteral("1–2★: %1%").arg(lowSharePercent(row.lowShare)), 11, 400,
                                         palette::muted));
        line->addWidget(spread);
    }
    QWidget *reason = reasonCell(row);
    // Needed for the dash, which is an ordinary label and would otherwise claim width by its text.
    reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(reason, 2);
    QLabel *arrow = dishBoardLabel(QStringLiteral("›"), 18, 400, palette::muted);
    arrow->setFixedWidth(dishArrowWidth);
    arrow->setAlignment(Qt::AlignCenter);
    line->addWidget(arrow);
    button->setContent(content);
    // The handler keeps its own copies of callback and row, so it does not depend on the board's
    // members. An empty callback makes the press do nothing, where calling it would throw.
    const OpenFeed open = m_openFeed;
    button->setOnPressed([open, row] {
        if (open)
            open(row);
    });
    return button;
}

// Puts name and average on top, the distribution bar below, then count, low share and reason,
// since the width is too small for columns.
QWidget *DishRatingsBoard::cardRow(const DishRatingRow &row) const
{
    auto *button = new DishRowButton(true);
    button->setObjectName(QStringLiteral("dish-row-") + dishRowKey(row));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(nameCell(row), 1);
    QWidget *average = averageCell(row);
    // Holds the average at its natural width, so the name gets the rest and is the one to be cut.
    average->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    top->addWidget(average);
    column->addLayout(top);
    column->addWidget(new RatingDistributionBar(row.distribution, 8));
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(dishBoardLabel(dishRatingCountText(m_texts, row.count) + QStringLiteral(" · ") +
                                         QStringLiteral("1–2★: %1%").arg(lowSharePercent(row.lowShare)),
                                     12, 400, palette::muted));
    bottom->addStretch(1);
    QWidget *reason = reasonCell(row);
    // Undoes the ignored width of the elided label, which beside the stretch could end up with no
    // room. It can still shrink and be cut, as its minimum width is zero.
    reason->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    bottom->addWidget(reason);
    column->addLayout(bottom);
    button->setContent(content);
    const OpenFeed open = m_openFeed;
    button->setOnPressed([open, row] {
        if (open)
            open(row);
    });
    return button;
}

}  // namespace quoven
