/*
 * Builds and runs the orders page: a filter bar, a paged order list and a link to unpaid orders,
 * with two popups for choosing a table and a date range. Filter state lives in the page, and a
 * setter changes it, goes back to the first page where the result set changes, resubscribes if the
 * order keys depend on it, and pushes one snapshot into the list area. Provider callbacks store
 * their latest value and feed the same push or the header summary. The bar is rebuilt when the
 * width band, user, permissions or language change and otherwise updated in place. Popups and
 * deferred work reach the page through guarded pointers, since they can finish after it is gone.
 */
#include "orders/ui/OrdersScreen.h"
#include "ui/Layout.h"
#include "orders/ui/OfflineQueueBanner.h"

#include "orders/OrderListLogic.h"
#include "reports/OrderLabels.h"
#include "orders/OrdersProviders.h"
#include "orders/TablesRepository.h"
#include "orders/ui/OrderDetailDialog.h"
#include "orders/ui/OrdersListArea.h"
#include "orders/ui/UnpaidOrdersDialog.h"
#include "reports/UnpaidOrdersProvider.h"
#include "core/refresh/DetachedTask.h"
#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/router/PageRetext.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/IconTextButton.h"
#include "ui/Icons.h"
#include "ui/InteractionState.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/DateRangePresetMenu.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

const QColor ordersLinkAmber{0xB4, 0x6A, 0x00};
// Room of the table button around its label: 16 before it, 36 after it
// for the arrow.
constexpr double ordersTableButtonInsets = 16 + 36;
// Room of a table panel row around its label: 14 before it, 30 after it.
constexpr double ordersPanelChoiceInsets = 14 + 30;

// The pill that opens the table panel.
class OrdersTableButton final : public PressScaleButton
{
public:
    explicit OrdersTableButton(std::function<void()> onPressed)
    {
        setObjectName(QStringLiteral("orders-table-button"));
        setClickCursor(true);
        setMaximumWidth(240);
        setFixedHeight(40);
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    void setLabel(const QString &label, bool open)
    {
        m_label = label;
        m_open = open;
        // The size hint depends on the label, so the layout has to be told; a repaint alone would
        // leave the old width in place.
        updateGeometry();
        update();
    }
    QString label() const { return m_label; }
    // The label's own width between the insets painted below, up to the
    // button's 240; the strip beside it yields before the label is cut.
    QSize sizeHint() const override
    {
        // Rounded up so a fractional text width never costs the last letter: a label 70.2 wide
        // gives 52 + 70.2 = 122.2, so 123. A label wider than 188 reaches the 240 cap and is
        // elided when painted.
        const double text = QFontMetricsF(appFont(13, 600)).horizontalAdvance(m_label);
        return QSize(std::min(240, int(std::ceil(ordersTableButtonInsets + text))), 40);
    }
    // The minimum equals the wanted size, so a tight row cannot squeeze the button and takes the
    // space from its stretching neighbour instead.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool tinted = m_open || states().testFlag(InteractionState::hovered);
        p.setPen(QPen(palette::border, 1.5));
        p.setBrush(tinted ? palette::hoverFill : palette::white);
        // Half of the 1.5 pen width on each side, so the outline falls wholly inside the widget
        // and is not clipped at its edges.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(appFont(13, 600));
        p.setPen(palette::ink);
        // The right inset is what remains of the 52 after the 16 on the left, 36, so painting and
        // the size hint work from the same total.
        const QRectF text = QRectF(rect()).adjusted(16, 0, -(ordersTableButtonInsets - 16), 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(p.font()).elidedText(m_label, Qt::ElideRight, int(text.width())));
        QPen arrow(palette::muted, 1.8);
        arrow.setCapStyle(Qt::RoundCap);
        p.setPen(arrow);
        const QPointF c(box.right() - 20, box.center().y());
        // The sign turns the arrow over. Closed, the ends sit 2.5 above the centre and the tip 2.5
        // below, pointing down; open, the offsets swap and it points up.
        const double dy = m_open ? -2.5 : 2.5;
        QPainterPath path;
        path.moveTo(c.x() - 5, c.y() - dy);
        path.lineTo(c.x(), c.y() + dy);
        path.lineTo(c.x() + 5, c.y() - dy);
        p.drawPath(path);
    }

private:
    QString m_label;
    bool m_open = false;
};

