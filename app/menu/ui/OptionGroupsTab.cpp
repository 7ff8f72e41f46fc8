/*
 * Shows a store's option groups as cards that can be edited and dragged into a new order. Watches
 * on the groups, the menu items and the search text store the newest value in the tab and call
 * render(), which hands the groups to the async view, whose data builder makes a new widget tree.
 * Links and chips on a card start detached dialog coroutines. A finished drag sends the new order
 * and then invalidates the groups provider, so the reload redraws the list. The page around the
 * tab replaces it as a whole when the current store changes.
 */
#include "menu/ui/OptionGroupsTab.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "menu/ui/NewOptionDialogs.h"
#include "menu/ui/OptionGroupDialogs.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/ChipTone.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/PressScaleButton.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Chips laid out left to right, wrapping onto further lines.
class OptionChipsFlow final : public QWidget
{
public:
    // Takes the chips over as Qt children, so they are destroyed with this widget and the raw
    // pointers in m_chips need no delete of their own.
    explicit OptionChipsFlow(QList<QWidget *> chips)
        : m_chips(std::move(chips))
    {
        for (QWidget *chip : std::as_const(m_chips))
            chip->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The height depends on how many lines the chips wrap onto, so a layout has to ask for it per
    // width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(w, false); }
    // A width of 0 gives no line to wrap on, so the height is then estimated for a width of 400.
    QSize sizeHint() const override { return {200, heightForWidth(width() > 0 ? width() : 400)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width() > 0 ? width() : 400)}; }

protected:
    // The one call that moves the chips; the size queries above run the same walk without applying
    // it.
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    // Walks the chips once and returns the height they take. Measuring and placing share this
    // code, so the height given to the layout agrees with the positions set later. With w = 300
    // and three chips of 120 by 32, the first two sit at x 0 and 128; the third would run from 256
    // to 376, so it wraps to y = 40 and the result is 72.
    int place(int w, bool apply) const
    {
        constexpr int gap = 8;
        int x = 0, y = 0, lineHeight = 0;
        for (QWidget *chip : m_chips) {
            // A chip wider than the line is cut to the line's width, but not below 40, so a very
            // narrow widget still gets usable rectangles.
            const QSize s = chip->sizeHint().boundedTo(QSize(std::max(40, w), 200));
            // The x > 0 test keeps a line's first chip where it is even when it is too wide;
            // without it a blank line would be left above it.
            if (x > 0 && x + s.width() > w) {
                x = 0;
                y += lineHeight + gap;
                lineHeight = 0;
            }
            if (apply)
                chip->setGeometry(x, y, s.width(), s.height());
            x += s.width() + gap;
            lineHeight = std::max(lineHeight, s.height());
        }
        // The last line has no gap under it. With no chips both terms are 0 and the widget asks
        // for no height.
        return y + lineHeight;
    }
    QList<QWidget *> m_chips;
};

// One option's pressable chip: a light fill, darker under the pointer.
class OptionPriceChip final : public PressScaleButton
{
public:
    OptionPriceChip(const QString &label, bool hasRecipe, const QString &recipeTip, std::function<void()> onPressed)
        : m_label(label)
        , m_hasRecipe(hasRecipe)
    {
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        if (hasRecipe)
            setToolTip(recipeTip);
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        // The hover fill is painted by hand, so a state change has to ask for a repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    QString label() const { return m_label; }
    bool hasRecipeMark() const { return m_hasRecipe; }
    QSize sizeHint() const override
    {
        // The text is capped at 220, with 12 of padding on both sides and 18 more for the recipe
        // mark. A label 100 wide with a recipe gives 102 + 24 + 18 = 144.
        const int text = std::min(220, fontMetrics().horizontalAdvance(m_label) + 2);
        return {text + 24 + (m_hasRecipe ? 18 : 0), 32};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = states().testFlag(InteractionState::hovered);
        p.setPen(QPen(palette::border, 1));
        p.setBrush(hot ? palette::hoverFill.darker(104) : palette::hoverFill);
        // The half-pixel inset keeps the one-pixel outline inside the widget instead of clipping
        // its outer half. A radius of 16 is half of the hinted height of 32, which makes the ends
        // round.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        int x = 12;
        if (m_hasRecipe) {
            // A small flask: the option takes something from stock.
            p.setPen(QPen(palette::deepTeal, 1.4));
            p.setBrush(Qt::NoBrush);
            QPainterPath flask;
            flask.moveTo(x + 4, 10);
            flask.lineTo(x + 4, 15);
            flask.lineTo(x, 22);
            flask.lineTo(x + 12, 22);
            flask.lineTo(x + 8, 15);
            flask.lineTo(x + 8, 10);
            p.drawPath(flask);
            // The same 18 that sizeHint() adds for the mark; if one changes without the other, the
            // label is elided too early or leaves a gap.
            x += 18;
        }
        p.setPen(palette::ink);
        const QRect text(x, 0, width() - x - 12, height());
        // sizeHint() caps the width, so a long name ends in an ellipsis here rather than running
        // over the right padding.
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
    }

private:
    QString m_label;
    bool m_hasRecipe;
};

// The card's frame: white with a thin border.
class OptionGroupCardFrame final : public QWidget
{
public:
    OptionGroupCardFrame() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::border, 1));
        p.setBrush(palette::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// The rule pill on the primary tint.
QLabel *optionGroupPill(const QString &text)
{
    QLabel *pill = plainLabel(text, 12, 600, chipToneText(ChipTone::primary));
    pill->setObjectName(QStringLiteral("group-rule-pill"));
    // The tint is written with its alpha channel, so a translucent colour stays translucent in the
    // style sheet.
    pill->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;padding:2px 10px;")
                            .arg(chipToneTint(ChipTone::primary).name(QColor::HexArgb)));
    return pill;
}

}  // namespace

