/*
 * Connects the inventory provider and the shared search text to the list's faces. Typed text goes
 * to the shared provider, and the watch on it brings it back to m_query, the search field and the
 * items view. Loading, failure and data faces come from m_view, which is bound to the provider
 * last. The page's own search field is shown or hidden by the width of the whole window, which an
 * event filter follows.
 */
#include "menu/ui/InventoryList.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "menu/InventoryProviders.h"
#include "menu/ui/InventoryItemsView.h"
#include "menu/ui/InventoryTable.h"
#include "menu/ui/InventoryTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/SearchField.h"
#include "ui/Skeletons.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

InventorySkeleton::InventorySkeleton(QWidget *parent)
    : QWidget(parent)
    , m_table(new SkeletonTable(7, 92, inventoryColumnFlexes, QMargins(0, 0, 0, 0)))
    , m_cards(new SkeletonCardList(6, 96, QMargins(0, 0, 0, 0)))
{
    setObjectName(QStringLiteral("inventory-skeleton"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_table);
    box->addWidget(m_cards);
    m_table->hide();
}

bool InventorySkeleton::showsTable() const
{
    // isHidden() tells what resizeEvent() chose even while a parent is not shown yet; isVisible()
    // would be false then.
    return !m_table->isHidden();
}

void InventorySkeleton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same limit as the table layout in InventoryItemsView, so the placeholder has the form of
    // the data that replaces it.
    const bool table = event->size().width() >= 900;
    m_table->setVisible(table);
    m_cards->setVisible(!table);
}

InventoryList::InventoryList(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("inventory-list"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The callbacks below keep this pointer, so the container has to outlive the list.
    ProviderContainer *c = &container;
    const StateProvider<QString> *shared = m_settings.searchText;
    // Read before the view is made, so that the first data face is already narrowed.
    if (shared)
        m_query = container.read(*shared);
    SearchField::Settings search;
    search.placeholder = inventoryText(texts, "Tìm nguyên liệu...", "Search ingredients...");
    search.onChanged = [c, shared](const QString &text) {
        if (shared)
            c->notifier(*shared).set(text.trimmed());
    };
    m_search = new SearchField(search);
    m_search->setObjectName(QStringLiteral("inventory-search"));
    // Stays hidden until followWindowWidth() knows a width.
    m_search->hide();
    column->addWidget(m_search);

    AsyncViewSettings faces;
    faces.fallbackErrorText = inventoryText(texts, "Đã có lỗi xảy ra", "Something went wrong");
    faces.loadingPlaceholder = [] { return new InventorySkeleton; };
    faces.onRetry = [c] { c->invalidate(inventoryItemsProvider); };
    const std::function<void(const InventoryItem &)> open = m_settings.openItem;
    // The builder reads m_query when it runs, so data that arrives after a search or a retry
    // starts with the current text.
    m_view = asyncValueView<QList<InventoryItem>>(
        container.read(inventoryItemsProvider),
        [this, texts, open](const QList<InventoryItem> &items, bool) -> QWidget * {
            return new InventoryItemsView(items, texts, m_query, open);
        },
        loadViewSettings(texts, std::move(faces)));
    m_view->setObjectName(QStringLiteral("inventory-view"));
    column->addWidget(m_view, 1);

    if (shared) {
        watch(this, container, *shared, [this](const QString &text) {
            // Kept even while no items view exists, for the next data face to use.
            m_query = text;
            // The one search text, whichever box typed it.
            m_search->showSharedText(text);
            if (InventoryItemsView *items = itemsView())
                items->setQuery(text);
        });
    }
    bindAsyncValue<QList<InventoryItem>>(m_view, container, inventoryItemsProvider);
}

InventoryItemsView *InventoryList::itemsView() const
{
    // Gives null while the view shows a loading or failure face, so callers must check.
    return qobject_cast<InventoryItemsView *>(m_view->face());
}

void InventoryList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWindowWidth();
}

bool InventoryList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        followWindowWidth();
    // The base result lets the event go on to the window.
    return QWidget::eventFilter(watched, event);
}

void InventoryList::followWindowWidth()
{
    QWidget *top = window();
    // The list may be moved into another window, or be its own until it is placed, so the filter
    // moves along. If the list is itself the window, resizeEvent() already covers it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top && top != this)
            top->installEventFilter(this);
    }
    // The page's own box only where the shell shows none of its own.
    const int windowWidth = top ? top->width() : width();
    // Window and list widths can differ: in a window of 1000 a list of 700 shows cards, yet this
    // field stays hidden.
    m_search->setVisible(windowWidth < 900);
}

}  // namespace quoven