// A row of the table panel, tinted while hovered.
class OrdersPanelChoice final : public PressScaleButton
{
public:
    // With header set, the row takes a heavier font and an upward arrow, standing in for the open
    // button that the panel covers.
    OrdersPanelChoice(const QString &label, std::function<void()> onPressed, bool header = false)
        : m_label(label)
        , m_header(header)
    {
        setClickCursor(true);
        setFixedHeight(36);
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    QString label() const { return m_label; }
    QSize sizeHint() const override
    {
        // Measured with the same weight the row is painted in; measuring a header at 500 would
        // come out too narrow for its bold text.
        const double text = QFontMetricsF(appFont(13, m_header ? 700 : 500)).horizontalAdvance(m_label);
        return QSize(int(std::ceil(ordersPanelChoiceInsets + text)), 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (states().testFlag(InteractionState::hovered))
            p.fillRect(rect(), palette::hoverFill);
        p.setFont(appFont(13, m_header ? 700 : 500));
        p.setPen(palette::ink);
        // The insets of 14 and 30 add up to the 44 the size hint reserves, so a row given its
        // hinted width shows its label uncut.
        const QRect text = rect().adjusted(14, 0, -30, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
        if (m_header) {
            QPen arrow(palette::muted, 1.8);
            arrow.setCapStyle(Qt::RoundCap);
            p.setPen(arrow);
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF c(width() - 20, height() / 2.0);
            QPainterPath path;
            path.moveTo(c.x() - 5, c.y() + 2.5);
            path.lineTo(c.x(), c.y() - 2.5);
            path.lineTo(c.x() + 5, c.y() + 2.5);
            p.drawPath(path);
        }
    }

private:
    QString m_label;
    bool m_header;
};

// A flyout window: closes on a click outside, tells when it is gone. Owned
// by the page, so it never outlives it.
class OrdersFlyout final : public QWidget
{
public:
    explicit OrdersFlyout(QWidget *page)
        : QWidget(page, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    {
        // Closing also destroys the window, and the page relies on that: its handlers on the
        // destroyed signal reset the open flags.
        setAttribute(Qt::WA_DeleteOnClose);
        // The press that dismisses the popup is not passed on to what lies under it. Otherwise a
        // click on the button that opened the flyout would close it and open it again at once.
        setAttribute(Qt::WA_NoMouseReplay);
    }
};

// The unpaid-orders link: bold amber, underlined while hovered.
class OrdersUnpaidLink final : public PressScaleButton
{
public:
    explicit OrdersUnpaidLink(std::function<void()> onPressed)
    {
        setObjectName(QStringLiteral("orders-unpaid-link"));
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    void setText(const QString &text)
    {
        m_text = text;
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // The extra 4 is the 2 pixels left free on each side when the text is painted.
        return QSize(QFontMetrics(appFont(12, 700)).horizontalAdvance(m_text) + 4, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont font = appFont(12, 700);
        font.setUnderline(states().testFlag(InteractionState::hovered));
        p.setFont(font);
        p.setPen(ordersLinkAmber);
        p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
};

// Around the filter bar's one line (or its two together).
QMargins filterBarMargins(int band)
{
    // Band 2 gives 32, 24, 32, 8 (left, top, right, bottom); bands 0 and 1 give 16, 16, 16, 8.
    const bool wide = band == 2;
    return QMargins(wide ? 32 : 16, wide ? 24 : 16, wide ? 32 : 16, 8);
}

// The status codes in the order their pills stand from left to right. The pill for no status is
// put before them when the bar is built.
const QStringList &orderStatusPills()
{
    static const QStringList codes{QStringLiteral("PENDING"), QStringLiteral("PREPARING"), QStringLiteral("COMPLETED"),
                                   QStringLiteral("CANCELLED")};
    return codes;
}

}  // namespace

// Starts on today at both ends of the range; m_to can copy m_from because m_from is declared first
// and so initialised first. The widgets are created before the subscriptions, since the callbacks
// write into the list area, the filter bar and the unpaid link.
OrdersScreen::OrdersScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_from(todayIsoDate())
    , m_to(m_from)
{
    setObjectName(QStringLiteral("orders-screen"));
    // A language switch re-texts the page where it stands: the filters, the
    // search and the place in the list stay.
    markPageRetextsItself(this);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Under the shell's floating header the page starts below it; the list
    // scrolls in its own area under the filter bar, not under the header.
    followPageTopInsetAbove(body);
    // Cash sales kept on this PC while the server was unreachable.
    column->addWidget(new OfflineQueueBanner(container, body));

    m_filterBar = new QWidget;
    m_filterBar->setObjectName(QStringLiteral("orders-filter-bar"));
    // Two stacked lines: the upper one is for the pills when they need a line of their own, the
    // lower one for the buttons. placePills moves the strip between them.
    m_filterRows = new QVBoxLayout(m_filterBar);
    m_filterRows->setContentsMargins(0, 0, 0, 0);
    m_filterRows->setSpacing(0);
    m_pillsLine = new QHBoxLayout;
    m_pillsLine->setContentsMargins(0, 0, 0, 0);
    m_filterRows->addLayout(m_pillsLine);
    m_filterLine = new QHBoxLayout;
    m_filterLine->setSpacing(10);
    m_filterRows->addLayout(m_filterLine);
    column->addWidget(m_filterBar);

    // The list area reports back through these callbacks and does not change the page's state
    // itself: a page change goes through setPageIndex and comes back to it as new inputs.
    OrdersListArea::Settings list;
    list.setPageIndex = [this](int page) { setPageIndex(page); };
    list.onRetry = [this] { invalidateLists(); };
    ProviderContainer *c = &container;
    list.openOrder = [this, c](const QString &id) { openOrderDetailDialog(this, *c, id); };
    m_list = new OrdersListArea(container, std::move(list));
    // The stretch gives the list the height left over, so the filter bar and the unpaid line keep
    // their own heights.
    column->addWidget(m_list, 1);

    m_unpaidBox = new QWidget;
    auto *unpaidLine = new QHBoxLayout(m_unpaidBox);
    unpaidLine->setContentsMargins(16, 8, 16, 8);
    // Guards the coroutines below, which may still be suspended or waiting to run when the page is
    // destroyed.
    QPointer<OrdersScreen> self(this);
    m_unpaidLink = new OrdersUnpaidLink([self, c] {
        runDetached(
            [self, c]() -> QCoro::Task<> {
                if (!self)
                    co_return;
                // The page may go while the dialog is open, so the pointer is checked again after
                // the wait. An empty result opens nothing.
                const std::optional<QString> picked = co_await showUnpaidOrdersDialog(self, *c);
                if (picked && self)
                    openOrderDetailDialog(self, *c, *picked);
            },
            QStringLiteral("[orders] đơn còn nợ"));
    });
    unpaidLine->addWidget(m_unpaidLink);
    unpaidLine->addStretch(1);
    // Stays hidden until refreshUnpaidLink has at least one order to count.
    m_unpaidBox->hide();
    column->addWidget(m_unpaidBox);

    auto *refresh = new PageRefresh(
        container,
        [self]() -> QCoro::Task<> {
            // Marks the lists stale and returns; the coroutine does not wait for the new data,
            // which arrives through the subscriptions.
            if (self)
                self->invalidateLists();
            co_return;
        },
        body);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(refresh);

    buildFilterBar();
    subscribeLists();

    // Just stored: openTablePanel reads the value when it builds its rows.
    watch(this, container, diningTablesProvider, [this](const AsyncValue<QList<DiningTable>> &v) { m_tables = v; });
    watch(this, container, unpaidOrdersProvider, [this](const AsyncValue<UnpaidOrdersSummary> &v) {
        m_unpaid = v;
        refreshUnpaidLink();
    });
    // The user's role and the permission set both decide whether the create button is there, so a
    // change in either rebuilds the bar.
    watch(this, container, signedInUserProvider, [this](const SessionState &) { buildFilterBar(); });
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { retext(); });
    listenWhileAlive(this, container, permissionSetProvider, [this](const QStringList &) { buildFilterBar(); });
    if (m_settings.searchText) {
        watch(this, container, *m_settings.searchText, [this](const QString &text) {
            // The same text again must not send the reader back to the first page or push the list
            // once more. With different text the page index returns to 0, because the old index
            // belonged to other results.
            if (text == m_searchText)
                return;
            m_searchText = text;
            if (m_pageIndex != 0)
                m_pageIndex = 0;
            pushListInputs();
        });
    }
}

OrdersScreen::~OrdersScreen()
{
    // The flyouts go with the page, before anything of it is gone that
    // their closing would touch.
    closeFlyouts(true);
    // After the page is gone: the search box empties and the header shows its
    // date again. Nothing here may fail the page's departure.
    ProviderContainer *c = &m_container;
    // The deferred call runs without the page, so it captures copies of what it needs. The weak
    // token tells it whether the container still exists; the raw pointer alone could not.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    const StateProvider<QString> *search = m_settings.searchText;
    const StateProvider<std::optional<QString>> *subtitle = m_settings.headerSubtitle;
    // Bound to the application rather than to this page: a timer whose context is the page would
    // be dropped with it, and the search and subtitle would keep their last values.
    QTimer::singleShot(0, qApp, [c, alive, search, subtitle] {
        if (alive.expired())
            return;
        // Each reset has its own try block, so a failure in the first still lets the second run.
        try {
            if (search)
                c->notifier(*search).set(QString());
        } catch (...) {
        }
        try {
            if (subtitle)
                c->notifier(*subtitle).set(std::nullopt);
        } catch (...) {
        }
    });
}

// Deletes the flyouts directly instead of closing them, so they are gone when this returns. With
// pageGoing false, their destroyed handlers run during the delete and put the open flags and
// buttons back.
void OrdersScreen::closeFlyouts(bool pageGoing)
{
    for (const QPointer<QWidget> &panel : {m_tablePanel, m_datePanel}) {
        if (!panel)
            continue;
        // Inside the page's destructor body the guarded pointer still counts as alive, so the
        // handler would go on to refresh the filter bar. Cutting the connection first prevents
        // that.
        if (pageGoing)
            panel->disconnect(this);
        delete panel.data();
    }
}

// The flyouts go first: their rows hold text in the former language, and their handlers clear the
// open flags that buildFilterBar then reads for the new buttons.
void OrdersScreen::retext()
{
    closeFlyouts(false);
    buildFilterBar();
    refreshUnpaidLink();
    m_list->retext();
    scheduleHeaderSummary();
}

void OrdersScreen::hideEvent(QHideEvent *event)
{
    // Leaving the page (another route, the window hidden) closes its flyouts.
    closeFlyouts(false);
    QWidget::hideEvent(event);
}

QString OrdersScreen::ordersKey() const
{
    return ordersKeyOf(m_from, m_to, m_status);
}

// Leaves the status out, so choosing a pill does not change this key or the figures the header is
// drawn from.
QString OrdersScreen::ordersKeyAllStatuses() const
{
    return ordersKeyAllStatusesOf(m_from, m_to);
}

// Subscribes again only where a key has changed. A new status moves the filtered key alone, while
// a new date range moves both; calling this with nothing changed keeps both subscriptions as they
// are.
void OrdersScreen::subscribeLists()
{
    const QString filtered = ordersKey();
    const QString all = ordersKeyAllStatuses();
    if (filtered != m_filteredKey) {
        m_filteredKey = filtered;
        // Delivers the rows for the list, so each new value goes straight to the list area.
        m_filteredSub = m_container.listen(
            ordersListProvider(filtered),
            [this](const AsyncValue<QList<OrderSummary>> &v) {
                m_filtered = v;
                pushListInputs();
            },
            true);
    }
    if (all != m_allKey) {
        m_allKey = all;
        // Feeds the header summary alone; the list area does not see these rows.
        m_allSub = m_container.listen(
            ordersListProvider(all),
            [this](const AsyncValue<QList<OrderSummary>> &v) {
                m_allStatuses = v;
                scheduleHeaderSummary();
            },
            true);
    }
}

// Hands the list area its whole input in one piece, so filters, page and rows come from the same
// moment. Whatever changes one of these fields has to call this afterwards.
void OrdersScreen::pushListInputs()
{
    if (!m_list)
        return;
    OrdersListInputs in;
    in.list = m_filtered;
    in.ordersKey = ordersKey();
    in.tableFilter = m_table;
    in.rawSearch = m_searchText;
    // Trimmed before folding, so blanks around a term do not count as part of it: "  Phở " is
    // folded as "Phở". The text as typed travels beside it in rawSearch.
    in.query = foldVietnamese(m_searchText.trimmed());
    in.pageIndex = m_pageIndex;
    m_list->setInputs(in);
    scheduleHeaderSummary();
}

// Both keys are invalidated together, so the list and the header's figures are reloaded by the
// same request.
void OrdersScreen::invalidateLists()
{
    m_container.invalidate(ordersListProvider(ordersKey()));
    m_container.invalidate(ordersListProvider(ordersKeyAllStatuses()));
}

// An empty status means no status filter and selects the first pill. The pills are updated in
// place rather than rebuilt, and the subscription is switched before the push.
void OrdersScreen::setStatusFilter(const QString &status)
{
    m_status = status;
    m_pageIndex = 0;
    for (ChoicePill *pill : std::as_const(m_pills))
        pill->setSelected(pill->property("statusCode").toString() == status);
    subscribeLists();
    pushListInputs();
}

// Needs no new subscription: the table is not part of the order keys, and the list area narrows
// the loaded rows by the tableFilter it is given. An empty string stands for no table filter.
void OrdersScreen::setTableFilter(const QString &table)
{
    m_table = table;
    m_pageIndex = 0;
    refreshFilterBar();
    pushListInputs();
}

// Takes the dates as the same kind of string that todayIsoDate supplies at the start. Both order
// keys contain the range, so both subscriptions are replaced.
void OrdersScreen::setDateRange(const QString &from, const QString &to)
{
    m_from = from;
    m_to = to;
    m_pageIndex = 0;
    refreshFilterBar();
    subscribeLists();
    pushListInputs();
}

void OrdersScreen::setPageIndex(int page)
{
    // A negative index becomes 0, so stepping back from the first page stays there.
    m_pageIndex = std::max(0, page);
    pushListInputs();
}

// An empty filter and the remote filter have wordings of their own; another value is taken as a
// table number, so "12" reads "Table 12".
QString OrdersScreen::tableButtonLabel() const
{
    const AppLocalizations t = appTextsOf(m_container);
    if (m_table.isEmpty())
        return pickText(t, QStringLiteral("Tất cả bàn"), QStringLiteral("All tables"));
    if (m_table == remoteTableFilter)
        return pickText(t, QStringLiteral("Từ xa"), QStringLiteral("Remote"));
    return pickText(t, QStringLiteral("Bàn "), QStringLiteral("Table ")) + m_table;
}

// Sorts the page's width into three layouts: 900 and up is 2, 600 to 899 is 1, below 600 is 0. So
// 899 still gives 1.
int OrdersScreen::widthBand() const
{
    const int w = width();
    return w >= 900 ? 2 : (w >= 600 ? 1 : 0);
}

void OrdersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Crossing a band changes which buttons exist and how they look, which takes a rebuild. Within
    // a band it is enough to ask again whether the pills fit beside the buttons.
    if (widthBand() != m_band)
        buildFilterBar();
    else
        placePills(false);
    // The summary is worked out from the window's width too, so a resize can alter its text.
    scheduleHeaderSummary();
}

// Recreates the filter bar's contents from the page's current state, so it can be called at any
// time without losing a filter. It ends in placePills, which decides where the strip goes.
void OrdersScreen::buildFilterBar()
{
    m_band = widthBand();
    const bool wide = m_band == 2;
    const bool narrow = m_band == 0;
    const AppLocalizations t = appTextsOf(m_container);
    // Both lines are emptied because the strip may be standing in either one. The member pointers
    // are reset right after, so a button not created this time reads as null instead of pointing
    // at the old widget.
    clearLayoutWidgets(m_pillsLine);
    clearLayoutWidgets(m_filterLine);
    m_pills.clear();
    m_tableButton = nullptr;
    m_dateBar = nullptr;
    m_createButton = nullptr;
    m_filterLine->setContentsMargins(filterBarMargins(m_band));

    // The status pills scroll sideways when the row is too narrow for them,
    // with the kit's edge fades over the page's colour. The row paints no
    // background of its own: what lies under it is the page.
    auto *pills = new QWidget;
    auto *pillLine = new QHBoxLayout(pills);
    pillLine->setContentsMargins(0, 2, 0, 2);
    pillLine->setSpacing(8);
    // One empty code at the front makes the pill for no status; the loop then treats it like the
    // others, apart from its label and object name.
    QStringList codes{QString()};
    codes += orderStatusPills();
    for (const QString &code : codes) {
        const QString label = code.isEmpty() ? pickText(t, QStringLiteral("Tất cả"), QStringLiteral("All"))
                                             : orderStatusLabel(t, code);
        auto *pill = new ChoicePill(label, m_status == code, [this, code] { setStatusFilter(code); }, narrow);
        pill->setObjectName(QStringLiteral("status-pill-") + (code.isEmpty() ? QStringLiteral("all") : code));
        // setStatusFilter compares this property with the chosen code to find which pill to
        // select.
        pill->setProperty("statusCode", code);
        pillLine->addWidget(pill);
        m_pills.append(pill);
    }
    m_pillStrip = new ChipBar(pills, palette::pageBackground);
    m_pillStrip->setObjectName(QStringLiteral("orders-status-pills"));
    m_pillStrip->setFixedHeight(44);
    m_filterLine->addWidget(m_pillStrip, 1);

    // Below 600 there is no table button and m_tableButton stays null, which the code that
    // refreshes, measures and anchors to it allows for.
    if (!narrow) {
        auto *tableButton = new OrdersTableButton([this] { openTablePanel(); });
        tableButton->setLabel(tableButtonLabel(), m_tablePanelOpen);
        m_tableButton = tableButton;
        m_filterLine->addWidget(tableButton);
    }
    DateRangeBar::Settings bar;
    bar.from = m_from;
    bar.to = m_to;
    bar.compact = narrow;
    bar.active = m_datePanelOpen;
    bar.onTap = [this] { openDatePanel(); };
    bar.onChanged = [this](const DateRange &range) { setDateRange(range.from(), range.to()); };
    m_dateBar = new DateRangeBar(m_container, std::move(bar));
    m_dateBar->setObjectName(QStringLiteral("orders-date-bar"));
    m_filterLine->addWidget(m_dateBar);

    const SessionState session = m_container.read(signedInUserProvider);
    const QStringList permissions = m_container.read(permissionSetProvider);
    // The user is tested first because the role is read through it; with nobody signed in the
    // button is left out. The route check is asked about the page the button leads to.
    if (session.user && canOpenRoute(QStringLiteral("/orders/new"), session.user->role, permissions)) {
        const QString label = pickText(t, QStringLiteral("Tạo đơn"), QStringLiteral("Create order"));
        auto open = [this] {
            if (m_settings.openCreateOrder)
                m_settings.openCreateOrder();
        };
        if (wide) {
            auto *button = new IconLabelAction(label, AppIcon::plus, open);
            button->setBodyHeight(40);
            m_createButton = button;
        } else {
            auto *button = new IconTextButton(KitGlyph::add, label, open, 18, 44);
            button->setColour(palette::brandTeal);
            m_createButton = button;
        }
        m_createButton->setObjectName(QStringLiteral("nut-tao-don"));
        m_filterLine->addWidget(m_createButton);
    }
    // Forced because the strip was just put into the lower line, whatever m_pillsOwnLine says from
    // before. If the answer came out unchanged, an unforced call would return early and leave the
    // strip there.
    placePills(true);
}

void OrdersScreen::placePills(bool force)
{
    if (!m_pillStrip)
        return;
    const QMargins margins = filterBarMargins(m_band);
    const int gap = m_filterLine->spacing();
    // Adds the strip's wanted width and, for each button present, its width plus the gap of 10.
    // With a strip of 500 and buttons of 120, 200 and 130 that is 980: too much for a page 1000
    // wide, which has 936 between its margins of 32, but fine at 1100 with 1036.
    int needed = m_pillStrip->sizeHint().width();
    for (QWidget *button : {static_cast<QWidget *>(m_tableButton), static_cast<QWidget *>(m_dateBar), m_createButton})
        if (button)
            needed += gap + button->sizeHint().width();
    // Measured against the page's width: the bar is as wide as the page.
    const bool ownLine = needed > width() - margins.left() - margins.right();
    // During a resize the answer is usually the same, and the layouts are then left untouched.
    if (!force && ownLine == m_pillsOwnLine)
        return;
    m_pillsOwnLine = ownLine;
    // Removing from a layout that does not hold the widget does nothing, so both lines can be
    // asked without tracking where the strip is.
    m_pillsLine->removeWidget(m_pillStrip);
    m_filterLine->removeWidget(m_pillStrip);
    if (ownLine) {
        // The pills take the whole width (still scrolling sideways if even
        // that is too narrow); the buttons keep the right edge below them.
        m_pillsLine->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
        m_pillsLine->addWidget(m_pillStrip, 1);
        m_filterRows->setAlignment(m_filterLine, Qt::AlignRight);
        // The pills line already carries the top margin, so the buttons need just 8 between
        // themselves and the pills.
        m_filterLine->setContentsMargins(margins.left(), 8, margins.right(), margins.bottom());
    } else {
        m_pillsLine->setContentsMargins(0, 0, 0, 0);
        m_filterLine->setContentsMargins(margins);
        m_filterLine->insertWidget(0, m_pillStrip, 1);
        // Clears the right alignment left by the two-line form; with it the line would shrink to
        // its hinted width and the strip's stretch would have nothing to fill.
        m_filterRows->setAlignment(m_filterLine, Qt::Alignment());
    }
}

// Brings the existing buttons in line with the page's state without a rebuild. The cast holds
// because buildFilterBar stores nothing but an OrdersTableButton in m_tableButton.
void OrdersScreen::refreshFilterBar()
{
    if (auto *button = static_cast<OrdersTableButton *>(m_tableButton))
        button->setLabel(tableButtonLabel(), m_tablePanelOpen);
    if (m_dateBar) {
        m_dateBar->setRange(m_from, m_to);
        m_dateBar->setActive(m_datePanelOpen);
    }
}

void OrdersScreen::refreshUnpaidLink()
{
    // While the orders are loading or after a failure there is no value, which counts as 0 and
    // hides the line just as an empty result does.
    const int count = m_unpaid.hasValue() ? int(m_unpaid.value->orders.size()) : 0;
    m_unpaidBox->setVisible(count >= 1);
    if (count < 1)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    static_cast<OrdersUnpaidLink *>(m_unpaidLink)
        ->setText(QString::number(count)
                  + pickText(t, QStringLiteral(" đơn còn nợ tiền (mọi ngày)"), QStringLiteral(" unpaid orders (all dates)")));
}

// Works from the orders of every status and from the width of the whole window, not the page's
// own, because the text is shown in the shell's header.
std::optional<QString> OrdersScreen::headerSummary() const
{
    const QWidget *top = window();
    const int windowWidth = top ? top->width() : width();
    return ordersHeaderSummary(m_allStatuses, m_from, m_to, todayIsoDate(), windowWidth, appTextsOf(m_container));
}

void OrdersScreen::scheduleHeaderSummary()
{
    // One pending update is enough: a date change can ask for several in a row, and the single
    // timer reads the state when it fires, so the last values win. Without a subtitle provider
    // there is nothing to publish to.
    if (m_summaryScheduled || !m_settings.headerSubtitle)
        return;
    m_summaryScheduled = true;
    QPointer<OrdersScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before the work, so a request made while the summary is being set can schedule
        // another round.
        self->m_summaryScheduled = false;
        const std::optional<QString> summary = self->headerSummary();
        auto &holder = self->m_container.notifier(*self->m_settings.headerSubtitle);
        // An unchanged text is not set again, which spares the provider's listeners.
        if (holder.state() != summary)
            holder.set(summary);
    });
}

// Builds the panel afresh each time from the current tables and filter, then sizes and places it
// over the button. The rows and the header come first, since the panel's width is taken from the
// widest of them.
void OrdersScreen::openTablePanel()
{
    if (m_datePanel)
        m_datePanel->close();
    m_tablePanelOpen = true;
    // Closing deletes the date flyout later, not at once, so its flag is cleared here for the
    // refresh that follows.
    m_datePanelOpen = false;
    refreshFilterBar();

    const AppLocalizations t = appTextsOf(m_container);
    auto *flyout = new OrdersFlyout(this);
    flyout->setObjectName(QStringLiteral("tablePanel"));
    flyout->setStyleSheet(QStringLiteral("#tablePanel{background:white;border:1px solid #E4ECEA;border-radius:12px;}"));
    m_tablePanel = flyout;
    QPointer<OrdersScreen> self(this);
    // Runs however the flyout goes, whether by a click outside, a choice or the page being hidden,
    // so the button's arrow turns back in each case.
    connect(flyout, &QObject::destroyed, this, [self] {
        if (!self)
            return;
        self->m_tablePanelOpen = false;
        self->refreshFilterBar();
    });
    auto *column = new QVBoxLayout(flyout);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    QPointer<QWidget> panel(flyout);
    // Repeats the button's label at the top of the panel; pressing it closes the panel and leaves
    // the filter alone.
    auto *header = new OrdersPanelChoice(tableButtonLabel(), [panel] {
        if (panel)
            panel->close();
    }, true);
    column->addWidget(header);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *choices = new QWidget;
    auto *choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(0);
    int entriesWidth = header->sizeHint().width();
    const auto addChoice = [&](const QString &label, const QString &value) {
        // The row's action outlives this function, so it copies what it needs instead of using the
        // references of the enclosing lambda. Closing only queues the deletion, so the row is
        // still there while its own action finishes.
        auto *choice = new OrdersPanelChoice(label, [self, panel, value] {
            if (panel)
                panel->close();
            if (self)
                self->setTableFilter(value);
        });
        choice->setObjectName(QStringLiteral("table-choice-") + (value.isEmpty() ? QStringLiteral("all") : value));
        entriesWidth = std::max(entriesWidth, choice->sizeHint().width());
        choiceColumn->addWidget(choice);
    };
    // The choice in force is left out of the rows because the header already names it. With table
    // 5 chosen, the rows are all tables, remote, and the tables other than 5.
    if (!m_table.isEmpty())
        addChoice(pickText(t, QStringLiteral("Tất cả bàn"), QStringLiteral("All tables")), QString());
    if (m_table != remoteTableFilter)
        addChoice(pickText(t, QStringLiteral("Từ xa"), QStringLiteral("Remote")), remoteTableFilter);
    if (m_tables.hasValue()) {
        for (const DiningTable &table : *m_tables.value) {
            if (table.tableNumber == m_table)
                continue;
            addChoice(pickText(t, QStringLiteral("Bàn "), QStringLiteral("Table ")) + table.tableNumber, table.tableNumber);
        }
    } else {
        // Without a table list the two general choices above still work; this label tells a failed
        // load from one still running.
        QLabel *state = plainLabel(m_tables.hasError()
                                       ? pickText(t, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"))
                                       : pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…")),
                                   12, 400, palette::muted);
        state->setObjectName(QStringLiteral("table-panel-state"));
        state->setContentsMargins(14, 8, 14, 8);
        choiceColumn->addWidget(state);
    }
    choiceColumn->addStretch(1);
    scroll->setWidget(choices);
    column->addWidget(scroll, 1);

    QRect anchor;
    if (m_tableButton && m_tableButton->isVisible())
        anchor = QRect(m_tableButton->mapToGlobal(QPoint(0, 0)), m_tableButton->size());
    // As wide as the button, or as its widest entry when that is wider
    // (with room for the scroll bar when the entries scroll), so no entry
    // is cut; kept inside the window.
    const int wanted = 36 + choices->sizeHint().height() + 2;
    const int panelHeight = std::min(320, wanted);
    // The state label does not pass through addChoice, so its width has not been counted yet.
    if (const QWidget *state = choices->findChild<QWidget *>(QStringLiteral("table-panel-state")))
        entriesWidth = std::max(entriesWidth, state->sizeHint().width());
    if (wanted > panelHeight)
        entriesWidth += scroll->verticalScrollBar()->sizeHint().width();
    const QRect area = window() ? QRect(window()->mapToGlobal(QPoint(0, 0)), window()->size()) : QRect();
    // The 2 is the border at the sides. Without a visible button to match, 160 is the least width
    // before the entries are considered.
    int panelWidth = std::max(anchor.isValid() ? anchor.width() : 160, entriesWidth + 2);
    if (area.isValid())
        panelWidth = std::min(panelWidth, area.width());
    QPoint at = anchor.isValid() ? anchor.topLeft() : mapToGlobal(QPoint(16, 16));
    // QRect's right() is the last pixel inside, hence the + 1. In a window from 0 to 1000, a panel
    // 240 wide starting at 900 would end at 1140, so it moves to 760; it never starts left of the
    // window.
    if (area.isValid() && at.x() + panelWidth > area.right() + 1)
        at.setX(std::max(area.left(), area.right() + 1 - panelWidth));
    flyout->resize(panelWidth, panelHeight);
    flyout->move(at);
    flyout->show();
}

// The counterpart of openTablePanel: it closes the other flyout, marks this one open, and lets the
// destroyed handler undo the mark. The flyout hangs from the right edge of the date bar.
void OrdersScreen::openDatePanel()
{
    if (m_tablePanel)
        m_tablePanel->close();
    m_datePanelOpen = true;
    m_tablePanelOpen = false;
    refreshFilterBar();

    auto *flyout = new OrdersFlyout(this);
    flyout->setObjectName(QStringLiteral("datePanel"));
    m_datePanel = flyout;
    QPointer<OrdersScreen> self(this);
    connect(flyout, &QObject::destroyed, this, [self] {
        if (!self)
            return;
        self->m_datePanelOpen = false;
        self->refreshFilterBar();
    });
    QPointer<QWidget> panel(flyout);
    DateRangePresetMenu::Settings menu;
    menu.from = m_from;
    menu.to = m_to;
    menu.texts = appTextsOf(m_container);
    // The panel closes before the range is applied. Both pointers are checked separately, since
    // either object may be gone by then.
    menu.onChanged = [self, panel](const DateRange &range) {
        if (panel)
            panel->close();
        if (self)
            self->setDateRange(range.from(), range.to());
    };
    auto *presets = new DateRangePresetMenu(std::move(menu));
    const int windowWidth = window() ? window()->width() : 800;
    const int panelWidth = DateRangePresetMenu::panelWidthFor(windowWidth);
    presets->setFixedWidth(panelWidth);
    auto *scroll = new QScrollArea(flyout);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is not set to resize its widget, so the menu keeps the fixed width and the
    // height given to it below.
    scroll->setWidget(presets);
    // heightForWidth is not positive for a widget whose height does not depend on its width; the
    // size hint is used then.
    const int panelHeight = presets->heightForWidth(panelWidth) > 0 ? presets->heightForWidth(panelWidth)
                                                                     : presets->sizeHint().height();
    presets->resize(panelWidth, panelHeight);
    auto *box = new QVBoxLayout(flyout);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll);
    // Capped at 640: a menu 700 high would ask for 702 and scrolls inside 640 instead.
    flyout->resize(panelWidth + 2, std::min(panelHeight + 2, 640));
    QPoint topRight = mapToGlobal(QPoint(width() - 16, 16));
    if (m_dateBar)
        topRight = m_dateBar->mapToGlobal(QPoint(m_dateBar->width(), 0));
    // The left edge is found by taking the flyout's width from the anchor's right edge, so the
    // resize above has to come first.
    flyout->move(topRight.x() - flyout->width(), topRight.y());
    flyout->show();
}

}  // namespace quoven
