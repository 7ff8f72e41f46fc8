/*
 * Paints shift records as one scrolling list without a widget per row, and swaps in an empty state
 * when the filter leaves nothing. ShiftHistoryBody turns the search and the auto-only flag into
 * indices into a shared, unchanging record list and hands them to ShiftHistoryList. Changes there
 * only mark the layout dirty; the next paint or rowRect call measures the rows and fills m_tops,
 * which then drives the scroll range, the row rectangles and the choice of rows to paint.
 * Measuring and painting are separate code, so their widths, gaps and wrapping must agree.
 */
#include "attendance/ui/ShiftHistoryList.h"

#include "attendance/ShiftOutcome.h"

#include "ui/EmptyState.h"
#include "ui/Folding.h"
#include "ui/Format.h"
#include "ui/Layout.h"
#include "ui/PaintedControls.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

namespace {

constexpr int kListTableFrom = 600;
constexpr int kListInOutFrom = 900;
// The table's columns right of the names, and the room between them.
constexpr int kListInOutWidth = 130;
// noteWidth, paintHeader and paintRow each add up these columns themselves, so a new column has to
// be entered in all three.
constexpr int kListHoursWidth = 70;
constexpr int kListStatusWidth = 120;
constexpr int kListColumnGap = 12;
constexpr int kListRowSide = 8;
constexpr int kListRowPadY = 10;
constexpr int kListCardPadX = 14;
constexpr int kListCardPadY = 12;
constexpr int kListCardGap = 8;
constexpr int kListBottomMargin = 16;
constexpr int kListNoteMaxLines = 2;
const QColor kListRowRule{0xE4, 0xEC, 0xEA};

QFont historyNameFont()
{
    return appFont(14, 600);
}
QFont historySubFont()
{
    return appFont(12);
}
QFont historyCellFont()
{
    return appFont(13);
}
QFont historyHoursFont()
{
    return appFont(13, 600);
}
QFont historyNoteFont()
{
    return appFont(12);
}
QFont historyHeadFont()
{
    return appFont(12, 700);
}

// A cheap test that spares rowHeightOf from building texts for plain records. It must hold for
// every record that can get a cap line or review note, or no room is reserved for what paintNotes
// draws.
bool historyHasNotes(const AttendanceRecord &record)
{
    return isCapAutoClosed(record) || !record.reviewReason.isEmpty() || !record.reviewByName.isEmpty();
}

QString historyCapLineText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Tự đóng vì ca vẫn còn mở trên một thiết bị — giờ ra theo thao tác cuối"),
                    QStringLiteral("Auto-closed because the shift was still open on a device — clock-out set from the "
                                   "last action"));
}

// `text` wrapped into at most `maxLines` lines of `width`; the last one
// ends in an ellipsis when text is left over.
QStringList historyWrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> laid;
    while (laid.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where this line breaks and so where the next one starts; it has to be
        // set before createLine runs again.
        line.setLineWidth(width);
        laid.append(line);
    }
    layout.endLayout();
    QStringList lines;
    const QFontMetrics metrics(font);
    for (qsizetype i = 0; i < laid.size(); ++i) {
        const int start = laid.at(i).textStart();
        const bool last = i == laid.size() - 1;
        // Text is left over when the last line stops short of the end. With 100 characters laid
        // out as 0–39 and 40–79, 80 is below 100, so everything from 40 on is elided to the width,
        // not just that line's own part.
        if (last && start + laid.at(i).textLength() < text.size())
            lines << metrics.elidedText(text.mid(start), Qt::ElideRight, width);
        else
            lines << text.mid(start, laid.at(i).textLength()).trimmed();
    }
    return lines;
}

}  // namespace

// 599 gives cards, 600 the table and 900 the table with its own in–out column.
ShiftHistoryLayout shiftHistoryLayoutFor(int windowWidth)
{
    if (windowWidth >= kListInOutFrom)
        return ShiftHistoryLayout::wideTable;
    return windowWidth >= kListTableFrom ? ShiftHistoryLayout::table : ShiftHistoryLayout::cards;
}

