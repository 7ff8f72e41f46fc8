/*
 * Shows the counter page: category pills and dish cards on the left, the cart in a side panel or
 * in a bar below, depending on the width. Data flows one way: watched providers put their value
 * into a member and call the matching render method, which builds its widgets anew from that
 * member. Taps go the other way, to the shared counter sale, and come back as a changed cart or
 * busy state; the page does not alter the cart itself. Both cart layouts exist at all times and
 * are kept up to date together, so a resize merely swaps which one is visible.
 */
#include "orders/ui/CreateOrderScreen.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "orders/OptionsWarmUp.h"
#include "orders/ui/CounterSaleFace.h"
#include "orders/ui/OfflineQueueBanner.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/NamedIcons.h"
#include "ui/PressScaleButton.h"
#include "ui/ProgressRing.h"
#include "ui/QuantityStepper.h"
#include "ui/StatusChip.h"
#include "ui/router/PageRetext.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

// Page width from which the cart panel stands beside the menu. At exactly 1040 the menu column
// gets 644: the page less 40 of margins, 340 of panel and 16 of spacing.
constexpr int counterWideWidth = 1040;
// Width of the bar, not of the page, from which the total and the button share a row.
constexpr int counterBarRowWidth = 480;
// Used both as the limit on a card and in the column count of the grid. The two must agree, or
// cards would leave gaps in their cells.
constexpr int counterCellMaxWidth = 260;
constexpr int counterCellSpacing = 12;

// The language is read at the moment of the call, so a text set with it stays in that language
// until `retext` sets it again. The literals are taken as UTF-8.
QString counterPick(ProviderContainer &container, const char *vi, const char *en)
{
    return pickText(appTextsOf(container), QString::fromUtf8(vi), QString::fromUtf8(en));
}

QLabel *counterCentredNote(const QString &text, const QString &name)
{
    QLabel *label = plainLabel(text, 14, 400, palette::muted);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

QFrame *counterDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E4ECEA;"));
    return line;
}

