/*
 * Shows what dishes take from stock, as a table of all dishes or as one dish's ingredient lines,
 * and runs the dialog that adds an ingredient to a dish. The tab holds one child at a time and
 * replaces it when a dish is opened, closed or the store changes, telling its owner through a
 * callback. The table and the dish card keep the last async values they received and rebuild their
 * widgets from those. The dialog flow loads the stock and the menu first, refuses with a message
 * when something it needs is missing, and after a save invalidates the providers behind both
 * views.
 */
#include "menu/ui/PortioningTab.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/AwaitProviderData.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/InputFormatters.h"
#include "ui/PressScaleButton.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"
#include "ui/TypeAheadSelect.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

QFrame *portioningDivider()
{
    auto *line = new QFrame;
    // With the frame shape off, the line is the style sheet's background in the palette's border
    // colour, not the platform style's own line.
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(palette::border.name()));
    return line;
}

// Makes a label for the rows and captions. With `elide` it may be narrower than its text, so a
// long name does not widen the row. Mouse events pass through it, so hovering and pressing land on
// the row behind.
QLabel *portioningLabel(const QString &text, double px, int weight, const QColor &colour, bool elide = true)
{
    QLabel *label = plainLabel(text, px, weight, colour);
    if (elide)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A label of a fixed column. A layout gives a widget whose width policy is
// Ignored no room of its own, fixed width or not, and the next column would
// be drawn over it.
void portioningColumnWidth(QLabel *label, int width)
{
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setFixedWidth(width);
}

// A table row: a light tint while hovered or pressed.
class PortioningRow final : public PressScaleButton
{
public:
    explicit PortioningRow(std::function<void()> onPressed)
    {
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        // The tint depends on the hover and press states and is painted by hand, so a change has
        // to ask for a repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At rest nothing is painted and the card's white shows through.
        if (!states().testFlag(InteractionState::hovered) && !states().testFlag(InteractionState::pressed))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::hoverFill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Keeps only digits and "." in the portioning amount.
class PortioningAmountFormatter final : public TextInputFormatter
{
public:
    // Refuses the whole edit instead of dropping the wrong characters: pasting "1,5" leaves the
    // old text as it was. Several dots do pass, so "1.2.3" can be typed; amount() turns that down.
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override
    {
        for (const QChar ch : newValue.text)
            if (!ch.isDigit() && ch != u'.')
                return oldValue;
        return newValue;
    }
};

// The scroll area takes ownership of `content` and resizes it to its own width, so the content has
// to fit sideways and scrolls up and down.
QWidget *portioningScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

QWidget *portioningCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("portioning-card"));
    // Selected by object name, because a plain QFrame rule would also reach the labels and
    // dividers inside: QLabel is a QFrame too.
    card->setStyleSheet(QStringLiteral("QFrame#portioning-card{background:white;border:1px solid %1;border-radius:14px;}")
                            .arg(palette::border.name()));
    return card;
}

}  // namespace

// Overview --------------------------------------------------------------

RecipesOverviewTab::RecipesOverviewTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                                       std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("recipes-overview-tab"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    // Made before the watches below, since their callbacks push values into it through render().
    m_view = asyncValueView<QList<RecipeOverviewItem>>(
        m_rows, [this](const QList<RecipeOverviewItem> &rows, bool) { return buildData(rows); },
        plainLoadViewSettings(t, [c] { c->invalidate(recipesOverviewProvider); }));
    column->addWidget(m_view, 1);
    if (searchText)
        watch(this, container, *searchText, [this](const QString &text) {
            // Filters the rows already held, so typing rebuilds the table without asking for
            // another load.
            m_query = foldVietnamese(text.trimmed());
            render();
        });
    watch(this, container, recipesOverviewProvider, [this](const AsyncValue<QList<RecipeOverviewItem>> &v) {
        m_rows = v;
        render();
    });
}

void RecipesOverviewTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A rebuild is needed when the layout changes between wide and narrow; other resizes are left
    // to the Qt layouts.
    if (int(isWide()) != m_wide)
        render();
}

void RecipesOverviewTab::render()
{
    // Remembers which layout is being built, for the comparison in resizeEvent().
    m_wide = int(isWide());
    if (m_view)
        m_view->setValue(m_rows);
}

// Builds one row whose whole area opens the dish. The narrow form has no ingredients column and
// puts that text under the name instead, with the same object name in both forms.
QWidget *RecipesOverviewTab::buildRow(const RecipeOverviewItem &item, bool wide)
{
    const AppLocalizations t = appTextsOf(m_container);
    QPointer<RecipesOverviewTab> self(this);
    const QString id = item.itemId;
    // Opening a dish makes the owner replace this overview while the press is still being handled,
    // so the callback holds a guard and its own copy of the id instead of a reference to the item.
    auto *row = new PortioningRow([self, id] {
        if (self && self->m_onOpen)
            self->m_onOpen(id);
    });
    row->setObjectName(QStringLiteral("recipe-row-") + item.itemId);
    row->setMinimumHeight(wide ? 92 : 64);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(12);
    auto *itemCell = new QVBoxLayout;
    itemCell->setSpacing(2);
    QLabel *name = portioningLabel(item.itemName, 14, 700, palette::ink);
    name->setObjectName(QStringLiteral("recipe-name"));
    itemCell->addWidget(name);
    const QString ingredients = recipeIngredientsText(t, item);
    if (!wide) {
        QLabel *under = portioningLabel(ingredients, 12, 400, palette::muted);
        under->setObjectName(QStringLiteral("recipe-ingredients"));
        itemCell->addWidget(under);
    }
    line->addLayout(itemCell, 3);
    if (wide) {
        QLabel *cell = portioningLabel(ingredients, 13, 400, palette::muted);
        cell->setObjectName(QStringLiteral("recipe-ingredients"));
        cell->setWordWrap(true);
        // Room for two lines of wrapped text and 2 pixels more; with a line spacing of 17 the
        // limit is 36. Longer ingredient lists are cut there, so one dish cannot stretch its row.
        cell->setMaximumHeight(cell->fontMetrics().lineSpacing() * 2 + 2);
        line->addWidget(cell, 4);
    }
    QLabel *canMake = portioningLabel(recipeCanMakeText(t, item), 13, 700, palette::ink);
    canMake->setObjectName(QStringLiteral("recipe-can-make"));
    canMake->setWordWrap(true);
    // Has to come after portioningLabel(), whose Ignored width policy it replaces.
    portioningColumnWidth(canMake, wide ? 150 : 100);
    line->addWidget(canMake);
    const RecipeStatusLook look = recipeStatus(t, item);
    auto *statusCell = new QWidget;
    statusCell->setFixedWidth(wide ? 130 : 108);
    // The cell covers part of the row, so it lets the mouse through for the press to reach the
    // row.
    statusCell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *statusLine = new QHBoxLayout(statusCell);
    statusLine->setContentsMargins(0, 0, 0, 0);
    // Pushes the chip to the right edge, under the right-aligned caption of its column.
    statusLine->addStretch(1);
    auto *chip = new StatusChip(look.text, look.tone, std::nullopt, true);
    chip->setObjectName(QStringLiteral("recipe-status"));
    statusLine->addWidget(chip);
    line->addWidget(statusCell);
    row->setContent(content);
    return row;
}