OptionGroupsTab::OptionGroupsTab(ProviderContainer &container, QString storeId, const StateProvider<QString> *searchText,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("option-groups-tab"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    const QString store = m_storeId;
    // Made before the watches below, so a callback that fires during registration finds m_view
    // set. The retry action captures the container and a copy of the store id, not the tab.
    m_view = asyncValueView<QList<OptionGroup>>(
        m_groups, [this](const QList<OptionGroup> &groups, bool) { return buildData(groups); },
        plainLoadViewSettings(t, [c, store] { c->invalidate(optionGroupsProvider(store)); }));
    column->addWidget(m_view, 1);
    if (searchText)
        watch(this, container, *searchText, [this](const QString &text) {
            const QString folded = foldVietnamese(text.trimmed());
            // Text that folds to the same query, such as one with a trailing space added, does not
            // rebuild the list. When no list is showing, m_list is null and the render goes ahead.
            if (folded == m_query && m_list)
                return;
            m_query = folded;
            render();
        });
    // The cards show how many dishes use a group, so a change in the menu items redraws them even
    // when the groups are unchanged.
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_items = v;
        render();
    });
    watch(this, container, optionGroupsProvider(m_storeId), [this](const AsyncValue<QList<OptionGroup>> &v) {
        m_groups = v;
        render();
    });
}

// The widths where the cards change: the wide spacing from 900, the
// header on one line from a 480-wide card.
int OptionGroupsTab::band() const
{
    // The 32 is the two side margins of 16 used below 900, so the one-line header starts at a tab
    // width of 512: 511 gives band 0, 512 to 899 give band 1, and 900 gives band 2.
    const int w = width();
    return w >= 900 ? 2 : (w - 32 >= 480 ? 1 : 0);
}

void OptionGroupsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds when a width limit is crossed, not on each pixel of a resize. The starting value of
    // -1 matches no band, so the first resize renders if nothing has done so yet.
    if (band() != m_band)
        render();
}

void OptionGroupsTab::render()
{
    // Stored with the build, so resizeEvent() compares against the band the cards on screen were
    // laid out for.
    m_band = band();
    if (m_view)
        m_view->setValue(m_groups);
}