// A dish card: name, price and a teal plus; the whole card starts the add
// flow.
PressScaleButton *counterItemCard(const MenuItem &item, std::function<void()> onTap)
{
    auto *card = new PressScaleButton;
    card->setObjectName(QStringLiteral("menu-item-") + item.id);
    card->setSemanticLabel(item.name);
    card->setFixedHeight(92);
    card->setMaximumWidth(counterCellMaxWidth);
    card->setClickCursor(true);
    auto *content = new QFrame;
    content->setObjectName(QStringLiteral("menu-item-card"));
    // The style is bound to the object name because a bare rule would pass down to the labels
    // inside and give each its own border.
    content->setStyleSheet(QStringLiteral("#menu-item-card { background: white; border: 1.5px solid #E4ECEA; "
                                          "border-radius: 14px; }"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *name = plainLabel(item.name, 14, 600, palette::ink);
    name->setWordWrap(true);
    // Room for two lines of the wrapped name and two pixels to spare. A longer name is cut off,
    // which keeps the price visible within the fixed card height.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name);
    texts->addWidget(plainLabel(formatMoney(item.price), 13, 400, palette::muted));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto *plus = new QLabel(QStringLiteral("+"));
    plus->setFixedSize(30, 30);
    plus->setAlignment(Qt::AlignCenter);
    plus->setFont(appFont(18, 700));
    plus->setStyleSheet(QStringLiteral("background: #067A82; color: white; border-radius: 8px;"));
    row->addWidget(plus, 0, Qt::AlignVCenter);
    card->setContent(content);
    // Lets the mouse through the labels, so that a press on the name, the price or the plus counts
    // as a press on the card.
    for (QWidget *child : content->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->setOnPressed(std::move(onTap));
    return card;
}

}  // namespace

// The dish cards in as many columns as keep each cell at most 260 wide.
class CounterItemGrid final : public QScrollArea
{
public:
    explicit CounterItemGrid(QList<QWidget *> cards, QWidget *parent = nullptr)
        : QScrollArea(parent)
        , m_cards(std::move(cards))
    {
        setObjectName(QStringLiteral("menu-item-grid"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("menu-item-grid-content"));
        m_grid = new QGridLayout(content);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(counterCellSpacing);
        m_grid->setAlignment(Qt::AlignTop);
        setWidget(content);
        // The cards become children of the content widget and are destroyed with it; the list in
        // the grid is for laying them out again and owns nothing.
        for (QWidget *card : m_cards)
            card->setParent(content);
        // The column count starts at 0, so this call is not skipped and every card has a place
        // before the first resize brings the real width.
        relayout(1);
    }

    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Columns of 260 with gaps of 12 fill 272 each, less one gap, hence the 12 added to the
        // width. Rounding up gives the fewest columns that keep a cell within 260: a width of 532
        // gives 544 / 272 = 2 columns of exactly 260, while 600 gives 612 / 272 = 2.25, so 3
        // columns of 192. The count is held at one or more, as `relayout` divides by it.
        const int width = viewport()->width();
        relayout(std::max(1, int(std::ceil(double(width + counterCellSpacing)
                                           / double(counterCellMaxWidth + counterCellSpacing)))));
    }

private:
    void relayout(int columns)
    {
        // Most steps of a window drag keep the same count, and then the cards need not be moved.
        if (columns == m_columns)
            return;
        m_columns = columns;
        // Takes the card out of the layout without deleting it, so it can be placed again at once.
        for (QWidget *card : m_cards)
            m_grid->removeWidget(card);
        // Fills row by row: with 3 columns the card at index 7 goes to row 2, column 1.
        for (int i = 0; i < m_cards.size(); ++i)
            m_grid->addWidget(m_cards.at(i), i / columns, i % columns);
        // A grid layout remembers the stretch of columns that are no longer used. Going from 4
        // columns to 2, the third and fourth are set back to 0 here, or they would go on taking
        // width while empty.
        for (int c = 0; c < 8; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }

    QList<QWidget *> m_cards;
    QGridLayout *m_grid = nullptr;
    int m_columns = 0;
};

CreateOrderScreen::CreateOrderScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_warmUp(new OptionsWarmUp(container, this))
{
    setObjectName(QStringLiteral("create-order-screen"));
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 16);
    page->setSpacing(16);

    // A language switch re-texts the page where it stands: the cart, the
    // chosen category and the place in the dishes stay.
    markPageRetextsItself(this);
    auto *menuColumn = new QVBoxLayout;
    // Kept so that `retext` can put a new header and a new dish view in the places of the old
    // ones.
    m_menuColumn = menuColumn;
    menuColumn->setSpacing(0);
    m_header = buildHeader();
    menuColumn->addWidget(m_header);
    menuColumn->addSpacing(8);
    menuColumn->addWidget(new OfflineQueueBanner(container));

    auto *chipScroll = new QScrollArea;
    chipScroll->setObjectName(QStringLiteral("category-chips"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled sideways by the wheel; a bar would cover the chips.
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    chipScroll->viewport()->setAutoFillBackground(false);
    chipScroll->setFixedHeight(44);
    auto *chipBox = new QWidget;
    m_chipRow = new QHBoxLayout(chipBox);
    m_chipRow->setContentsMargins(0, 4, 0, 4);
    m_chipRow->setSpacing(8);
    chipScroll->setWidget(chipBox);
    // Has to follow `setWidget`, which turns the background fill on.
    chipBox->setAutoFillBackground(false);
    menuColumn->addSpacing(8);
    menuColumn->addWidget(chipScroll);
    menuColumn->addSpacing(12);

    // Made while `m_items` still holds its initial value. It has to exist before the watch on the
    // dishes below, whose callback passes values to it.
    m_itemsView = makeItemsView();
    menuColumn->addWidget(m_itemsView, 1);
    menuColumn->addWidget(buildBottomBar());
    page->addLayout(menuColumn, 1);
    page->addWidget(buildCartPanel());

    // The watches come after all the widgets are built, because their callbacks write into the
    // pills, the dish view, the cart lines and both submit buttons without testing for null.
    watch(this, container, menuCategoriesProvider, [this](const AsyncValue<QList<MenuCategory>> &value) {
        m_categories = value;
        renderCategories();
    });
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &value) {
        // The member is set before rendering, since `renderItems` and `warmOptions` read it and
        // take no argument.
        m_items = value;
        renderItems();
        warmOptions();
    });
    watch(this, container, orderCartProvider, [this](const QList<CartLine> &lines) {
        m_cart = lines;
        renderCart();
    });
    // The sale under way is the app's: a page opened while an order is out
    // shows it busy, and its taps and steps wait for the outcome as the
    // page's that pressed did.
    watch(this, container, counterSaleProvider, [this](const CounterSaleState &sale) {
        m_busy = sale.busy;
        refreshSubmit();
    });
    // Gives the shared sale this page's dialogs and its way to the orders page. The sale then
    // decides on adding, stepping and sending, and the page just reports taps to it.
    container.notifier(counterSaleProvider).attach(this, counterSaleFace(), m_settings.goToOrders);
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { retext(); });
    // Until this call both the panel and the bar are set to show; it settles on one of them
    // without waiting for a resize.
    applyWidth();
}

CreateOrderScreen::~CreateOrderScreen() = default;

// Builds the dish view with its texts in the current language. The error sentence and the settings
// are fixed at this point, which is why a language switch makes a new view instead of changing
// this one.
AsyncValueView<QList<MenuItem>> *CreateOrderScreen::makeItemsView()
{
    AsyncViewSettings view;
    const QString failedText = counterPick(m_container, "Đã có lỗi xảy ra", "Something went wrong");
    view.fallbackErrorText = failedText;
    // Whatever the failure was, the page shows the same sentence.
    view.errorText = [failedText](const std::exception_ptr &) -> std::optional<QString> { return failedText; };
    ProviderContainer *c = &m_container;
    // The reload runs detached and may outlast the page, so it captures the container and not
    // `this`.
    view.onRetry = [c] {
        runDetached([c]() { return c->notifier(menuItemsNotifierProvider).reloadMenuItems(); },
                    QStringLiteral("[counter] tải lại món"));
    };
    // The face is built through the page on demand, so it uses the category chosen at that moment,
    // not the one from when the view was made.
    auto *items = asyncValueView<QList<MenuItem>>(
        m_items, [this](const QList<MenuItem> &list, bool) { return buildItemsFace(list); },
        loadViewSettings(appTextsOf(m_container), view));
    items->setObjectName(QStringLiteral("menu-items-view"));
    return items;
}

void CreateOrderScreen::retext()
{
    auto *header = buildHeader();
    // `replaceWidget` hands back the layout item of the old widget, which now belongs to the
    // caller. Deleting the item leaves the widget alive, so the header is deleted separately.
    delete m_menuColumn->replaceWidget(m_header, header);
    delete m_header;
    m_header = header;
    m_panelTitle->setText(counterPick(m_container, "Tạo đơn", "Create order"));
    const QString total = counterPick(m_container, "Tổng cộng", "Total");
    m_panelTotalLabel->setText(total);
    m_barTotalLabel->setText(total);
    // Category names come from the data; it is the "All" pill and the loading or failure note that
    // need the new language.
    renderCategories();
    // The dishes come back where they were scrolled to.
    const auto scrolled = [this] {
        const auto *scroll = m_itemsView->findChild<QScrollArea *>();
        return scroll ? scroll->verticalScrollBar()->value() : 0;
    };
    // Read before the view is replaced, as the position is lost with the old scroll area. It is 0
    // when no dish grid is showing.
    const int place = scrolled();
    auto *items = makeItemsView();
    delete m_menuColumn->replaceWidget(m_itemsView, items);
    delete m_itemsView;
    m_itemsView = items;
    if (place > 0) {
        const QPointer<AsyncValueView<QList<MenuItem>>> view(items);
        // The new grid has no scroll range until it has been laid out, and a value set now would
        // be clamped to the top, so the position is restored on the next turn of the event loop.
        // By then another switch may have replaced this view too; the guarded pointer is null in
        // that case and nothing happens.
        QTimer::singleShot(0, this, [view, place] {
            if (auto *scroll = view ? view->findChild<QScrollArea *>() : nullptr)
                scroll->verticalScrollBar()->setValue(place);
        });
    }
    // The cart is shown again as it is; nothing in it changes.
    renderCart();
}

// Called again on every language switch, so it keeps no widget in a member and leaves the placing
// and the deletion of the old header to the caller.
QWidget *CreateOrderScreen::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("create-order-header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The way back is optional: without a handler in the settings the press does nothing.
    auto *back = new SecondaryButton(QStringLiteral("←"), [this] {
        if (m_settings.goToOrders)
            m_settings.goToOrders();
    });
    back->setObjectName(QStringLiteral("create-order-back"));
    back->setToolTip(counterPick(m_container, "Quay lại", "Back"));
    back->setSemanticLabel(counterPick(m_container, "Quay lại", "Back"));
    row->addWidget(back);
    row->addWidget(plainLabel(counterPick(m_container, "Tạo đơn", "Create order"), 22, 700, palette::ink));
    auto *takeaway = new StatusChip(counterPick(m_container, "Mang đi", "Takeaway"), ChipTone::neutral);
    takeaway->setObjectName(QStringLiteral("create-order-takeaway"));
    row->addWidget(takeaway);
    row->addStretch(1);
    return header;
}

// Makes one of the two submit buttons and returns its ring through `ring`. The button has no text
// or handler yet; `refreshSubmit` sets both.
AccentButton *CreateOrderScreen::makeSubmitButton(const QString &name, ProgressRing *&ring)
{
    auto *button = new AccentButton;
    button->setObjectName(name);
    button->setBodyHeight(40);
    // A child of the button but in no layout, so `refreshSubmit` has to position it by hand.
    ring = new ProgressRing(16, 2, palette::white, 1400, button);
    ring->setObjectName(name + QStringLiteral("-ring"));
    ring->hide();
    return button;
}

QWidget *CreateOrderScreen::buildCartPanel()
{
    m_cartPanel = new QFrame;
    // The style below selects by this name and so leaves the labels inside the panel without a
    // border.
    m_cartPanel->setObjectName(QStringLiteral("cart-panel"));
    m_cartPanel->setFixedWidth(340);
    m_cartPanel->setStyleSheet(QStringLiteral("#cart-panel { background: white; border: 1.5px solid #E4ECEA; "
                                              "border-radius: 16px; }"));
    auto *column = new QVBoxLayout(m_cartPanel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(namedIconPixmap(QStringLiteral("shopping_cart"), 20, palette::brandTeal, devicePixelRatioF()));
    head->addWidget(icon);
    m_panelTitle = plainLabel(counterPick(m_container, "Tạo đơn", "Create order"), 16, 700, palette::ink);
    head->addWidget(m_panelTitle);
    head->addStretch(1);
    column->addLayout(head);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    m_cartLinesBox = new QWidget;
    m_cartLinesBox->setObjectName(QStringLiteral("cart-lines"));
    m_cartLines = new QVBoxLayout(m_cartLinesBox);
    m_cartLines->setContentsMargins(0, 0, 0, 0);
    m_cartLines->setSpacing(8);
    scroll->setWidget(m_cartLinesBox);
    m_cartLinesBox->setAutoFillBackground(false);  // setWidget turned it on
    column->addWidget(scroll, 1);
    column->addWidget(counterDivider());

    auto *total = new QHBoxLayout;
    m_panelTotalLabel = plainLabel(counterPick(m_container, "Tổng cộng", "Total"), 15, 400, palette::muted);
    total->addWidget(m_panelTotalLabel);
    total->addStretch(1);
    // A zero amount holds the place until `renderCart` writes the real total.
    m_panelTotal = plainLabel(formatMoney(qint64(0)), 18, 700, palette::ink);
    m_panelTotal->setObjectName(QStringLiteral("cart-total"));
    total->addWidget(m_panelTotal);
    column->addLayout(total);
    m_panelSubmit = makeSubmitButton(QStringLiteral("create-order-submit"), m_panelRing);
    m_panelSubmit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_panelSubmit);
    return m_cartPanel;
}

QWidget *CreateOrderScreen::buildBottomBar()
{
    m_bottomBar = new QFrame;
    m_bottomBar->setObjectName(QStringLiteral("cart-bar"));
    m_bottomBar->setStyleSheet(QStringLiteral("#cart-bar { background: white; border-top: 1px solid #E4ECEA; }"));
    // A plain box layout and not a horizontal one, since `applyWidth` turns it between a row and a
    // column.
    m_barLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_bottomBar);
    m_barLayout->setContentsMargins(12, 10, 12, 10);
    m_barLayout->setSpacing(10);
    auto *totalBox = new QWidget;
    auto *total = new QHBoxLayout(totalBox);
    total->setContentsMargins(0, 0, 0, 0);
    m_barTotalLabel = plainLabel(counterPick(m_container, "Tổng cộng", "Total"), 15, 400, palette::muted);
    total->addWidget(m_barTotalLabel);
    total->addStretch(1);
    m_barTotal = plainLabel(formatMoney(qint64(0)), 18, 700, palette::ink);
    m_barTotal->setObjectName(QStringLiteral("cart-bar-total"));
    total->addWidget(m_barTotal);
    m_barLayout->addWidget(totalBox, 1);
    m_barSubmit = makeSubmitButton(QStringLiteral("create-order-submit-bar"), m_barRing);
    m_barLayout->addWidget(m_barSubmit);
    return m_bottomBar;
}