// Gathers a row's texts and colours without measuring anything. The layout only decides whether
// the in–out times get their own field or are joined to the date; inOut stays empty in the latter
// case.
ShiftHistoryRowFace shiftHistoryRowFace(const AppLocalizations &texts, const AttendanceRecord &record,
                                        ShiftHistoryLayout layout)
{
    ShiftHistoryRowFace face;
    face.name = record.staffName;
    const QString date = formatDateOrDash(record.workDate);
    const QString inOut = shiftInOutText(record);
    if (layout == ShiftHistoryLayout::wideTable) {
        face.sub = date;
        face.inOut = inOut;
    } else {
        face.sub = date + QStringLiteral(" · ") + inOut;
    }
    face.hours = workedDurationText(record, texts);
    const ShiftOutcome outcome = shiftOutcomeOf(record);
    const ShiftOutcomeFace chip = shiftOutcomeFace(texts, outcome);
    face.outcome = chip.text;
    face.tone = chip.tone;
    if (isCapAutoClosed(record))
        face.capLine = historyCapLineText(texts);
    face.reviewNote = shiftReviewNote(record);
    face.noteColour = outcome == ShiftOutcome::rejected ? palette::errorText : palette::muted;
    return face;
}

// A null record list is replaced by an empty one, so the other methods can dereference m_records
// without a test.
ShiftHistoryList::ShiftHistoryList(AppLocalizations texts, std::shared_ptr<const QList<AttendanceRecord>> records,
                                   QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_texts(std::move(texts))
    , m_records(records ? std::move(records) : std::make_shared<const QList<AttendanceRecord>>())
{
    setObjectName(QStringLiteral("historyList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea#historyList { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
}

// The values are positions in m_records and must be in range for it. The list goes back to the top
// because the old offset would point at unrelated rows under the new filter.
void ShiftHistoryList::setShown(QList<int> shown)
{
    m_shown = std::move(shown);
    relayout();
    verticalScrollBar()->setValue(0);
}

void ShiftHistoryList::setLayoutMode(ShiftHistoryLayout layout)
{
    if (layout == m_layout)
        return;
    // The reader stays where they were: the scroll offset is kept.
    m_layout = layout;
    relayout();
}

// Measures nothing yet, so several changes before the next paint cost a single layout pass.
void ShiftHistoryList::relayout()
{
    m_layoutDirty = true;
    viewport()->update();
}

// Lets const callers such as rowRect trigger the pending measurement; m_tops may not match m_shown
// until this has run.
void ShiftHistoryList::ensureLayout() const
{
    if (m_layoutDirty)
        const_cast<ShiftHistoryList *>(this)->doLayout();
}

// The width left for notes under the name, which must equal what paintRow works out. A table 700
// wide gives 700 - 16 - 214 = 470, where 214 is 70 + 120 + two gaps of 12; cards 400 wide give
// 372. The floor of 40 keeps the wrapping width positive in a tiny viewport.
int ShiftHistoryList::noteWidth() const
{
    const int width = viewport()->width();
    if (m_layout == ShiftHistoryLayout::cards)
        return std::max(40, width - 2 * kListCardPadX);
    int right = kListHoursWidth + kListStatusWidth + 2 * kListColumnGap;
    if (m_layout == ShiftHistoryLayout::wideTable)
        right += kListInOutWidth + kListColumnGap;
    return std::max(40, width - 2 * kListRowSide - right);
}

int ShiftHistoryList::noteLineCount(const QString &text, int width) const
{
    return std::max(1, int(historyWrappedLines(text, historyNoteFont(), width, kListNoteMaxLines).size()));
}

// Relies on m_metrics and m_measuredWidth, so doLayout sets both before calling it.
int ShiftHistoryList::rowHeightOf(int recordIndex)
{
    const AttendanceRecord &record = m_records->at(recordIndex);
    int notes = 0;
    if (historyHasNotes(record)) {
        // Cached by record index and not by row, so the heights survive a change of filter.
        auto found = m_noteHeights.constFind(recordIndex);
        if (found == m_noteHeights.constEnd()) {
            const ShiftHistoryRowFace face = shiftHistoryRowFace(m_texts, record, m_layout);
            // The same gap paintNotes puts above each note. In a table with 15 px note lines, a
            // two-line and a one-line note take 2 + 30 + 2 + 15 = 49.
            const int gap = m_layout == ShiftHistoryLayout::cards ? 4 : 2;
            int extra = 0;
            for (const QString &note : {face.capLine, face.reviewNote})
                if (!note.isEmpty())
                    extra += gap + noteLineCount(note, m_measuredWidth) * m_metrics.note;
            found = m_noteHeights.insert(recordIndex, extra);
        }
        notes = *found;
    }
    // The gap below a card is part of the row's height, so it scrolls with the list, but rowRect
    // takes it off again before painting.
    if (m_layout == ShiftHistoryLayout::cards)
        return kListCardPadY + std::max(m_metrics.name, m_metrics.chip) + 4 + std::max(m_metrics.sub, m_metrics.cell)
               + notes + kListCardPadY + kListCardGap;
    // A rule above every row, the header's included.
    return 1 + 2 * kListRowPadY + std::max(m_metrics.name + 2 + m_metrics.sub + notes, m_metrics.chip);
}

// The flag is cleared first, so a rowRect call made during the layout would not start it again.
void ShiftHistoryList::doLayout()
{
    m_layoutDirty = false;
    m_metrics.name = QFontMetrics(historyNameFont()).lineSpacing();
    m_metrics.sub = QFontMetrics(historySubFont()).lineSpacing();
    m_metrics.cell = QFontMetrics(historyHoursFont()).lineSpacing();
    m_metrics.note = QFontMetrics(historyNoteFont()).lineSpacing();
    m_metrics.head = QFontMetrics(historyHeadFont()).lineSpacing();
    // One sample text stands for all chips, so row heights count on a chip's height not varying
    // with its text.
    m_metrics.chip = statusChipSize(QStringLiteral("Ag"), false, false).height();
    const int width = noteWidth();
    // Another width can wrap notes into a different number of lines, so the cached heights are
    // dropped before any row is measured.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        m_noteHeights.clear();
    }
    m_headerHeight = hasHeader() ? 12 + m_metrics.head : 0;
    // One entry more than there are rows: the last is the bottom of the final row, so each height
    // is the difference of two neighbours. A header of 30 and rows of 50 and 70 give 30, 80, 150.
    m_tops.resize(size_t(m_shown.size()) + 1);
    int y = m_headerHeight;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        m_tops[size_t(i)] = y;
        y += rowHeightOf(m_shown.at(i));
    }
    m_tops[size_t(m_shown.size())] = y;
    m_contentHeight = y + kListBottomMargin;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // With content 166 high in a viewport of 100 the range is 0 to 66; content that fits gives 0
    // to 0.
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

// A new width can rewrap the notes, and a new height changes the page step and scroll range.
void ShiftHistoryList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Gives the row in viewport coordinates, so the top is negative for a row partly scrolled off. A
// row outside the shown ones gives an empty rectangle.
QRect ShiftHistoryList::rowRect(int row) const
{
    ensureLayout();
    if (row < 0 || row >= m_shown.size())
        return {};
    const int top = m_tops[size_t(row)] - verticalScrollBar()->value();
    int height = m_tops[size_t(row) + 1] - m_tops[size_t(row)];
    if (m_layout == ShiftHistoryLayout::cards)
        height -= kListCardGap;
    return QRect(0, top, viewport()->width(), height);
}

// The returned reference points into m_chips, so it should be used before another call that may
// insert.
const QPixmap &ShiftHistoryList::chipPixmap(const QString &text, ChipTone tone)
{
    const QString key = QString::number(int(tone)) + u'|' + text;
    const auto found = m_chips.constFind(key);
    if (found != m_chips.constEnd())
        return *found;
    // Drawn once per outcome into a picture every row reuses.
    const QSize size = statusChipSize(text, false, false);
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels: an 80 by 24 chip at ratio 1.5 becomes 120 by 36. With the ratio
    // set on it, painting and deviceIndependentSize still work in 80 by 24.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared before the chip is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStatusChip(painter, QRectF(QPointF(0, 0), QSizeF(size)), text, tone, std::nullopt, false);
    painter.end();
    return *m_chips.insert(key, picture);
}

void ShiftHistoryList::paintHeader(QPainter &painter, const QRect &rect)
{
    painter.setFont(historyHeadFont());
    painter.setPen(palette::muted);
    // QRect::right() is the last pixel inside, hence the + 1. Columns are then placed from right
    // to left: at width 700 the edge is 692, status starts at 572, hours at 490, and names end at
    // 478.
    const int right = rect.right() + 1 - kListRowSide;
    const QRect status(right - kListStatusWidth, rect.top(), kListStatusWidth, rect.height());
    const QRect hours(status.left() - kListColumnGap - kListHoursWidth, rect.top(), kListHoursWidth, rect.height());
    int nameRight = hours.left() - kListColumnGap;
    if (showsInOutColumn()) {
        const QRect inOut(hours.left() - kListColumnGap - kListInOutWidth, rect.top(), kListInOutWidth, rect.height());
        painter.drawText(inOut, Qt::AlignLeft | Qt::AlignVCenter,
                         pickText(m_texts, QStringLiteral("Giờ vào – ra"), QStringLiteral("In – out")));
        nameRight = inOut.left() - kListColumnGap;
    }
    painter.drawText(QRect(rect.left() + kListRowSide, rect.top(), nameRight - rect.left() - kListRowSide, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     pickText(m_texts, QStringLiteral("Nhân viên"), QStringLiteral("Employee")));
    painter.drawText(hours, Qt::AlignRight | Qt::AlignVCenter,
                     pickText(m_texts, QStringLiteral("Giờ công"), QStringLiteral("Hours")));
    painter.drawText(status, Qt::AlignRight | Qt::AlignVCenter,
                     pickText(m_texts, QStringLiteral("Trạng thái"), QStringLiteral("Status")));
}

// Has to wrap, space and step exactly as rowHeightOf counted, or notes would run into the next
// row. An empty note takes no gap either.
int ShiftHistoryList::paintNotes(QPainter &painter, const ShiftHistoryRowFace &face, int left, int top, int width)
{
    const int gap = m_layout == ShiftHistoryLayout::cards ? 4 : 2;
    painter.setFont(historyNoteFont());
    int y = top;
    const auto paintNote = [&](const QString &note, const QColor &colour) {
        if (note.isEmpty())
            return;
        y += gap;
        painter.setPen(colour);
        for (const QString &line : historyWrappedLines(note, historyNoteFont(), width, kListNoteMaxLines)) {
            painter.drawText(QRect(left, y, width, m_metrics.note), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += m_metrics.note;
        }
    };
    paintNote(face.capLine, palette::muted);
    paintNote(face.reviewNote, face.noteColour);
    return y;
}

void ShiftHistoryList::paintRow(QPainter &painter, int row, const QRect &rect)
{
    const ShiftHistoryRowFace face = faceAt(row);
    const QPixmap &chip = chipPixmap(face.outcome, face.tone);
    const QSizeF chipSize = chip.deviceIndependentSize();
    const QFontMetrics nameMetrics(historyNameFont());
    const QFontMetrics subMetrics(historySubFont());
    if (m_layout == ShiftHistoryLayout::cards) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette::border, 1.5));
        painter.setBrush(palette::white);
        // The inset is half the 1.5 pen, which keeps the whole border inside the card's rectangle.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
        const int left = rect.left() + kListCardPadX;
        const int width = rect.width() - 2 * kListCardPadX;
        const int topLine = std::max(m_metrics.name, m_metrics.chip);
        int y = rect.top() + kListCardPadY;
        painter.drawPixmap(QPointF(left + width - chipSize.width(), y + (topLine - chipSize.height()) / 2), chip);
        const int nameWidth = std::max(0, width - int(chipSize.width()) - 6);
        painter.setFont(historyNameFont());
        painter.setPen(palette::ink);
        painter.drawText(QRect(left, y, nameWidth, topLine), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(face.name, Qt::ElideRight, nameWidth));
        y += topLine + 4;
        const int secondLine = std::max(m_metrics.sub, m_metrics.cell);
        painter.setFont(historyHoursFont());
        // The hours are measured first and never shortened; the date and times get what remains,
        // less 6 px, and are elided to fit.
        const int hoursWidth = QFontMetrics(historyHoursFont()).horizontalAdvance(face.hours);
        painter.drawText(QRect(left + width - hoursWidth, y, hoursWidth, secondLine), Qt::AlignRight | Qt::AlignVCenter,
                         face.hours);
        const int subWidth = std::max(0, width - hoursWidth - 6);
        painter.setFont(historySubFont());
        painter.setPen(palette::muted);
        painter.drawText(QRect(left, y, subWidth, secondLine), Qt::AlignLeft | Qt::AlignVCenter,
                         subMetrics.elidedText(face.sub, Qt::ElideRight, subWidth));
        paintNotes(painter, face, left, y + secondLine, width);
        return;
    }
    // Antialiasing is off for the table so the text columns' one-pixel rule stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), kListRowRule);
    // Leaves out the rule's pixel, which rowHeightOf counts separately.
    const QRect body = rect.adjusted(0, 1, 0, 0);
    const int right = body.right() + 1 - kListRowSide;
    const QRect status(right - kListStatusWidth, body.top(), kListStatusWidth, body.height());
    const QRect hours(status.left() - kListColumnGap - kListHoursWidth, body.top(), kListHoursWidth, body.height());
    int nameRight = hours.left() - kListColumnGap;
    painter.drawPixmap(QPointF(status.right() + 1 - chipSize.width(), status.top() + (status.height() - chipSize.height()) / 2),
                       chip);
    painter.setFont(historyHoursFont());
    painter.setPen(palette::ink);
    painter.drawText(hours, Qt::AlignRight | Qt::AlignVCenter, face.hours);
    if (showsInOutColumn()) {
        const QRect inOut(hours.left() - kListColumnGap - kListInOutWidth, body.top(), kListInOutWidth, body.height());
        painter.setFont(historyCellFont());
        painter.drawText(inOut, Qt::AlignLeft | Qt::AlignVCenter, face.inOut);
        nameRight = inOut.left() - kListColumnGap;
    }
    const int left = body.left() + kListRowSide;
    // Name, date line and notes share this width. It shrinks when the in–out column is shown,
    // since nameRight has then moved left.
    const int width = std::max(0, nameRight - left);
    int y = body.top() + kListRowPadY;
    painter.setFont(historyNameFont());
    painter.setPen(palette::ink);
    painter.drawText(QRect(left, y, width, m_metrics.name), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(face.name, Qt::ElideRight, width));
    y += m_metrics.name + 2;
    painter.setFont(historySubFont());
    painter.setPen(palette::muted);
    painter.drawText(QRect(left, y, width, m_metrics.sub), Qt::AlignLeft | Qt::AlignVCenter,
                     subMetrics.elidedText(face.sub, Qt::ElideRight, width));
    paintNotes(painter, face, left, y + m_metrics.sub, width);
}

void ShiftHistoryList::paintEvent(QPaintEvent *)
{
    // Must come before the scroll value is read: the layout may shrink the scroll range, and the
    // bar then pulls its value back inside.
    ensureLayout();
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const int height = viewport()->height();
    // The header is part of the scrolled content, so it moves away with the rows and is skipped
    // once it is out of view.
    if (hasHeader() && scroll < m_headerHeight)
        paintHeader(painter, QRect(0, -scroll, viewport()->width(), m_headerHeight));
    // Only the rows in view are made into texts and painted.
    auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, scroll);
    // The search finds the first top beyond the scroll offset, and one step back is the row
    // holding that offset. With tops 30 and 80, an offset of 90 gives row 1; an offset of 10,
    // still in the header, gives -1, raised to 0. The closing entry of m_tops is left out of the
    // search.
    int row = std::max(0, int(first - m_tops.begin()) - 1);
    for (; row < m_shown.size() && m_tops[size_t(row)] < scroll + height; ++row) {
        // paintRow changes pen, brush, font and render hints, so each row starts from the same
        // painter state.
        painter.save();
        paintRow(painter, row, rowRect(row));
        painter.restore();
    }
}

