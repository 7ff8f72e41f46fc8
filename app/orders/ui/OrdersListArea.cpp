/*
 * Shows the loaded orders as cards or as a paged table, depending on the width.
 * OrdersListArea::setInputs is the way in: it hands the list to an AsyncValueView, which builds an
 * OrdersDataFace for loaded data, and a face that survives is told to apply the new filters. The
 * face narrows the orders to a list of positions, picks a mode and builds the widgets. The scroll
 * place and the known rows live in the area, because a reload replaces the face. Page and filters
 * belong to the caller: the pager reports a page and waits for it to come back through setInputs.
 */
#include "orders/ui/OrdersListArea.h"

#include "reports/OrderLabels.h"
#include "orders/ui/OrderChips.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/EntranceReveal.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InteractionState.h"
#include "ui/PressScaleButton.h"
#include "ui/Skeletons.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor ordersStaleAmber{0xB4, 0x6A, 0x00};
// Cards are built in steps of this size: the first time at least this many, then as many again
// whenever the scroll bar nears the end.
constexpr int ordersCardBatch = 40;

// "Today" is the store's day, which may differ from the day on the device's own clock.
QDate ordersLocalToday()
{
    return storeToday();
}

// Both sides of the comparison are in store time; comparing the unconverted date would misjudge
// orders near midnight. An order of today reads "09:05", an older one also gets day and month.
QString cardTimeText(const QDateTime &created)
{
    const QDateTime local = toStoreTime(created);
    return local.date() == ordersLocalToday() ? local.toString(QStringLiteral("HH:mm"))
                                              : local.toString(QStringLiteral("HH:mm dd/MM"));
}

// The narrow table gives the date even for today. The wide one has room for words and uses the
// date from the day before yesterday backwards.
QString tableTimeText(const AppLocalizations &t, const QDateTime &created, bool wide)
{
    const QDateTime local = toStoreTime(created);
    if (!wide)
        return local.toString(QStringLiteral("HH:mm dd/MM"));
    const QDate today = ordersLocalToday();
    if (local.date() == today)
        return local.toString(QStringLiteral("HH:mm")) + pickText(t, QStringLiteral(" hôm nay"), QStringLiteral(" today"));
    if (local.date() == today.addDays(-1))
        return local.toString(QStringLiteral("HH:mm"))
            + pickText(t, QStringLiteral(" hôm qua"), QStringLiteral(" yesterday"));
    return local.toString(QStringLiteral("HH:mm dd/MM"));
}