// Chooses between two empty screens and the table, and returns a new widget tree for the async
// view. The width is read once, so the header and the rows of one build use the same layout.
QWidget *RecipesOverviewTab::buildData(const QList<RecipeOverviewItem> &rows)
{
    const AppLocalizations t = appTextsOf(m_container);
    if (rows.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có món nào"), QStringLiteral("No menu items yet")),
                                     AppIcon::list);
        empty->setObjectName(QStringLiteral("recipes-empty"));
        return empty;
    }
    const QList<RecipeOverviewItem> shown = filterRecipesOverview(rows, m_query);
    // Dishes exist but the search matches none, so the message differs from the one for an empty
    // menu.
    if (shown.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không tìm thấy kết quả"), QStringLiteral("No results found")),
                                     AppIcon::search, true);
        empty->setObjectName(QStringLiteral("recipes-no-results"));
        return empty;
    }
    const bool wide = isWide();
    auto *holder = new QWidget;
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(wide ? 32 : 16, 16, wide ? 32 : 16, 24);
    QWidget *card = portioningCard();
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(0, 8, 0, 8);
    box->setSpacing(0);
    // The header and the rows are separate layouts. They line up because both use margins of 16, a
    // spacing of 12, stretch factors of 3 and 4, and the same fixed widths: 150 or 100, then 130
    // or 108. A change here has to be made in buildRow() as well.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(12);
    auto caption = [](const QString &text) {
        QLabel *label = portioningLabel(text, 12, 700, palette::muted);
        return label;
    };
    header->addWidget(caption(pickText(t, QStringLiteral("Món"), QStringLiteral("Item"))), 3);
    if (wide)
        header->addWidget(caption(pickText(t, QStringLiteral("Nguyên liệu tiêu hao / 1 phần"),
                                           QStringLiteral("Ingredients / serving"))),
                          4);
    QLabel *canMake = caption(pickText(t, QStringLiteral("Còn làm được"), QStringLiteral("Can make")));
    portioningColumnWidth(canMake, wide ? 150 : 100);
    header->addWidget(canMake);
    QLabel *status = caption(pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status")));
    portioningColumnWidth(status, wide ? 130 : 108);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(status);
    box->addLayout(header);
    box->addWidget(portioningDivider());
    for (int i = 0; i < shown.size(); ++i) {
        // The full-width divider under the header already sits above the first row, so the inset
        // ones start with the second.
        if (i > 0) {
            auto *inset = new QHBoxLayout;
            inset->setContentsMargins(16, 0, 16, 0);
            inset->addWidget(portioningDivider());
            box->addLayout(inset);
        }
        box->addWidget(buildRow(shown[i], wide));
    }
    outer->addWidget(card);
    // Takes up the spare height, so a short table stays at the top instead of being stretched.
    outer->addStretch(1);
    return portioningScroll(holder);
}

// One dish's recipe --------------------------------------------------------

