/*
 * Shows the menu categories as rows to search, reorder, switch on or off and edit. Watches copy
 * the provider values into members and call render, which hands the categories to the async view;
 * the view builds its content through buildData and buildRow, and these read the width band,
 * search text and items from the members. render must therefore set m_band before it passes the
 * value on. Changes go to the categories notifier in detached tasks, and a failed one rebuilds the
 * rows and opens a dialog.
 */
#include "menu/ui/MenuCategoriesTab.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsFilter.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuScreenLines.h"
#include "menu/ui/CategoryDialogs.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/Dialogs.h"
#include "ui/DragHandle.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/LabeledSwitch.h"
#include "ui/PressScaleButton.h"
#include "ui/ReorderableList.h"
#include "ui/SearchField.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// One category line: white with a thin border, grey under the pointer,
// shrinking a little while pressed.
class CategoryRow final : public PressScaleButton
{
public:
    explicit CategoryRow(std::function<void()> onPressed)
    {
        setClickCursor(true);
        setFixedHeight(74);
        setOnPressed(std::move(onPressed));
        // The fill depends on the hover flag, so a change of state needs a repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::border, 1));
        p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
        // Half a pixel inwards puts the 1 px border on whole pixels and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

class Chevron final : public QWidget
{
public:
    // Lets the mouse through, so a press on the arrow counts as a press on the row.
    Chevron() { setFixedSize(16, 16); setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette::muted, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        QPainterPath path;
        // The tip at (11, 8) lies halfway down the 16 px box, with both ends 5 px above and below
        // it.
        path.moveTo(6, 3);
        path.lineTo(11, 8);
        path.lineTo(6, 13);
        p.drawPath(path);
    }
};

}  // namespace

MenuCategoriesTab::MenuCategoriesTab(ProviderContainer &container, const StateProvider<QString> *searchText,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("menu-categories-tab"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    SearchField::Settings search;
    search.placeholder = pickText(t, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search..."));
    // The text is stored at any width, but it filters just in band 0; in the wider bands query
    // reads the shared text, so a render would change nothing.
    search.onChanged = [this](const QString &text) {
        m_localText = text;
        if (band() == 0)
            render();
    };
    const InsetSearchLine searchLine = insetSearchLine(std::move(search), QStringLiteral("category-search"));
    m_searchBox = searchLine.box;
    m_search = searchLine.field;
    column->addWidget(m_searchBox);

    ProviderContainer *c = &container;
    // Holds the container instead of the tab, as a reload has no need of the tab.
    const auto retry = [c] {
        runDetached([c]() -> QCoro::Task<> {
            co_await c->notifier(menuCategoriesNotifierProvider).reloadMenuCategories();
        }, QStringLiteral("[menu] tải lại danh mục"));
    };
    m_view = asyncValueView<QList<MenuCategory>>(
        m_categories, [this](const QList<MenuCategory> &list, bool) { return buildData(list); },
        plainLoadViewSettings(t, retry));
    column->addWidget(m_view, 1);

    // The shared text is optional. Without it m_sharedQuery isn't written here, and typing in the
    // tab's own box is the one way to filter.
    if (searchText) {
        watch(this, container, *searchText, [this](const QString &text) {
            // Stored in band 0 as well, so that it applies as soon as the tab widens and
            // resizeEvent renders again.
            m_sharedQuery = text;
            if (band() != 0)
                render();
        });
    }
    // The items matter for the count under each name, so their arrival renders the rows again.
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_items = v;
        render();
    });
    watch(this, container, menuCategoriesNotifierProvider, [this](const AsyncValue<QList<MenuCategory>> &v) {
        m_categories = v;
        render();
    });
}

// 0 is below 600 px, 1 is 600 to 899 and 2 starts at 900.
int MenuCategoriesTab::band() const
{
    const int w = width();
    return w >= 900 ? 2 : (w >= 600 ? 1 : 0);
}

QString MenuCategoriesTab::query() const
{
    // Trimmed before use, so a text of blanks gives an empty query; buildData and moveCategory
    // take that as no search and allow reordering.
    return foldVietnamese((band() == 0 ? m_localText : m_sharedQuery).trimmed());
}

void MenuCategoriesTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_band is the band of the last render. From 650 to 850 both give 1 and the rows stay; from
    // 850 to 900 they are built anew.
    if (band() != m_band)
        render();
}

void MenuCategoriesTab::render()
{
    // A render asked for while one runs follows it instead of nesting.
    if (m_rendering) {
        m_renderAgain = true;
        return;
    }
    m_rendering = true;
    do {
        // Cleared before the members are read, so a request made during this pass survives it.
        // Several such requests lead to one further pass, which takes the newest values.
        m_renderAgain = false;
        m_band = band();
        m_searchBox->setVisible(m_band == 0);
        if (m_view)
            m_view->setValue(m_categories);
    } while (m_renderAgain);
    m_rendering = false;
}

