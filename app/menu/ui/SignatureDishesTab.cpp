/*
 * Lets the owner edit the signature block: which dishes it holds, in what order, until when and up
 * to how many. Watched providers write into fields, and render() turns those fields into one of
 * three stacked faces: a load state, a ring during a store switch, or the page. Each edit changes
 * m_picks, m_pinUntil or m_limit in place, queues a save of a full snapshot and renders again,
 * without waiting for the server. Settings that come back are read into the editor only when no
 * unsaved edit would be lost. Edits that need a dialog run as detached coroutines that test, after
 * each wait, whether the tab still exists.
 */
#include "menu/ui/SignatureDishesTab.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/SignatureProviders.h"
#include "menu/SignatureSaveQueue.h"
#include "menu/ui/CustomersSeePanel.h"
#include "menu/ui/SignatureDialogs.h"
#include "support/MarketingRepository.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppCard.h"
#include "ui/AppComboBox.h"
#include "ui/AsyncValueView.h"
#include "ui/ChoicePill.h"
#include "ui/CoverPicture.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"
#include "ui/VirtualTileGrid.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString signatureLimitText(const AppLocalizations &t, int limit)
{
    return pickText(t, QStringLiteral("Tối đa ") + QString::number(limit) + QStringLiteral(" món"),
                    QStringLiteral("Up to ") + QString::number(limit) + QStringLiteral(" items"));
}

// The slot number on a pick card's picture.
class SignatureSlotBadge final : public QWidget
{
public:
    explicit SignatureSlotBadge(int slot) : m_slot(slot)
    {
        setFixedSize(26, 26);
        setObjectName(QStringLiteral("signature-slot"));
        // The badge lies on top of the picture, so it lets the mouse through to what is beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    int slot() const { return m_slot; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::brandTeal);
        // Drawn one pixel inside the widget, a circle of 24 in a square of 26, so the smoothed
        // edge is not clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(palette::white);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_slot));
    }

private:
    int m_slot;
};

