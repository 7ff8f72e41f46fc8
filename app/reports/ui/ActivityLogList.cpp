/*
 * Shows activity rows in a scroll area that paints just the rows in view, without a widget per
 * row. setRows supplies the data and clears the selection, so setShown must follow to say which
 * rows appear and in what order. The setters only mark the layout dirty; the next paint, hit test
 * or rectangle query runs it and fills m_tops, the running row tops that painting and hit testing
 * search. Texts, line counts, character widths and chip pictures are made on first use and cached,
 * which is why const methods also write.
 */
#include "reports/ui/ActivityLogList.h"

#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace quoven {

namespace {

constexpr int activityRowMinHeight = 60;
constexpr int activityCardInset = 8;
constexpr int activityBottomMargin = 24;
constexpr int activityDotSize = 8;
constexpr double activityPressedScale = 0.97;
// Below this share of the width, the sum of the characters' advances tells a
// line that fits without shaping it.
constexpr double activityClearlyShort = 0.92;
const QColor activityRowLine{0xEE, 0xF3, 0xF1};
const QColor activityCardBorder{0xE4, 0xEC, 0xEA};

QFont activityLineFont()
{
    return appFont(13);
}

}  // namespace

ChipTone activityKindTone(ActCat kind)
{
    switch (kind) {
    case ActCat::order:
        return ChipTone::info;
    case ActCat::menu:
        return ChipTone::warning;
    case ActCat::inventory:
        return ChipTone::success;
    case ActCat::staff:
        return ChipTone::primary;
    }
    // Kinds outside the four get the neutral tone here and the muted colour in
    // activityKindDotColour; a new kind needs a case in both.
    return ChipTone::neutral;
}

QColor activityKindDotColour(ActCat kind)
{
    switch (kind) {
    case ActCat::order:
        return QColor(0x25, 0x63, 0xEB);
    case ActCat::menu:
        return QColor(0xCA, 0x8A, 0x04);
    case ActCat::inventory:
        return QColor(0x1E, 0x9E, 0x6A);
    case ActCat::staff:
        return QColor(0x06, 0x7A, 0x82);
    }
    return palette::muted;
}