// Follows the last width applied: the panel's button on a wide page, the bar's on a narrow one.
AccentButton *CreateOrderScreen::submitButton() const
{
    return m_wide ? m_panelSubmit : m_barSubmit;
}

// An empty id stands for all categories. Pressing the pill that is already chosen returns early,
// so the dishes are not rebuilt and keep their scroll position.
void CreateOrderScreen::selectCategory(const QString &categoryId)
{
    if (m_categoryId == categoryId)
        return;
    m_categoryId = categoryId;
    renderCategories();
    renderItems();
}

void CreateOrderScreen::renderCategories()
{
    // The deletion is put off because this may run from inside the click of one of these pills,
    // through `selectCategory`.
    for (ChoicePill *chip : std::as_const(m_chips))
        chip->deleteLater();
    m_chips.clear();
    if (m_chipNote)
        m_chipNote->deleteLater();
    m_chipNote = nullptr;
    // Clears the layout items, among them the stretch at the end, which would otherwise pile up
    // with each render. The widgets are not deleted by this.
    while (m_chipRow->count() > 0)
        delete m_chipRow->takeAt(0);

    // Present even while the categories are loading or have failed, so the full dish list can be
    // reached without them.
    auto *all = new ChoicePill(counterPick(m_container, "Tất cả", "All"), m_categoryId.isEmpty(),
                               [this] { selectCategory(QString()); }, true);
    all->setObjectName(QStringLiteral("category-chip-all"));
    m_chips.append(all);
    m_chipRow->addWidget(all);
    // A list that is at hand is shown whatever the loading or error state says, so a reload does
    // not make the pills vanish.
    if (m_categories.value) {
        for (const MenuCategory &category : *m_categories.value) {
            if (!category.isActive())
                continue;
            // A copy for the click handler, which runs long after the loop variable is gone and
            // perhaps after the list was replaced.
            const QString id = category.id;
            auto *chip = new ChoicePill(category.name, m_categoryId == id, [this, id] { selectCategory(id); }, true);
            chip->setObjectName(QStringLiteral("category-chip-") + id);
            m_chips.append(chip);
            m_chipRow->addWidget(chip);
        }
    } else {
        // An error during a new attempt still reads as loading; the failure note waits until that
        // attempt has ended.
        const bool failed = m_categories.error && !m_categories.isLoading;
        auto *note = new StatusChip(failed ? counterPick(m_container, "Không tải được danh sách", "Couldn't load the list")
                                           : counterPick(m_container, "Đang tải…", "Loading…"),
                                    ChipTone::neutral);
        note->setObjectName(QStringLiteral("category-chips-note"));
        m_chipNote = note;
        m_chipRow->addWidget(note);
    }
    m_chipRow->addStretch(1);
}