ItemRecipeCard::ItemRecipeCard(ProviderContainer &container, QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_itemId(std::move(itemId))
{
    setObjectName(QStringLiteral("item-recipe-card"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    const QString id = m_itemId;
    // Both watches below write straight into m_view, without a null test, so it has to exist
    // before they are registered.
    m_view = asyncValueView<QList<MenuItemRecipeLine>>(
        m_lines, [this](const QList<MenuItemRecipeLine> &lines, bool) { return buildData(lines); },
        plainLoadViewSettings(t, [c, id] { c->invalidate(itemRecipesProvider(id)); }));
    column->addWidget(m_view, 1);
    // The menu list supplies the dish's name and the recipe provider its lines. Whichever arrives
    // redraws the card with the last value of the other.
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_items = v;
        m_view->setValue(m_lines);
    });
    watch(this, container, itemRecipesProvider(m_itemId), [this](const AsyncValue<QList<MenuItemRecipeLine>> &v) {
        m_lines = v;
        m_view->setValue(m_lines);
    });
}

// Looks the name up in the menu list on each build. It is empty while the list is loading, when it
// failed, or when the dish is not in it; the heading then shows its prefix alone.
QString ItemRecipeCard::itemName() const
{
    if (m_items.hasValue())
        for (const MenuItem &item : *m_items.value)
            if (item.id == m_itemId)
                return item.name;
    return {};
}

// Builds the card for the loaded lines. An empty recipe is not a separate screen: the heading
// stays, with a warning chip in place of the count and a note where the lines would be.
QWidget *ItemRecipeCard::buildData(const QList<MenuItemRecipeLine> &lines)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *holder = new QWidget;
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 24);
    QWidget *card = portioningCard();
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(10);
    auto *heading = new QHBoxLayout;
    QLabel *title = portioningLabel(pickText(t, QStringLiteral("Công thức: "), QStringLiteral("Recipe: ")) + itemName(),
                                    16, 700, palette::ink);
    title->setObjectName(QStringLiteral("item-recipe-title"));
    heading->addWidget(title, 1);
    auto *chip = lines.isEmpty()
                     ? new StatusChip(pickText(t, QStringLiteral("Thiếu công thức"), QStringLiteral("Missing recipe")),
                                      ChipTone::warning, std::nullopt, true)
                     : new StatusChip(QString::number(lines.size())
                                          + pickText(t, QStringLiteral(" nguyên liệu"), QStringLiteral(" ingredients")),
                                      ChipTone::primary, std::nullopt, true);
    chip->setObjectName(QStringLiteral("item-recipe-count"));
    heading->addWidget(chip);
    box->addLayout(heading);
    if (lines.isEmpty()) {
        QLabel *empty = plainLabel(pickText(t, QStringLiteral("Chưa có nguyên liệu"), QStringLiteral("No ingredients yet")),
                                   13, 400, palette::muted);
        empty->setObjectName(QStringLiteral("item-recipe-empty"));
        empty->setAlignment(Qt::AlignCenter);
        box->addWidget(empty);
    } else {
        box->addWidget(portioningDivider());
        auto *captions = new QHBoxLayout;
        captions->addWidget(portioningLabel(pickText(t, QStringLiteral("Nguyên liệu"), QStringLiteral("Ingredient")), 12,
                                            700, palette::muted),
                            1);
        QLabel *amount = portioningLabel(pickText(t, QStringLiteral("Định lượng / phần"), QStringLiteral("Amount / serving")),
                                         12, 700, palette::muted);
        // The same 108 as the amounts below, so the caption stands over its column.
        portioningColumnWidth(amount, 108);
        captions->addWidget(amount);
        box->addLayout(captions);
        for (const MenuItemRecipeLine &line : lines) {
            // Drawn before each line, so it also separates the first one from the captions.
            box->addWidget(portioningDivider());
            auto *row = new QHBoxLayout;
            QLabel *name = portioningLabel(line.inventoryItemName, 14, 400, palette::ink);
            name->setObjectName(QStringLiteral("item-recipe-line-name"));
            row->addWidget(name, 1);
            QLabel *qty = plainLabel(receivedQuantityText(line.quantityRequired, line.quantityIsReal) + QStringLiteral(" ")
                                         + line.inventoryItemUnit,
                                     14, 600, palette::ink);
            qty->setObjectName(QStringLiteral("item-recipe-line-amount"));
            // The column does not grow with its text, so a long amount or unit wraps onto another
            // line.
            qty->setWordWrap(true);
            qty->setFixedWidth(108);
            row->addWidget(qty);
            box->addLayout(row);
        }
    }
    outer->addWidget(card);
    outer->addStretch(1);
    return portioningScroll(holder);
}

// The tab --------------------------------------------------------------------

PortioningTab::PortioningTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                             std::function<void(std::optional<QString>)> onSelect, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_searchText(searchText)
    , m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("portioning-tab"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    // A store switch goes back to the overview of the new store.
    watch(this, container, currentStoreIdProvider, [this](const QString &storeId) {
        // A repeated report of the same store keeps the open dish. The test on m_shown makes sure
        // the first report builds a view even if its id equals the stored one.
        const bool changed = storeId != m_storeId;
        m_storeId = storeId;
        if (changed || !m_shown)
            setOpenItem(std::nullopt);
    });
}