// A white rounded face tinted while hovered; the card of the narrow list.
class OrderCardButton final : public PressScaleButton
{
public:
    OrderCardButton(QWidget *content, std::function<void()> onPressed)
    {
        setClickCursor(true);
        // Lets the mouse through labels and chips, so that a click or a hover anywhere on the card
        // reaches the button itself.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setContent(content, QMargins(14, 12, 14, 12));
        setOnPressed(std::move(onPressed));
        // paintEvent reads the hover state, so a change of state has to ask for a repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::border, 1));
        p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
        // A pen one pixel wide is centred on its path; moved in by half a pixel, the border falls
        // on whole pixels and is not cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// One line of the table: a rule above, tinted while hovered.
class OrdersTableRowButton final : public PressScaleButton
{
public:
    OrdersTableRowButton(QWidget *content, int inset, std::function<void()> onPressed)
        : m_inset(inset)
    {
        setClickCursor(true);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The free pixel at the top is where paintEvent draws the rule; without it the content
        // would lie over the line.
        setContent(content, QMargins(0, 1, 0, 0));
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The tint goes first, so the rule stays visible on a hovered row. The rule is inset on
        // both sides, from 20 to 780 for a width of 800 and an inset of 20.
        if (states().testFlag(InteractionState::hovered))
            p.fillRect(rect(), palette::hoverFill);
        p.fillRect(QRect(m_inset, 0, width() - 2 * m_inset, 1), palette::border);
    }

private:
    int m_inset;
};

// The pager's arrows.
class OrdersPagerArrow final : public PressScaleButton
{
public:
    OrdersPagerArrow(bool next, const QString &tooltip, std::function<void()> onPressed)
        : m_next(next)
    {
        setObjectName(next ? QStringLiteral("orders-next-page") : QStringLiteral("orders-previous-page"));
        setToolTip(tooltip);
        setFixedSize(36, 36);
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (states().testFlag(InteractionState::hovered)) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::hoverFill);
            p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        }
        // An arrow that cannot be pressed, as on the first or last page, is drawn in the pale
        // border colour.
        QPen pen(isPressEnabled() ? palette::ink : palette::border, 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        // The sign of dx turns the arrow round. In the 36-pixel box the centre is 18, so "next"
        // runs from x 15 to its tip at 21 and back to 15, and "previous" from 21 to 15 and back.
        const double dx = m_next ? -3 : 3;
        QPainterPath path;
        path.moveTo(c.x() + dx, c.y() - 6);
        path.lineTo(c.x() - dx, c.y());
        path.lineTo(c.x() + dx, c.y() + 6);
        p.drawPath(path);
    }

private:
    bool m_next;
};

// One column's width rule, used for the header and the rows alike so that titles stand above their
// cells.
struct OrdersColumn
{
    int size;   // flex, or width when fixed
    bool fixed;
};

// The positions are a contract: the titles in buildTable and the cells in fillTableRows follow
// this order. The wide table has a payment column before the arrow, the narrow one does not.
// Flexible sizes are shares: the wide ones add up to 1056, so the status column with 200 gets
// about 19 per cent of what the arrow and the gaps leave. In the narrow table the place column
// alone is flexible.
QList<OrdersColumn> ordersColumns(bool wide)
{
    if (wide)
        return {{120, false}, {210, false}, {190, false}, {160, false}, {200, false}, {176, false}, {24, true}};
    return {{64, true}, {92, true}, {1, false}, {104, true}, {116, true}, {20, true}};
}

void addOrdersCell(QHBoxLayout *line, QWidget *cell, const OrdersColumn &column)
{
    if (column.fixed) {
        // Fixed, not Ignored: the layout places a cell whose width hint it
        // ignores as if it had none, and the next one lands on top of it.
        cell->setFixedWidth(column.size);
        cell->setSizePolicy(QSizePolicy::Fixed, cell->sizePolicy().verticalPolicy());
        line->addWidget(cell, 0);
    } else {
        // With the size hint ignored and no minimum, the share alone sets the width. Otherwise a
        // long text would widen its column in one row and push that row out of line with the
        // header.
        cell->setMinimumWidth(0);
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
        line->addWidget(cell, column.size);
    }
}

// The label accepts less width than its text needs, so a long value cannot force the table wider.
QLabel *oneLine(const QString &text, double px, int weight, const QColor &colour)
{
    QLabel *label = plainLabel(text, px, weight, colour);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

// ---- The area ---------------------------------------------------------------

OrdersListArea::OrdersListArea(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("orders-list"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_view = makeView();
    box->addWidget(m_view);
}

// Makes the view with the texts of the current language, which are fixed once it exists; hence
// retext makes a new one. The callbacks look up m_settings when they run and hold `this`, which
// outlives the view as its parent.
AsyncValueView<QList<OrderSummary>> *OrdersListArea::makeView()
{
    const AppLocalizations t = appTextsOf(m_container);
    AsyncViewSettings view;
    view.fallbackErrorText = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    view.onRetry = [this] {
        if (m_settings.onRetry)
            m_settings.onRetry();
    };
    view.loadingPlaceholder = [this]() -> QWidget * {
        // Read when the placeholder is made, with the same bounds of 600 and 900 as modeFor, so
        // the skeleton has the shape of the list that will follow.
        const int w = width();
        if (w < 600)
            return new SkeletonCardList(6, 92);
        const int pad = w >= 900 ? 32 : 24;
        return new SkeletonTable(8, 56, {1, 2, 3, 2, 2, 2}, QMargins(pad, 16, pad, 16));
    };
    auto builder = [this](const QList<OrderSummary> &orders, bool stale) -> QWidget * {
        // The face gets its own shared, read-only list, so the positions it keeps stay valid
        // whatever the caller does with the original.
        auto *face = new OrdersDataFace(this, std::make_shared<const QList<OrderSummary>>(orders), stale);
        m_face = face;
        return face;
    };
    view = loadViewSettings(t, std::move(view));
    return new AsyncValueView<QList<OrderSummary>>(builder, view);
}

void OrdersListArea::retext()
{
    // The faces are made again in the new language; the card list comes
    // back at the card it showed, as after a reload.
    if (m_face)
        m_face->saveCardsPlace();
    AsyncValueView<QList<OrderSummary>> *old = m_view;
    m_view = makeView();
    // replaceWidget hands back the old layout item and leaves the old widget alone, so each is
    // deleted on its own. The new view takes over the slot before the old one goes.
    delete layout()->replaceWidget(old, m_view);
    delete old;
    // The new view starts without data; the stored list fills it without another load.
    m_view->setValue(m_inputs.list);
}

OrdersListArea::~OrdersListArea() = default;

OrdersDataFace *OrdersListArea::dataFace() const
{
    // The last data face can still exist while the view shows its loading or error face, so it
    // counts only if it is the one on display.
    return m_face && m_view->face() == m_face ? m_face.data() : nullptr;
}

void OrdersListArea::setInputs(const OrdersListInputs &inputs)
{
    // Compared before m_inputs is overwritten. The list itself is left out, since the view deals
    // with it in setValue.
    const bool filtersChanged = inputs.ordersKey != m_inputs.ordersKey || inputs.tableFilter != m_inputs.tableFilter
        || inputs.query != m_inputs.query || inputs.rawSearch != m_inputs.rawSearch || inputs.pageIndex != m_inputs.pageIndex;
    // Must run before the new inputs are stored: the place is filed under a key made from
    // m_inputs, and would otherwise be filed under the new filters.
    if (m_face)
        m_face->saveCardsPlace();
    m_inputs = inputs;
    // Tells whether setValue made a new face. A new one has already narrowed and built itself from
    // m_inputs in its constructor, and a second pass would build it all twice. The QPointer copes
    // with the old face being deleted meanwhile.
    QPointer<OrdersDataFace> before = m_face;
    m_view->setValue(inputs.list);
    // The same data face stays when only the filters changed.
    if (filtersChanged && m_face && m_face == before)
        m_face->applyFilters();
}

// ---- The data face ----------------------------------------------------------

OrdersDataFace::OrdersDataFace(OrdersListArea *area, std::shared_ptr<const QList<OrderSummary>> orders, bool stale)
    : m_area(area)
    , m_orders(std::move(orders))
    , m_stale(stale)
{
    setObjectName(QStringLiteral("orders-data"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppLocalizations t = appTextsOf(area->m_container);
    m_staleLine = wrappedLabel(pickText(t, QStringLiteral("Số liệu có thể đã cũ — lần làm mới gần nhất không thành công."),
                                        QStringLiteral("This may be out of date — the last refresh did not go through.")),
                               appFont(12, 600), ordersStaleAmber);
    m_staleLine->setObjectName(QStringLiteral("orders-stale"));
    m_staleLine->setContentsMargins(16, 8, 16, 0);
    m_staleLine->setVisible(false);
    column->addWidget(m_staleLine);
    // Has to come before modeFor, which checks whether any order is left, and the mode has to be
    // set before rebuild acts on it.
    narrow();
    // The face fills the area: at the area's size from the start, the table
    // is built once for its real height rather than for a guess and again
    // when the face is first laid out.
    if (area->testAttribute(Qt::WA_Resized))
        resize(area->size());
    // The area's width is used because the face may not have been laid out yet.
    m_mode = modeFor(area->width());
    rebuild();
    // The folded search texts are made once the list is on screen, so the
    // first keystroke does not pay for folding every order.
    QPointer<OrdersDataFace> self(this);
    QTimer::singleShot(0, this, [self] {
        // A search that was already active has made the index in narrow(); it is not made again.
        if (self && !self->m_index)
            self->m_index.emplace(*self->m_orders);
    });
}

// Fills m_kept with positions in m_orders, not with copies. The search index is made on the first
// non-empty query and kept for the life of the face, which is sound because its list never
// changes. Without a query an empty index is passed, which saves folding all the orders.
void OrdersDataFace::narrow()
{
    const OrdersListInputs &in = m_area->m_inputs;
    if (!in.query.isEmpty() && !m_index)
        m_index.emplace(*m_orders);
    static const OrderSearchIndex noIndex;
    m_kept = narrowOrders(*m_orders, m_index ? *m_index : noIndex, in.tableFilter, in.query);
}

// An empty result wins at any width. Otherwise 599 gives cards, 600 the narrow table and 900 the
// wide one.
OrdersDataFace::Mode OrdersDataFace::modeFor(int width) const
{
    if (m_kept.isEmpty())
        return Mode::empty;
    if (width < 600)
        return Mode::cards;
    return width >= 900 ? Mode::wideTable : Mode::table;
}

// A table that stays in its mode keeps its frame, header and scroll area and only gets new rows
// and a new pager. Cards are rebuilt, as their column is filled step by step for one given
// selection, and a search without hits turns into the empty mode here.
void OrdersDataFace::applyFilters()
{
    narrow();
    const Mode next = modeFor(width() > 0 ? width() : m_area->width());
    if (next != m_mode || m_mode == Mode::cards || m_mode == Mode::empty) {
        m_mode = next;
        rebuild();
        return;
    }
    fillTableRows();
}

void OrdersDataFace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Mode next = modeFor(width());
    if (next != m_mode) {
        m_mode = next;
        rebuild();
        return;
    }
    if (m_mode == Mode::table || m_mode == Mode::wideTable) {
        const OrdersTableLayout before = m_layout;
        const int staleHeight = m_staleLine->isVisible() ? m_staleLine->sizeHint().height() : 0;
        // 8 and 24 are the top and bottom margins that buildTable sets on the outer widget, and
        // the three places have to change together. A height of 700 without the stale line leaves
        // 668 for the table.
        const OrdersTableLayout now = OrdersTableLayout::forHeight(height() - staleHeight - 8 - 24, m_mode == Mode::wideTable);
        // Rebuilds only when the result would look different, so that dragging the window edge
        // does not rebuild at each pixel. Row heights are compared as whole pixels: 56.2 and 56.8
        // count as the same.
        if (now.rowsPerPage != before.rowsPerPage || now.scrollsAsWhole != before.scrollsAsWhole
            || int(now.rowSlot) != int(before.rowSlot))
            buildTable();
    }
}

void OrdersDataFace::rebuild()
{
    // Set before the body is built, because buildTable subtracts the height of this line when it
    // is visible.
    m_staleLine->setVisible(m_stale && m_mode != Mode::empty);
    if (m_body) {
        // Hidden at once so it does not show beside its successor, and deleted later because an
        // event of a widget inside it may still be running.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    // These point into the old body. With m_cardColumn null, appendCards and cardRow return early
    // in the other modes.
    m_cardColumn = nullptr;
    m_tableCard = nullptr;
    if (m_mode == Mode::empty) {
        const AppLocalizations t = appTextsOf(m_area->m_container);
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không có đơn hàng"), QStringLiteral("No orders found")),
                                     AppIcon::cart);
        empty->setObjectName(QStringLiteral("orders-empty"));
        m_body = empty;
        layout()->addWidget(empty);
        return;
    }
    if (m_mode == Mode::cards) {
        buildCards();
        return;
    }
    buildTable();
}

// Names the selection that a set of rows belongs to. It goes to the row tracker with the ids, and
// the saved card place is valid only under the same key. A table key includes the page, taken from
// m_page, so fillTableRows has to set m_page first.
QString OrdersDataFace::rowsScopeKey() const
{
    const OrdersListInputs &in = m_area->m_inputs;
    if (m_mode == Mode::cards)
        return in.ordersKey + u'|' + in.tableFilter + u'|' + in.query;
    return in.ordersKey + u'|' + in.tableFilter + u'|' + in.rawSearch + u'|' + QString::number(m_page.page);
}

// Copies the tracker's memory into the area, from where the next tracker starts, even one in a new
// face.
void OrdersDataFace::saveRowsState(NewRowsTracker *tracker)
{
    m_area->m_rowsState = tracker->state();
}

// ---- Cards ------------------------------------------------------------------

void OrdersDataFace::buildCards()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("orders-cards"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(16, 4, 16, 24);
    rows->setSpacing(10);
    // Has to be in place before the first card: appendCards inserts in front of the last item and
    // would otherwise misplace the cards.
    rows->addStretch(1);
    QStringList ids;
    ids.reserve(m_kept.size());
    for (qsizetype i : m_kept)
        ids.append(m_orders->at(i).id);
    auto *tracker = new NewRowsTracker({}, {}, column);
    // The remembered state goes in before setRows, so the new ids are compared with the rows known
    // so far, and is saved again afterwards.
    tracker->state() = m_area->m_rowsState;
    tracker->setRows(ids, rowsScopeKey());
    saveRowsState(tracker);
    scroll->setWidget(tracker);
    m_cardColumn = column;
    m_cardsBuilt = 0;
    OrdersListArea::CardsPlace &place = m_area->m_cardsPlace;
    // A place saved under other filters is dropped, and the list then starts at the top with a
    // fresh record for this key.
    const bool samePlace = place.scope == rowsScopeKey();
    if (!samePlace)
        place = OrdersListArea::CardsPlace{rowsScopeKey(), 0, {}, 0, 0};
    // Builds as many cards as there were before the reload, so the old scroll position exists
    // again.
    int wanted = std::max(ordersCardBatch, place.built);
    for (int k = 0; samePlace && !place.anchorId.isEmpty() && k < m_kept.size(); ++k) {
        if (m_orders->at(m_kept.at(k)).id == place.anchorId) {
            // New orders above it: the anchor and what was below it stay built.
            wanted = std::max(wanted, k + 1 + ordersCardBatch / 2);
            break;
        }
    }
    appendCards(wanted);
    // While this is set, the place is not saved and no cards are added on scrolling, since the bar
    // still moves with the layout and not by the reader's hand.
    m_restoringPlace = samePlace && (place.scroll > 0 || !place.anchorId.isEmpty());
    // More cards as the end comes near: the list builds on demand.
    QPointer<OrdersDataFace> self(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [self, scroll](int value) {
        if (self && !self->m_restoringPlace && value >= scroll->verticalScrollBar()->maximum() - 400)
            self->appendCards(ordersCardBatch);
    });
    // The rows' places are known only once the column is laid out.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [self] {
        if (self)
            self->restoreCardsPlace();
    });
    m_body = scroll;
    layout()->addWidget(scroll);
}

// Takes a position in m_kept and answers null for a card that has not been built yet.
QWidget *OrdersDataFace::cardRow(int k) const
{
    if (!m_cardColumn || k < 0 || k >= m_cardsBuilt)
        return nullptr;
    // The rows sit in list order before the closing stretch.
    QLayoutItem *item = m_cardColumn->layout()->itemAt(k);
    return item ? item->widget() : nullptr;
}

void OrdersDataFace::saveCardsPlace()
{
    auto *scroll = qobject_cast<QScrollArea *>(m_body.data());
    // During a restore the scroll value is still provisional; saving it would overwrite the very
    // place that is to be restored.
    if (m_mode != Mode::cards || !scroll || m_restoringPlace)
        return;
    OrdersListArea::CardsPlace &place = m_area->m_cardsPlace;
    place.scope = rowsScopeKey();
    place.built = m_cardsBuilt;
    place.scroll = scroll->verticalScrollBar()->value();
    place.anchorId.clear();
    place.anchorOffset = 0;
    // At the top the owner keeps watching the newest orders arrive.
    for (int k = 0; place.scroll > 0 && k < m_cardsBuilt; ++k) {
        const QWidget *row = cardRow(k);
        // The first row that reaches down to the scroll value is the topmost one in sight, and
        // becomes the anchor.
        if (row && row->geometry().bottom() >= place.scroll) {
            place.anchorId = m_orders->at(m_kept.at(k)).id;
            // How far the view has moved past the row's top: 40 for a scroll of 1000 and a top of
            // 960. If the value falls in the gap above a row it is negative, which works out just
            // as well when added back.
            place.anchorOffset = place.scroll - row->geometry().top();
            break;
        }
    }
}

// Runs at each change of the scroll range until the place can be reached, and does nothing after
// that.
void OrdersDataFace::restoreCardsPlace()
{
    auto *scroll = qobject_cast<QScrollArea *>(m_body.data());
    if (!m_restoringPlace || !scroll)
        return;
    const OrdersListArea::CardsPlace &place = m_area->m_cardsPlace;
    // The plain scroll value serves when no anchor was saved or its order is no longer among the
    // built cards.
    int target = place.scroll;
    for (int k = 0; !place.anchorId.isEmpty() && k < m_cardsBuilt; ++k) {
        if (m_orders->at(m_kept.at(k)).id == place.anchorId) {
            const QWidget *row = cardRow(k);
            if (!row || row->geometry().height() <= 0)
                return;  // not laid out yet
            // If new orders have moved the anchor from 960 to 1172, an offset of 40 gives 1212,
            // and the same card stands at the same height as before.
            target = row->geometry().top() + place.anchorOffset;
            break;
        }
    }
    QScrollBar *bar = scroll->verticalScrollBar();
    // Wait for the layout to reach the place; a shorter list ends at its end.
    if (bar->maximum() < target && bar->maximum() < m_cardColumn->height() - scroll->viewport()->height())
        return;
    // Cleared before the bar is moved: the resulting valueChanged then passes the check in
    // buildCards and can add more cards if the place is near the end.
    m_restoringPlace = false;
    bar->setValue(std::min(target, bar->maximum()));
}

void OrdersDataFace::appendCards(int count)
{
    if (!m_cardColumn)
        return;
    auto *rows = static_cast<QVBoxLayout *>(m_cardColumn->layout());
    const AppLocalizations t = appTextsOf(m_area->m_container);
    // Stops at the last kept order: with 90 kept and 80 built, a batch of 40 ends at 90, and a
    // further call adds nothing.
    const int end = int(std::min<qsizetype>(m_kept.size(), m_cardsBuilt + count));
    for (int k = m_cardsBuilt; k < end; ++k) {
        const OrderSummary &o = m_orders->at(m_kept.at(k));
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *first = new QHBoxLayout;
        first->setSpacing(6);
        first->addWidget(plainLabel(u'#' + QString::number(o.orderNumber), 15, 700, palette::ink));
        first->addWidget(plainLabel(QStringLiteral("· ") + cardTimeText(o.createdAt), 13, 400, palette::muted));
        first->addStretch(1);
        first->addWidget(plainLabel(formatMoney(o.totalAmount), 15, 700, palette::ink));
        column->addLayout(first);
        column->addWidget(plainLabel(orderPlaceLabel(t, o.isRemote, o.tableNumber), 12, 700, palette::muted));
        // A narrow card puts the chips that do not fit on a line below.
        auto *chips = new WrapLayout(6);
        chips->addWidget(orderStatusChip(t, o.status));
        chips->addWidget(orderPaymentChip(t, o.paymentStatus));
        if (QWidget *cancel = orderCancelChip(t, o.cancelReasonCode, o.cancelReason))
            chips->addWidget(cancel);
        for (QWidget *chip : offlineOrderChips(t, o.source, o.priceMismatch, o.stockDeducted, false))
            chips->addWidget(chip);
        if (QWidget *delivery = orderDeliveryChip(t, o.deliveredAt, o.deliveryStaffName))
            chips->addWidget(delivery);
        column->addLayout(chips);
        const QString id = o.id;
        // The click handler holds the area and a copy of the id, not the face or the order, since
        // both of those go when the list is replaced.
        OrdersListArea *area = m_area;
        auto *card = new OrderCardButton(content, [area, id] {
            if (area->m_settings.openOrder)
                area->m_settings.openOrder(id);
        });
        card->setObjectName(QStringLiteral("order-card-") + id);
        auto *row = new SettleInRow(id, new StaggeredEntrance(k, card), 16);
        // In front of the closing stretch, so that the item at position k stays the card of m_kept
        // position k, as cardRow expects.
        rows->insertWidget(rows->count() - 1, row);
    }
    m_cardsBuilt = end;
}

// ---- Table ------------------------------------------------------------------

void OrdersDataFace::buildTable()
{
    const bool wide = m_mode == Mode::wideTable;
    const int staleHeight = m_staleLine->isVisible() ? m_staleLine->sizeHint().height() : 0;
    // Before the first layout the height can be less than the margins, as 20 - 32 shows; the bound
    // keeps the result from going negative.
    m_layout = OrdersTableLayout::forHeight(std::max(0, height() - staleHeight - 8 - 24), wide);
    // rebuild has already cleared the body, but resizeEvent calls this directly while the old
    // table is still there.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    auto *outer = new QWidget;
    outer->setObjectName(QStringLiteral("orders-table"));
    auto *outerBox = new QVBoxLayout(outer);
    const int pad = wide ? 32 : 16;
    outerBox->setContentsMargins(pad, 8, pad, 24);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("orders-table-card"));
    card->setStyleSheet(QStringLiteral("QFrame#orders-table-card{background:white;border:1px solid #E4ECEA;border-radius:16px;}"));
    outerBox->addWidget(card);
    auto *cardBox = new QVBoxLayout(card);
    cardBox->setContentsMargins(0, 0, 0, 0);
    cardBox->setSpacing(0);

    const AppLocalizations t = appTextsOf(m_area->m_container);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("orders-table-header"));
    header->setFixedHeight(m_layout.headerHeight);
    auto *headerLine = new QHBoxLayout(header);
    const int c = m_layout.cellPadding;
    headerLine->setContentsMargins(c, wide ? 24 : 20, c, 14);
    headerLine->setSpacing(8);
    QStringList titles{wide ? pickText(t, QStringLiteral("Mã đơn"), QStringLiteral("Order no."))
                            : pickText(t, QStringLiteral("Mã"), QStringLiteral("ID")),
                       pickText(t, QStringLiteral("Thời gian"), QStringLiteral("Time")),
                       pickText(t, QStringLiteral("Bàn / Kênh"), QStringLiteral("Table / Channel")),
                       pickText(t, QStringLiteral("Tổng"), QStringLiteral("Total")),
                       pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status"))};
    if (wide)
        titles << pickText(t, QStringLiteral("Thanh toán"), QStringLiteral("Payment"));
    // The empty title stands over the arrow column and completes the count: seven titles for the
    // wide table, six for the narrow one, in the order of ordersColumns.
    titles << QString();
    const QList<OrdersColumn> columns = ordersColumns(wide);
    for (qsizetype i = 0; i < columns.size(); ++i)
        addOrdersCell(headerLine, oneLine(titles.value(i), 11, 700, palette::muted), columns[i]);

    auto *rowsHost = new QWidget;
    rowsHost->setObjectName(QStringLiteral("orders-table-rows"));
    auto *rowsBox = new QVBoxLayout(rowsHost);
    rowsBox->setContentsMargins(0, 0, 0, 0);
    rowsBox->setSpacing(0);
    auto *pagerHost = new QWidget;
    pagerHost->setObjectName(QStringLiteral("orders-pager"));
    pagerHost->setFixedHeight(OrdersTableLayout::pagerHeight);
    // Set here because fillTableRows takes this layout for granted and empties and refills it on
    // each pass.
    new QHBoxLayout(pagerHost);

    // Here header, rows and pager scroll together. In the other arrangement header and pager stay
    // put and only the rows scroll between them.
    if (m_layout.scrollsAsWhole) {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("orders-table-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *all = new QWidget;
        auto *allBox = new QVBoxLayout(all);
        allBox->setContentsMargins(0, 0, 0, 0);
        allBox->setSpacing(0);
        allBox->addWidget(header);
        allBox->addWidget(rowsHost);
        allBox->addWidget(pagerHost);
        scroll->setWidget(all);
        cardBox->addWidget(scroll);
    } else {
        cardBox->addWidget(header);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("orders-table-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        scroll->setWidget(rowsHost);
        cardBox->addWidget(scroll, 1);
        cardBox->addWidget(pagerHost);
    }
    m_tableCard = card;
    m_rowsHost = rowsHost;
    m_pagerHost = pagerHost;
    m_body = outer;
    layout()->addWidget(outer);
    fillTableRows();
}

void OrdersDataFace::fillTableRows()
{
    // Both hosts are made by buildTable, so there is nothing to fill before a table exists.
    if (!m_rowsHost || !m_pagerHost)
        return;
    const bool wide = m_mode == Mode::wideTable;
    // Comes first, since the rows, the scope key and the pager all read m_page. The number of
    // pages is worked out from the filtered orders, so it can change with a search.
    m_page = OrdersPage::of(m_kept.size(), m_layout.rowsPerPage, m_area->m_inputs.pageIndex);
    const AppLocalizations t = appTextsOf(m_area->m_container);

    // Rows of the shown page only.
    QLayout *old = m_rowsHost->layout();
    while (QLayoutItem *item = old->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Also catches trackers that are children of the host without being in its layout. One already
    // marked by the loop above may be marked again, as repeated deleteLater calls are harmless.
    for (QObject *child : m_rowsHost->children()) {
        if (auto *tracker = qobject_cast<NewRowsTracker *>(child))
            tracker->deleteLater();
    }
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QStringList ids;
    for (qsizetype k = m_page.first; k < m_page.end; ++k)
        ids.append(m_orders->at(m_kept.at(k)).id);
    QWidget *holder = column;
    NewRowsTracker *tracker = nullptr;
    // When the whole table scrolls there is no tracker, and the rows then go in plainly, without
    // the entrance and settling wrappers.
    if (!m_layout.scrollsAsWhole) {
        tracker = new NewRowsTracker({}, {}, column);
        tracker->state() = m_area->m_rowsState;
        tracker->setRows(ids, rowsScopeKey());
        saveRowsState(tracker);
        holder = tracker;
    }
    const QList<OrdersColumn> columns = ordersColumns(wide);
    const int c = m_layout.cellPadding;
    // One pixel of the slot belongs to the rule above the row: a slot of 56.4 gives a content of
    // at least 55.
    const int minLine = std::max(1, int(m_layout.rowSlot) - 1);
    for (qsizetype k = m_page.first; k < m_page.end; ++k) {
        const OrderSummary &o = m_orders->at(m_kept.at(k));
        auto *content = new QWidget;
        content->setMinimumHeight(minLine);
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(c, 8, c, 8);
        line->setSpacing(8);
        addOrdersCell(line, oneLine(u'#' + QString::number(o.orderNumber), wide ? 14 : 13, 700, palette::ink), columns[0]);
        QLabel *time = wrappedLabel(tableTimeText(t, o.createdAt, wide), appFont(12), palette::muted);
        // Room for two lines of text and a little more, so a time that wraps in a tight column
        // does not stretch the row any further.
        time->setMaximumHeight(QFontMetrics(time->font()).lineSpacing() * 2 + 2);
        addOrdersCell(line, time, columns[1]);
        addOrdersCell(line, oneLine(orderPlaceLabel(t, o.isRemote, o.tableNumber), 13, 700, palette::ink), columns[2]);
        addOrdersCell(line, oneLine(formatMoney(o.totalAmount), wide ? 14 : 13, 700, palette::ink), columns[3]);
        auto *status = new QWidget;
        auto *statusColumn = new QVBoxLayout(status);
        statusColumn->setContentsMargins(0, 0, 0, 0);
        statusColumn->setSpacing(4);
        statusColumn->addWidget(orderStatusChip(t, o.status, true), 0, Qt::AlignLeft);
        // The narrow table has no payment column, so the payment chip stands under the status.
        if (!wide)
            statusColumn->addWidget(orderPaymentChip(t, o.paymentStatus, true), 0, Qt::AlignLeft);
        if (QWidget *cancel = orderCancelChip(t, o.cancelReasonCode, o.cancelReason, true))
            statusColumn->addWidget(cancel, 0, Qt::AlignLeft);
        for (QWidget *chip : offlineOrderChips(t, o.source, o.priceMismatch, o.stockDeducted, true))
            statusColumn->addWidget(chip, 0, Qt::AlignLeft);
        if (QWidget *delivery = orderDeliveryChip(t, o.deliveredAt, o.deliveryStaffName, true))
            statusColumn->addWidget(delivery, 0, Qt::AlignLeft);
        addOrdersCell(line, status, columns[4]);
        // Position 5 is the payment column in the wide table, which moves the arrow to 6; in the
        // narrow one the arrow is at 5.
        qsizetype next = 5;
        if (wide) {
            auto *pay = new QWidget;
            auto *payBox = new QVBoxLayout(pay);
            payBox->setContentsMargins(0, 0, 0, 0);
            payBox->addWidget(orderPaymentChip(t, o.paymentStatus, true), 0, Qt::AlignLeft);
            addOrdersCell(line, pay, columns[next++]);
        }
        addOrdersCell(line, oneLine(QStringLiteral("›"), 16, 700, palette::muted), columns[next]);
        const QString id = o.id;
        OrdersListArea *area = m_area;
        auto *button = new OrdersTableRowButton(content, c, [area, id] {
            if (area->m_settings.openOrder)
                area->m_settings.openOrder(id);
        });
        button->setObjectName(QStringLiteral("order-row-") + id);
        QWidget *row = button;
        if (tracker)
            row = new SettleInRow(id, new StaggeredEntrance(int(k - m_page.first), button), 0);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    old->addWidget(holder);

    // The pager.
    QLayout *pagerLine = m_pagerHost->layout();
    // Pressing a pill or an arrow can lead back here through setPageIndex and setInputs while the
    // press is still being handled. Deleting the button at once would pull it away under its own
    // handler, hence deleteLater.
    while (QLayoutItem *item = pagerLine->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Holds because buildTable gives the pager host a QHBoxLayout.
    auto *box = static_cast<QHBoxLayout *>(pagerLine);
    box->setContentsMargins(wide ? 24 : 20, 2, wide ? 24 : 20, 2);
    box->setSpacing(4);
    // The text pairs the rows on this page with the number after filtering, as in "Showing 10 / 34
    // orders", not with all the orders loaded.
    const qsizetype shown = m_page.end - m_page.first;
    QLabel *showing = plainLabel(pickText(t, QStringLiteral("Hiện "), QStringLiteral("Showing ")) + QString::number(shown)
                                     + QStringLiteral(" / ") + QString::number(m_kept.size())
                                     + pickText(t, QStringLiteral(" đơn"), QStringLiteral(" orders")),
                                 12, 400, palette::muted);
    showing->setObjectName(QStringLiteral("orders-showing"));
    const bool showButtons = m_page.pageCount > 1;
    if (wide) {
        box->addWidget(showing);
        box->addStretch(1);
    } else {
        // The narrow pager is centred between two stretches. It shows either the buttons or the
        // count; a count that is not used has no parent yet and is deleted by hand.
        box->addStretch(1);
        if (!showButtons)
            box->addWidget(showing);
        else
            delete showing;
    }
    if (showButtons) {
        OrdersListArea *area = m_area;
        const int p = m_page.page;
        const int pages = m_page.pageCount;
        // Only passes the wish on. The table turns the page when the caller sends the new index
        // through setInputs.
        auto setPage = [area](int page) {
            if (area->m_settings.setPageIndex)
                area->m_settings.setPageIndex(page);
        };
        box->addWidget(new OrdersPagerArrow(false, pickText(t, QStringLiteral("Trang trước"), QStringLiteral("Previous page")),
                                            p > 0 ? std::function<void()>([setPage, p] { setPage(p - 1); })
                                                  : std::function<void()>()));
        // Slots are page numbers from 0, or pagerGap for left-out pages. Slot 4 is therefore
        // labelled 5 and named "orders-page-5", but calls setPage with 4.
        for (int slot : pagerSlots(p, pages)) {
            if (slot == pagerGap) {
                QLabel *gap = plainLabel(QStringLiteral("…"), 12, 700, palette::muted);
                gap->setObjectName(QStringLiteral("orders-page-gap"));
                box->addWidget(gap);
                continue;
            }
            auto *pill = new ChoicePill(QString::number(slot + 1), slot == p, [setPage, slot] { setPage(slot); }, true);
            pill->setObjectName(QStringLiteral("orders-page-%1").arg(slot + 1));
            box->addWidget(pill);
        }
        box->addWidget(new OrdersPagerArrow(true, pickText(t, QStringLiteral("Trang sau"), QStringLiteral("Next page")),
                                            p < pages - 1 ? std::function<void()>([setPage, p] { setPage(p + 1); })
                                                          : std::function<void()>()));
    }
    if (!wide)
        box->addStretch(1);
}

}  // namespace quoven
