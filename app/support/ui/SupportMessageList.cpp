/*
 * Shows a support conversation as a scrolling list of painted chat bubbles. The list widget hands
 * a newest-first snapshot to the model, which keeps it oldest first and turns growth at either end
 * into row inserts. The delegate asks the bubble code for each row's height and painting, and both
 * go through one layout function, so measured and drawn rectangles agree. Painting a row also
 * starts the download of its picture, and the model signals the row again when the result is in.
 * Scroll corrections after new content are deferred by a zero timer, because the scroll range is
 * only right once the view has laid out its rows.
 */
#include "support/ui/SupportMessageList.h"
#include "support/ui/SupportChatColours.h"

#include "support/SupportChatFormat.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/ImageLoader.h"
#include "ui/NamedIcons.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace quoven {

namespace {

using supportchat::amberFill;
const QColor platformFill{0xEE, 0xF5, 0xF2};
constexpr int rowMarginX = 12;
constexpr int rowMarginY = 4;
constexpr int padX = 12;
constexpr int padY = 8;
constexpr int headHeight = 20;
// Shared by sizeHint, which reserves this height for row 0, and placeOlderRow, which lays the
// button widget over it; the two must stay equal.
constexpr int olderRowHeight = 56;
// The box is reserved from the address alone, before any picture has arrived, so a finished
// download does not change the row's height.
const QSize pictureSize{220, 160};

// Layout measures and paint draws through the same font functions. A font changed in only one of
// the two would make text wrap differently from its measured rectangle.
QFont bodyFont()
{
    return appFont(14);
}
QFont smallFont()
{
    return appFont(11);
}
QFont nameFont()
{
    return appFont(11, 600);
}
QFont chipFont()
{
    return appFont(11, 600);
}

// Outlines the bubble clockwise from the top left, using each rectangle corner as the control
// point of its curve. The bottom corner on the sender's side gets radius 6 and the others 16. The
// 40 px minimum width set in layout leaves room for two 16 px corners side by side.
QPainterPath bubblePath(const QRectF &r, bool mine)
{
    const double big = 16;
    const double small = 6;
    const double bl = mine ? big : small;
    const double br = mine ? small : big;
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + big));
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.bottomRight(), QPointF(r.right() - br, r.bottom()));
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bl));
    path.lineTo(r.left(), r.top() + big);
    path.quadTo(r.topLeft(), QPointF(r.left() + big, r.top()));
    return path;
}

}  // namespace

QString SupportMessageBubble::chipText(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Thông báo"), QStringLiteral("Announcement"));
}