// The one place that switches views: no id shows the overview, an id shows that dish. The row
// callback, the back link and the store watch all go through it, so m_openItem, the shown widget
// and the owner's idea of the open dish change together.
void PortioningTab::setOpenItem(std::optional<QString> itemId)
{
    m_openItem = std::move(itemId);
    // The call can come from a row or a link inside the old view, so that view must not be deleted
    // on the spot. It is hidden at once, which takes it out of the layout, and deleted once
    // control is back in the event loop.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    QPointer<PortioningTab> self(this);
    if (!m_openItem) {
        // A new overview is built each time, so returning from a dish does not restore the scroll
        // position. The search provider is handed over again, which lets the new table follow the
        // shell's text.
        m_shown = new RecipesOverviewTab(m_container, m_searchText, [self](const QString &id) {
            if (self)
                self->setOpenItem(id);
        });
    } else {
        const AppLocalizations t = appTextsOf(m_container);
        auto *view = new QWidget;
        view->setObjectName(QStringLiteral("item-recipe-view"));
        auto *column = new QVBoxLayout(view);
        column->setContentsMargins(24, 12, 24, 0);
        auto *backLine = new QHBoxLayout;
        auto *back = new TextLinkButton(QStringLiteral("← ") + pickText(t, QStringLiteral("Tất cả món"), QStringLiteral("All items")),
                                        [self] {
                                            if (self)
                                                self->setOpenItem(std::nullopt);
                                        });
        back->setObjectName(QStringLiteral("item-recipe-back"));
        backLine->addWidget(back);
        backLine->addStretch(1);
        column->addLayout(backLine);
        // Gets its own copy of the id, so it does not depend on m_openItem, which the next switch
        // overwrites.
        column->addWidget(new ItemRecipeCard(m_container, *m_openItem), 1);
        m_shown = view;
    }
    m_column->addWidget(m_shown, 1);
    // Told last, when the new view is already in place. No value means the overview is showing. If
    // the store watch reports during construction, the callback runs then too.
    if (m_onSelect)
        m_onSelect(m_openItem);
}

// Add portioning ---------------------------------------------------------------

