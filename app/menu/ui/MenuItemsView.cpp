/*
 * Paints a scrolling grid or column of dishes in a single widget, with no child widget per dish.
 * cellRect() and boxes() work out by arithmetic where a dish and its parts lie, and painting, hit
 * testing, scrolling and the keyboard ring read the same boxes, so they agree. Mouse and key
 * events become a dish index and a part, which run() passes to the owner's actions. Hover, press
 * and lift state is kept by index and reset by setItems(), while focus and asked statuses follow
 * the dish's id. Pictures are requested when a dish is painted and arrive through an app-wide
 * cache.
 */
#include "menu/ui/MenuItemsView.h"

#include "menu/MenuLog.h"
#include "ui/DishMonogram.h"
#include "ui/Format.h"
#include "ui/HoverLiftMotion.h"
#include "ui/ImageLoader.h"
#include "ui/InteractionState.h"
#include "ui/Layout.h"
#include "ui/PaintedControls.h"
#include "ui/Skeletons.h"
#include "ui/theme/Palette.h"
#include "ui/theme/Motion.h"
#include "ui/theme/TypeRamp.h"

#include <QCache>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

namespace quoven {

namespace {

// How far past its cell a lifted card's shadow reaches (and the lift above it).
constexpr int liftShadowReach = HoverLiftMotion::shadowOffsetY + HoverLiftMotion::shadowBlur / 2 + 2;

// Both the repaint request in updateDish() and the visibility test in paintEvent() use this box;
// if they differed, bits of shadow could be left behind or cut off.
QRect liftPaintBox(const QRect &cell)
{
    return cell.adjusted(-liftShadowReach, -liftShadowReach, liftShadowReach, liftShadowReach);
}

// These fonts are used for measuring in boxes() and for drawing in paintDish(). Rows take the
// compact size.
QFont dishNameFont(bool compact)
{
    return appFont(compact ? 14 : 15, 700);
}
QFont dishCategoryFont()
{
    return appFont(12, 400);
}
QFont dishPriceFont(bool compact)
{
    return appFont(compact ? 14 : 15, 700);
}
QFont dishLinkFont()
{
    return appFont(13, 600);
}

constexpr QSize switchSize(44, 26);
// A row's 10 px insets leave 58 px, enough for the 48 px thumbnail.
constexpr int rowHeight = 78;

// The pictures of every dishes view, fitted to the box they are shown in:
// one cache for the app, so a rebuilt tab or a second view shows them at
// once, and no full-size decode is kept per dish.
QCache<QString, QPixmap> &dishPictureCache()
{
    // A wide card's picture of 267 × 158 pixels costs 267 × 158 × 4 / 1024, or 164, of the 16384
    // allowed, so about 99 such pictures fit. Beyond that QCache drops those used least recently.
    static QCache<QString, QPixmap> cache(16 * 1024);  // kB of pixels
    return cache;
}

// The size is part of the key, so the same address at 267 × 158 and, on a screen of scale 2, at
// 534 × 316 makes two entries and neither is stretched to serve the other.
QString dishPictureKey(const QString &address, QSize pixels)
{
    return address + u'@' + QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
}

// Holds the view by QPointer (it may be gone when the load ends) and, being
// detached, catches everything itself.
QCoro::Task<> loadDishPicture(QPointer<MenuItemsView> view, ImageLoader *loader, QString address, QSize pixels,
                              qreal ratio, std::function<void(bool)> done)
{
    QImage image;
    // StrictMode leaves a malformed address as an invalid URL instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    try {
        image = co_await loader->loadToCover(url, pixels);
    } catch (const std::exception &e) {
        qCDebug(lcMenu).noquote() << "[menu] không tải được ảnh món:" << e.what();
        image = QImage();
    } catch (...) {
        image = QImage();
    }
    // The cache takes ownership of the pixmap. It is filled even when the view is gone, so the
    // next view finds the picture there. The cost is raised to at least 1 so that a tiny picture
    // still counts.
    if (!image.isNull())
        dishPictureCache().insert(dishPictureKey(address, pixels), new QPixmap(coverPixmap(image, pixels, ratio)),
                                  int(std::max<qint64>(1, qint64(pixels.width()) * pixels.height() * 4 / 1024)));
    // The callback touches the view's own bookkeeping, so it runs only while the view exists; a
    // null image reports failure.
    if (view)
        done(!image.isNull());
}

}  // namespace

