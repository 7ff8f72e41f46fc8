/*
 * Shows which ingredients one menu option uses up and lets the user add or remove such lines. The
 * list dialog binds its view to optionRecipesProvider for the option's id and draws a row per
 * line. Its buttons start detached coroutines that open the add form or ask before a removal. Both
 * writes go through MenuRepository and then invalidate that same provider, so the open list
 * redraws from fresh data instead of being edited by hand. The add form needs the existing lines
 * and the stock before it opens, because consumptionAddState derives from them what may still be
 * added.
 */
#include "menu/ui/OptionConsumptionDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/AwaitProviderData.h"
#include "core/state/Watch.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "menu/ui/NewOptionDialogs.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

// Works in two passes: the lines are sorted into a percent flag and a set of used ids, then stock
// items outside that set become candidates in their stock order. With one line for flour, one
// percent line and a stock of flour and milk, hasPercentLine is true and milk is the only
// candidate.
ConsumptionAddState consumptionAddState(const QList<OptionRecipeLine> &lines, const QList<InventoryItem> &inventory)
{
    ConsumptionAddState state;
    for (const OptionRecipeLine &line : lines) {
        // A percent line refers to the dish's recipe and not to a stock item, so its
        // inventoryItemId is left out of the used set.
        if (line.consumeMode == consumeModePercent)
            state.hasPercentLine = true;
        else
            state.usedInventoryIds.insert(line.inventoryItemId);
    }
    for (const InventoryItem &item : inventory)
        if (!state.usedInventoryIds.contains(item.id))
            state.candidates.append(item);
    return state;
}

namespace {

// The form for one new line. Its answers live in members and not in the widgets, because rebuild()
// throws the widgets away whenever the mode changes.
class AddConsumptionLineBody final : public QWidget
{
public:
    // The state is a snapshot taken before the dialog opened; candidates and the percent flag
    // don't follow later changes to the list or the stock.
    AddConsumptionLineBody(ProviderContainer &container, MenuOption option, ConsumptionAddState state)
        : m_container(&container)
        , m_option(std::move(option))
        , m_state(std::move(state))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("add-consumption-body"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(10);
        // Comes last because rebuild() adds to m_column and reads the members set above.
        rebuild();
    }

