/*
 * Builds the inventory page and keeps its header in step with the items provider. The constructor
 * nests header and list in one body, hands that to the scaffold and then watches the items, whose
 * value sets the low-stock chip. A resize resets the side margins and rebuilds the action buttons
 * when the width crosses 600 px. Presses and the restock flow reach the page through a QPointer,
 * as they may outlast it. Its destruction queues the clearing of the shared search text.
 */
#include "menu/ui/InventoryScreen.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "menu/InventoryProviders.h"
#include "menu/ui/InventoryList.h"
#include "menu/ui/InventoryRoundButton.h"
#include "menu/ui/InventoryTexts.h"
#include "menu/ui/NewIngredientDialog.h"
#include "menu/ui/StockMovementDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/PageInsets.h"
#include "ui/PageScaffold.h"
#include "ui/StatusChip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

namespace {

// Free, with its arguments by value, rather than a coroutine lambda.
QCoro::Task<> restockFlow(QPointer<InventoryScreen> self, ProviderContainer *container)
{
    // Named before the co_await: GCC 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<> flow = openRestockDialog(QPointer<QWidget>(self.data()), container);
    // The page may be destroyed while this waits; the QPointer then reads null and there is no
    // flag left to reset.
    co_await std::move(flow);
    if (self)
        self->restockFlowEnded();
}

// The limits belong to the wider side: 599 gives 16, 600 gives 24, 899 gives 24 and 900 gives 32.
int sideMarginFor(int width)
{
    if (width >= 900)
        return 32;
    return width >= 600 ? 24 : 16;
}

}  // namespace

InventoryScreen::InventoryScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("inventory-screen"));
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    // Starting values; applyMargins replaces the sides at each resize and keeps the 12 above and
    // 16 below.
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    // Under the shell's floating header the page starts below it; the list
    // scrolls in its own card under the header row, not under the header.
    followPageTopInsetAbove(m_body);

    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("inventory-header"));
    m_headerLine = new QHBoxLayout(m_header);
    m_headerLine->setContentsMargins(0, 0, 0, 0);
    m_headerLine->setSpacing(10);
    m_lowBox = new QWidget;
    auto *lowLine = new QHBoxLayout(m_lowBox);
    lowLine->setContentsMargins(0, 0, 0, 0);
    m_headerLine->addWidget(m_lowBox);
    m_headerLine->addStretch(1);
    m_actionsLine = new QHBoxLayout;
    m_actionsLine->setSpacing(10);
    m_headerLine->addLayout(m_actionsLine);
    column->addWidget(m_header);

    InventoryList::Settings list;
    list.searchText = m_settings.searchText;
    ProviderContainer *c = &container;
    const QPointer<InventoryScreen> self(this);
    list.openItem = [self, c](const InventoryItem &item) {
        if (self)
            openAdjustStockDialog(self, *c, item);
    };
    m_list = new InventoryList(container, std::move(list));
    column->addWidget(m_list, 1);

    PageScaffold::Settings frame;
    frame.content = m_body;
    frame.padding = QMargins(0, 0, 0, 0);
    // Captures the container pointer by value and not the page, since the scaffold calls this long
    // after the constructor has returned.
    frame.onRefresh = [c]() -> QCoro::Task<> {
        c->invalidate(inventoryItemsProvider);
        co_return;
    };
    m_scaffold = new PageScaffold(container, std::move(frame));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scaffold);

    buildActions();
    // m_lowCount starts at -1, so 0 passes as a change: it is recorded and no chip is made.
    showLowCount(0);
    watch(this, container, inventoryItemsProvider, [this](const AsyncValue<QList<InventoryItem>> &value) {
        // Loading or failed counts 0; a reload keeps the count of the list shown.
        int low = 0;
        if (value.value && asyncPhaseOf(value) == AsyncPhase::data)
            low = int(std::count_if(value.value->begin(), value.value->end(), isLowStock));
        showLowCount(low);
    });
}