// m_rows starts as an empty vector and setRows replaces a null with one, so the other methods read
// through it without a null check.
ActivityLogList::ActivityLogList(std::function<QString(ActCat)> chipLabel, std::function<void(int source)> onOpen,
                                 QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_chipLabel(std::move(chipLabel))
    , m_onOpen(std::move(onOpen))
    , m_rows(std::make_shared<const std::vector<Row>>())
{
    setObjectName(QStringLiteral("activity-list"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a button is held, and hovering would not
    // highlight a row.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

void ActivityLogList::setRows(std::shared_ptr<const std::vector<Row>> rows, LineMaker lineOf)
{
    m_rows = rows ? std::move(rows) : std::make_shared<const std::vector<Row>>();
    m_lineOf = std::move(lineOf);
    // These caches are indexed by row, not by place in the shown list, so a later setShown keeps
    // the texts and counts already made.
    m_lines.assign(m_rows->size(), QString());
    m_linesMade.assign(m_rows->size(), false);
    m_lineCounts.assign(m_rows->size(), -1);
    // Old indexes could point past the end of the new rows, so the selection goes with the rows it
    // was made for.
    m_shown.clear();
    m_hovered = -1;
    m_pressed = -1;
    relayout();
}

// `shown` holds indexes into the rows: {4, 1} shows row 4, then row 1. Each must lie within the
// rows last set, because the line caches are read without a range check.
void ActivityLogList::setShown(QList<int> shown)
{
    m_shown = std::move(shown);
    m_hovered = -1;
    m_pressed = -1;
    relayout();
    // An offset still waiting in m_pendingScroll survives this jump to the top and is applied by
    // the next layout.
    verticalScrollBar()->setValue(0);
}

void ActivityLogList::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    relayout();
}

const ActivityLogList::Row &ActivityLogList::rowAt(int index) const
{
    return m_rows->at(size_t(m_shown.at(index)));
}

const QString &ActivityLogList::lineAt(int index) const
{
    return lineOfRow(m_shown.at(index));
}

const QString &ActivityLogList::lineOfRow(int rowIndex) const
{
    const size_t at = size_t(rowIndex);
    // A flag marks a made line, not the text itself, so a row whose text is empty is not made
    // again on each paint. The maker receives the row's source number, not its index here.
    if (!m_linesMade[at]) {
        m_linesMade[at] = true;
        if (m_lineOf)
            m_lines[at] = m_lineOf(m_rows->at(at).source);
    }
    return m_lines[at];
}

int ActivityLogList::sideMargin() const
{
    const int w = viewport()->width();
    return w >= 900 ? 32 : w >= 600 ? 24 : 16;
}

// The width a line may take. Narrow, 400 wide: 400 - 32 of margins - 28 of padding - 8 for the dot
// - 12 of gap = 320. Wide, 1000 wide with a widest chip of 80: 1000 - 64 - 48 - 20 = 868, less 16
// + 80 = 772.
int ActivityLogList::textWidth() const
{
    const int card = viewport()->width() - 2 * sideMargin();
    const int padX = m_narrow ? 14 : 24;
    int room = card - 2 * padX - activityDotSize - 12;
    if (!m_narrow) {
        int chip = 0;
        // The widest of the four chips is taken for all rows, so texts wrap at the same width
        // whatever the row's own kind.
        for (ActCat kind : {ActCat::order, ActCat::menu, ActCat::inventory, ActCat::staff})
            chip = std::max(chip, int(const_cast<ActivityLogList *>(this)->chipPixmap(kind).deviceIndependentSize().width()));
        room -= 16 + chip;
    }
    return std::max(40, room);
}

double ActivityLogList::estimatedAdvance(const QString &text)
{
    // The sum of each character's advance, cached per character: shaping
    // every row's text only to learn it fits on one line costs more than the
    // rest of the log together.
    static const QFontMetricsF metrics(activityLineFont());
    // Codes below 0x2000 index this table directly, with -1 for one not yet measured; higher codes
    // go to the hash. Each UTF-16 unit is measured alone, without kerning or joined pairs, so the
    // sum is an estimate.
    if (m_charAdvances.empty())
        m_charAdvances.assign(0x2000, -1.0f);
    double total = 0;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x2000) {
            float &advance = m_charAdvances[code];
            if (advance < 0)
                advance = float(metrics.horizontalAdvance(ch));
            total += advance;
            continue;
        }
        auto found = m_otherAdvances.constFind(code);
        if (found == m_otherAdvances.constEnd())
            found = m_otherAdvances.insert(code, metrics.horizontalAdvance(ch));
        total += *found;
    }
    return total;
}

// Gives 1 to 3 lines in the narrow list and 1 or 2 in the wide one. It needs m_measuredWidth from
// doLayout. In a wide list with a text width of 500, an estimate up to about 460 is one line, one
// from about 1150 is two, and only those between are laid out.
int ActivityLogList::lineCountOf(int rowIndex)
{
    int &count = m_lineCounts[size_t(rowIndex)];
    if (count >= 0)
        return count;
    const int maxLines = m_narrow ? 3 : 2;
    const QString &text = lineOfRow(rowIndex);
    const int width = m_measuredWidth;
    // Clearly short or clearly long texts need no layout; only those near a
    // line's end are laid out for real.
    const double estimate = estimatedAdvance(text);
    if (estimate <= width * activityClearlyShort) {
        count = 1;
        return count;
    }
    // The extra 0.3 of a line leaves room for the estimate's error before a text is taken to fill
    // all its lines.
    if (estimate >= width * (maxLines + 0.3)) {
        count = maxLines;
        return count;
    }
    QTextLayout layout(text, activityLineFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    count = std::max(1, lines);
    return count;
}

// Wide with a line spacing of 16: two lines need 24 + 32 = 56, so one and two both give the
// minimum of 60. Narrow with a chip height of 20: one line gives 12 + 16 + 8 + 20 + 12 = 68, three
// give 100. Spacing and chip height must be set by doLayout first.
int ActivityLogList::rowHeightFor(int lines) const
{
    if (m_narrow)
        return std::max(activityRowMinHeight, 12 + lines * m_lineSpacing + 8 + m_chipHeight + 12);
    return std::max(activityRowMinHeight, 24 + lines * m_lineSpacing);
}

// Nothing is measured here, so several setters in a row cost one layout.
void ActivityLogList::relayout()
{
    m_layoutDirty = true;
    viewport()->update();
}

void ActivityLogList::ensureLayout() const
{
    if (m_layoutDirty)
        const_cast<ActivityLogList *>(this)->doLayout();
}

void ActivityLogList::doLayout()
{
    // Cleared before the work: the scroll bar changes below emit signals, and a row query made
    // from one would otherwise start the layout again.
    m_layoutDirty = false;
    m_lineSpacing = QFontMetrics(activityLineFont()).lineSpacing();
    m_chipHeight = int(chipPixmap(ActCat::order).deviceIndependentSize().height());
    const int width = textWidth();
    // Line counts hold for one text width only; at an unchanged width they are kept and the layout
    // is cheap.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        std::fill(m_lineCounts.begin(), m_lineCounts.end(), -1);
    }
    // One entry more than the rows: heights 60, 60 and 76 give 0, 60, 120, 196. The last is the
    // total, and a row's height is the next top minus its own, even for the last row.
    m_tops.resize(size_t(m_shown.size()) + 1);
    // When one line and the most lines make rows of the same height (the
    // wide list), no row needs its text to be placed.
    const int uniform = rowHeightFor(1) == rowHeightFor(m_narrow ? 3 : 2) ? rowHeightFor(1) : 0;
    int y = 0;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        m_tops[size_t(i)] = y;
        y += uniform ? uniform : rowHeightFor(lineCountOf(m_shown.at(i)));
    }
    m_tops[size_t(m_shown.size())] = y;
    // Three rows of 60 make 16 + 180 + 24 = 220; in a viewport of 200 the bar then runs from 0 to
    // 20.
    m_contentHeight = m_shown.isEmpty() ? 0 : activityCardInset * 2 + y + activityBottomMargin;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    // A restored offset has to wait until the range is set, since the bar clamps values to the
    // range it has. -1 means none is waiting.
    if (m_pendingScroll >= 0) {
        bar->setValue(m_pendingScroll);
        m_pendingScroll = -1;
    }
}