// Builds one card for the current width. The callbacks hold a copy of the group, so a dialog
// opened from the card works on the data the card shows, and a reload brings new cards with new
// copies.
QWidget *OptionGroupsTab::buildCard(const OptionGroup &group)
{
    const AppLocalizations t = appTextsOf(m_container);
    ProviderContainer *c = &m_container;
    QPointer<OptionGroupsTab> self(this);
    const QString store = m_storeId;
    const bool wide = width() >= 900;
    auto *card = new OptionGroupCardFrame;
    card->setObjectName(QStringLiteral("option-group-card-") + group.id);
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(wide ? 20 : 14, 14, wide ? 20 : 14, 14);
    box->setSpacing(wide ? 12 : 10);

    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(6);
    QLabel *name = plainLabel(group.name, 15, 700, palette::ink);
    name->setObjectName(QStringLiteral("group-name"));
    // Lets a long name be narrower than its text, so it cannot force the card past the viewport,
    // where sideways scrolling is off.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleBlock->addWidget(name);
    auto *tags = new QHBoxLayout;
    tags->setSpacing(6);
    const QString kind = group.required ? pickText(t, QStringLiteral("Bắt buộc"), QStringLiteral("Required"))
                                        : pickText(t, QStringLiteral("Tuỳ chọn"), QStringLiteral("Optional"));
    tags->addWidget(optionGroupPill(kind + QStringLiteral(" · ") + optionGroupRule(t, group)));
    if (group.status != menuStatusActive) {
        auto *off = new StatusChip(pickText(t, QStringLiteral("Tắt"), QStringLiteral("Disabled")), ChipTone::neutral);
        off->setObjectName(QStringLiteral("group-disabled"));
        tags->addWidget(off);
    }
    tags->addStretch(1);
    titleBlock->addLayout(tags);

    QString itemsText;
    // A loaded value comes first, then an error, then the loading text. The link is added in all
    // three cases, so the sheet can be opened without a count.
    if (m_items.hasValue())
        itemsText = QString::number(optionGroupItemCount(*m_items.value, group.id))
                    + pickText(t, QStringLiteral(" món"), QStringLiteral(" items"));
    else if (m_items.error)
        itemsText = pickText(t, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"));
    else
        itemsText = pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"));
    // A rebuild can replace the card while a task is pending. The guard is tested on the press and
    // again inside the coroutine, just before the card is used as the dialog's context.
    QPointer<QWidget> cardGuard(card);
    auto *itemsLink = new TextLinkButton(itemsText, [cardGuard, c, group] {
        if (cardGuard)
            runDetached([cardGuard, c, group]() -> QCoro::Task<> {
                if (cardGuard)
                    co_await showAttachToItemsSheet(cardGuard, *c, group);
            }, QStringLiteral("[menu] gán nhóm vào món"));
    });
    itemsLink->setObjectName(QStringLiteral("group-items-link"));
    auto *edit = new TextLinkButton(pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")), [cardGuard, c, store, group] {
        if (cardGuard)
            runDetached([cardGuard, c, store, group]() -> QCoro::Task<> {
                if (cardGuard)
                    co_await showEditOptionGroupDialog(cardGuard, *c, store, group);
            }, QStringLiteral("[menu] sửa nhóm tuỳ chọn"));
    });
    edit->setObjectName(QStringLiteral("group-edit"));
    // Uses the same side margins as buildData() and has to agree with band(). At a width of 511
    // the card is 479 wide and the links move below the title; at 900 it is 836 and the header is
    // on one line.
    const int cardWidth = std::max(0, width() - 2 * (wide ? 32 : 16));
    if (cardWidth >= 480) {
        auto *header = new QHBoxLayout;
        header->addLayout(titleBlock, 1);
        header->addWidget(itemsLink, 0, Qt::AlignTop);
        header->addSpacing(12);
        header->addWidget(edit, 0, Qt::AlignTop);
        box->addLayout(header);
    } else {
        box->addLayout(titleBlock);
        auto *links = new QHBoxLayout;
        links->addWidget(itemsLink);
        links->addSpacing(12);
        links->addWidget(edit);
        links->addStretch(1);
        box->addLayout(links);
    }

    if (group.options.isEmpty()) {
        QLabel *none = plainLabel(pickText(t, QStringLiteral("Chưa có tuỳ chọn"), QStringLiteral("No options yet")), 13,
                                  400, palette::muted);
        none->setObjectName(QStringLiteral("group-no-options"));
        box->addWidget(none);
    }
    QList<QWidget *> chips;
    for (int i = 0; i < group.options.size(); ++i) {
        const MenuOption &option = group.options[i];
        const QString delta = formatPriceDelta(option.priceDelta);
        // With an empty price text the label is the bare name, without a trailing space.
        const QString label = delta.isEmpty() ? option.name : option.name + QStringLiteral(" ") + delta;
        // The index goes together with the copied group, so it still points at this option in that
        // copy after the store's list has changed.
        auto *chip = new OptionPriceChip(label, option.hasRecipe,
                                         pickText(t, QStringLiteral("Có công thức"), QStringLiteral("Has recipe")),
                                         [cardGuard, c, store, group, i] {
                                             if (cardGuard)
                                                 runDetached([cardGuard, c, store, group, i]() -> QCoro::Task<> {
                                                     if (cardGuard)
                                                         co_await showOptionActions(cardGuard, *c, store, group, i);
                                                 }, QStringLiteral("[menu] thao tác tuỳ chọn"));
                                         });
        chip->setObjectName(QStringLiteral("option-chip-") + option.id);
        chips.append(chip);
    }
    // Goes through the same flow as the options and comes last, so it wraps with them and is there
    // for a group that has no options yet.
    auto *add = new OptionPriceChip(QStringLiteral("+ ") + pickText(t, QStringLiteral("Thêm tuỳ chọn"), QStringLiteral("Add option")),
                                    false, {}, [cardGuard, c, store, group] {
                                        if (cardGuard)
                                            runDetached([cardGuard, c, store, group]() -> QCoro::Task<> {
                                                if (cardGuard)
                                                    co_await showAddOptionDialog(cardGuard, *c, store, group);
                                            }, QStringLiteral("[menu] thêm tuỳ chọn"));
                                    });
    add->setObjectName(QStringLiteral("group-add-option"));
    chips.append(add);
    box->addWidget(new OptionChipsFlow(chips));
    return card;
}

