/*
 * Lays out the menu page as a row of tab pills with an optional add button above a switcher of
 * five pages, and tells the surrounding shell which title, subtitle, add action and search state
 * to show. The watched lists are stored in m_inputs, and each change asks for a shell update that
 * is put off to the next event loop turn, so several changes end in one write. Choosing a tab or
 * crossing a width band also rebuilds the top row. Where the add action appears depends on the
 * width: in the row from 600 px up, in the shell below that.
 */
#include "menu/ui/MenuScreen.h"

#include "ui/Layout.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/ui/CategoryDialogs.h"
#include "menu/ui/MenuCategoriesTab.h"
#include "menu/ui/MenuItemDialog.h"
#include "menu/ui/MenuItemsTab.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/ComingSoonPage.h"
#include "ui/IndexedSlideSwitcher.h"
#include "ui/KitGlyphs.h"
#include "ui/router/KeptChoice.h"
#include "ui/theme/Palette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The medium-width add button: a 40 px brand-gradient circle with a plus.
class CircleAddButton final : public PressScaleButton
{
public:
    CircleAddButton(const QString &tooltip, std::function<void()> onPressed)
    {
        setFixedSize(40, 40);
        setClickCursor(true);
        setToolTip(tooltip);
        setSemanticLabel(tooltip);
        setOnPressed(std::move(onPressed));
        // The hover veil is drawn from states(), so the button has to repaint whenever they
        // change.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    // Paints back to front: gradient circle, hover veil, then the plus, which keeps its full white
    // because the veil lies under it. The glyph box is centred by hand for the fixed 40 px size
    // (10 + 20 + 10), so a new size needs a new box.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, palette::gradientStart);
        g.setColorAt(1, palette::gradientEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(rect()));
        if (states().testFlag(InteractionState::hovered)) {
            QColor over = palette::slate;
            over.setAlphaF(0.08);
            p.setBrush(over);
            p.drawEllipse(QRectF(rect()));
        }
        paintKitGlyph(p, KitGlyph::add, QRectF(10, 10, 20, 20), palette::white);
    }
};

// A tab's position here is its page index in the switcher, the number in its pill's object name
// and the value kept across a rebuild. The page list in the MenuScreen constructor must follow the
// same order.
constexpr MenuTab menuTabs[menuTabCount] = {MenuTab::categories, MenuTab::items, MenuTab::groups, MenuTab::recipes,
                                            MenuTab::signature};

// A tab missing from the array gives 1, the position of the items tab.
int indexOfTab(MenuTab tab)
{
    for (int i = 0; i < menuTabCount; ++i)
        if (menuTabs[i] == tab)
            return i;
    return 1;
}

const KeptChoice keptMenuTab(QStringLiteral("menu.tab"));

}  // namespace

// m_tab has to be settled before the switcher gets its index and the top row is built, as both
// read it.
MenuScreen::MenuScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("menu-screen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_top = new QWidget;
    m_top->setObjectName(QStringLiteral("menu-top-row"));
    m_topLine = new QHBoxLayout(m_top);
    m_topLine->setSpacing(10);
    column->addWidget(m_top);

    const AppLocalizations t = appTextsOf(container);
    m_categoriesTab = new MenuCategoriesTab(container, m_settings.searchText);
    m_itemsTab = new MenuItemsTab(container, m_settings.searchText);
    // The slot bodies receive selectRecipe and may call it late, so it goes through a guarded
    // pointer and does nothing once the screen is gone.
    QPointer<MenuScreen> self(this);
    const auto selectRecipe = [self](std::optional<QString> itemId) {
        if (self)
            self->setSelectedRecipeItem(std::move(itemId));
    };
    // A slot without a body gets a placeholder page, which is handed the tab's label in both
    // languages rather than only in the current one.
    const auto slotBody = [&](const MenuTabSlot &slot, MenuTab tab, const char *icon) -> QWidget * {
        if (slot.body)
            return slot.body(container, selectRecipe);
        const QString vi = menuTabLabel(AppLocalizationsVi(), tab);
        const QString en = menuTabLabel(AppLocalizationsEn(), tab);
        return new ComingSoonPage(container, QString::fromLatin1(icon), vi, en);
    };
    QList<QWidget *> pages{m_categoriesTab, m_itemsTab, slotBody(m_settings.groups, MenuTab::groups, "tune"),
                           slotBody(m_settings.recipes, MenuTab::recipes, "checklist"),
                           slotBody(m_settings.signature, MenuTab::signature, "star")};
    m_stack = new IndexedSlideSwitcher(pages);
    m_stack->setObjectName(QStringLiteral("menu-tab-stack"));
    // Rebuilt by a language switch: the tab the owner picked stays shown.
    if (const QVariant kept = keptMenuTab.carryOver(this); kept.isValid()) {
        // An index outside the tab array is ignored and m_tab keeps its initial value.
        const int index = kept.toInt();
        if (index >= 0 && index < menuTabCount)
            m_tab = menuTabs[index];
    }
    m_stack->setIndex(indexOfTab(m_tab));
    column->addWidget(m_stack, 1);
    Q_UNUSED(t);

    // The four lists load whatever tab is shown, so every count is ready.
    watch(this, container, currentStoreIdProvider, [this](const QString &storeId) { watchGroups(storeId); });
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_inputs.items = v;
        scheduleShellUpdate();
    });
    watch(this, container, menuCategoriesNotifierProvider, [this](const AsyncValue<QList<MenuCategory>> &v) {
        m_inputs.categories = v;
        scheduleShellUpdate();
    });
    watch(this, container, recipesOverviewProvider, [this](const AsyncValue<QList<RecipeOverviewItem>> &v) {
        m_inputs.recipes = v;
        scheduleShellUpdate();
    });
    // Built for the width the widget has at this moment; resizeEvent rebuilds it if the laid-out
    // width falls in another band.
    buildTopRow();
    scheduleShellUpdate();
}