ShiftHistoryBody::ShiftHistoryBody(AppLocalizations texts, QList<AttendanceRecord> records, QString search,
                                   bool autoOnly, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_records(std::make_shared<const QList<AttendanceRecord>>(std::move(records)))
    , m_search(std::move(search))
    , m_autoOnly(autoOnly)
{
    setObjectName(QStringLiteral("historyBody"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Comes last because apply needs both the layout and the filter members.
    apply();
}

void ShiftHistoryBody::setFilter(const QString &search, bool autoOnly)
{
    // Without this return, repeating the same filter would scroll the reader back to the top
    // through setShown.
    if (search == m_search && autoOnly == m_autoOnly)
        return;
    m_search = search;
    m_autoOnly = autoOnly;
    apply();
}

bool ShiftHistoryBody::showsEmpty() const
{
    return m_empty && !m_list;
}

void ShiftHistoryBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The breakpoints are judged by screenWidthOf, not by the body's own width. setLayoutMode
    // ignores an unchanged mode, so calling it on each resize costs little.
    if (m_list)
        m_list->setLayoutMode(shiftHistoryLayoutFor(screenWidthOf(this)));
}

void ShiftHistoryBody::apply()
{
    // Names are folded once, at the first non-empty search, and kept because the records never
    // change. They are stored in record order, so position i in both lists is the same shift.
    if (!m_search.isEmpty() && m_foldedNames.empty()) {
        m_foldedNames.reserve(size_t(m_records->size()));
        for (const AttendanceRecord &record : *m_records)
            m_foldedNames.push_back(foldVietnamese(record.staffName));
    }
    QList<int> shown = shiftHistoryShownIndices(*m_records, m_foldedNames, m_search, m_autoOnly);
    if (shown.isEmpty()) {
        // Later code tests m_list and m_empty again, so both have to read as null once their
        // widget is deleted. An existing empty state is rebuilt because its text follows
        // m_autoOnly.
        delete m_list;
        delete m_empty;
        auto *empty = new EmptyState(
            m_autoOnly ? pickText(m_texts,
                                  QStringLiteral("Không có ca tự đóng nào đang chờ nhân viên khai giờ ra trong khoảng "
                                                 "này."),
                                  QStringLiteral("No auto-closed shifts are waiting for an employee clock-out claim in "
                                                 "this range."))
                       : pickText(m_texts, QStringLiteral("Chưa có ca nào trong khoảng này."),
                                  QStringLiteral("No shifts in this range.")));
        empty->setObjectName(QStringLiteral("historyEmpty"));
        m_layout->addWidget(empty);
        m_empty = empty;
        return;
    }
    delete m_empty;
    // An existing list is kept across filters, and with it the measured note heights and drawn
    // chips. A new one missed earlier resizes, so it is given its layout mode here.
    if (!m_list) {
        m_list = new ShiftHistoryList(m_texts, m_records);
        m_list->setLayoutMode(shiftHistoryLayoutFor(screenWidthOf(this)));
        m_layout->addWidget(m_list);
    }
    m_list->setShown(std::move(shown));
}

}  // namespace quoven