// A waiting offset counts as the current one, so saving right after a restore gives back the same
// number.
int ActivityLogList::scrollOffset() const
{
    return m_pendingScroll >= 0 ? m_pendingScroll : verticalScrollBar()->value();
}

void ActivityLogList::restoreScrollOffset(int offset)
{
    m_pendingScroll = std::max(0, offset);
    relayout();
}

// `index` is a place in the shown list and the result is in viewport coordinates: a top of 120
// with the bar at 100 gives 8 + 120 - 100 = 28. An index out of range gives a null rectangle,
// which scrollToRow relies on.
QRect ActivityLogList::rowRect(int index) const
{
    ensureLayout();
    if (index < 0 || index >= m_shown.size())
        return {};
    const int side = sideMargin();
    const int top = activityCardInset + m_tops[size_t(index)] - verticalScrollBar()->value();
    return QRect(side, top, viewport()->width() - 2 * side, m_tops[size_t(index) + 1] - m_tops[size_t(index)]);
}

void ActivityLogList::scrollToRow(int index)
{
    const QRect rect = rowRect(index);
    if (rect.isNull())
        return;
    // Moves just far enough to bring the row in. QRect::bottom() is the last pixel inside, hence
    // the + 1: in a viewport of 400, a row at 370 with height 60 has bottom 429, so the bar moves
    // by 30 and the row ends at the edge.
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() > viewport()->height())
        bar->setValue(bar->value() + rect.bottom() - viewport()->height() + 1);
}

int ActivityLogList::rowIndexAt(const QPoint &pos) const
{
    ensureLayout();
    const int side = sideMargin();
    if (m_shown.isEmpty() || pos.x() < side || pos.x() >= viewport()->width() - side)
        return -1;
    const int y = pos.y() + verticalScrollBar()->value() - activityCardInset;
    if (y < 0 || y >= m_tops.back())
        return -1;
    // Finds the first top beyond y; the row before it holds y. With tops 0, 60, 120, a y of 59
    // gives row 0 and 60 gives row 1. The check against the last top keeps the result within the
    // shown rows.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(it - m_tops.begin()) - 1;
}