MenuScreen::~MenuScreen()
{
    // After the page is gone the header shows its own title and date again,
    // with no add button and the search on. Nothing here may fail the
    // page's departure.
    ProviderContainer *c = &m_container;
    // The timer fires after this object is destroyed and possibly after the container too, so the
    // token is tested before c is touched, and the settings are copied instead of read through
    // this.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    const Settings s = m_settings;
    // The context is qApp because a timer bound to this screen would be dropped along with it.
    QTimer::singleShot(0, qApp, [c, alive, s] {
        if (alive.expired())
            return;
        try {
            if (s.subtitle)
                c->notifier(*s.subtitle).set(std::nullopt);
            if (s.title)
                c->notifier(*s.title).set(std::nullopt);
            if (s.addAction)
                c->notifier(*s.addAction).set(AddAction());
            if (s.setPageSearchActive)
                s.setPageSearchActive(true);
        } catch (...) {
        }
    });
}

// Runs for each store id. The old subscription and the old groups are dropped before listening
// again, so one store's groups are not counted under another. An empty id leaves the groups blank
// with no listener.
void MenuScreen::watchGroups(const QString &storeId)
{
    m_storeId = storeId;
    m_groupsSub = Subscription();
    m_inputs.groups = AsyncValue<QList<OptionGroup>>{};
    if (!storeId.isEmpty()) {
        m_groupsSub = m_container.listen(
            optionGroupsProvider(storeId),
            [this](const AsyncValue<QList<OptionGroup>> &v) {
                m_inputs.groups = v;
                scheduleShellUpdate();
            },
            true);
    }
    scheduleShellUpdate();
}

// 2 from 900 px, 1 from 600 to 899 px, 0 below; 899 px, for example, is still band 1.
int MenuScreen::band() const
{
    const int w = width();
    return w >= 900 ? 2 : (w >= 600 ? 1 : 0);
}

// Points into m_settings, so the result must not outlive the screen. Null for the categories and
// items tabs, whose pages and add dialogs are built in.
const MenuTabSlot *MenuScreen::slotOf(MenuTab tab) const
{
    switch (tab) {
    case MenuTab::groups:
        return &m_settings.groups;
    case MenuTab::recipes:
        return &m_settings.recipes;
    case MenuTab::signature:
        return &m_settings.signature;
    default:
        return nullptr;
    }
}

// An empty function means the tab has nothing to add, and callers test for that before offering a
// button. The signature tab is always empty, even if its slot carries an add function.
std::function<void()> MenuScreen::tabAddAction(MenuTab tab)
{
    QPointer<MenuScreen> self(this);
    ProviderContainer *c = &m_container;
    switch (tab) {
    case MenuTab::categories:
        return [self, c] {
            if (self)
                showCategoryDialog(self, *c);
        };
    case MenuTab::items:
        return [self, c] {
            if (self)
                openMenuItemDialog(self, *c, std::nullopt);
        };
    case MenuTab::signature:
        return {};
    case MenuTab::groups:
    case MenuTab::recipes:
        break;
    }
    const MenuTabSlot *slot = slotOf(tab);
    if (!slot || !slot->add)
        return {};
    // The slot is looked up again at run time, after the check on self, since a captured slot
    // pointer would dangle once the screen is destroyed.
    return [self, tab] {
        if (!self)
            return;
        const MenuTabSlot *s = self->slotOf(tab);
        if (!s || !s->add)
            return;
        MenuAddContext context;
        context.storeId = self->m_storeId;
        // The recipe's id is passed even while the dish list is still loading or lacks that dish;
        // only the name is then left unset.
        if (tab == MenuTab::recipes && self->m_recipeItem) {
            context.recipeItemId = self->m_recipeItem;
            if (self->m_inputs.items.hasValue())
                for (const MenuItem &item : *self->m_inputs.items.value)
                    if (item.id == *self->m_recipeItem)
                        context.recipeItemName = item.name;
        }
        s->add(self, context);
    };
}

// m_tab changes first because the rebuilt row and the later shell update both read it. Choosing
// the current tab again does nothing.
void MenuScreen::setCurrentTab(MenuTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    keptMenuTab.keep(this, indexOfTab(tab));
    m_stack->setIndex(indexOfTab(tab));
    buildTopRow();
    scheduleShellUpdate();
}