void CreateOrderScreen::renderItems()
{
    // Also the path for a change of category: the data is the same then, but it goes through the
    // view once more so the face can be built with the new filter.
    m_itemsView->setValue(m_items);
}

QWidget *CreateOrderScreen::buildItemsFace(const QList<MenuItem> &items)
{
    QList<QWidget *> cards;
    for (const MenuItem &item : items) {
        // With no category chosen every active dish passes. Otherwise the ids must match, so a
        // dish of another category is skipped even when active.
        if (!item.isActive() || (!m_categoryId.isEmpty() && item.categoryId != m_categoryId))
            continue;
        // The handler keeps its own copy of the dish, so a card goes on working while a newer list
        // is on its way.
        cards.append(counterItemCard(item, [this, item] { startAddFlow(item); }));
    }
    // Covers both a menu without active dishes and a category that has none.
    if (cards.isEmpty())
        return counterCentredNote(counterPick(m_container, "Chọn món", "Select items"), QStringLiteral("menu-items-empty"));
    return new CounterItemGrid(cards);
}

void CreateOrderScreen::warmOptions()
{
    if (!m_items.value)
        return;
    // Gets the whole list, not the filtered one, so changing the category needs no further
    // warm-up.
    m_warmUp->warm(m_container.read(currentStoreIdProvider), *m_items.value);
}