    // Checks the answers, then sends the line from a detached task. Input that fails a check ends
    // the call before any request, with the form left as it is.
    void save()
    {
        const QJsonValue quantity = typedQuantity(m_quantityText, false);
        if (quantity.toDouble() <= 0)
            return;
        // A line by quantity must name its stock item. A percent line has none, so the check is
        // limited to the absolute mode.
        if (m_mode == consumeModeAbsolute && !m_inventoryId)
            return;
        // The task works on these copies, since the form and its members may be destroyed while
        // the request is still running.
        ProviderContainer *c = m_container;
        const QString optionId = m_option.id;
        const QString mode = m_mode;
        const QString inventoryId = m_inventoryId.value_or(QString());
        DialogActionOptions options;
        // The container may be gone when a request still out ends (shut-down).
        options.onFinally = [c, optionId, alive = c->aliveToken()] {
            if (!alive.expired())
                c->invalidate(optionRecipesProvider(optionId));
        };
        // Turns null when the form is destroyed, which the task checks before it starts the
        // action.
        QPointer<AddConsumptionLineBody> self(this);
        const AppLocalizations texts = m_texts;
        runDetached([self, texts, options, c, optionId, mode, inventoryId, quantity]() -> QCoro::Task<> {
            if (!self)
                co_return;
            auto action = [c, optionId, mode, inventoryId, quantity]() -> QCoro::Task<> {
                // The shared pointer stays in the coroutine until the request ends, so the
                // repository can't be destroyed in the middle of it.
                std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
                QCoro::Task<> adding = mode == consumeModePercent
                                           ? repo->addOptionRecipeLine(optionId, consumeModePercent, quantity)
                                           : repo->addOptionRecipeLine(optionId, consumeModeAbsolute, quantity, inventoryId);
                co_await std::move(adding);
            };
            QCoro::Task<> running = runDialogAction(self, texts, action, options);
            co_await std::move(running);
        }, QStringLiteral("[menu] thêm nguyên liệu tiêu hao"));
    }

private:
    // Draws the form anew from the members. The ingredient select and the percent texts exclude
    // each other, so a mode change replaces the whole column instead of toggling single widgets.
    void rebuild()
    {
        // takeAt() only detaches an entry and returns null once the layout is empty, which ends
        // the loop. The layout item and its widget both remain to be disposed of here.
        while (QLayoutItem *old = m_column->takeAt(0)) {
            if (QWidget *w = old->widget()) {
                // deleteLater() waits for the event loop; until then the old widget is still a
                // child of the form and would show among the new ones.
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        const AppLocalizations &t = m_texts;
        // With a percent line already present the mode select is left out, and m_mode then keeps
        // its initial absolute value. This form therefore never offers a second percent line.
        if (!m_state.hasPercentLine) {
            AppComboBox::Settings mode;
            mode.label = pickText(t, QStringLiteral("Cách tính"), QStringLiteral("Mode"));
            mode.items = {{consumeModeAbsolute, pickText(t, QStringLiteral("Số lượng"), QStringLiteral("Quantity"))},
                          {consumeModePercent, pickText(t, QStringLiteral("% định lượng món"), QStringLiteral("% of dish"))}};
            mode.selected = m_mode;
            mode.onChanged = [this](const QVariant &v) {
                // rebuild() discards the very select that is calling back, so the work waits until
                // the callback has returned. Passing this as the timer's context drops the call if
                // the form is destroyed first.
                QTimer::singleShot(0, this, [this, v] {
                    m_mode = v.toString().isEmpty() ? consumeModeAbsolute : v.toString();
                    // A percent line carries no ingredient. After switching back to quantity the
                    // user has to pick one again before save() goes ahead.
                    if (m_mode == consumeModePercent)
                        m_inventoryId.reset();
                    rebuild();
                });
            };
            auto *select = new AppComboBox(mode);
            select->setObjectName(QStringLiteral("consumption-mode"));
            m_column->addWidget(select);
        }
        const bool percent = m_mode == consumeModePercent;
        if (!percent) {
            AppComboBox::Settings item;
            item.label = pickText(t, QStringLiteral("Nguyên liệu"), QStringLiteral("Ingredient"));
            // The id is the value and the label carries the unit, for example "Flour (kg)", so the
            // user knows what the quantity counts.
            for (const InventoryItem &i : std::as_const(m_state.candidates))
                item.items.append({i.id, i.name + QStringLiteral(" (") + i.unit + QStringLiteral(")")});
            item.selected = m_inventoryId ? QVariant(*m_inventoryId) : QVariant();
            item.placeholder = m_state.candidates.isEmpty()
                                   ? pickText(t, QStringLiteral("Chưa có nguyên liệu"), QStringLiteral("No inventory items yet"))
                                   : pickText(t, QStringLiteral("Nguyên liệu"), QStringLiteral("Ingredient"));
            item.onChanged = [this](const QVariant &v) {
                // An empty choice becomes nullopt, the state save() refuses. No rebuild is needed,
                // as no other field depends on the ingredient.
                m_inventoryId = v.isValid() && !v.toString().isEmpty() ? std::optional<QString>(v.toString()) : std::nullopt;
            };
            auto *select = new AppComboBox(item);
            select->setObjectName(QStringLiteral("consumption-ingredient"));
            m_column->addWidget(select);
        } else {
            m_column->addWidget(plainLabel(pickText(t, QStringLiteral("Theo công thức của món"), QStringLiteral("Based on the dish's recipe")),
                                           13, 400, palette::muted));
        }
        AppTextFieldSettings quantity;
        quantity.label = percent ? pickText(t, QStringLiteral("Phần trăm (%)"), QStringLiteral("Percent (%)"))
                                 : pickText(t, QStringLiteral("Số lượng cần"), QStringLiteral("Quantity required"));
        quantity.text = m_quantityText;
        quantity.key = QStringLiteral("consumption-quantity");
        // Only stores the text; parsing waits for save(). A rebuild here would replace the field
        // while the user is typing in it.
        quantity.onChanged = [this](const QString &text) { m_quantityText = text; };
        m_column->addWidget(new AppTextField(quantity));
        if (percent) {
            QLabel *note = plainLabel(percentModeNote(t), 12, 400, palette::muted);
            note->setWordWrap(true);
            m_column->addWidget(note);
        }
    }

    ProviderContainer *m_container;
    MenuOption m_option;
    // Snapshot from consumptionAddState; rebuild() reads it again on every mode change.
    ConsumptionAddState m_state;
    AppLocalizations m_texts;
    QString m_mode = consumeModeAbsolute;
    // Empty until an ingredient is picked, and emptied again by a switch to percent.
    std::optional<QString> m_inventoryId;
    // Kept across mode changes as typed, so a quantity of 1 turns into 1 percent after the switch.
    QString m_quantityText = QStringLiteral("1");
    QVBoxLayout *m_column = nullptr;
};

// Loads the option's lines and the stock, then shows the form, or a refusal if either is missing.
QCoro::Task<> openAddConsumptionLineDialog(QWidget *context, ProviderContainer &container, MenuOption option)
{
    // The widget may be destroyed during the two reads below, so it is tested again before a
    // dialog is opened on it.
    QPointer<QWidget> guard(context);
    ProviderContainer *c = &container;
    QCoro::Task<std::optional<QList<OptionRecipeLine>>> readingLines = awaitProviderData(*c, optionRecipesProvider(option.id));
    const std::optional<QList<OptionRecipeLine>> lines = co_await std::move(readingLines);
    QCoro::Task<std::optional<QList<InventoryItem>>> readingStock = awaitProviderData(*c, inventoryItemsProvider);
    const std::optional<QList<InventoryItem>> stock = co_await std::move(readingStock);
    if (!guard)
        co_return;
    const AppLocalizations t = appTextsOf(*c);
    // Without the lines, ingredients already in use and an existing percent line would go
    // unnoticed, and without the stock there is nothing to pick from. Loaded but empty lists pass.
    if (!lines || !stock) {
        const QString refusal = pickText(t, QStringLiteral("Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết nối rồi thử lại."),
                                         QStringLiteral("The data needed to save this correctly hasn't loaded — check your connection and try again."));
        QCoro::Task<> refusing = showResultDialog(guard, t, false, refusal);
        co_await std::move(refusing);
        co_return;
    }
    const ConsumptionAddState state = consumptionAddState(*lines, *stock);
    // Captures copies of the option, state and texts, so the builder doesn't rely on this
    // coroutine's locals.
    auto builder = [c, option, state, t](DialogRoute &route) -> QWidget * {
        auto *body = new AddConsumptionLineBody(*c, option, state);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        auto *save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [body] { body->save(); });
        save->setObjectName(QStringLiteral("consumption-save"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Thêm nguyên liệu"), QStringLiteral("Add ingredient"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 368;
        settings.maxHeight = 756;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("add-consumption-dialog"));
        return dialog;
    };
    // The dialog's result is dropped: a new line reaches the list through the invalidation in
    // save().
    QCoro::Task<QVariant> showing = showAppDialog(guard, builder);
    co_await std::move(showing);
}

// Asks first, then removes the line on the server side of the repository and has the list read
// again. The row itself isn't touched here.
QCoro::Task<> confirmRemoveOptionRecipeLine(QWidget *context, ProviderContainer &container, MenuOption option,
                                            OptionRecipeLine line)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    const QString label = pickText(t, QStringLiteral("Bỏ khỏi công thức"), QStringLiteral("Remove from recipe"));
    QCoro::Task<bool> asking = showConfirmDialog(
        context, t, label, label,
        pickText(t, QStringLiteral("Bỏ nguyên liệu này khỏi công thức? Từ giờ bán ra sẽ KHÔNG trừ kho nguyên liệu đó nữa. Nguyên liệu vẫn còn trong kho."),
                 QStringLiteral("Remove this ingredient from the recipe? Sales will no longer deduct it from stock. The inventory item itself stays.")),
        true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    try {
        std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
        QCoro::Task<> removing = repo->removeOptionRecipeLine(option.id, line.id);
        co_await std::move(removing);
    } catch (...) {
        co_return;  // the line stays shown
    }
    // Reached only when the removal ended without an exception; the bound list then redraws from
    // the new data.
    c->invalidate(optionRecipesProvider(option.id));
}

// Content of the list dialog: a view bound to the option's lines above an add button. It keeps no
// copy of the lines, so each change has to come through the provider.
class ConsumptionDialogBody final : public QWidget
{
public:
    ConsumptionDialogBody(ProviderContainer &container, MenuOption option)
        : m_container(&container)
        , m_option(std::move(option))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("consumption-body"));
        setFixedWidth(380);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        AsyncViewSettings view;
        view.fallbackErrorText = pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        m_view = asyncValueView<QList<OptionRecipeLine>>(
            {}, [this](const QList<OptionRecipeLine> &lines, bool) { return buildLines(lines); },
            loadViewSettings(m_texts, std::move(view)));
        // A fixed height keeps the dialog the same size while loading, empty or full; longer lists
        // scroll inside it.
        m_view->setFixedHeight(220);
        column->addWidget(m_view);
        auto *add = new AccentButton(QStringLiteral("+ ") + pickText(m_texts, QStringLiteral("Thêm nguyên liệu"), QStringLiteral("Add ingredient")),
                                     [this] {
                                         // The task gets a guarded pointer and copies, and does
                                         // nothing if the body is gone by the time it starts.
                                         QPointer<QWidget> self(this);
                                         ProviderContainer *c = m_container;
                                         const MenuOption option = m_option;
                                         runDetached([self, c, option]() -> QCoro::Task<> {
                                             if (self)
                                                 co_await openAddConsumptionLineDialog(self, *c, option);
                                         }, QStringLiteral("[menu] thêm nguyên liệu tiêu hao"));
                                     });
        add->setObjectName(QStringLiteral("consumption-add"));
        column->addWidget(add);
        bindAsyncValue(m_view, container, optionRecipesProvider(m_option.id));
        // Kept loaded for adding while the dialog is open.
        watch(this, container, inventoryItemsProvider, [](const AsyncValue<QList<InventoryItem>> &) {});
    }

private:
    // Makes a new widget for each set of lines: a centred note when there are none, otherwise a
    // scrolling column of rows.
    QWidget *buildLines(const QList<OptionRecipeLine> &lines)
    {
        const AppLocalizations &t = m_texts;
        if (lines.isEmpty()) {
            QLabel *empty = plainLabel(pickText(t, QStringLiteral("Chưa có nguyên liệu"), QStringLiteral("No ingredients yet")), 13,
                                       400, palette::muted);
            empty->setObjectName(QStringLiteral("consumption-empty"));
            empty->setAlignment(Qt::AlignCenter);
            return empty;
        }
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the holder follow the width of the scroll area, so the titles can take up the free
        // space in their rows.
        scroll->setWidgetResizable(true);
        // A scroll area fills its list with the page's colour; the card is
        // white, so is this list.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                  .arg(palette::white.name()));
        auto *holder = new QWidget;
        auto *rows = new QVBoxLayout(holder);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < lines.size(); ++i) {
            const OptionRecipeLine line = lines[i];
            // Dividers go between rows only, so three lines get two.
            if (i > 0) {
                auto *divider = new QFrame;
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background:%1;").arg(palette::border.name()));
                rows->addWidget(divider);
            }
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("consumption-line-") + line.id);
            auto *box = new QHBoxLayout(row);
            box->setContentsMargins(0, 6, 0, 6);
            const bool percent = line.consumeMode == consumeModePercent;
            QLabel *title = plainLabel(percent ? pickText(t, QStringLiteral("Theo công thức của món"), QStringLiteral("Based on the dish's recipe"))
                                               : line.inventoryItemName,
                                       14, 600, palette::ink);
            title->setObjectName(QStringLiteral("consumption-title"));
            // The title's own width is ignored, so a long ingredient name can't widen the row and
            // push the amount and the remove button out of view.
            title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            box->addWidget(title, 1);
            const QString qty = receivedQuantityText(line.quantityRequired, line.quantityIsReal);
            // Reads "50%" for a percent line and "2 kg" for one by quantity, with the unit taken
            // from the line.
            QLabel *amount = plainLabel(percent ? qty + QStringLiteral("%") : qty + QStringLiteral(" ") + line.inventoryItemUnit,
                                        13, 400, palette::muted);
            amount->setObjectName(QStringLiteral("consumption-amount"));
            box->addWidget(amount);
            QPointer<QWidget> self(this);
            ProviderContainer *c = m_container;
            const MenuOption option = m_option;
            auto *remove = new IconTextButton(KitGlyph::cross, pickText(t, QStringLiteral("Bỏ khỏi công thức"), QStringLiteral("Remove from recipe")),
                                              [self, c, option, line] {
                                                  runDetached([self, c, option, line]() -> QCoro::Task<> {
                                                      if (self)
                                                          co_await confirmRemoveOptionRecipeLine(self, *c, option, line);
                                                  }, QStringLiteral("[menu] bỏ nguyên liệu tiêu hao"));
                                              });
            remove->setObjectName(QStringLiteral("consumption-remove"));
            remove->setColour(palette::errorText);
            box->addWidget(remove);
            rows->addWidget(row);
        }
        // Takes up the spare height, so a few rows stay at the top instead of spreading out.
        rows->addStretch(1);
        // Set after the layout is in place, since QScrollArea requires the widget's layout to
        // exist before this call; the scroll area then owns the holder.
        scroll->setWidget(holder);
        return scroll;
    }

    ProviderContainer *m_container;
    MenuOption m_option;
    AppLocalizations m_texts;
    AsyncValueView<QList<OptionRecipeLine>> *m_view = nullptr;
};

}  // namespace

// Opens the list dialog at once and ends when it closes. Nothing is awaited before showing,
// because the body's view handles loading by itself.
QCoro::Task<> showOptionConsumptionDialog(QWidget *context, ProviderContainer &container, MenuOption option)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    auto builder = [c, option, t](DialogRoute &route) -> QWidget * {
        auto *body = new ConsumptionDialogBody(*c, option);
        QPointer<DialogRoute> r(&route);
        auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), dismissRouteAction(r));
        close->setObjectName(QStringLiteral("consumption-close"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Nguyên liệu tiêu hao"), QStringLiteral("Ingredient consumption"))
                         + QStringLiteral(": ") + option.name;
        settings.content = body;
        settings.actions = {close};
        settings.maxWidth = 440;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("consumption-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    co_await std::move(showing);
}

}  // namespace quoven