void MenuScreen::setSelectedRecipeItem(std::optional<QString> itemId)
{
    m_recipeItem = std::move(itemId);
    // The add action reads the selection when it runs; the flag changes now.
    scheduleShellUpdate();
}

// The row is rebuilt only when the band changes: 880 to 910 px does it, 880 to 890 px does not.
// The shell update is asked for on every resize because the header lines depend on the exact
// width.
void MenuScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (band() != m_band)
        buildTopRow();
    scheduleShellUpdate();
}

// Starts from an empty row each time. m_pills and m_addButton point at widgets of the old row, so
// they are reset along with it, and m_band records the width band the new row was made for.
void MenuScreen::buildTopRow()
{
    m_band = band();
    const AppLocalizations t = appTextsOf(m_container);
    clearLayoutWidgets(m_topLine);
    m_pills.clear();
    m_addButton = nullptr;
    const int side = m_band == 2 ? 32 : (m_band == 1 ? 24 : 16);
    m_topLine->setContentsMargins(side, m_band == 2 ? 24 : 16, side, 0);
    // As high as the add button on every tab, with it or without: the tabs
    // below start at the same line whichever is shown. (A strut is an item
    // of the row, so it goes with the clearing above.)
    m_topLine->addStrut(minTouchTarget);

    auto *chips = new QWidget;
    chips->setAttribute(Qt::WA_TranslucentBackground);
    auto *chipLine = new QHBoxLayout(chips);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chipLine->setSpacing(10);
    QPointer<MenuScreen> self(this);
    for (MenuTab tab : menuTabs) {
        const bool selected = tab == m_tab;
        // The selected pill gets an empty callback, so pressing it does not switch tabs.
        auto *pill = new ChoicePill(menuTabLabel(t, tab), selected,
                                    selected ? std::function<void()>() : std::function<void()>([self, tab] {
                                        if (self)
                                            self->setCurrentTab(tab);
                                    }));
        pill->setObjectName(QStringLiteral("menu-tab-%1").arg(indexOfTab(tab)));
        chipLine->addWidget(pill);
        m_pills.append(pill);
    }
    chipLine->addStretch(1);
    auto *bar = new ChipBar(chips);
    bar->setObjectName(QStringLiteral("menu-tab-chips"));
    m_topLine->addWidget(bar, 1);

    const std::optional<QString> label = menuTabAddLabel(t, m_tab);
    const std::function<void()> action = tabAddAction(m_tab);
    // In band 0 the row has no button, because updateShell hands the action to the shell instead.
    if (label && action && m_band >= 1) {
        if (m_band == 2) {
            auto *button = new PrimaryButton(*label, action);
            button->setIcon(AppIcon::plus);
            button->setBodyHeight(40);
            m_addButton = button;
        } else {
            m_addButton = new CircleAddButton(*label, action);
        }
        m_addButton->setObjectName(QStringLiteral("menu-add-button"));
        m_topLine->addWidget(m_addButton);
    }
}

MenuHeaderLines MenuScreen::headerLines() const
{
    return menuHeaderLines(appTextsOf(m_container), m_tab, width(), m_inputs);
}

// The flag folds all requests made before the timer fires into one update, which reads the state
// as it is then. It is cleared before updateShell runs, so a change set off by that update can
// schedule another.
void MenuScreen::scheduleShellUpdate()
{
    if (m_shellScheduled)
        return;
    m_shellScheduled = true;
    QPointer<MenuScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_shellScheduled = false;
        self->updateShell();
    });
}

// Each holder is written only when its value differs, which spares its listeners needless notices.
// Settings that were not supplied are skipped.
void MenuScreen::updateShell()
{
    const MenuHeaderLines lines = headerLines();
    if (m_settings.subtitle) {
        auto &holder = m_container.notifier(*m_settings.subtitle);
        if (holder.state() != lines.subtitle)
            holder.set(lines.subtitle);
    }
    if (m_settings.title) {
        auto &holder = m_container.notifier(*m_settings.title);
        if (holder.state() != lines.title)
            holder.set(lines.title);
    }
    if (m_settings.addAction) {
        // Stays empty from 600 px up, which takes the action away from the shell while the top row
        // has its own button.
        AddAction wanted;
        if (band() == 0) {
            // One held action per tab, so the shell can tell it is unchanged.
            if (m_shellActionTab != m_tab || !m_shellAction) {
                // Two shared pointers are equal only if they hold the same object, so making a new
                // one on each update would look like a change every time. The held one is replaced
                // only when the tab differs or none is held.
                const std::function<void()> action = tabAddAction(m_tab);
                m_shellAction = action ? std::make_shared<const std::function<void()>>(action) : AddAction();
                m_shellActionTab = m_tab;
            }
            wanted = m_shellAction;
        }
        auto &holder = m_container.notifier(*m_settings.addAction);
        if (holder.state() != wanted)
            holder.set(wanted);
    }
    // Unlike the holders above, this is called on every update, even when the answer is the same
    // as before.
    if (m_settings.setPageSearchActive)
        m_settings.setPageSearchActive(menuPageSearchActive(m_tab, m_recipeItem.has_value()));
}

}  // namespace quoven