// Works from top to bottom with y as the running edge: margin, optional head line, bubble, margin.
// Coordinates are relative to the row's top left corner. With a head the bubble starts at 4 + 20 +
// 4 = 28, without one at 4.
SupportMessageBubble::Geometry SupportMessageBubble::layout(const SupportMessage &message, int width,
                                                            const AppLocalizations &texts)
{
    Geometry g;
    const bool mine = !message.fromPlatform;
    // The floor of 120 keeps the later widths positive when the view has no real width yet.
    const int available = std::max(width - 2 * rowMarginX, 120);
    const QFontMetrics small(smallFont());
    const int timeWidth = small.horizontalAdvance(supportMessageTime(message.createdAt));
    // Room for the time and its 8 px gap is taken off first, since the time stands beside the
    // bubble. With a 600 px row and a 30 px time, the bubble may take at most 576 - 30 - 8 = 538,
    // or less if supportBubbleMaxWidth says so.
    const int maxBubble = std::max(std::min(supportBubbleMaxWidth(available), available - timeWidth - 8), 60);
    const int maxInner = maxBubble - 2 * padX;

    int y = rowMarginY;
    const bool hasHead = message.announcement || !message.senderName.isEmpty();
    if (hasHead) {
        g.head = QRect(rowMarginX, y, available, headHeight);
        if (message.announcement) {
            const int chipWidth = QFontMetrics(chipFont()).horizontalAdvance(chipText(texts)) + 16;
            // The left edge is provisional; the chip is moved to the bubble's side further down,
            // when everything else is placed.
            g.chip = QRect(0, y + 1, chipWidth, headHeight - 2);
        }
        y += headHeight + 4;
    }

    int innerWidth = 0;
    int innerHeight = 0;
    QSize picture;
    if (!message.imageUrl.isEmpty()) {
        // A narrow bubble shrinks the picture box in proportion: an inner width of 110 gives 110 *
        // 160 / 220 = 80 px of height.
        picture = pictureSize.width() <= maxInner ? pictureSize
                                                  : QSize(maxInner, maxInner * pictureSize.height() / pictureSize.width());
        innerWidth = picture.width();
        innerHeight = picture.height();
    }
    QSize text;
    if (!message.body.isEmpty()) {
        const QFontMetrics fm(bodyFont());
        // The very tall rectangle leaves the height open, so only the width limits the wrapping.
        const QRect bounds = fm.boundingRect(QRect(0, 0, maxInner, 1 << 20), Qt::TextWordWrap, message.body);
        // One spare pixel keeps a line that just fits from wrapping when it is drawn at the
        // measured width.
        text = QSize(std::min(bounds.width() + 1, maxInner), bounds.height());
        innerWidth = std::max(innerWidth, text.width());
        // The 6 px gap is counted only when a picture stands above the text, matching the step
        // added to innerY below.
        innerHeight += (innerHeight ? 6 : 0) + text.height();
    }
    const int bubbleWidth = std::max(innerWidth + 2 * padX, 40);
    const int bubbleHeight = innerHeight + 2 * padY;
    const int left = mine ? rowMarginX + available - bubbleWidth : rowMarginX;
    g.bubble = QRect(left, y, bubbleWidth, bubbleHeight);
    int innerY = y + padY;
    if (!picture.isEmpty()) {
        g.image = QRect(left + padX, innerY, picture.width(), picture.height());
        innerY += picture.height() + 6;
    }
    if (!text.isEmpty())
        g.body = QRect(left + padX, innerY, text.width(), text.height());
    const int timeHeight = small.height();
    const int timeX = mine ? left - 8 - timeWidth : left + bubbleWidth + 8;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A bubble with top 28
    // and height 40 ends at 67; a 14 px time then starts at 54 and also ends at 67.
    g.time = QRect(timeX, g.bubble.bottom() - timeHeight + 1, timeWidth, timeHeight);
    if (hasHead && !g.chip.isEmpty()) {
        // The head line sits over the bubble's side.
        g.chip.moveLeft(mine ? rowMarginX + available - g.chip.width() : rowMarginX);
    }
    g.height = y + bubbleHeight + rowMarginY;
    return g;
}

// Draws head, bubble, picture, text and time in that order, so the contents land on top of the
// fill. A null picture means not loaded yet, and pictureBroken then decides between an empty
// tinted box and the broken-image icon.
void SupportMessageBubble::paint(QPainter &painter, const QRect &row, const SupportMessage &message,
                                 const QImage *picture, bool pictureBroken, const AppLocalizations &texts)
{
    const bool mine = !message.fromPlatform;
    Geometry g = layout(message, row.width(), texts);
    const QPoint offset = row.topLeft();
    painter.save();
    // Layout's rectangles are relative to the row, so the painter is moved instead of every
    // rectangle.
    painter.translate(offset);
    painter.setRenderHint(QPainter::Antialiasing);

    if (!g.head.isNull()) {
        int nameLeft = g.head.left();
        int nameRight = g.head.right();
        if (!g.chip.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(chipToneTint(ChipTone::warning));
            painter.drawRoundedRect(g.chip, g.chip.height() / 2.0, g.chip.height() / 2.0);
            painter.setPen(chipToneText(ChipTone::warning));
            painter.setFont(chipFont());
            painter.drawText(g.chip, Qt::AlignCenter, chipText(texts));
            // The name takes what the chip leaves free, with a 6 px gap: to the left of the chip
            // for own messages, to its right for the others.
            if (mine)
                nameRight = g.chip.left() - 6;
            else
                nameLeft = g.chip.right() + 1 + 6;
        }
        if (!message.senderName.isEmpty()) {
            painter.setFont(nameFont());
            painter.setPen(palette::muted);
            const QFontMetrics fm(nameFont());
            const QRect area(nameLeft, g.head.top(), std::max(nameRight - nameLeft, 0), g.head.height());
            // Long names are cut with an ellipsis at 320 px even when the row has more room.
            const QString name = fm.elidedText(message.senderName, Qt::ElideRight, std::min(area.width(), 320));
            painter.drawText(area, Qt::AlignVCenter | (mine ? Qt::AlignRight : Qt::AlignLeft), name);
        }
    }

    QColor fill = mine ? palette::brandTeal : platformFill;
    bool border = !mine;
    // Announcement colours win over the side's colours, which is why the picture and text colours
    // below test for an announcement too: white is used only on the teal fill.
    if (message.announcement) {
        fill = amberFill;
        border = false;
    }
    // The half-pixel inset puts the 1 px border on pixel centres, which keeps it sharp under
    // antialiasing and within the bubble's rectangle.
    const QPainterPath path = bubblePath(QRectF(g.bubble).adjusted(0.5, 0.5, -0.5, -0.5), mine);
    painter.fillPath(path, fill);
    if (border) {
        painter.setPen(QPen(palette::border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    if (!g.image.isEmpty()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(g.image), 10, 10);
        painter.save();
        painter.setClipPath(clip);
        const QColor iconColour = mine && !message.announcement ? palette::white : palette::muted;
        if (picture && !picture->isNull()) {
            // The whole picture, fitted in its box: a screenshot sent to
            // support must not lose its top or bottom to a crop.
            painter.fillRect(g.image, palette::withOpacity(iconColour, 0.12));
            // A 1080 x 2400 screenshot in the 220 x 160 box scales to 72 x 160 and is centred with
            // 74 px of tint on each side.
            const QSizeF scaled = QSizeF(picture->size()).scaled(QSizeF(g.image.size()), Qt::KeepAspectRatio);
            const QRectF target(g.image.left() + (g.image.width() - scaled.width()) / 2,
                                g.image.top() + (g.image.height() - scaled.height()) / 2, scaled.width(), scaled.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, *picture);
        } else {
            painter.fillRect(g.image, palette::withOpacity(iconColour, 0.12));
            if (pictureBroken) {
                const double side = 36;
                paintNamedIcon(painter, QStringLiteral("broken_image"),
                               QRectF(g.image.center().x() - side / 2, g.image.center().y() - side / 2, side, side),
                               iconColour);
            }
        }
        // Drops the rounded clip; without this the body text and the time, which lie outside the
        // picture box, would not show.
        painter.restore();
    }
    if (!g.body.isEmpty()) {
        painter.setFont(bodyFont());
        painter.setPen(mine && !message.announcement ? palette::white : palette::ink);
        // Needs the font and wrap flag that layout measured with, or the lines would break
        // elsewhere.
        painter.drawText(g.body, Qt::TextWordWrap, message.body);
    }
    painter.setFont(smallFont());
    painter.setPen(palette::muted);
    painter.drawText(g.time, Qt::AlignLeft | Qt::AlignVCenter, supportMessageTime(message.createdAt));
    painter.restore();
}

SupportMessageModel::SupportMessageModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// A flat list has no children, so a valid parent yields 0. The older-messages row counts as one
// extra row at the top.
int SupportMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size()) + (m_hasMore ? 1 : 0);
}