// Not selling comes before low stock: a dish that is both gets the first chip. A dish on sale with
// enough stock has none. The flag picks the warning tone.
std::optional<MenuItemChip> menuItemStatusChip(const AppLocalizations &t, const MenuItem &item)
{
    if (!item.isActive())
        return MenuItemChip{pickText(t, QStringLiteral("Ngừng bán"), QStringLiteral("Not selling")), false};
    if (item.lowStock)
        return MenuItemChip{pickText(t, QStringLiteral("Sắp hết NL"), QStringLiteral("Low stock")), true};
    return std::nullopt;
}

// cellHeight() measures with this list, so a font that changes on the card has to change here as
// well.
QList<QFont> menuItemCardFonts(bool compact)
{
    return {dishNameFont(compact), dishCategoryFont(), dishPriceFont(compact), dishLinkFont()};
}

// Where each part of one dish goes inside its cell, as the card's column
// (10 px in, 6 apart: picture, name, category, room, price line, then the
// Edit line under a rule when wide) or the row (12 × 10 in: thumbnail,
// two lines of text, the switch) lays them out.
struct MenuItemsView::CardBoxes
{
    QRect picture;
    QRect name;
    QRect category;  // rows: the subtitle
    QRect price;
    QRect selling;
    QRect edit;
    QRect rule;
    QRect groups;
};

// Works in the coordinates of the cell it is given, which lets callers pass a resting cell, a
// scrolled one or a lifted one. A card is filled from both ends: picture, name and category
// downwards, then Edit, rule and price upwards, so spare height falls between category and price.
// Text widths are held at 0 or more for very narrow cells.
MenuItemsView::CardBoxes MenuItemsView::boxes(const QRect &cell) const
{
    CardBoxes b;
    if (m_look == Look::rows) {
        const QRect inner = cell.adjusted(12, 10, -12, -10);
        // For a cell at y 16, the inner box runs from 26 to 83 and its centre is 54, so the
        // picture covers 31 to 78 with 5 px free on both sides.
        b.picture = QRect(inner.left(), inner.center().y() - 23, 48, 48);
        // right() is the last pixel inside a QRect, hence the + 1: with an inner right edge of 371
        // the switch covers 328 to 371.
        b.selling = QRect(QPoint(inner.right() - switchSize.width() + 1, inner.center().y() - switchSize.height() / 2 + 1),
                          switchSize);
        const int nameH = QFontMetrics(dishNameFont(true)).height();
        const int subH = QFontMetrics(dishCategoryFont()).height();
        const int textTop = inner.top() + (inner.height() - nameH - 2 - subH) / 2;
        // 13 past the last pixel of the picture leaves 12 free pixels; the same gap is kept before
        // the switch.
        const int left = b.picture.right() + 13;
        const int right = b.selling.left() - 13;
        b.name = QRect(left, textTop, std::max(0, right - left + 1), nameH);
        b.category = QRect(left, textTop + nameH + 2, b.name.width(), subH);
        // The whole row opens the editor. The switch lies inside it, so hitAt() must test the
        // switch first.
        b.edit = cell;
        return b;
    }
    const bool compact = m_look == Look::compact;
    const QRect inner = cell.adjusted(10, 10, -10, -10);
    b.picture = QRect(inner.left(), inner.top(), inner.width(), compact ? 110 : 158);
    const int nameH = QFontMetrics(dishNameFont(compact)).height();
    const int categoryH = QFontMetrics(dishCategoryFont()).height();
    // bottom() is the last pixel row of the picture, so adding 7 leaves a gap of 6.
    b.name = QRect(inner.left(), b.picture.bottom() + 7, inner.width(), nameH);
    b.category = QRect(inner.left(), b.name.bottom() + 7, inner.width(), categoryH);
    const QFontMetrics link(dishLinkFont());
    // The width follows the label in the current language. The extra 4 px are the 2 px that
    // paintDish() takes off at both sides.
    const QSize editSize(link.horizontalAdvance(pickText(m_texts, QStringLiteral("Sửa"), QStringLiteral("Edit"))) + 4,
                         link.height() + 6);
    int bottom = inner.bottom();
    // Compact cards give Edit a line of its own at the lower left. Wide ones put it at the right
    // of a line shared with the group names, which stop 8 px before it.
    if (compact) {
        b.edit = QRect(QPoint(inner.left(), bottom - editSize.height() + 1), editSize);
        bottom = b.edit.top() - 7;
    } else {
        const int lineH = std::max(editSize.height(), categoryH);
        const QRect line(inner.left(), bottom - lineH + 1, inner.width(), lineH);
        b.edit = QRect(QPoint(line.right() - editSize.width() + 1, line.center().y() - editSize.height() / 2 + 1),
                       editSize);
        b.groups = QRect(line.left(), line.center().y() - categoryH / 2 + 1,
                         std::max(0, b.edit.left() - 8 - line.left()), categoryH);
        b.rule = QRect(inner.left(), line.top() - 7, inner.width(), 1);
        bottom = b.rule.top() - 7;
    }
    // The line is at least as high as the 26 px switch, which would otherwise stick out of it.
    const int priceH = std::max(switchSize.height(), QFontMetrics(dishPriceFont(compact)).height());
    const QRect priceLine(inner.left(), bottom - priceH + 1, inner.width(), priceH);
    b.selling = QRect(QPoint(priceLine.right() - switchSize.width() + 1,
                             priceLine.center().y() - switchSize.height() / 2 + 1),
                      switchSize);
    b.price = QRect(priceLine.left(), priceLine.top(), std::max(0, b.selling.left() - 8 - priceLine.left()), priceH);
    return b;
}