namespace {

// The form inside the dialog. Opened for one dish, it leaves out the dish picker and keeps that
// id; otherwise it offers both pickers. Its Add button belongs to the dialog's action row and is
// handed in through setButtons(), after which refresh() enables it according to the amount.
class AddPortioningBody final : public QWidget
{
public:
    AddPortioningBody(DialogRoute &route, ProviderContainer &container, std::optional<QString> openItemId,
                      const QList<MenuItem> &items, const QList<InventoryItem> &inventory)
        : m_route(&route)
        , m_container(&container)
        , m_texts(appTextsOf(container))
        , m_inventory(inventory)
        , m_itemId(openItemId.value_or(QString()))
        , m_fixedItem(openItemId.has_value())
    {
        setObjectName(QStringLiteral("add-portioning-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        const QString hint = pick("Gõ để tìm...", "Type to search...");
        const QString noMatch = pick("Không có mục nào khớp", "No matching entries");
        // The dialog opens on the first dish and the first ingredient, so
        // "Add ingredient" always has both to send.
        if (!m_fixedItem && !items.isEmpty())
            m_itemId = items.first().id;
        if (!inventory.isEmpty())
            m_ingredientId = inventory.first().id;
        if (!m_fixedItem) {
            TypeAheadSelect::Settings dish;
            // The id is the entry's value and the name just its text, so two dishes with the same
            // name stay apart.
            for (const MenuItem &item : items)
                dish.items.append({item.id, item.name});
            dish.selected = m_itemId;
            dish.label = pick("Món", "Item");
            dish.placeholder = hint;
            dish.noMatchText = noMatch;
            dish.onChanged = [this](const QVariant &v) {
                m_itemId = v.toString();
                refresh();
            };
            auto *select = new TypeAheadSelect(dish);
            select->setObjectName(QStringLiteral("portioning-item-select"));
            column->addWidget(select);
        }
        TypeAheadSelect::Settings ingredient;
        // The unit is part of the entry, so ingredients that share a name but not a unit can be
        // told apart while picking.
        for (const InventoryItem &item : inventory)
            ingredient.items.append({item.id, item.name + QStringLiteral(" (") + item.unit + QStringLiteral(")")});
        ingredient.selected = m_ingredientId;
        ingredient.label = pick("Nguyên liệu", "Ingredient");
        ingredient.placeholder = hint;
        ingredient.noMatchText = noMatch;
        ingredient.onChanged = [this](const QVariant &v) {
            m_ingredientId = v.toString();
            // The amount is counted in the ingredient's unit, so the unit field has to follow the
            // new pick.
            refreshUnit();
            refresh();
        };
        auto *ingredientSelect = new TypeAheadSelect(ingredient);
        ingredientSelect->setObjectName(QStringLiteral("portioning-ingredient-select"));
        column->addWidget(ingredientSelect);
        m_fields = new QHBoxLayout;
        m_fields->setSpacing(10);
        AppTextFieldSettings amount;
        amount.label = pick("Định lượng mỗi món", "Amount per item");
        // A valid amount from the start, so the Add button is enabled when the dialog opens.
        amount.text = QStringLiteral("1");
        amount.key = QStringLiteral("portioning-amount");
        amount.inputFormatters = {std::make_shared<PortioningAmountFormatter>()};
        amount.onChanged = [this](const QString &) { refresh(); };
        m_amount = new AppTextField(amount);
        m_fields->addWidget(m_amount, 1);
        column->addLayout(m_fields);
        // Called after the amount field was added, because it appends the unit field to the same
        // row and the unit belongs on the right.
        refreshUnit();
    }

    // The button is made after the form, since its press calls submit(). Until it arrives here,
    // refresh() has nothing to update; the call at once gives it the right first state.
    void setButtons(PrimaryButton *add) { m_add = add; refresh(); }

    // The amount as sent: a whole number or a decimal; none when it is not
    // a plain non-negative number above 0.
    std::optional<QJsonValue> amount() const
    {
        const QString text = m_amount->text().trimmed();
        // Catches texts the input formatter lets through that are not numbers: an empty field,
        // "1.2.3" and a lone dot.
        if (text.isEmpty() || text.count(u'.') > 1 || text == QStringLiteral("."))
            return std::nullopt;
        const QJsonValue value = typedQuantity(text, false);
        // Turns down "0" and "0.00". A JSON value that is not a number reads as 0 here, so it is
        // refused as well.
        if (value.toDouble() <= 0)
            return std::nullopt;
        return value;
    }

    // Sends the form's choice as one new recipe line. What the task needs is copied into locals
    // first, so the request itself does not read the form, which may close while it runs.
    void submit()
    {
        const std::optional<QJsonValue> quantity = amount();
        // The button's state follows the amount alone, so the two ids are checked here; with one
        // missing, nothing is sent.
        if (!quantity || m_itemId.isEmpty() || m_ingredientId.isEmpty())
            return;
        ProviderContainer *c = m_container;
        const QString itemId = m_itemId;
        const QString ingredientId = m_ingredientId;
        const QJsonValue sent = *quantity;
        DialogActionOptions options;
        // The container may be gone when a request still out ends (shut-down).
        options.onFinally = [c, itemId, alive = c->aliveToken()] {
            if (alive.expired())
                return;
            // The dish's card and the overview both show its recipe, so both are loaded again.
            c->invalidate(itemRecipesProvider(itemId));
            c->invalidate(recipesOverviewProvider);
        };
        QPointer<AddPortioningBody> self(this);
        const AppLocalizations texts = m_texts;
        runDetached([self, c, itemId, ingredientId, sent, texts, options]() -> QCoro::Task<> {
            // With the form already gone there is no widget to run the dialog action on, and the
            // line is not sent.
            if (!self)
                co_return;
            // A coroutine lambda keeps its captures in the lambda object, not in the coroutine
            // frame, so that object has to stay alive until the request ends.
            auto action = [c, itemId, ingredientId, sent]() -> QCoro::Task<> {
                std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
                co_await repo->addItemRecipeLine(itemId, ingredientId, sent);
            };
            QCoro::Task<> running = runDialogAction(self, texts, action, options);
            co_await std::move(running);
        }, QStringLiteral("[menu] thêm định lượng"));
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // Replaces the unit field with one for the chosen ingredient. If the id is not in the list,
    // the unit stays empty.
    void refreshUnit()
    {
        QString unit;
        for (const InventoryItem &item : m_inventory)
            if (item.id == m_ingredientId)
                unit = item.unit;
        // A fresh field per ingredient, so its text always follows the pick.
        if (m_unit) {
            // Deletion is deferred, so the old field is hidden first; otherwise it would share the
            // row with the new one for a moment.
            m_unit->hide();
            m_unit->deleteLater();
        }
        AppTextFieldSettings settings;
        settings.label = pick("Đơn vị", "Unit");
        settings.text = unit;
        // Shown for information: the unit comes from the stock item and is not part of what
        // submit() sends.
        settings.enabled = false;
        settings.key = QStringLiteral("unit-") + m_ingredientId;
        m_unit = new AppTextField(settings);
        m_fields->addWidget(m_unit, 1);
    }

    // Brings the button in line with the amount. It runs on each change of the amount or of a
    // pick, and does nothing before setButtons().
    void refresh()
    {
        if (m_add)
            m_add->setEnabled(amount().has_value());
    }

    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    AppLocalizations m_texts;
    // A copy, because units are looked up for as long as the form is open.
    QList<InventoryItem> m_inventory;
    QString m_itemId;
    QString m_ingredientId;
    // True when the form was opened for one dish; m_itemId then keeps its first value.
    bool m_fixedItem = false;
    QHBoxLayout *m_fields = nullptr;
    AppTextField *m_amount = nullptr;
    // Points at the field of the current ingredient; refreshUnit() replaces it on each pick.
    QPointer<AppTextField> m_unit;
    PrimaryButton *m_add = nullptr;
};

}  // namespace

// Loads the lists, then refuses or opens the form. The refusals come in a fixed order: stock
// failed to load, menu failed to load, stock empty, menu empty. The two about the menu are skipped
// when a dish is given, because the form then has no dish picker. The widget and the container can
// both go away during the waits, so both are tested before the dialog is built.
QCoro::Task<> openAddPortioningDialog(QWidget *context, ProviderContainer &container,
                                      std::optional<QString> openItemId, QString openItemName)
{
    QPointer<QWidget> guard(context);
    ProviderContainer *c = &container;
    // Expires with the container. The raw pointer must not be used after a wait until this has
    // been tested.
    const std::weak_ptr<bool> alive = container.aliveToken();
    QCoro::Task<std::optional<QList<InventoryItem>>> readingInventory = awaitProviderData(*c, inventoryItemsProvider);
    const std::optional<QList<InventoryItem>> inventory = co_await std::move(readingInventory);
    std::optional<QList<MenuItem>> items;
    // If the container went away during the first wait, the menu is not read, and the test below
    // ends the flow.
    if (!alive.expired()) {
        QCoro::Task<std::optional<QList<MenuItem>>> readingItems = menuItemsUnlessFailed(*c);
        items = co_await std::move(readingItems);
    }
    if (!guard || alive.expired())
        co_return;
    const AppLocalizations t = appTextsOf(*c);
    // A list that failed to load is not an empty one: say why, and offer
    // to try again.
    auto refuseFailedLoad = [c, guard, t, openItemId, openItemName](std::exception_ptr error) -> QCoro::Task<> {
        QPointer<QWidget> again = guard;
        const std::optional<QString> id = openItemId;
        const QString name = openItemName;
        // Without a stored error there is no reason to name, so a general sentence is shown.
        const QString sentence = error ? friendlyError(error, t)
                                       : pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        const std::function<void()> retry = [c, again, id, name] {
            // Both lists are dropped whichever one failed, so the reopened flow does not meet an
            // old failure in the other.
            c->invalidate(inventoryItemsProvider);
            c->invalidate(menuItemsNotifierProvider);
            // Without the widget there is nothing to open a dialog on; the lists are still marked
            // for reloading.
            if (!again)
                return;
            const std::weak_ptr<bool> alive = c->aliveToken();
            runDetached([c, alive, again, id, name]() -> QCoro::Task<> {
                // Wait for the new load first: while it runs, a reader of the
                // list still sees the failure that Retry answers.
                try {
                    QCoro::Task<QList<InventoryItem>> reloading = futureOf(*c, inventoryItemsProvider);
                    co_await std::move(reloading);
                } catch (...) {
                    // The reopened flow says so.
                }
                // Starts again from the top, so the new results go through the same refusals,
                // including this one if the load fails again.
                if (again && !alive.expired())
                    co_await openAddPortioningDialog(again, *c, id, name);
            }, QStringLiteral("[menu] mở lại thêm định lượng"));
        };
        QCoro::Task<> showing = showResultDialog(guard, t, false, sentence, retry);
        co_await std::move(showing);
    };
    if (!inventory) {
        // The awaited result says just that there is no list, so the reason is read from the
        // provider's current state.
        QCoro::Task<> refusing = refuseFailedLoad(c->read(inventoryItemsProvider).error);
        co_await std::move(refusing);
        co_return;
    }
    if (!openItemId && !items) {
        QCoro::Task<> refusing = refuseFailedLoad(c->read(menuItemsNotifierProvider).error);
        co_await std::move(refusing);
        co_return;
    }
    // Loaded correctly but empty: there is nothing to pick, so a plain message is shown, without a
    // retry action.
    if (inventory->isEmpty()) {
        const QString none = pickText(t, QStringLiteral("Chưa có nguyên liệu"), QStringLiteral("No inventory items yet"));
        QCoro::Task<> refusing = showResultDialog(guard, t, false, none);
        co_await std::move(refusing);
        co_return;
    }
    // With a given dish the menu may have failed to load; the empty list that stands in for it is
    // not used by the form.
    const QList<MenuItem> dishes = items.value_or(QList<MenuItem>());
    if (!openItemId && dishes.isEmpty()) {
        const QString none = pickText(t, QStringLiteral("Chưa có món nào"), QStringLiteral("No menu items yet"));
        QCoro::Task<> refusing = showResultDialog(guard, t, false, none);
        co_await std::move(refusing);
        co_return;
    }
    const QList<InventoryItem> stock = *inventory;
    const QString title = openItemId ? pickText(t, QStringLiteral("Thêm nguyên liệu cho "), QStringLiteral("Add an ingredient to "))
                                           + openItemName
                                     : pickText(t, QStringLiteral("Thêm định lượng"), QStringLiteral("Add portioning"));
    // Holds its data by value, so the form is built from the lists as they were checked above,
    // even if the providers change meanwhile.
    auto builder = [c, openItemId, dishes, stock, t, title](DialogRoute &route) -> QWidget * {
        auto *body = new AddPortioningBody(route, *c, openItemId, dishes, stock);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        // Form and button need each other: the press calls submit(), and the form enables or
        // disables the button. The form is therefore built first and receives the button
        // afterwards.
        auto *add = new PrimaryButton(pickText(t, QStringLiteral("Thêm nguyên liệu"), QStringLiteral("Add ingredient")),
                                      [body] { body->submit(); });
        add->setObjectName(QStringLiteral("portioning-add"));
        body->setButtons(add);
        AppDialog::Settings settings;
        settings.title = title;
        settings.content = body;
        settings.actions = {cancel, add};
        settings.maxWidth = 460;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("add-portioning-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(guard, builder);
    // The dialog's result is not used, because submit() does the saving and the reloading. The
    // wait makes this task last as long as the dialog.
    co_await std::move(showing);
}

}  // namespace quoven