// Shifts past the older row: with it present, row 3 is message 2 and row 0 gives null. Rows out of
// range give null as well. The pointer leads into m_messages, so don't keep it across setMessages.
const SupportMessage *SupportMessageModel::messageAt(int row) const
{
    const int at = row - (m_hasMore ? 1 : 0);
    return at >= 0 && at < m_messages.size() ? &m_messages.at(at) : nullptr;
}

QVariant SupportMessageModel::data(const QModelIndex &index, int role) const
{
    const SupportMessage *message = messageAt(index.row());
    if (!message)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return message->body;
    if (role == Qt::UserRole)
        return message->id;
    return {};
}

// Looks for the shown messages as an unbroken, unchanged run in the new list and inserts only what
// lies around it. An identical list emits no signal at all. A changed, removed or reordered
// message breaks the run and resets the model.
void SupportMessageModel::setMessages(const QList<SupportMessage> &newestFirst, bool hasMore)
{
    QList<SupportMessage> next;
    next.reserve(newestFirst.size());
    for (qsizetype i = newestFirst.size() - 1; i >= 0; --i)
        next.append(newestFirst.at(i));

    // The shown messages as one run inside the new list: older ones above it
    // and newer ones below become inserted rows.
    qsizetype at = -1;
    if (!m_messages.isEmpty()) {
        // The oldest shown id fixes where the run would start. With c, d shown and a, b, c, d, e
        // arriving, at becomes 2 and one message lies below.
        const QString first = m_messages.first().id;
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (next.at(i).id == first) {
                at = i;
                break;
            }
        }
        // The length test comes first so that the comparison cannot read past the end of next.
        if (at >= 0 && at + m_messages.size() <= next.size()) {
            for (qsizetype i = 0; i < m_messages.size(); ++i) {
                if (!(next.at(at + i) == m_messages.at(i))) {
                    at = -1;
                    break;
                }
            }
        } else {
            at = -1;
        }
    }
    // Also taken on the first fill, as an empty list has no run to find.
    if (at < 0) {
        beginResetModel();
        m_messages = next;
        m_hasMore = hasMore;
        endResetModel();
        return;
    }
    const qsizetype shownCount = m_messages.size();
    const qsizetype below = next.size() - at - shownCount;
    const int offset = m_hasMore ? 1 : 0;
    // Newer rows go in first, while the shown messages still start at offset; after the insert
    // above, their row numbers would have moved by at.
    if (below > 0) {
        const int first = int(offset + shownCount);
        beginInsertRows({}, first, int(first + below - 1));
        m_messages.append(next.mid(at + shownCount));
        endInsertRows();
    }
    if (at > 0) {
        beginInsertRows({}, offset, int(offset + at - 1));
        m_messages = next.mid(0, at) + m_messages;
        endInsertRows();
    }
    // Left for last because offset was computed with the old flag. The flag flips between begin
    // and end, so rowCount changes exactly when the row is announced.
    if (hasMore != m_hasMore) {
        if (hasMore) {
            beginInsertRows({}, 0, 0);
            m_hasMore = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, 0, 0);
            m_hasMore = false;
            endRemoveRows();
        }
    }
}