// Mouse tracking is needed for hover, as moves without a pressed button are not reported
// otherwise. The sideways bar stays off because the columns are computed to fit the width. The
// background is left unfilled so the page shows between the cards.
MenuItemsView::MenuItemsView(const AppLocalizations &texts, Look look, Actions actions, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_texts(texts)
    , m_look(look)
    , m_actions(std::move(actions))
    , m_loader(sharedImageLoader())
{
    setObjectName(QStringLiteral("menu-items-grid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setStyleSheet(QStringLiteral("QAbstractScrollArea{background:transparent;}"));
    verticalScrollBar()->setSingleStep(24);
}

// Takes a list of any length, also an empty one. Asked statuses survive a list that does not yet
// reflect them, while everything remembered by index is reset, since an index may now mean another
// dish.
void MenuItemsView::setItems(const QList<MenuItem> &items, const QHash<QString, QString> &categoryNames)
{
    m_items = items;
    m_categoryNames = categoryNames;
    for (const MenuItem &item : m_items) {
        const auto asked = m_asked.constFind(item.id);
        // A dish switched off has false asked. A list that still has it active keeps the entry and
        // the switch stays off; the list in which it is inactive removes the entry, and the record
        // speaks for itself again.
        if (asked != m_asked.cend() && *asked == item.isActive())
            m_asked.erase(asked);
    }
    m_hover = {};
    m_pressed = {};
    dropLifts();
    // Focus stays on the same dish when it is still shown.
    m_focus = -1;
    for (int i = 0; i < m_items.size() && !m_focusId.isEmpty(); ++i)
        if (m_items.at(i).id == m_focusId)
            m_focus = i;
    // The focused dish has been filtered out or removed, so the next focus starts afresh.
    if (m_focus < 0) {
        m_focusId.clear();
        m_focusPart = Part::none;
    }
    // The scroll range has to be set before repainting, as a shorter list can pull the scroll
    // position back.
    relayout();
    viewport()->update();
}

// Puts a switch back to its record after a failed change. An id without an asked status is
// ignored, and a dish that the filter now hides needs no repaint.
void MenuItemsView::dropAskedStatus(const QString &itemId)
{
    if (!m_asked.remove(itemId))
        return;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == itemId)
            updateDish(i);
}

void MenuItemsView::setImageLoader(ImageLoader *loader)
{
    m_loader = loader;
    // Addresses that failed with the former loader get another try.
    m_failed.clear();
    viewport()->update();
}

// The switch shows the asked status if there is one, but the chip reads the record, so the chip
// changes later than the switch.
MenuItemsView::Face MenuItemsView::faceAt(int index) const
{
    const MenuItem &item = m_items.at(index);
    Face face;
    face.name = item.name;
    face.price = formatMoney(item.price);
    face.chip = menuItemStatusChip(m_texts, item);
    face.selling = m_asked.value(item.id, item.isActive());
    if (m_look == Look::rows) {
        const QString category = m_categoryNames.value(item.categoryId);
        face.category = category;
        // An unknown category leaves the price alone, without a stray separator.
        face.subtitle = category.isEmpty() ? face.price : category + QStringLiteral(" · ") + face.price;
    } else {
        face.category = m_categoryNames.value(item.categoryId, QStringLiteral("—"));
    }
    if (m_look == Look::wide)
        face.groups = item.optionGroupNames.join(QStringLiteral(" · "));
    return face;
}

// The insets of 32 and 24 taken off here must match those in cellRect(). The result is at least 1
// because other methods divide by it.
int MenuItemsView::columns() const
{
    if (m_look == Look::rows)
        return 1;
    const int inner = std::max(0, viewport()->width() - 2 * (m_look == Look::wide ? 32 : 24));
    return std::max(1, maxExtentColumns(inner, m_look == Look::wide ? 287 : 238, m_look == Look::wide ? 17 : 13));
}

// Gives the resting place in content coordinates, before scrolling. The fractional cell width is
// kept until the end so rounding does not add up: at a viewport width of 1000 with 4 wide columns,
// a cell is (936 - 51) / 4 = 221.25 px and the columns start at 32, 270, 508 and 746. Index 5 is
// then row 1, column 1.
QRect MenuItemsView::cellRect(int index) const
{
    const int side = m_look == Look::wide ? 32 : (m_look == Look::compact ? 24 : 16);
    const int cols = columns();
    const int spacing = m_look == Look::wide ? 17 : 13;
    const int inner = std::max(0, viewport()->width() - 2 * side);
    const double cell = m_look == Look::rows ? inner : (inner - (cols - 1) * spacing) / double(cols);
    const int r = index / cols;
    const int c = index % cols;
    return QRect(int(side + c * (cell + spacing)), 16 + r * rowStep(), int(cell), cellHeight());
}

// Cards pass their fonts along with a base height of 332 or 242; a row is 78 px whatever the font.
int MenuItemsView::cellHeight() const
{
    return m_look == Look::rows ? rowHeight
                                : int(textLinesHeight(menuItemCardFonts(m_look == Look::compact),
                                                      m_look == Look::wide ? 332 : 242));
}

// Height plus the gap below, 78 + 8 = 86 for rows. It is held at 1 or more because hitAt() and
// paintEvent() divide by it.
int MenuItemsView::rowStep() const
{
    return std::max(1, cellHeight() + (m_look == Look::wide ? 16 : (m_look == Look::compact ? 12 : 8)));
}

// Measured from the last cell plus a 24 px margin. Three rows: the last starts at 16 + 2 × 86 =
// 188 and ends at 265, which makes 290.
int MenuItemsView::contentHeight() const
{
    if (m_items.isEmpty())
        return 16 + 24;
    return cellRect(int(m_items.size()) - 1).bottom() + 1 + 24;
}

QSize MenuItemsView::sizeHint() const
{
    return {m_look == Look::rows ? 400 : 960, 600};
}

void MenuItemsView::relayout()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range is 0 when the content fits. QScrollBar moves its value back inside a range that
    // has shrunk.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void MenuItemsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The column count depends on the width, so the content height can change with it.
    relayout();
}

// The answer is in viewport coordinates, with scrolling taken off. A bad index or Part::none gives
// an empty rectangle.
QRect MenuItemsView::partRect(int index, Part part) const
{
    if (index < 0 || index >= m_items.size() || part == Part::none)
        return {};
    const CardBoxes b = boxes(cellRect(index));
    const QRect r = part == Part::selling ? b.selling : b.edit;
    return r.translated(0, -verticalScrollBar()->value());
}

// Moves no further than needed and keeps the grid's margin in view, 16 above and 24 below. In a
// 200 px viewport at scroll 0, the third row ends at 265, so the bar goes to 265 + 24 - 200 = 89.
// A cell already in full view causes no move.
void MenuItemsView::scrollTo(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const QRect cell = cellRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (cell.top() - 16 < bar->value())
        bar->setValue(cell.top() - 16);
    else if (cell.bottom() + 24 > bar->value() + viewport()->height())
        bar->setValue(cell.bottom() + 24 - viewport()->height());
}

// Takes a viewport point and uses resting cells, so a lifted card does not slide out from under
// the pointer. A point on a card but off its parts keeps the index with Part::none; gaps and
// margins give an empty hit.
MenuItemsView::Hit MenuItemsView::hitAt(const QPoint &point) const
{
    const QPoint at = point + QPoint(0, verticalScrollBar()->value());
    if (m_items.isEmpty())
        return {};
    // The cell under the point, found from the grid's arithmetic.
    const QRect first = cellRect(0);
    const int cols = columns();
    // Above the first row the division could give a negative row and with it a negative index.
    if (at.y() < first.top())
        return {};
    // In rows, a content y of 190 gives (190 - 16) / 86 = 2, the third dish.
    const int row = (at.y() - first.top()) / rowStep();
    for (int c = 0; c < cols; ++c) {
        const int index = row * cols + c;
        if (index >= m_items.size())
            break;
        const QRect cell = cellRect(index);
        if (!cell.contains(at))
            continue;
        const CardBoxes b = boxes(cell);
        if (b.selling.contains(at))
            return {index, Part::selling};
        if (b.edit.contains(at))
            return {index, Part::edit};
        return {index, Part::none};
    }
    return {};
}

// An index out of range does nothing, so callers may pass the old and new positions without
// checking them. The 2 px margin covers the focus ring, which is drawn slightly outside its part.
void MenuItemsView::updateDish(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const QRect cell = cellRect(index).translated(0, -verticalScrollBar()->value());
    viewport()->update(m_lifts.contains(index) ? liftPaintBox(cell) : cell.adjusted(-2, -2, 2, 2));
}

double MenuItemsView::liftOf(int index) const
{
    const HoverLiftMotion *motion = m_lifts.value(index);
    return motion ? motion->value() : 0.0;
}

// A motion exists only from a card's first hover until it is back at rest, so a long list does not
// hold one per dish. Rows do not lift.
void MenuItemsView::setLifted(int index, bool lifted)
{
    if (index < 0 || index >= m_items.size() || m_look == Look::rows)
        return;
    HoverLiftMotion *motion = m_lifts.value(index);
    if (!motion) {
        // Without a motion there is nothing to lower, and with animations off the card simply
        // stays where it is.
        if (!lifted || animationsDisabled())
            return;
        motion = new HoverLiftMotion(
            [this, index](double) {
                // The repaint comes before the removal: while the motion is still listed,
                // updateDish() uses the larger box and so clears the last of the shadow.
                updateDish(index);
                // A card back at rest is painted plainly again.
                HoverLiftMotion *done = m_lifts.value(index);
                if (done && done->isAtRest() && !done->isHovered()) {
                    m_lifts.remove(index);
                    // This runs inside the motion's own callback, so deleting it on the spot would
                    // pull it from under the code still running.
                    done->deleteLater();
                }
            },
            this);
        m_lifts.insert(index, motion);
    }
    motion->setHovered(lifted);
}

void MenuItemsView::dropLifts()
{
    // A new list puts every card back at rest at once.
    qDeleteAll(m_lifts);
    // qDeleteAll leaves the pointers in the container. Deleting at once matters because the
    // callbacks carry indexes into the old list.
    m_lifts.clear();
}

void MenuItemsView::setHover(Hit hit)
{
    if (hit == m_hover)
        return;
    const Hit before = m_hover;
    m_hover = hit;
    // Moving within one card, say from the picture to the switch, changes the part but leaves the
    // lift running undisturbed.
    if (before.index != hit.index) {
        setLifted(before.index, false);
        setLifted(hit.index, true);
    }
    updateDish(before.index);
    updateDish(hit.index);
    viewport()->setCursor(hit.part != Part::none ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The single way from mouse or keyboard to the owner's actions. A stale index or a spot off the
// parts does nothing, and neither does an action that was not given.
void MenuItemsView::run(Hit hit)
{
    if (hit.index < 0 || hit.index >= m_items.size() || hit.part == Part::none)
        return;
    // A copy: the action may hand this view another list.
    const MenuItem item = m_items.at(hit.index);
    if (hit.part == Part::selling && m_actions.toggle) {
        // Any change asks for the opposite of the dish's status; the switch
        // shows it at once and follows the record when the list comes back.
        m_asked.insert(item.id, !item.isActive());
        updateDish(hit.index);
        m_actions.toggle(item);
    }
    else if (hit.part == Part::edit && m_actions.edit)
        m_actions.edit(item);
}

void MenuItemsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Remembered for the release, which compares it with where the button comes up.
    m_pressed = hitAt(event->position().toPoint());
    updateDish(m_pressed.index);
    event->accept();
}

void MenuItemsView::mouseMoveEvent(QMouseEvent *event)
{
    setHover(hitAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void MenuItemsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Cleared before run(), since the action may replace the list and with it the meaning of the
    // index.
    const Hit pressed = m_pressed;
    m_pressed = {};
    updateDish(pressed.index);
    event->accept();
    // Press and release must meet on the same part of the same dish, so dragging away before
    // letting go cancels.
    if (pressed.part != Part::none && hitAt(event->position().toPoint()) == pressed)
        run(pressed);
}

void MenuItemsView::leaveEvent(QEvent *event)
{
    setHover({});
    QAbstractScrollArea::leaveEvent(event);
}

// Mouse events belong to the viewport, so its Leave has to be caught here; when leaveEvent()
// follows, setHover() finds nothing changed.
bool MenuItemsView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHover({});
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        // The switch's tip names the status a press leads to, so an active dish reads as hidden.
        // Elsewhere a card's tip gives the whole price, which may be shortened on the card; rows
        // get none.
        if (hit.index >= 0 && hit.part == Part::selling)
            tip = m_items.at(hit.index).isActive() ? pickText(m_texts, QStringLiteral("Đã ẩn"), QStringLiteral("Hidden"))
                                                   : pickText(m_texts, QStringLiteral("Đang bán"), QStringLiteral("Active"));
        else if (hit.index >= 0 && m_look != Look::rows)
            tip = faceAt(hit.index).price;
        // An empty tip also takes down one still showing from a neighbouring dish.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// A negative index clears the focus; any other must be inside the list. The id is stored so that
// setItems() can find the dish again at another position.
void MenuItemsView::moveFocus(int index, Part part)
{
    const int before = m_focus;
    m_focus = index;
    m_focusPart = index < 0 ? Part::none : part;
    m_focusId = index < 0 ? QString() : m_items.at(index).id;
    updateDish(before);
    updateDish(index);
    scrollTo(index);
}

void MenuItemsView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_items.isEmpty())
        return;
    // Tab enters at the first switch and Shift+Tab at the last Edit, the two ends of the walk in
    // focusNextPrevChild(). A place held from before is kept.
    if (m_focus < 0) {
        const bool back = event->reason() == Qt::BacktabFocusReason;
        moveFocus(back ? int(m_items.size()) - 1 : 0, back ? Part::edit : Part::selling);
    }
    updateDish(m_focus);
}

void MenuItemsView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The place is kept and just the ring goes, as paintDish() draws it only while the view has
    // focus.
    updateDish(m_focus);
}