QWidget *OptionGroupsTab::buildData(const QList<OptionGroup> &groups)
{
    const AppLocalizations t = appTextsOf(m_container);
    // The old list can still exist while its view is being replaced. Clearing the pointer first
    // keeps it null for the two empty screens, which the search watch relies on.
    m_list = nullptr;
    if (groups.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có nhóm tuỳ chọn"), QStringLiteral("No option groups")),
                                     AppIcon::list);
        empty->setObjectName(QStringLiteral("groups-empty"));
        return empty;
    }
    const QList<OptionGroup> shown = filterOptionGroups(groups, m_query);
    // Groups exist but none match the search, which needs another message than a store without
    // groups.
    if (shown.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không tìm thấy kết quả"), QStringLiteral("No results found")),
                                     AppIcon::search);
        empty->setObjectName(QStringLiteral("groups-no-results"));
        return empty;
    }
    const bool wide = width() >= 900;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(wide ? 32 : 16, 16, wide ? 32 : 16, 24);
    ReorderableList::Settings settings;
    settings.spacing = wide ? 14 : 10;
    settings.pressAndHold = true;
    // After the drop has returned: the reload rebuilds the list.
    settings.onMoved = [this](int from, int to) {
        // Using the tab as the timer's context drops the pending call if the tab is destroyed
        // first.
        QTimer::singleShot(0, this, [this, from, to] { moveOptionGroup(from, to); });
    };
    m_list = new ReorderableList(settings);
    m_list->setObjectName(QStringLiteral("option-groups-list"));
    QList<ReorderableRow> rows;
    for (const OptionGroup &group : shown)
        rows.append({buildCard(group), nullptr});
    m_list->setRows(rows);
    // Rows of a filtered list do not have the positions of the full one: if the search leaves just
    // C of A, B, C, its row 0 would be taken for A. Dragging is therefore off while a query is
    // set.
    m_list->setReorderEnabled(m_query.isEmpty());
    box->addWidget(m_list);
    box->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

void OptionGroupsTab::moveOptionGroup(int from, int to)
{
    // Tested again because the move arrives through a timer, and the query or the groups may have
    // changed since the drop.
    if (!m_query.isEmpty() || !m_groups.hasValue())
        return;
    QStringList ids;
    // Taken from the full list as loaded, since the request carries the order of the whole store.
    for (const OptionGroup &group : *m_groups.value)
        ids.append(group.id);
    const QStringList moved = movedIds(ids, from, to);
    // A card dropped where it came from changes nothing, so no request is sent.
    if (moved == ids)
        return;
    ProviderContainer *c = &m_container;
    const QString store = m_storeId;
    // Captures the container, the store id and the ids but not the tab, so the request can finish
    // after the tab is gone and the reload goes to the store it was sent for.
    runDetached([c, store, moved]() -> QCoro::Task<> {
        try {
            std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
            QCoro::Task<> sending = repo->reorderOptionGroups(store, moved);
            co_await std::move(sending);
        } catch (const std::exception &e) {
            // The old order stays: nothing was moved here.
            qCWarning(lcMenu).noquote() << "[menu] không sắp được thứ tự nhóm:" << e.what();
            co_return;
        } catch (...) {
            // Something that is not a std::exception has no message to log; the old order stays
            // here too.
            co_return;
        }
        // Reached after a successful request. The reload, not this method, brings the new order
        // onto the screen.
        c->invalidate(optionGroupsProvider(store));
    }, QStringLiteral("[menu] sắp thứ tự nhóm tuỳ chọn"));
}

OptionGroupsPage::OptionGroupsPage(ProviderContainer &container, const StateProvider<QString> *searchText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("option-groups-page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    watch(this, container, currentStoreIdProvider, [this, c, column, searchText](const QString &storeId) {
        // The same id reported again keeps the tab, along with its loaded data and scroll
        // position.
        if (m_tab && m_tab->storeId() == storeId)
            return;
        if (m_tab) {
            // Deletion is deferred, so the old tab is hidden at once to keep the layout from
            // showing it beside the new one.
            m_tab->hide();
            m_tab->deleteLater();
        }
        m_tab = new OptionGroupsTab(*c, storeId, searchText);
        column->addWidget(m_tab, 1);
    });
}

}  // namespace quoven