void CreateOrderScreen::startAddFlow(const MenuItem &item)
{
    // The page goes along as the widget over which an options dialog can open.
    m_container.notifier(counterSaleProvider).tapDish(this, item);
}

void CreateOrderScreen::changeQuantity(int index, int delta)
{
    m_container.notifier(counterSaleProvider).stepLine(index, delta);
}

// Rebuilds all cart lines and both totals from `m_cart`. Nothing is updated in place, so the line
// indexes held by the steppers match the cart that was last rendered.
void CreateOrderScreen::renderCart()
{
    // Lines go later: the stepper that changed the cart is still running
    // its own click.
    for (QWidget *old : m_cartLinesBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hidden at once, or the old lines would be seen over the new ones until the event loop
        // deletes them.
        old->hide();
        // The new lines reuse names such as `cart-line-0`. Clearing the old ones keeps a lookup by
        // name from finding a line that is about to be deleted.
        old->setObjectName(QString());
        old->deleteLater();
    }
    // Deletes the layout items alone; the line widgets were already handed to `deleteLater` above.
    while (m_cartLines->count() > 0)
        delete m_cartLines->takeAt(0);
    if (m_cart.isEmpty()) {
        m_cartLines->addWidget(counterCentredNote(counterPick(m_container, "Chưa chọn món nào", "No items selected yet"),
                                                  QStringLiteral("cart-empty")),
                               1);
    } else {
        for (int i = 0; i < m_cart.size(); ++i) {
            const CartLine &line = m_cart.at(i);
            if (i > 0)
                m_cartLines->addWidget(counterDivider());
            auto *box = new QWidget;
            box->setObjectName(QStringLiteral("cart-line-%1").arg(i));
            auto *row = new QHBoxLayout(box);
            row->setContentsMargins(0, 4, 0, 4);
            row->setSpacing(8);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel *name = plainLabel(line.name, 14, 600, palette::ink);
            name->setWordWrap(true);
            name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(name);
            if (!line.options.isEmpty()) {
                QStringList names;
                for (const CartOption &option : line.options)
                    names << option.name;
                QLabel *options = plainLabel(names.join(QStringLiteral(", ")), 12, 400, palette::muted);
                options->setWordWrap(true);
                options->setObjectName(QStringLiteral("cart-line-options"));
                texts->addWidget(options);
            }
            QLabel *price = plainLabel(formatMoney(cartLinePrice(line)), 13, 600, palette::ink);
            price->setObjectName(QStringLiteral("cart-line-price"));
            texts->addWidget(price);
            row->addLayout(texts, 1);
            // The stepper reports the new quantity, while the sale wants the change. From 2, a
            // press on plus reports 3 and passes +1, and a press on minus reports 1 and passes -1.
            // The captured value stays right because a changed cart builds a new stepper.
            const int quantity = line.quantity;
            auto *stepper = new QuantityStepper(quantity, [this, i, quantity](int next) {
                changeQuantity(i, next - quantity);
            });
            stepper->setObjectName(QStringLiteral("cart-line-stepper"));
            row->addWidget(stepper, 0, Qt::AlignVCenter);
            m_cartLines->addWidget(box);
        }
        // Takes up the space left over, so a few lines stay at the top of the panel.
        m_cartLines->addStretch(1);
    }
    const QString total = formatMoney(cartTotalOf(m_cart));
    m_panelTotal->setText(total);
    m_barTotal->setText(total);
    refreshSubmit();
}