const QPixmap &ActivityLogList::chipPixmap(ActCat kind)
{
    const auto found = m_chips.constFind(int(kind));
    if (found != m_chips.constEnd())
        return *found;
    // The kit's chip, drawn once per kind into a picture the rows reuse.
    StatusChip chip(m_chipLabel ? m_chipLabel(kind) : QString(), activityKindTone(kind), std::nullopt, true);
    chip.resize(chip.sizeHint());
    const qreal ratio = devicePixelRatioF();
    // The picture is sized in device pixels but tagged with the ratio: a 60 by 20 chip at ratio 2
    // has 120 by 40 pixels and still measures 60 by 20 through deviceIndependentSize().
    QPixmap picture(chip.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the area around the chip's shape transparent, so a
    // row's hover colour shows through.
    chip.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return *m_chips.insert(int(kind), picture);
}

// Places the dot, text and chip for both paintRow and paintedPieces, so the reported boxes match
// what is drawn. Wide rows centre all three vertically; narrow ones start at the top and put the
// chip under the text.
ActivityLogList::RowParts ActivityLogList::rowParts(int index, const QRect &rect)
{
    const int padX = m_narrow ? 14 : 24;
    const int spacing = QFontMetrics(activityLineFont()).lineSpacing();
    const int textHeight = lineCountOf(m_shown.at(index)) * spacing;
    const QSizeF chipSize = chipPixmap(rowAt(index).kind).deviceIndependentSize();
    RowParts parts;
    int textTop;
    int dotTop;
    if (m_narrow) {
        textTop = rect.top() + 12;
        dotTop = textTop + 4;
    } else {
        textTop = rect.top() + (rect.height() - textHeight) / 2;
        dotTop = rect.top() + (rect.height() - activityDotSize) / 2;
    }
    const int dotLeft = rect.left() + padX;
    parts.dot = QRect(dotLeft, dotTop, activityDotSize, activityDotSize);
    const int textLeft = dotLeft + activityDotSize + 12;
    parts.text = QRect(textLeft, textTop, m_measuredWidth, textHeight);
    // rect.right() + 1 is the true right edge. For a wide row at 32 with width 936 and a chip of
    // 80, the chip starts at 968 - 24 - 80 = 864; the text, from 76 with a width of 772, ends 16
    // before it.
    QPointF chipAt;
    if (m_narrow)
        chipAt = QPointF(textLeft, textTop + textHeight + 8);
    else
        chipAt = QPointF(rect.right() + 1 - padX - chipSize.width(), rect.top() + (rect.height() - chipSize.height()) / 2);
    parts.chip = QRectF(chipAt, chipSize);
    return parts;
}

QList<PaintedPiece> ActivityLogList::paintedPieces() const
{
    ensureLayout();
    // Measuring a row in view only fills the caches its painting fills.
    auto *self = const_cast<ActivityLogList *>(this);
    QList<PaintedPiece> pieces;
    // Row rectangles are relative to the viewport; adding its position turns them into the list's
    // own coordinates.
    const QPoint at = viewport()->pos();
    for (int index = 0; index < m_shown.size(); ++index) {
        const QRect rect = rowRect(index);
        // A row cut by the top or bottom edge is left out, not reported in part.
        if (!viewport()->rect().contains(rect))
            continue;
        const RowParts parts = self->rowParts(index, rect);
        const QRect text = parts.text.translated(at);
        const QRect chip = parts.chip.toAlignedRect().translated(at);
        pieces.append({lineAt(index), text, text});
        pieces.append({m_chipLabel(rowAt(index).kind), chip, chip});
    }
    return pieces;
}

void ActivityLogList::paintRow(QPainter &painter, int index, const QRect &rect)
{
    const Row &row = rowAt(index);
    const QString &text = lineAt(index);
    const QFont font = activityLineFont();
    const QFontMetrics metrics(font);
    const int spacing = metrics.lineSpacing();
    const int lines = lineCountOf(m_shown.at(index));
    const QPixmap &chip = chipPixmap(row.kind);
    const RowParts parts = rowParts(index, rect);

    painter.save();
    if (index == m_pressed) {
        // Moving the origin to the centre and back makes the pressed row shrink in place; scaling
        // alone would pull it towards the viewport's corner. The restore at the end keeps this
        // from the next row.
        const QPointF centre = QRectF(rect).center();
        painter.translate(centre);
        painter.scale(activityPressedScale, activityPressedScale);
        painter.translate(-centre);
    }
    if (index == m_hovered || index == m_pressed)
        painter.fillRect(rect, activityRowLine);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(activityKindDotColour(row.kind));
    painter.drawEllipse(parts.dot);

    const int textLeft = parts.text.left();
    const int textTop = parts.text.top();
    const int width = m_measuredWidth;
    painter.setFont(font);
    painter.setPen(palette::ink);
    // A line the measuring pass found clearly short is drawn as it is; only
    // one near the edge is measured for real again.
    if (lines == 1
        && (estimatedAdvance(text) <= width * activityClearlyShort || metrics.horizontalAdvance(text) <= width)) {
        painter.drawText(QRect(textLeft, textTop, width, spacing), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> laid;
        while (laid.size() < lines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, laid.size() * spacing));
            laid.append(line);
        }
        layout.endLayout();
        for (qsizetype i = 0; i < laid.size(); ++i) {
            const QTextLine &line = laid.at(i);
            const bool last = i == laid.size() - 1;
            const int start = line.textStart();
            // The last line with text left over is drawn from its start to the end of the whole
            // text, elided to the width. If 90 characters break at 40 and 80, line two draws from
            // character 40 on, cut with an ellipsis.
            if (last && start + line.textLength() < text.size()) {
                const QString rest = metrics.elidedText(text.mid(start), Qt::ElideRight, width);
                painter.drawText(QRect(textLeft, textTop + int(i) * spacing, width, spacing),
                                 Qt::AlignLeft | Qt::AlignVCenter, rest);
            } else {
                painter.drawText(QRect(textLeft, textTop + int(i) * spacing, width, spacing),
                                 Qt::AlignLeft | Qt::AlignVCenter, text.mid(start, line.textLength()));
            }
        }
    }

    painter.drawPixmap(parts.chip.topLeft(), chip);
    painter.restore();
}