// The dashed card that adds the next dish.
class SignatureAddCard final : public PressScaleButton
{
public:
    SignatureAddCard(QString label, std::function<void()> onPressed) : m_label(std::move(label))
    {
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    QString label() const { return m_label; }
    // Both hints return the minimum size, which setFixedSize() fills in; a card has to be given
    // its fixed size before the wrap lays it out.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette::brandTeal, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
        // The plus sits 14 above the middle to leave room for the label. In a card 200 high its
        // centre is at 86, its arms reach from 76 to 96, and the label's box starts at 104.
        const QPointF c(width() / 2.0, height() / 2.0 - 14);
        QPen plus(palette::brandTeal, 2.4);
        plus.setCapStyle(Qt::RoundCap);
        p.setPen(plus);
        p.drawLine(c + QPointF(-10, 0), c + QPointF(10, 0));
        p.drawLine(c + QPointF(0, -10), c + QPointF(0, 10));
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(palette::deepTeal);
        p.drawText(QRectF(8, c.y() + 18, width() - 16, 22), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
};

// A pick card at the size the wrap gives every card: the wrap places its
// children by their size hints.
class SignaturePickCard final : public AppCard
{
public:
    SignaturePickCard(QWidget *inner, QSize size) : AppCard(inner, QMargins(8, 8, 8, 4)) { setFixedSize(size); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

}  // namespace

// From 600 up the cards have the struct's default size. Below that two cards and one gap of 16
// fill the line, and the picture height follows the card width at 110 to 179. For 343: width (343
// − 16) / 2 = 163, picture 141 × 110 / 179 = 86, height 86 + 122 = 208.
SignatureCardSize signatureCardSize(int availableWidth)
{
    if (availableWidth >= 600)
        return {};
    SignatureCardSize s;
    s.width = std::max(0, (availableWidth - 16) / 2);
    // Multiplies before dividing, since this is integer arithmetic and 141 / 179 alone would be 0.
    // The max() keeps a very narrow tab from giving a negative height.
    s.pictureHeight = std::max(0, (s.width - 22) * 110 / 179);
    s.height = s.pictureHeight + 122;
    return s;
}

// The editor's awaited actions: static coroutines holding the tab by
// QPointer (it may close while a dialog is open).
struct SignatureTabActions
{
    // Adds one dish: waits for dishes and categories, offers those not yet picked, then appends
    // the choice and queues a save. The container is held by plain pointer, so it must outlive the
    // waits.
    static QCoro::Task<> add(QPointer<SignatureDishesTab> tab, ProviderContainer *c)
    {
        const AppLocalizations t = appTextsOf(*c);
        if (c->read(currentStoreIdProvider).isEmpty())
            co_return;
        QList<MenuItem> items;
        QList<MenuCategory> categories;
        // The exception is kept for later because C++ allows no co_await inside a catch block, and
        // the error dialog has to be awaited.
        std::exception_ptr failure;
        try {
            // Each result lands in a named local first: GCC 12 destroys an
            // awaited temporary assigned to an existing variable twice.
            QCoro::Task<QList<MenuItem>> itemsLoad = menuListWhenLoaded(*c, menuItemsNotifierProvider);
            QList<MenuItem> loadedItems = co_await itemsLoad;
            items = std::move(loadedItems);
            QCoro::Task<QList<MenuCategory>> categoriesLoad = menuListWhenLoaded(*c, menuCategoriesNotifierProvider);
            QList<MenuCategory> loadedCategories = co_await categoriesLoad;
            categories = std::move(loadedCategories);
        } catch (...) {
            failure = std::current_exception();
        }
        // Tested before the failure is looked at: once the tab is closed, neither the error dialog
        // nor the picker has a place to open.
        if (!tab)
            co_return;
        if (failure) {
            // Offering a picker over a list that could not be had would
            // pass it off as an empty menu.
            const std::function<void()> retry = [tab, c] {
                // The retry may be pressed much later, so it looks at the tab again, reloads both
                // lists one after the other, and then starts the whole add from the beginning.
                if (!tab)
                    return;
                runDetached([tab, c]() -> QCoro::Task<> {
                    QCoro::Task<> items = c->notifier(menuItemsNotifierProvider).reloadMenuItems();
                    co_await items;
                    QCoro::Task<> categories = c->notifier(menuCategoriesNotifierProvider).reloadMenuCategories();
                    co_await categories;
                    if (tab)
                        tab->addSignatureDish();
                }, QStringLiteral("[menu] tải lại món cho món đặc trưng"));
            };
            QCoro::Task<> shown = showResultDialog(tab, t, false, friendlyError(failure, t), retry);
            co_await shown;
            co_return;
        }
        QHash<QString, QString> categoryNames;
        for (const MenuCategory &category : categories)
            categoryNames.insert(category.id, category.name);
        // Dishes already in the block are not offered, which keeps an id from being picked twice
        // here.
        QList<MenuItem> choosable;
        const QStringList picked = tab->m_picks.value_or(QStringList());
        for (const MenuItem &item : items) {
            if (!picked.contains(item.id))
                choosable.append(item);
        }
        QCoro::Task<std::optional<QString>> asked = showSignatureItemPicker(tab, t, choosable, categoryNames);
        const std::optional<QString> chosen = co_await asked;
        // The picker was open for an unknown time, so the tab and its picks are tested again
        // before they are changed.
        if (!chosen || !tab || !tab->m_picks)
            co_return;
        tab->m_picks->append(*chosen);
        // A newly added dish starts without an end date, so an end still stored under its id is
        // cleared.
        tab->m_pinUntil.remove(*chosen);
        tab->m_pinsTouched = true;
        tab->queueSignatureSave();
        tab->render();
    }

    // Changes the end of a dish already in the block. The tab must be alive when this starts,
    // because its pins are read before the first wait.
    static QCoro::Task<> editPin(QPointer<SignatureDishesTab> tab, ProviderContainer *c, QString id, QString name)
    {
        std::optional<QString> current;
        // A dish without an entry has no end date and passes none, which the dialog treats like
        // "".
        if (tab->m_pinUntil.contains(id))
            current = tab->m_pinUntil.value(id);
        QCoro::Task<std::optional<QString>> asked = showPinDialog(tab, appTextsOf(*c), name, current);
        const std::optional<QString> result = co_await asked;
        if (!result || !tab)
            co_return;
        // The result may be "", which removes the end; a cancelled dialog returned none and has
        // already left above.
        tab->setSignaturePin(id, *result);
        tab->queueSignatureSave();
        tab->render();
    }

    // Pins a dish chosen in the customers' panel, which may or may not be among the picks. Unlike
    // editPin it always opens the dialog without a current end.
    static QCoro::Task<> pin(QPointer<SignatureDishesTab> tab, ProviderContainer *c, QString id, QString name)
    {
        QCoro::Task<std::optional<QString>> asked = showPinDialog(tab, appTextsOf(*c), name, std::nullopt);
        const std::optional<QString> result = co_await asked;
        if (!result || !tab || !tab->m_picks)
            co_return;
        // The reference is taken only after the last wait, so nothing can replace the list between
        // here and its use.
        QStringList &picks = *tab->m_picks;
        // A full block drops the result: the owner unpins one first.
        if (!picks.contains(id) && picks.size() >= tab->m_limit)
            co_return;
        // A dish already picked keeps its slot and just gets the new end, even in a full block; a
        // new one goes to the last slot.
        if (!picks.contains(id))
            picks.append(id);
        tab->setSignaturePin(id, *result);
        tab->queueSignatureSave();
        tab->render();
    }

    // Failure of one save: the dialog, then whether to send it again.
    static QCoro::Task<bool> failed(QPointer<SignatureDishesTab> tab, ProviderContainer *c)
    {
        if (!tab)
            co_return false;
        // Makes the next snapshot carry the pin ends as well, so ends that were part of the failed
        // save are sent again.
        tab->m_pinsTouched = true;
        // Shared between this coroutine and the dialog's retry callback, so the press is still
        // known once the dialog has closed.
        auto again = std::make_shared<bool>(false);
        QCoro::Task<> shown = showResultDialog(tab, appTextsOf(*c), false, std::nullopt, [again] { *again = true; });
        co_await shown;
        // A press on retry counts only while the tab is there; otherwise the answer is no.
        co_return *again && tab;
    }
};

// Builds the three faces of the stack once, then subscribes. The watches come last because their
// callbacks render into widgets that must already exist.
SignatureDishesTab::SignatureDishesTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("signature-dishes-tab"));
    const AppLocalizations t = appTextsOf(container);
    m_stack = new QStackedLayout(this);
    ProviderContainer *c = &container;

    // The data builder returns an empty widget because this view serves only loading and failure:
    // once the settings are read, render() switches to the page instead.
    m_settingsFaces = asyncValueView<QJsonObject>(
        m_settings, [](const QJsonObject &, bool) { return new QWidget; },
        plainLoadViewSettings(t, [c] { c->invalidate(signatureSettingsProvider); }));
    m_stack->addWidget(m_settingsFaces);

    m_ring = new QWidget;
    m_ring->setObjectName(QStringLiteral("signature-store-loading"));
    auto *ringLine = new QVBoxLayout(m_ring);
    ringLine->addWidget(new ProgressRing(28, 3, palette::brandTeal), 0, Qt::AlignCenter);
    m_stack->addWidget(m_ring);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("signature-page"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    m_pageColumn = new QVBoxLayout(page);
    m_pageColumn->setSpacing(16);
    const auto reloadItems = [c] {
        runDetached([c]() { return c->notifier(menuItemsNotifierProvider).reloadMenuItems(); },
                    QStringLiteral("[menu] tải lại món"));
    };
    // As with the settings, this view shows only loading and failure of the dish list; the cards
    // themselves are made in buildBody().
    m_itemsFaces = asyncValueView<QList<MenuItem>>(
        m_items, [](const QList<MenuItem> &, bool) { return new QWidget; }, plainLoadViewSettings(t, reloadItems));
    m_pageColumn->addWidget(m_itemsFaces);
    m_closing = plainLabel(pickText(t,
                                    QStringLiteral("Khách sẽ thấy khung “Món đặc trưng” ngay đầu thực đơn khi quét QR."),
                                    QStringLiteral("Customers see the “Signature” block at the top of the menu when "
                                                   "they scan the QR code.")),
                           13, 400, palette::muted);
    // The closing line also marks a place in the column: the customers' panel is inserted just
    // before it.
    m_closing->setObjectName(QStringLiteral("signature-closing-line"));
    static_cast<QLabel *>(m_closing)->setWordWrap(true);
    m_pageColumn->addWidget(m_closing);
    m_pageColumn->addStretch(1);
    m_scroll->setWidget(page);
    m_stack->addWidget(m_scroll);

    watch(this, container, signatureSettingsProvider, [this](const AsyncValue<QJsonObject> &v) {
        m_settings = v;
        // Only a finished, fresh load marks the settings as due for reading. An old value kept
        // beside a running reload does not, so it cannot overwrite the editor.
        if (v.hasFreshData() && !v.isLoading)
            m_settingsFresh = true;
        render();
    });
    watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) {
        m_items = v;
        render();
    });
    // Access to the report depends on both the user and the permission set, so a change in either
    // one works it out anew.
    watch(this, container, signedInUserProvider, [this](const SessionState &) { updateReportAccess(); });
    watch(this, container, permissionSetProvider, [this](const QStringList &) { updateReportAccess(); });
}