InventoryScreen::~InventoryScreen()
{
    // Once the page is gone the next page that filters by the shared search
    // starts unfiltered. Nothing here may fail the page's departure.
    ProviderContainer *c = &m_container;
    // The queued call runs when the members are gone, so it takes copies. The container is held as
    // a raw pointer, and the weak token tells whether it still exists.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    const std::function<void(ProviderContainer &)> clear = m_settings.clearSearchText;
    // Bound to qApp because a timer bound to this page would be dropped along with it.
    QTimer::singleShot(0, qApp, [c, alive, clear] {
        if (alive.expired() || !clear)
            return;
        // An exception must not leave a callback run by Qt's event loop.
        try {
            clear(*c);
        } catch (...) {
        }
    });
}

void InventoryScreen::openNewIngredient()
{
    openNewIngredientDialog(this, m_container);
}

void InventoryScreen::openRestock()
{
    // One flow at a time: a second press while the list loads would open a
    // second dialog once it arrives.
    if (m_restockWaiting)
        return;
    // Set before the flow starts: a flow that ended without suspending would reset the flag first,
    // and setting it afterwards would block later presses.
    m_restockWaiting = true;
    runDetached([self = QPointer<InventoryScreen>(this), c = &m_container]() { return restockFlow(self, c); },
        QStringLiteral("[menu] nhập kho"));
}

void InventoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyMargins();
    // Compares with the form built last, so going from 700 to 610 keeps the buttons and going from
    // 610 to 590 swaps them.
    if ((event->size().width() < 600) != m_round)
        buildActions();
}

void InventoryScreen::applyMargins()
{
    const int side = sideMarginFor(width());
    if (auto *column = qobject_cast<QVBoxLayout *>(m_body->layout()))
        column->setContentsMargins(side, 12, side, 16);
}

void InventoryScreen::showLowCount(int count)
{
    if (count == m_lowCount)
        return;
    m_lowCount = count;
    if (m_lowChip) {
        // deleteLater waits for the event loop; hiding at once takes the old chip out of the
        // layout, so it never stands beside its successor.
        m_lowChip->hide();
        m_lowChip->deleteLater();
        m_lowChip = nullptr;
    }
    if (count < 1)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    m_lowChip = new StatusChip(QString::number(count) + inventoryText(texts, " sắp hết", " low"), ChipTone::destructive);
    m_lowChip->setObjectName(QStringLiteral("inventory-low-count"));
    m_lowBox->layout()->addWidget(m_lowChip);
}

void InventoryScreen::buildActions()
{
    // Recorded with the build, because resizeEvent compares the new width with this form to decide
    // on a rebuild.
    m_round = width() < 600;
    // Both are null on the first build. Later the old pair is hidden first for the same reason as
    // the chip.
    for (QWidget *old : {m_add, m_restock}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    const AppLocalizations texts = appTextsOf(m_container);
    const QString addLabel = inventoryText(texts, "Thêm nguyên liệu", "Add item");
    const QString restockLabel = inventoryText(texts, "Nhập kho", "Restock");
    const QPointer<InventoryScreen> self(this);
    auto add = [self] {
        if (self)
            self->openNewIngredient();
    };
    auto restock = [self] {
        if (self)
            self->openRestock();
    };
    if (m_round) {
        m_add = new InventoryRoundButton(InventoryRoundButton::Kind::addToList, addLabel, add);
        m_restock = new InventoryRoundButton(InventoryRoundButton::Kind::plusPrimary, restockLabel, restock);
    } else {
        auto *outlined = new SecondaryButton(addLabel, add);
        outlined->setBodyHeight(44);
        m_add = outlined;
        auto *primary = new PrimaryButton(restockLabel, restock);
        primary->setIcon(AppIcon::plus);
        primary->setBodyHeight(44);
        m_restock = primary;
    }
    m_add->setObjectName(QStringLiteral("inventory-add"));
    m_restock->setObjectName(QStringLiteral("inventory-restock"));
    // The buttons are created without a parent; adding them to this line, which sits in the
    // header's layout, makes the header their owner.
    m_actionsLine->addWidget(m_add);
    m_actionsLine->addWidget(m_restock);
}

}  // namespace quoven