// With two dishes, Tab goes switch, Edit, switch, Edit and then on to the next widget; Shift+Tab
// takes the same path backwards. Returning true tells Qt the focus stays here.
bool MenuItemsView::focusNextPrevChild(bool next)
{
    // Tab walks the switches and Edit links before leaving the view. A row's
    // Edit is the row itself, after its switch.
    if (hasFocus() && m_focus >= 0) {
        if (next && m_focusPart == Part::selling) {
            moveFocus(m_focus, Part::edit);
            return true;
        }
        if (next && m_focus + 1 < m_items.size()) {
            moveFocus(m_focus + 1, Part::selling);
            return true;
        }
        if (!next && m_focusPart == Part::edit) {
            moveFocus(m_focus, Part::selling);
            return true;
        }
        if (!next && m_focus > 0) {
            moveFocus(m_focus - 1, Part::edit);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void MenuItemsView::keyPressEvent(QKeyEvent *event)
{
    if (m_items.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int cols = columns();
    const int last = int(m_items.size()) - 1;
    // With no dish focused, the arrows count from the first dish and aim at its switch.
    const int at = std::max(0, m_focus);
    const Part part = m_focusPart == Part::none ? Part::selling : m_focusPart;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter and Space do nothing until a dish has focus, rather than acting on the first one.
        if (m_focus >= 0)
            run({m_focus, part});
        return;
    case Qt::Key_Right:
        moveFocus(std::min(last, at + 1), part);
        return;
    case Qt::Key_Left:
        moveFocus(std::max(0, at - 1), part);
        return;
    case Qt::Key_Down:
        // Steps are held inside the list: with 10 dishes in 4 columns, Down from index 7 asks for
        // 11 and lands on 9, the last. The part stays the same, so Down walks from switch to
        // switch.
        moveFocus(std::min(last, at + cols), part);
        return;
    case Qt::Key_Up:
        moveFocus(std::max(0, at - cols), part);
        return;
    case Qt::Key_Home:
        moveFocus(0, part);
        return;
    case Qt::Key_End:
        moveFocus(last, part);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void MenuItemsView::requestPicture(const QString &address, QSize pixels)
{
    const QString key = dishPictureKey(address, pixels);
    // Painting asks again on each repaint, so a load under way must not be started twice.
    if (m_loading.contains(key))
        return;
    // Marked before the load starts, because a loader may answer at once and the callback then
    // removes the mark; marked afterwards, it would stay and block later requests.
    m_loading.insert(key);
    QPointer<MenuItemsView> self(this);
    auto done = [self, key, address](bool shown) {
        if (!self)
            return;
        self->m_loading.remove(key);
        // Loads are tracked by address and size but failures by address alone, so a picture that
        // failed is not asked for again at another size.
        if (!shown)
            self->m_failed.insert(address);
        // The whole viewport is repainted, since several dishes can share one address.
        self->viewport()->update();
    };
    [[maybe_unused]] auto task = loadDishPicture(self, m_loader, address, pixels, devicePixelRatioF(), std::move(done));
}

// A dish without an address gets its monogram. One whose picture is loading, failed or cannot be
// loaded gets the placeholder. Asking from here means pictures are fetched for dishes that are
// painted, not for the whole list.
void MenuItemsView::paintPicture(QPainter &p, const MenuItem &item, const QRectF &box, double radius, double letterSize)
{
    const QString address = item.imageUrl.trimmed();
    if (address.isEmpty()) {
        paintDishMonogram(p, box, item.name, radius, letterSize);
        return;
    }
    // Counted in device pixels so that the picture stays sharp on scaled screens.
    const QSize pixels = (box.size() * devicePixelRatioF()).toSize();
    const QString key = dishPictureKey(address, pixels);
    const QPixmap *shown = dishPictureCache().object(key);
    if (!shown && m_loader && isLoadableImageUrl(address) && !m_failed.contains(address)) {
        requestPicture(address, pixels);
        shown = dishPictureCache().object(key);  // a loader with the picture at hand answers at once
    }
    if (!shown) {
        paintMissingPicture(p, box, radius);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // The clip that rounds the corners must not reach the text and switch painted next.
    p.save();
    p.setClipPath(shape);
    p.drawPixmap(box.topLeft(), *shown);
    p.restore();
}

// Paints from back to front: shadow, frame, picture, chip, texts, switch and focus ring. The
// painter is already shifted by the scroll position, so coordinates are those of the content.
void MenuItemsView::paintDish(QPainter &p, int index, const QRect &restCell)
{
    // A lifted card is drawn higher, over its shadow.
    const double lift = liftOf(index);
    // The boxes are worked out from this shifted cell, so the parts rise together with the card.
    const QRect cell = restCell.translated(0, -int(std::lround(HoverLiftMotion::liftPx * lift)));
    if (lift > 0.0)
        paintHoverLiftShadow(p, QRectF(cell), 16, lift);
    const MenuItem &item = m_items.at(index);
    const Face face = faceAt(index);
    const CardBoxes b = boxes(cell);
    const bool hovered = m_hover.index == index;
    const bool focused = hasFocus() && m_focus == index;
    const bool rows = m_look == Look::rows;
    // Edit covers the whole row except the switch, so the row is tinted under the pointer but not
    // while it is on the switch.
    m_frames.paint(p, cell, rows ? 12 : 16, palette::border,
                   rows && hovered && m_hover.part == Part::edit ? palette::hoverFill : palette::white);
    p.setRenderHint(QPainter::Antialiasing);

    paintPicture(p, item, QRectF(b.picture), rows ? 10 : 12, rows ? 18 : 28);
    if (!rows && face.chip) {
        const QSize size = statusChipSize(face.chip->text, true, false);
        // The chip begins 10 px into the picture and is narrowed so that it does not run past the
        // picture's right edge.
        const QRect chip(b.picture.topLeft() + QPoint(10, 9),
                         QSize(std::min(size.width(), b.picture.width() - 10), size.height()));
        paintStatusChip(p, QRectF(chip), face.chip->text, face.chip->warning ? ChipTone::warning : ChipTone::neutral,
                        std::nullopt, true);
    }
    const auto text = [&p](const QRect &box, const QFont &font, const QColor &colour, const QString &value) {
        // On very narrow cells boxes() gives widths of 0, where there is no room even for the
        // ellipsis.
        if (box.width() <= 0 || value.isEmpty())
            return;
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(value, Qt::ElideRight, box.width()));
    };
    text(b.name, dishNameFont(rows || m_look == Look::compact), palette::ink, face.name);
    if (rows) {
        text(b.category, dishCategoryFont(), palette::muted, face.subtitle);
    } else {
        text(b.category, dishCategoryFont(), palette::muted, face.category);
        text(b.price, dishPriceFont(m_look == Look::compact), palette::ink, face.price);
        InteractionStates linkStates;
        if (hovered && m_hover.part == Part::edit)
            linkStates |= InteractionState::hovered;
        QFont link = dishLinkFont();
        link.setUnderline(linkStates.testFlag(InteractionState::hovered));
        p.setFont(link);
        p.setPen(palette::deepTeal);
        // The 2 px at either side are those added to the link's width in boxes().
        p.drawText(b.edit.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   pickText(m_texts, QStringLiteral("Sửa"), QStringLiteral("Edit")));
        if (m_look == Look::wide) {
            p.fillRect(b.rule, QColor(0xEE, 0xF3, 0xF1));
            text(b.groups, dishCategoryFont(), palette::muted, face.groups);
        }
    }
    InteractionStates switchStates;
    if (hovered && m_hover.part == Part::selling)
        switchStates |= InteractionState::hovered;
    if (m_pressed.index == index && m_pressed.part == Part::selling)
        switchStates |= InteractionState::pressed;
    paintSwitch(p, QRectF(b.selling), face.selling ? 1.0 : 0.0, switchTrackColour(face.selling, switchStates));
    if (focused && m_focusPart != Part::none) {
        // The keyboard's place: a ring around the part Enter or Space runs.
        const QRect ring = m_focusPart == Part::selling ? b.selling : (rows ? cell : b.edit);
        p.setPen(QPen(palette::deepTeal, 1.5));
        p.setBrush(Qt::NoBrush);
        const double radius = m_focusPart == Part::selling ? ring.height() / 2.0 : (rows ? 12 : 4);
        p.drawRoundedRect(QRectF(ring).adjusted(-1, -1, 1, 1), radius, radius);
    }
}

// Paints the dishes that touch the dirty area, so the cost follows what is visible and not the
// length of the list.
void MenuItemsView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    if (m_items.isEmpty())
        return;
    const int top = verticalScrollBar()->value();
    const QRect dirty = event->rect().translated(0, top);
    const int cols = columns();
    const QRect first = cellRect(0);
    // A lifted card's shadow reaches into the gaps around its cell.
    const int reach = m_lifts.isEmpty() ? 0 : liftShadowReach;
    // For rows, a dirty area from y 200 to 399 gives (200 - 16) / 86 = 2 and (399 - 16) / 86 = 4,
    // so rows 2 to 4 are looked at.
    const int firstRow = std::max(0, (dirty.top() - reach - first.top()) / rowStep());
    const int lastRow = std::max(0, (dirty.bottom() + reach - first.top()) / rowStep());
    p.translate(0, -top);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int c = 0; c < cols; ++c) {
            const int index = row * cols + c;
            // Indexes rise through both loops, so past the end there is nothing left to paint.
            if (index >= m_items.size())
                return;
            const QRect cell = cellRect(index);
            if ((m_lifts.contains(index) ? liftPaintBox(cell) : cell).intersects(dirty))
                paintDish(p, index, cell);
        }
    }
}

}  // namespace quoven