QString SignatureDishesTab::storeId() const
{
    // Read from the container on each call, so a store switch is seen without a field that has to
    // be kept in step.
    return m_container.read(currentStoreIdProvider);
}

// Gives or takes away the report part of the tab. Owners have it, others need the "reports"
// permission. A change drops the old subscription, report and panel first and then builds new ones
// if allowed.
void SignatureDishesTab::updateReportAccess()
{
    const SessionState session = m_container.read(signedInUserProvider);
    const bool owner = session.user && session.user->isOwner();
    const bool may = owner || m_container.read(permissionSetProvider).contains(QStringLiteral("reports"));
    // Nothing is torn down while the flag and the panel both match already, so an unrelated
    // session update keeps the running report.
    if (may == m_mayReports && (may == bool(m_panel)))
        return;
    m_mayReports = may;
    // The subscription goes before the report is cleared, and the empty report leaves no "Not on
    // sale" marks behind for a user without access.
    m_reportSub = Subscription();
    m_report = AsyncValue<SignatureReport>{};
    if (m_panel) {
        // deleteLater() leaves the panel alive until the event loop gets to it, so it is hidden to
        // vanish at once.
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (may) {
        // The report is listened to only with access. Its values can arrive before the panel below
        // is set, and render() therefore tests m_panel.
        m_reportSub = m_container.listen(
            signatureReportProvider,
            [this](const AsyncValue<SignatureReport> &v) {
                m_report = v;
                render();
            },
            true);
        m_panel = new CustomersSeePanel(m_container, {},
                                        [self = QPointer<SignatureDishesTab>(this)](const QString &id,
                                                                                   const QString &name) {
                                            if (self)
                                                self->pinSignatureDish(id, name);
                                        });
        m_pageColumn->insertWidget(m_pageColumn->indexOf(m_closing), m_panel);
    }
    render();
}

QStringList SignatureDishesTab::currentPicks() const
{
    // Picks not read yet count as an empty list, so this can be called before the first load.
    return currentSignaturePicks(m_picks.value_or(QStringList()), m_pinUntil, storeToday());
}

// The steps at 600 and 900 are repeated in resizeEvent(), and the two must change together: 599
// gives 16, 600 gives 24, 900 gives 32.
int SignatureDishesTab::gutter() const
{
    const int w = width();
    return w >= 900 ? 32 : (w >= 600 ? 24 : 16);
}

// Moves loaded settings into the editor's fields, at most once for each fresh value. It is called
// from render(), so it must not render itself.
void SignatureDishesTab::readSettingsIfDue()
{
    if (!m_settingsFresh || !m_settings.value)
        return;
    // The flag is spent even if the value is then passed over below; the editor next reads when
    // another fresh value arrives.
    m_settingsFresh = false;
    const QString store = storeId();
    // Only a reload of the same store has edits to protect. The first load and a store switch go
    // straight on to the reading.
    if (m_loadedStore && *m_loadedStore == store) {
        // A reload of the same store's settings (an edit from another PC,
        // a refresh after a write) is read in only while no save is queued
        // or running and the last one did not fail: otherwise the editor's
        // state is newer than the server's and must not be lost.
        const std::shared_ptr<SignatureSaveQueue> queue = m_container.read(signatureSaveQueueProvider);
        if (!queue->idle() || queue->lastFailed())
            return;
    }
    // Read into a local first, so settings that fail to parse leave the editor's fields as they
    // were.
    SignatureEditorValues values;
    try {
        values = readSignatureSettings(*m_settings.value);
    } catch (const std::exception &error) {
        qCWarning(lcMenu).noquote() << "[menu] đọc cài đặt món đặc trưng hỏng:" << error.what();
        // Putting the error in place of the value makes render() show the failure face with its
        // Retry, just as for a load that failed.
        m_settings.error = std::current_exception();
        m_settings.value.reset();
        return;
    }
    m_loadedStore = store;
    m_limit = values.limit;
    m_picks = values.picks;
    m_pinUntil = values.pinUntil;
    // The pins now equal the server's, so a save need not send them until one is edited.
    m_pinsTouched = false;
}

// Brings the whole tab in line with its fields. The checks run from the outside in: settings,
// store switch, dish list, then the page. Each early return leaves the later parts unbuilt, so
// what follows may rely on the earlier values being there.
void SignatureDishesTab::render()
{
    // Not on sale is the report's view, and only while it has data.
    m_notOnSale.clear();
    if (m_mayReports && m_report.value) {
        for (const SignaturePin &pin : m_report.value->pins) {
            if (!pin.onSale)
                m_notOnSale.insert(pin.menuItemId);
        }
    }
    // Runs before the tests below because it can fill m_picks, or turn m_settings from a value
    // into an error.
    readSettingsIfDue();
    // While another store's settings load, the old value stays beside the load. The editor still
    // holds the former store's picks, and the ring shows instead of them.
    const bool storeSwitch = m_settings.isLoading && m_settings.value && m_loadedStore && *m_loadedStore != storeId();
    if (!m_settings.value || !m_picks) {
        // A value the editor has not read (kept beside a reload that failed
        // or still runs, for a tab built after it came) would show as an
        // empty page: the load's own state shows instead, its failure with
        // Retry.
        AsyncValue<QJsonObject> load = m_settings;
        load.value.reset();
        m_settingsFaces->setValue(load);
        m_stack->setCurrentWidget(m_settingsFaces);
        return;
    }
    if (storeSwitch) {
        m_stack->setCurrentWidget(m_ring);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    const int g = gutter();
    m_pageColumn->setContentsMargins(g, 16, g, 24);
    // Remembered so that resizeEvent() can tell whether the cards were laid out for a width that
    // still fits.
    m_renderedWidth = width();
    // The body is made anew on each render. It must not be deleted directly, as the render may
    // come from a button inside it, such as Remove, whose handler is still running.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    // A dish list that is reloading but still has its old value counts as shown, so the cards do
    // not give way to a load state.
    const bool itemsShown = bool(m_items.value);
    m_itemsFaces->setVisible(!itemsShown);
    if (!itemsShown) {
        m_itemsFaces->setValue(m_items);
        if (m_panel)
            m_panel->hide();
        m_closing->hide();
        return;
    }
    m_body = buildBody();
    // Placed right after the items' load view, which keeps the column in the order load view,
    // body, panel, closing line.
    m_pageColumn->insertWidget(m_pageColumn->indexOf(m_itemsFaces) + 1, m_body);
    m_closing->show();
    if (m_panel) {
        // The panel gets both lists: every pick in its slot order, and those that count today by
        // their end dates.
        CustomersSeePanel::Inputs inputs;
        inputs.picks = *m_picks;
        inputs.currentPicks = currentPicks();
        inputs.limit = m_limit;
        for (const MenuItem &item : *m_items.value)
            inputs.itemNames.insert(item.id, item.name);
        m_panel->setInputs(inputs);
        m_panel->show();
    }
}

void SignatureDishesTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A negative width passes the test below and renders whatever the new size is.
    const int before = m_renderedWidth;
    const int now = width();
    // The same steps as in gutter(): going from 880 to 920 moves from band 1 to 2 and renders,
    // since the side margins change from 24 to 32; 700 to 800 stays in band 1 and keeps the cards.
    const auto bandOf = [](int w) { return w >= 900 ? 2 : (w >= 600 ? 1 : 0); };
    // Wide cards keep their size; narrow ones follow the width.
    if (before < 0 || bandOf(before) != bandOf(now) || now < 600 + 2 * 16 || before < 600 + 2 * 16)
        render();
}

// Expects both the dish list and the picks to be there; render() makes sure of that before
// calling.
QWidget *SignatureDishesTab::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("signature-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildRankingCard(), 0, Qt::AlignLeft);
    // Keyed by id, so each pick card finds its dish without a walk through the whole menu.
    QHash<QString, MenuItem> items;
    for (const MenuItem &item : *m_items.value)
        items.insert(item.id, item);
    // What is left between the side margins: a tab 375 wide has 375 − 2 × 16 = 343, which
    // signatureCardSize() splits into two cards of 163.
    const int available = std::max(0, width() - 2 * gutter());
    const SignatureCardSize size = signatureCardSize(available);
    auto *cards = new WrapRow(16, 16);
    cards->setObjectName(QStringLiteral("signature-cards"));
    for (int i = 0; i < m_picks->size(); ++i)
        cards->addWidget(buildPickCard(i, items, size));
    // Lowering the limit does not drop picks: with 6 picks and a limit of 4 all six cards remain,
    // and only the add card is missing.
    if (m_picks->size() < m_limit)
        cards->addWidget(buildAddCard(size));
    column->addWidget(cards);
    return body;
}

QWidget *SignatureDishesTab::buildRankingCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    auto *segments = new QWidget;
    auto *segLine = new QHBoxLayout(segments);
    segLine->setContentsMargins(0, 0, 0, 0);
    segLine->setSpacing(8);
    // The ranking is always manual for now: both segments are inert.
    auto *manual = new ChoicePill(pickText(t, QStringLiteral("Chọn tay"), QStringLiteral("Manual")), true, {});
    manual->setObjectName(QStringLiteral("xep-hang-chon-tay"));
    auto *best = new ChoicePill(pickText(t, QStringLiteral("Bán chạy nhất"), QStringLiteral("Best selling")), false, {});
    best->setObjectName(QStringLiteral("xep-hang-ban-chay"));
    segLine->addWidget(manual);
    segLine->addWidget(best);
    segLine->addStretch(1);
    AppComboBox::Settings drop;
    for (int n : {2, 4, 6, 8, 10})
        drop.items.append(SelectItem{n, signatureLimitText(t, n)});
    drop.selected = m_limit;
    drop.expand = false;
    QPointer<SignatureDishesTab> self(this);
    // The box may report a choice after the tab is gone, so the handler holds it by QPointer.
    drop.onChanged = [self](const QVariant &value) {
        if (self)
            self->chooseLimit(value.toInt());
    };
    auto *limit = new AppComboBox(drop);
    limit->setObjectName(QStringLiteral("signature-limit"));
    // The card is at most 622 wide. Below 460 the limit box moves under the two pills: a tab 375
    // wide gives 343 and uses two rows.
    const int cardWidth = std::min(622, std::max(0, width() - 2 * gutter()));
    if (cardWidth < 460) {
        grid->addWidget(segments, 0, 0);
        grid->addWidget(limit, 1, 0);
    } else {
        grid->addWidget(segments, 0, 0);
        grid->addWidget(limit, 0, 1);
    }
    TitledSection::Settings s;
    s.title = pickText(t, QStringLiteral("Cách xếp hạng"), QStringLiteral("Ranking"));
    s.content = content;
    s.key = QStringLiteral("signature-ranking");
    auto *card = new TitledSection(s);
    card->setMaximumWidth(622);
    card->setMinimumWidth(cardWidth);
    return card;
}