// Brings both submit buttons in line with the cart and the busy state. It has to run after a
// change to either, and again after a resize while busy.
void CreateOrderScreen::refreshSubmit()
{
    const int count = cartCountOf(m_cart);
    QString label = counterPick(m_container, "Tạo đơn", "Create order");
    // With a count of 3 the button reads "Create order · 3"; an empty cart gets the bare label.
    if (count >= 1)
        label += QStringLiteral(" · ") + QString::number(count);
    const bool enabled = !m_cart.isEmpty() && !m_busy;
    const std::pair<AccentButton *, ProgressRing *> pairs[] = {{m_panelSubmit, m_panelRing}, {m_barSubmit, m_barRing}};
    for (const auto &[button, ring] : pairs) {
        // While busy the text makes room for the ring, but the semantic label stays, so the button
        // keeps its name for assistive tools.
        button->setText(m_busy ? QString() : label);
        button->setSemanticLabel(label);
        ring->setVisible(m_busy);
        // Centres the 16 pixel ring: a button 120 wide and 40 high puts it at 52, 12.
        if (m_busy)
            ring->move((button->width() - 16) / 2, (button->height() - 16) / 2);
        // The handler is what switches the button on and off. An empty one makes a press do
        // nothing, so an empty cart or a sale under way cannot be submitted from here.
        if (enabled)
            button->setOnPressed([this] { submit(); });
        else
            button->setOnPressed({});
    }
}

void CreateOrderScreen::submit()
{
    // Passes the press to the shared sale, which holds the send function given to it by `attach`.
    // The result returns through the watches on the cart and the sale.
    m_container.notifier(counterSaleProvider).submit();
}

void CreateOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Chooses between panel and bar and sets the bar's direction. It can be called repeatedly, as it
// derives everything from the current width and not from the previous state.
void CreateOrderScreen::applyWidth()
{
    m_wide = width() >= counterWideWidth;
    m_cartPanel->setVisible(m_wide);
    m_bottomBar->setVisible(!m_wide);
    // The bar spans the menu column: the page less its side margins.
    const int barWidth = width() - 40;
    // A page 520 wide leaves a bar of exactly 480 and one row; at 519 the bar has 479 and the
    // button moves below the total.
    const bool oneRow = barWidth >= counterBarRowWidth;
    m_barLayout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Below the row width the button spans the bar under the total.
    m_barSubmit->setSizePolicy(oneRow ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A visible ring was placed for the old size of its button, so it has to be centred again.
    // When idle the ring is hidden and this can be skipped.
    if (m_busy)
        refreshSubmit();
}

}  // namespace quoven