QWidget *MenuCategoriesTab::buildRow(const MenuCategory &category)
{
    const AppLocalizations t = appTextsOf(m_container);
    ProviderContainer *c = &m_container;
    QPointer<MenuCategoriesTab> self(this);
    // The category is copied into the callbacks, so they act on the record this row was built
    // from.
    auto *row = new CategoryRow([self, c, category] {
        if (self)
            showCategoryDetailDialog(self, *c, category);
    });
    row->setObjectName(QStringLiteral("category-row-") + category.id);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(14, 0, 14, 0);
    line->setSpacing(12);
    auto *handle = new DragHandle;
    handle->setObjectName(QStringLiteral("category-handle"));
    line->addWidget(handle);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    QLabel *name = plainLabel(category.name, m_band == 2 ? 16 : 15, 700, palette::ink);
    name->setObjectName(QStringLiteral("category-name"));
    // The name's own width is ignored: a long one takes the room the line has left and can't push
    // the switch out of the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    QString sub;
    // Until the items have a value there is nothing to count, and the line tells just whether the
    // category is active.
    if (m_items.hasValue())
        sub = categoryCountLine(t, category, sellingItemCount(*m_items.value, category.id));
    else
        sub = category.isActive() ? pickText(t, QStringLiteral("Đang bán"), QStringLiteral("Active"))
                                  : pickText(t, QStringLiteral("Đã ẩn"), QStringLiteral("Hidden"));
    QLabel *count = plainLabel(sub, 12, 400, palette::muted);
    count->setObjectName(QStringLiteral("category-count"));
    count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(count);
    texts->addStretch(1);
    line->addLayout(texts, 1);
    // The new switch position is ignored; the notifier gets the category as it was when the row
    // was built.
    auto *toggle = new LabeledSwitch(category.isActive(), [self, c, category](bool) {
        runDetached([self, c, category]() -> QCoro::Task<> {
            // Carries the exception out of the catch block, so that the dialog opens after the
            // handler has ended. The tab may have gone during the wait, hence the test of self.
            std::exception_ptr failure;
            try {
                co_await c->notifier(menuCategoriesNotifierProvider).toggleCategoryStatus(category);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure && self)
                self->showFailure(failure);
        }, QStringLiteral("[menu] đổi trạng thái danh mục"));
    }, category.name);
    toggle->setObjectName(QStringLiteral("category-switch"));
    line->addWidget(toggle);
    // In band 0 the edit link and the arrow are left out to save width; pressing the row still
    // opens the details.
    if (m_band >= 1) {
        auto *edit = new TextLinkButton(pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")), [self, c, category] {
            if (self)
                showCategoryDialog(self, *c, category);
        });
        edit->setObjectName(QStringLiteral("category-edit"));
        line->addWidget(edit);
        line->addWidget(new Chevron);
    }
    row->setContent(content);
    // buildData collects the pairs from here, since the list needs the handle as well as the row.
    m_rowHandles.append({row, handle});
    return row;
}

QWidget *MenuCategoriesTab::buildData(const QList<MenuCategory> &shownCategories)
{
    // A copy, cheap through Qt's implicit sharing, which stays the same if the source list is
    // replaced while the rows are built.
    const QList<MenuCategory> categories = shownCategories;
    const AppLocalizations t = appTextsOf(m_container);
    // The two empty faces below return without a list, so the pointer must not keep the previous
    // one.
    m_list = nullptr;
    if (categories.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có danh mục nào"), QStringLiteral("No categories yet")),
                                     AppIcon::list);
        empty->setObjectName(QStringLiteral("categories-empty"));
        return empty;
    }
    const QString q = query();
    const QList<MenuCategory> shown = filterMenuCategories(categories, q);
    // Categories exist but none match, which gets its own message, apart from having no
    // categories.
    if (shown.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không tìm thấy kết quả"), QStringLiteral("No results found")),
                                     AppIcon::search);
        empty->setObjectName(QStringLiteral("categories-no-results"));
        return empty;
    }
    const int side = m_band == 2 ? 32 : (m_band == 1 ? 24 : 16);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(side, 16, side, 24);
    ReorderableList::Settings settings;
    settings.spacing = 10;
    // After the drop has returned: the new order rebuilds the list.
    settings.onMoved = [this](int from, int to) {
        // With the tab as context the queued call is dropped if the tab is destroyed first.
        QTimer::singleShot(0, this, [this, from, to] { moveCategory(from, to); });
    };
    m_list = new ReorderableList(settings);
    m_list->setObjectName(QStringLiteral("categories-list"));
    // Starts empty so that the pairs belong to this build alone; buildRow fills it in the order
    // shown.
    m_rowHandles.clear();
    for (const MenuCategory &category : shown)
        buildRow(category);
    QList<ReorderableRow> rows;
    for (const auto &[row, handle] : std::as_const(m_rowHandles))
        rows.append({row, handle});
    // The list takes the rows over next; keeping the pointers here would leave them dangling once
    // it is replaced.
    m_rowHandles.clear();
    m_list->setRows(rows);
    // The positions reported are those of the rows shown, while moveCategory applies them to the
    // whole list. If a search showed the entries 2 and 5 as rows 0 and 1, a move from 0 to 1 would
    // shift the wrong ones.
    m_list->setReorderEnabled(q.isEmpty());
    box->addWidget(m_list);
    box->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

void MenuCategoriesTab::moveCategory(int from, int to)
{
    // Checked again because this runs after the drop: a search may have begun or the value may
    // have gone in between.
    if (!query().isEmpty() || !m_categories.hasValue())
        return;
    // The new order is a separate list; m_categories keeps the old one until the provider reports
    // a change, so a failed save can be undone by rendering again.
    const QList<MenuCategory> moved = movedEntry(*m_categories.value, from, to);
    ProviderContainer *c = &m_container;
    QPointer<MenuCategoriesTab> self(this);
    runDetached([self, c, moved]() -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            co_await c->notifier(menuCategoriesNotifierProvider).saveCategoryOrder(moved);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && self)
            self->showFailure(failure);
    }, QStringLiteral("[menu] sắp thứ tự danh mục"));
}

void MenuCategoriesTab::showFailure(const std::exception_ptr &error)
{
    // The rows again from the records: a switch flipped by the press goes
    // back to what the server still holds.
    render();
    const AppLocalizations t = appTextsOf(m_container);
    openResultDialog(this, t, false, friendlyError(error, t), {}, false);
}

}  // namespace quoven