// Builds the card for one slot. The index must lie within m_picks, as at() does not accept another
// one.
QWidget *SignatureDishesTab::buildPickCard(int index, const QHash<QString, MenuItem> &items,
                                           const SignatureCardSize &size)
{
    const AppLocalizations t = appTextsOf(m_container);
    const QString id = m_picks->at(index);
    // A picked id may not be in the menu list. The card is still built, with the id as its name,
    // no picture and no price, so that the pick can be seen and removed.
    const auto found = items.constFind(id);
    const bool known = found != items.constEnd();
    const QString name = known ? found->name : id;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *picture = new CoverPicture(signaturePictureAddress(known ? found->imageUrl : QString()), name, 10, 24);
    picture->setFixedHeight(size.pictureHeight);
    auto *badge = new SignatureSlotBadge(index + 1);
    // The badge is a child of the picture and in no layout, so it stays at its corner and is freed
    // along with the picture.
    badge->setParent(picture);
    badge->move(6, 6);
    column->addWidget(picture);
    std::optional<QString> chipText;
    ChipTone tone = ChipTone::neutral;
    // Only one chip fits, and the first match wins: not on sale comes before expired, and expired
    // before the end day. A dish on sale without an end gets no chip.
    if (m_notOnSale.contains(id)) {
        chipText = pickText(t, QStringLiteral("Ngừng bán"), QStringLiteral("Not on sale"));
        tone = ChipTone::warning;
    } else if (m_pinUntil.contains(id)) {
        if (isSignaturePickExpired(id, m_pinUntil, storeToday())) {
            chipText = pickText(t, QStringLiteral("Hết hạn"), QStringLiteral("Expired"));
            tone = ChipTone::warning;
        } else {
            const QString stored = m_pinUntil.value(id);
            const QDate day = parseQueryDate(stored);
            // A stored end that is no valid day is shown as the text it is.
            chipText = pickText(t, QStringLiteral("tới hết "), QStringLiteral("through ")) +
                       (day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : stored);
        }
    }
    if (chipText) {
        auto *chip = new StatusChip(*chipText, tone, std::nullopt, true);
        chip->setObjectName(QStringLiteral("han-ghim-") + id);
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    QLabel *title = plainLabel(name, 14, 700, palette::ink);
    title->setWordWrap(true);
    // Caps the name at two lines: a line spacing of 17 gives 36. A longer name cannot push the
    // price and the buttons out of the fixed card.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    column->addWidget(plainLabel(known ? formatMoney(found->price) : QString(), 13, 600, palette::deepTeal));
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPointer<SignatureDishesTab> self(this);
    // Captures the slot index, which holds only as long as these cards stand. Whatever changes the
    // picks must render afterwards, so that new cards carry the new indexes.
    auto *remove = new TextLinkButton(pickText(t, QStringLiteral("Bỏ chọn"), QStringLiteral("Remove")), [self, index] {
        if (self)
            self->removePick(index);
    });
    remove->setObjectName(QStringLiteral("bo-chon-") + id);
    // Passes the id rather than the index, since slots may shift while the dialog is open.
    auto *change = new TextLinkButton(pickText(t, QStringLiteral("Đổi hạn"), QStringLiteral("Change end")),
                                      [self, id, name] {
                                          if (self)
                                              self->editSignaturePin(id, name);
                                      });
    change->setObjectName(QStringLiteral("doi-han-") + id);
    buttons->addWidget(remove);
    buttons->addWidget(change);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto *card = new SignaturePickCard(inner, QSize(size.width, size.height));
    card->setObjectName(QStringLiteral("the-dac-trung-") + id);
    return card;
}

QWidget *SignatureDishesTab::buildAddCard(const SignatureCardSize &size)
{
    const AppLocalizations t = appTextsOf(m_container);
    QPointer<SignatureDishesTab> self(this);
    // Names the slot the new dish will take: with 3 picks the card reads "Add item 4".
    auto *card = new SignatureAddCard(pickText(t, QStringLiteral("Thêm món thứ "), QStringLiteral("Add item ")) +
                                          QString::number(m_picks->size() + 1),
                                      [self] {
                                          if (self)
                                              self->addSignatureDish();
                                      });
    card->setObjectName(QStringLiteral("signature-add-card"));
    card->setFixedSize(size.width, size.height);
    return card;
}

void SignatureDishesTab::chooseLimit(int limit)
{
    // Until the settings have been read there are no picks, and a change would have nothing to be
    // saved with.
    if (!m_picks)
        return;
    // The chosen number is snapped before it is stored, so the field, the save and the box all use
    // the same value.
    m_limit = snapSignatureLimit(limit);
    queueSignatureSave();
    render();
}

// Later dishes move up one slot: removing index 1 of three makes the third dish number 2. An index
// outside the list is ignored.
void SignatureDishesTab::removePick(int index)
{
    if (!m_picks || index < 0 || index >= m_picks->size())
        return;
    const QString id = m_picks->takeAt(index);
    m_pinUntil.remove(id);
    queueSignatureSave();
    render();
}

// No end is kept as a missing entry, never as "", so contains() on the map is enough to tell
// whether a dish has one. Saving and rendering are left to the caller.
void SignatureDishesTab::setSignaturePin(const QString &itemId, const QString &value)
{
    if (value.isEmpty())
        m_pinUntil.remove(itemId);
    else
        m_pinUntil.insert(itemId, value);
    m_pinsTouched = true;
}

// Copies the editor's state into a snapshot and queues it. Later edits do not change a queued
// snapshot; they queue one of their own.
void SignatureDishesTab::queueSignatureSave()
{
    if (!m_picks)
        return;
    SignatureSaveSnapshot snapshot;
    snapshot.repository = m_container.read(marketingRepositoryProvider);
    // The store is fixed now, so a switch before the save is sent does not carry these picks over
    // to the other store.
    snapshot.storeId = storeId();
    snapshot.limit = m_limit;
    snapshot.itemIds = *m_picks;
    // The ends go along only if they were edited or a save failed since the settings were last
    // read; otherwise the snapshot leaves its pins unset.
    if (m_pinsTouched)
        snapshot.pinUntil = m_pinUntil;
    snapshot.generation = sessionGeneration(m_container);
    ProviderContainer *c = &m_container;
    QPointer<SignatureDishesTab> self(this);
    SignatureSaveHooks hooks;
    // A stored change makes the report out of date, so it is loaded again, but only while the tab
    // is there to show it.
    hooks.succeeded = [self, c] {
        if (self)
            c->invalidate(signatureReportProvider);
    };
    hooks.failed = [self, c](std::exception_ptr) { return SignatureTabActions::failed(self, c); };
    // This is the same queue that readSettingsIfDue() asks whether it is idle, and that is how a
    // pending save holds off a reload.
    m_container.read(signatureSaveQueueProvider)->enqueue(std::move(snapshot), std::move(hooks));
}

void SignatureDishesTab::addSignatureDish()
{
    // The pointer is handed to add() as an argument, so the coroutine keeps its own copy and does
    // not depend on the lambda's captures.
    runDetached([self = QPointer<SignatureDishesTab>(this), c = &m_container]() {
        return SignatureTabActions::add(self, c);
    }, QStringLiteral("[menu] thêm món đặc trưng"));
}

void SignatureDishesTab::editSignaturePin(const QString &itemId, const QString &name)
{
    // The id and name are copied into the lambda: they come from a card that the next render
    // deletes, while the dialog may still be open.
    runDetached([self = QPointer<SignatureDishesTab>(this), c = &m_container, itemId, name]() {
        return SignatureTabActions::editPin(self, c, itemId, name);
    }, QStringLiteral("[menu] đổi hạn món đặc trưng"));
}

// Reached from the customers' panel with the dish that was pressed there; the result follows the
// same save and render path as the cards' own buttons.
void SignatureDishesTab::pinSignatureDish(const QString &itemId, const QString &name)
{
    runDetached([self = QPointer<SignatureDishesTab>(this), c = &m_container, itemId, name]() {
        return SignatureTabActions::pin(self, c, itemId, name);
    }, QStringLiteral("[menu] ghim món đặc trưng"));
}

}  // namespace quoven