// Points into the hash, so the result is good only until the next picture is inserted; use it at
// once, as the delegate does.
const QImage *SupportMessageModel::picture(const QString &url) const
{
    const auto found = m_pictures.constFind(url);
    return found == m_pictures.cend() ? nullptr : &found.value();
}

// Called on every paint of a message with a picture, so repeats must cost little. An address is
// fetched once; a failed one stays in m_broken and is not tried again by this model.
void SupportMessageModel::requestPicture(const QString &url)
{
    if (url.isEmpty() || m_pictures.contains(url) || m_broken.contains(url) || m_fetching.contains(url))
        return;
    // Marked before the call, because the fetch can finish without suspending, and its removal of
    // the mark must come after this insert.
    m_fetching.insert(url);
    fetchPicture(url);
}

// Takes the address by value, as the coroutine outlives the caller's string. A missing loader, a
// refused address, a null image and a thrown exception all end as nullopt.
QCoro::Task<std::optional<QImage>> loadSupportPicture(QString url)
{
    try {
        ImageLoader *loader = sharedImageLoader();
        if (!loader || !isLoadableImageUrl(url))
            co_return std::nullopt;
        const QImage image = co_await loader->load(QUrl(url));
        if (image.isNull())
            co_return std::nullopt;
        co_return image;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> SupportMessageModel::fetchPicture(QString url)
{
    // The model may be destroyed while the download runs; the guard is checked before any member
    // is touched again.
    QPointer<SupportMessageModel> self(this);
    const std::optional<QImage> image = co_await loadSupportPicture(url);
    if (!self)
        co_return;
    if (image)
        m_pictures.insert(url, *image);
    else
        m_broken.insert(url);
    m_fetching.remove(url);
    pictureChanged(url);
}

// Several messages can share an address, so the search does not stop at the first match.
void SupportMessageModel::pictureChanged(const QString &url)
{
    for (int row = 0; row < rowCount(); ++row) {
        const SupportMessage *message = messageAt(row);
        if (message && message->imageUrl == url)
            Q_EMIT dataChanged(index(row), index(row));
    }
}

SupportMessageDelegate::SupportMessageDelegate(SupportMessageModel *model, AppLocalizations texts, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_texts(std::move(texts))
{
}

// The older row has no message and stays unpainted; the button widget covers it. Asking for the
// picture here means that only rows that get painted cause downloads.
void SupportMessageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SupportMessage *message = m_model->messageAt(index.row());
    if (!message)
        return;
    if (!message->imageUrl.isEmpty())
        m_model->requestPicture(message->imageUrl);
    SupportMessageBubble::paint(*painter, option.rect, *message, m_model->picture(message->imageUrl),
                                m_model->pictureBroken(message->imageUrl), m_texts);
}

QSize SupportMessageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option may carry no width before the view is laid out; 600 stands in until then.
    const int width = option.rect.width() > 0 ? option.rect.width() : 600;
    const SupportMessage *message = m_model->messageAt(index.row());
    if (!message)
        return {width, olderRowHeight};
    // Laid out once per width: a page or a poll does not measure every
    // message again.
    const auto cached = m_heights.constFind(message->id);
    if (cached != m_heights.cend() && cached->first == width)
        return {width, cached->second};
    const int height = SupportMessageBubble::layout(*message, width, m_texts).height;
    // One entry per message id, so a new width overwrites the old height instead of adding to the
    // cache.
    m_heights.insert(message->id, {width, height});
    return {width, height};
}

SupportMessageList::SupportMessageList(const AppLocalizations &texts, std::function<void()> onOlder, QWidget *parent)
    : QListView(parent)
    , m_model(new SupportMessageModel(this))
    , m_texts(texts)
{
    setObjectName(QStringLiteral("support-messages"));
    setModel(m_model);
    setItemDelegate(new SupportMessageDelegate(m_model, texts, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    // A real widget on the viewport, not a painted row, so it can hold a working button. It has to
    // be moved by hand whenever the rows move.
    m_olderRow = new QWidget(viewport());
    auto *row = new QHBoxLayout(m_olderRow);
    row->setContentsMargins(0, 6, 0, 6);
    auto *button = new SecondaryButton(pickText(texts, QStringLiteral("Xem tin cũ hơn"), QStringLiteral("Load older messages")),
                                       std::move(onOlder), m_olderRow);
    button->setObjectName(QStringLiteral("support-older"));
    m_olderButton = button;
    m_olderRing = new LoadingSpinner(8, m_olderRow);
    row->addStretch(1);
    row->addWidget(m_olderButton);
    row->addWidget(m_olderRing);
    row->addStretch(1);
    m_olderRow->hide();
    m_olderRing->hide();
    // The zero timer waits for the view to lay out the new rows; until then visualRect would give
    // the old place.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { QTimer::singleShot(0, this, [this] { placeOlderRow(); }); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { placeOlderRow(); }); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Two pixels of slack still count as the bottom.
        m_atBottom = value >= verticalScrollBar()->maximum() - 2;
        placeOlderRow();
    });
    // A list that grows or a view that changes height keeps the newest
    // message in view while the reader is at the bottom.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // The flag dates from the last value change, before the range grew. Measured here, the
        // reader would seem to have left the bottom.
        if (m_atBottom)
            verticalScrollBar()->setValue(max);
    });
}