// Holds one piece of work: a second call before the paint replaces the first. The update makes
// sure a paint follows.
void ActivityLogList::afterNextPaint(std::function<void()> work)
{
    m_afterPaint = std::move(work);
    viewport()->update();
}

void ActivityLogList::paintEvent(QPaintEvent *)
{
    // The zero timer runs the work once control is back in the event loop, after this paint. The
    // member is emptied first, so the work runs once, and it is dropped if the list is destroyed
    // before. It comes ahead of the early return, so an empty list runs it too.
    if (m_afterPaint)
        QTimer::singleShot(0, this, std::exchange(m_afterPaint, {}));
    ensureLayout();
    if (m_shown.isEmpty())
        return;
    QPainter painter(viewport());
    const int side = sideMargin();
    const int scroll = verticalScrollBar()->value();
    // The 0.75 is half of the 1.5-pixel pen, which keeps the outline within the side margins.
    const QRectF card(side + 0.75, -scroll + 0.75, viewport()->width() - 2 * side - 1.5,
                      activityCardInset * 2 + m_tops.back() - 1.5);
    // A long log's card is many times the window's height: only the part in
    // view (and a corner's reach either side) is drawn, which looks the same
    // and does not fill and stroke the whole outline on every paint.
    constexpr double reach = 32;
    QRectF drawn = card;
    // With a card from -1000 to 5000 and a viewport of 600, this draws from -32 to 632, so the
    // false corners of radius 16 fall out of view.
    drawn.setTop(std::max(card.top(), -reach));
    drawn.setBottom(std::min(card.bottom(), viewport()->height() + reach));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(activityCardBorder, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(drawn, 16, 16);

    const int top = scroll - activityCardInset;
    const int bottom = top + viewport()->height();
    // Starts at the row under the viewport's top edge: with the bar at 100, top is 92, and tops 0,
    // 60, 120 give row 1. The loop then ends at the first row starting below the view.
    auto first = std::upper_bound(m_tops.begin(), m_tops.end(), std::max(0, top));
    int index = std::max(0, int(first - m_tops.begin()) - 1);
    painter.setClipRect(QRectF(card.adjusted(0, activityCardInset - 1, 0, -activityCardInset + 1)));
    for (; index < m_shown.size() && m_tops[size_t(index)] < bottom; ++index) {
        const QRect rect = rowRect(index);
        paintRow(painter, index, rect);
        // The line lies on the row's own last pixel, so it adds no height; the last row has none,
        // as the card's edge closes it.
        if (index + 1 < m_shown.size()) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), activityRowLine);
        }
    }
}

void ActivityLogList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}


void ActivityLogList::setHovered(int index)
{
    // Moves within one row end here, so they cause no repaint.
    if (index == m_hovered)
        return;
    m_hovered = index;
    viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void ActivityLogList::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(rowIndexAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ActivityLogList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press outside the rows stores -1, and its release then opens nothing.
        m_pressed = rowIndexAt(event->position().toPoint());
        viewport()->update();
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ActivityLogList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressed;
    // Cleared before the callback runs, so whatever it opens or replaces, no row stays drawn as
    // pressed. A release on another row than the pressed one opens nothing.
    m_pressed = -1;
    viewport()->update();
    if (pressed >= 0 && pressed == rowIndexAt(event->position().toPoint()) && m_onOpen)
        m_onOpen(rowAt(pressed).source);
    event->accept();
}

void ActivityLogList::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}

bool ActivityLogList::viewportEvent(QEvent *event)
{
    // Moving onto the scroll bar leaves the viewport but not the list, so leaveEvent alone would
    // keep the row highlighted.
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace quoven