void SupportMessageList::setState(const QList<SupportMessage> &newestFirst, bool hasMore, bool loadingOlder)
{
    // Keep the reader's place when older messages come in above.
    const int fromBottom = verticalScrollBar()->maximum() - verticalScrollBar()->value();
    // The distance from the bottom is read before this call, as the insert changes the range. At
    // 300 of 1000 it is 700; if older messages raise the maximum to 1800, the value becomes 1100
    // and the same messages stay in view.
    m_model->setMessages(newestFirst, hasMore);
    m_olderButton->setVisible(!loadingOlder);
    m_olderRing->setVisible(loadingOlder);
    const QString newest = newestFirst.isEmpty() ? QString() : newestFirst.first().id;
    // True on the first fill as well, which makes the list open at the bottom. A new newest
    // message also scrolls down a reader who was further up.
    const bool newestChanged = newest != m_newestId;
    m_newestId = newest;
    QPointer<SupportMessageList> self(this);
    QTimer::singleShot(0, this, [self, newestChanged, fromBottom] {
        if (!self)
            return;
        QScrollBar *bar = self->verticalScrollBar();
        bar->setValue(newestChanged || self->m_atBottom ? bar->maximum() : bar->maximum() - fromBottom);
        self->placeOlderRow();
    });
    placeOlderRow();
}

// Gives the painted rectangles in viewport coordinates, so they shift with scrolling. The older
// row and rows out of range return an empty Geometry.
SupportMessageBubble::Geometry SupportMessageList::geometryOf(int row) const
{
    const SupportMessage *message = m_model->messageAt(row);
    if (!message)
        return {};
    SupportMessageBubble::Geometry g = SupportMessageBubble::layout(*message, viewport()->width(), m_texts);
    const QPoint at = visualRect(m_model->index(row)).topLeft();
    for (QRect *r : {&g.head, &g.bubble, &g.image, &g.body, &g.time, &g.chip}) {
        if (!r->isNull())
            r->translate(at);
    }
    return g;
}

void SupportMessageList::resizeEvent(QResizeEvent *event)
{
    // Saved first, because the base class can move the scroll bar, and the valueChanged handler
    // would then overwrite the flag.
    const bool atBottom = m_atBottom;
    QListView::resizeEvent(event);
    if (atBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    placeOlderRow();
}

// Keeps the button widget over row 0. It runs after scrolling, resizing, inserts, resets and
// setState, since each can move or remove that row. Scrolled down, the top is negative and the
// widget leaves the view with its row.
void SupportMessageList::placeOlderRow()
{
    if (!m_model->hasOlderRow()) {
        m_olderRow->hide();
        return;
    }
    const QRect rect = visualRect(m_model->index(0));
    m_olderRow->setGeometry(0, rect.top(), viewport()->width(), olderRowHeight);
    m_olderRow->show();
}

}  // namespace quoven
