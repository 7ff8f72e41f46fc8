/*
 * Lets the user add or remove stock, for one fixed item or for one picked from a list.
 * openMovementDialog() joins a StockMovementCard to an Apply button, which has an action only
 * while the input is valid and no move of that item is under way. A press passes through apply()
 * and applyMovement() to adjustWithRequestId(), which sends the request. The ids and the result
 * flag are shared pointers because the request may outlive the card. A restock loads the item list
 * first, and a failed load offers a retry.
 */
#include "menu/ui/StockMovementDialog.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/AwaitProviderData.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/state/WritesUnderWay.h"
#include "core/net/ClientRequestId.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuLog.h"
#include "menu/ui/InventoryTexts.h"
#include "menu/ui/NewIngredientDialog.h"
#include "menu/ui/StockQuantityField.h"
#include "reports/ReportListsRepository.h"
#include "core/net/RunWithRequestId.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/OutcomeHost.h"
#include "ui/Validators.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// One movement with the dialog's request id. An attempt that got no answer
// may have moved the stock already; when the same id is then answered, the
// server answered the earlier move (applied once), and `recorded` says so.
QCoro::Task<> adjustWithRequestId(std::shared_ptr<ReportListsRepository> repository, QString itemId, QString note,
                                  double quantity, QString type, std::shared_ptr<ClientRequestId> holder,
                                  std::shared_ptr<QString> unansweredId, std::shared_ptr<bool> recorded)
{
    // Copied before the request, because runWithRequestId() is handed the holder itself and the
    // checks below need the id this attempt set out with.
    const QString id = holder->current;
    try {
        QCoro::Task<> submit = runWithRequestId(
            [repository, itemId, note, quantity, type](QString requestId) {
                return adjustInventoryItem(repository, itemId, requestId, note, quantity, type);
            },
            holder);
        co_await std::move(submit);
    } catch (const HttpFailure &failure) {
        // Only a failure without a response leaves open whether the stock moved, so only that one
        // marks the id. Say id A gets no answer and is marked: if A is sent again and answered,
        // recorded becomes true; if the next attempt carries B, the ids differ and it becomes
        // false. The failure is thrown on in both cases, so the caller still sees it.
        if (!failure.hasResponse())
            *unansweredId = id;
        throw;
    }
    *recorded = !unansweredId->isEmpty() && *unansweredId == id;
    // An answer settles the doubt, so the mark must not carry over to a later attempt.
    unansweredId->clear();
}

// Runs the dialog's submit; a repeated request answered as the first says
// that the move was recorded, on the window under the closed dialog.
QCoro::Task<> applyMovement(QPointer<QWidget> context, AppLocalizations texts, std::function<QCoro::Task<>()> action,
                            DialogActionOptions options, std::shared_ptr<bool> recorded)
{
    // Without its widget the action is never started, so no request goes out.
    if (!context)
        co_return;
    // Taken before the action runs, since the dialog around the context may have closed by the
    // time the message is due.
    const OutcomeHost host(context);
    QCoro::Task<> run = runDialogAction(context, texts, std::move(action), std::move(options));
    co_await std::move(run);
    // False after an ordinary success as well as after a failure; the extra message is only for a
    // repeated id that was answered.
    if (!*recorded)
        co_return;
    if (QWidget *window = host.widget())
        openResultDialog(window, texts, true,
                         inventoryText(texts, "Đã ghi nhận điều chỉnh kho. Kho chỉ thay đổi một lần.",
                                       "The stock move was recorded. The stock moved once."),
                         {}, true);
}

// The body of both movement dialogs, with the dialog's own state: the
// movement type, the quantity and note as typed, the request id and the
// busy flag; for a restock also the list and the chosen item.
class StockMovementCard final : public QWidget
{
public:
    StockMovementCard(ProviderContainer &container, QList<InventoryItem> choices, QString itemId)
        : m_container(&container)
        , m_texts(appTextsOf(container))
        , m_choices(std::move(choices))
        , m_itemId(std::move(itemId))
        , m_requestId(std::make_shared<ClientRequestId>())
    {
        setObjectName(QStringLiteral("stock-movement-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // An empty list means the item is fixed: no selection box is built, and m_itemId keeps the
        // value passed in.
        if (!m_choices.isEmpty()) {
            QList<SelectItem> entries;
            for (const InventoryItem &item : std::as_const(m_choices))
                entries.append({item.id, item.name + QStringLiteral(" (") + item.unit + u')'});
            AppComboBox::Settings pick;
            pick.items = entries;
            pick.selected = m_itemId;
            pick.label = inventoryText(m_texts, "Chọn nguyên liệu", "Select ingredient");
            pick.onChanged = [this](const QVariant &value) {
                // An invalid or empty value leaves the earlier choice in place, so the selection
                // box cannot blank the item id. The refresh still follows, because whether a move
                // is under way depends on the item.
                if (value.isValid() && !value.toString().isEmpty())
                    m_itemId = value.toString();
                refresh();
            };
            m_itemSelect = new AppComboBox(pick);
            m_itemSelect->setObjectName(QStringLiteral("stock-item-select"));
            column->addWidget(m_itemSelect);
        }
        AppComboBox::Settings type;
        type.items = {{stockMovementImport, inventoryText(m_texts, "Nhập kho (thêm)", "Stock in (add)")},
                      {stockMovementExport, inventoryText(m_texts, "Xuất kho (bớt)", "Stock out (remove)")}};
        type.selected = m_type;
        type.label = inventoryText(m_texts, "Loại biến động", "Movement type");
        type.onChanged = [this](const QVariant &value) {
            if (value.isValid() && !value.toString().isEmpty())
                m_type = value.toString();
            refresh();
        };
        m_typeSelect = new AppComboBox(type);
        m_typeSelect->setObjectName(QStringLiteral("stock-type-select"));
        column->addWidget(m_typeSelect);
        m_quantity = stockQuantityField(container, QStringLiteral("1"), inventoryText(m_texts, "Số lượng", "Quantity"),
                                        [this](const QString &) { refresh(); });
        m_quantity->setObjectName(QStringLiteral("stock-quantity"));
        column->addWidget(m_quantity);
        AppTextField::Settings note;
        note.label = inventoryText(m_texts, "Ghi chú (tuỳ chọn)", "Note (optional)");
        note.placeholder = inventoryText(m_texts, "Lý do điều chỉnh", "Reason for the adjustment");
        // The same limit as in canApply(), which measures the trimmed text; change the two
        // together.
        note.maxChars = 500;
        note.key = QStringLiteral("stock-note");
        note.container = &container;
        note.onChanged = [this](const QString &) { refresh(); };
        m_note = new AppTextField(note);
        column->addWidget(m_note);
        // A move of the chosen item sent from another opening of a stock
        // dialog holds Apply until it has ended.
        watch(this, container, writesUnderWayProvider, [this](const QSet<QString> &) { refresh(); });
    }

    void setApplyButton(AccentButton *apply)
    {
        // Until this call refresh() returns at once, so changes reported while the card is being
        // built have no effect. The refresh here gives the button its first state.
        m_apply = apply;
        refresh();
    }

    QString requestId() const { return m_requestId->current; }

private:
    bool canApply() const
    {
        // The quantity is positive for both directions, as the type carries the sign: taking out 3
        // is a quantity of 3 with the export type, not −3. A text read as 0 or less blocks Apply.
        // The write name contains the chosen item, so a move of one item does not hold up another.
        return !m_busy && !isWriteUnderWay(*m_container, stockMoveWriteName(m_itemId))
            && readStockQuantity(m_quantity->text()) > 0 && !validateMaxLength(m_texts, m_note->text().trimmed(), 500);
    }

    void refresh()
    {
        // The pointer is guarded, so this also covers a button that has already been deleted.
        if (!m_apply)
            return;
        // The press action is set or taken away as a whole, so each input that canApply() reads
        // has to lead to a refresh when it changes.
        if (canApply())
            m_apply->setOnPressed([this] { apply(); });
        else
            m_apply->setOnPressed({});
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        refresh();
    }

    // The movement goes to the item chosen at the moment of the press.
    void apply()
    {
        // Tested again at the press, as the button shows only the state of the last refresh.
        if (!canApply())
            return;
        ProviderContainer *c = m_container;
        const QString itemId = m_itemId;
        // Claims the same write name that canApply() looks up. If the claim is not granted the
        // object tests false, and the press ends without a request.
        const std::shared_ptr<WriteUnderWay> underWay = WriteUnderWay::startShared(*c, stockMoveWriteName(itemId));
        if (!*underWay)
            return;
        // From here on the request's values are copied into locals, because the card may be gone
        // before the request ends. The id holder is shared instead, so that the request and the
        // card work on the same one.
        const std::shared_ptr<ReportListsRepository> repository = c->read(reportListsRepositoryProvider);
        const QString note = m_note->text().trimmed();
        const double quantity = readStockQuantity(m_quantity->text());
        const QString type = m_type;
        const std::shared_ptr<ClientRequestId> holder = m_requestId;
        const AppLocalizations texts = m_texts;
        const QPointer<StockMovementCard> self(this);
        DialogActionOptions options;
        // The dialog stays open after a failure, so another press uses the same card with its id
        // holder and its unanswered mark. Without that, a repeated request could not be recognised
        // as one.
        options.closeOnFailure = false;
        // The answer may come after the app's state is gone (shut-down).
        options.onFinally = [c, alive = c->aliveToken()] {
            // The list is invalidated after a failure too, since a request without an answer may
            // still have changed the stock.
            if (!alive.expired())
                c->invalidate(inventoryItemsProvider);
        };
        options.onBusy = [self](bool busy) {
            if (self)
                self->setBusy(busy);
        };
        const std::shared_ptr<QString> unanswered = m_unansweredId;
        // A new flag for each press, so the outcome of an earlier attempt cannot trigger the
        // message again.
        auto recorded = std::make_shared<bool>(false);
        // The item's move is under way until its request has ended.
        std::function<QCoro::Task<>()> action = [repository, itemId, note, quantity, type, holder, unanswered,
                                                 recorded, underWay]() {
            return runUnderWay(underWay, [repository, itemId, note, quantity, type, holder, unanswered, recorded]() {
                return adjustWithRequestId(repository, itemId, note, quantity, type, holder, unanswered, recorded);
            });
        };
        QPointer<QWidget> context = m_apply.data();
        // The coroutine takes its parameters by value, so its frame owns them and does not depend
        // on this lambda or on the card.
        runDetached([context, texts, action, options, recorded]() {
            return applyMovement(context, texts, action, options, recorded);
        }, QStringLiteral("[menu] điều chỉnh kho"));
    }

    ProviderContainer *m_container;
    AppLocalizations m_texts;
    QList<InventoryItem> m_choices;
    QString m_itemId;
    QString m_type = stockMovementImport;
    // Made once for each card: all presses in one open dialog share this holder, while another
    // opening starts with its own.
    std::shared_ptr<ClientRequestId> m_requestId;
    // The request id of the last attempt that got no answer, if any.
    std::shared_ptr<QString> m_unansweredId = std::make_shared<QString>();
    bool m_busy = false;
    AppComboBox *m_itemSelect = nullptr;
    AppComboBox *m_typeSelect = nullptr;
    AppTextField *m_quantity = nullptr;
    AppTextField *m_note = nullptr;
    // The button is placed among the dialog's actions, outside this card, so it may be destroyed
    // first; the guarded pointer then turns null.
    QPointer<AccentButton> m_apply;
};

DialogRoute *openMovementDialog(QWidget *context, ProviderContainer &container, QString title,
                                QList<InventoryItem> choices, QString itemId)
{
    // The builder captures copies of the title, the list and the id, so the caller's own may go
    // away. Only the container is held by pointer and has to stay alive.
    ProviderContainer *c = &container;
    return openAppDialog(context, [c, title, choices, itemId](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        auto *body = new StockMovementCard(*c, choices, itemId);
        // The route is captured by reference, so it must outlive the button.
        auto *cancel = new SecondaryButton(inventoryText(texts, "Huỷ", "Cancel"), [&route] { route.dismiss(); });
        cancel->setObjectName(QStringLiteral("stock-cancel"));
        auto *apply = new AccentButton(inventoryText(texts, "Áp dụng", "Apply"));
        apply->setObjectName(QStringLiteral("stock-apply"));
        // The button is created without an action and gets one here if the starting values already
        // allow a move.
        body->setApplyButton(apply);
        AppDialog::Settings settings;
        settings.title = title;
        settings.content = body;
        settings.actions = {cancel, apply};
        settings.maxWidth = 460;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("stock-movement-dialog"));
        return dialog;
    });
}

// Reloads the list and, once that load has settled (well or not), runs the
// restock flow again: a retry must not meet the failure it is retrying.
QCoro::Task<> retryRestock(QPointer<QWidget> context, ProviderContainer *container)
{
    container->invalidate(inventoryItemsProvider);
    try {
        QCoro::Task<QList<InventoryItem>> reload = futureOf(*container, inventoryItemsProvider);
        co_await std::move(reload);
    } catch (...) {
        // The flow shows the failure itself.
    }
    // The widget may have been closed during the reload; the flow then ends without opening
    // anything.
    if (!context)
        co_return;
    // Named before the co_await: GCC 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<> flow = openRestockDialog(context, container);
    co_await std::move(flow);
}

}  // namespace

DialogRoute *openAdjustStockDialog(QWidget *context, ProviderContainer &container, const InventoryItem &item)
{
    const AppLocalizations texts = appTextsOf(container);
    const QString title = inventoryText(texts, "Điều chỉnh kho — ", "Adjust stock — ") + item.name + QStringLiteral(" (")
        + item.unit + u')';
    // The empty list is what makes the card leave out the item selection. For an item "Rice" in
    // "kg" the title ends in "Rice (kg)".
    return openMovementDialog(context, container, title, {}, item.id);
}

DialogRoute *openRestockDialogWith(QWidget *context, ProviderContainer &container, const QList<InventoryItem> &items)
{
    const AppLocalizations texts = appTextsOf(container);
    // The first item is preselected, so with flour and sugar in that order the move goes to flour
    // unless the user picks another.
    return openMovementDialog(context, container, inventoryText(texts, "Nhập kho", "Restock"), items,
                              items.isEmpty() ? QString() : items.first().id);
}

QCoro::Task<> openRestockDialog(QPointer<QWidget> context, ProviderContainer *container)
{
    // The load has three outcomes, each with its own dialog: no value gives an error with a retry,
    // an empty list leads to creating an ingredient, and a filled list opens the movement dialog.
    QCoro::Task<std::optional<QList<InventoryItem>>> loading = awaitProviderData(*container, inventoryItemsProvider);
    const std::optional<QList<InventoryItem>> items = co_await std::move(loading);
    // The page may have closed while the list was loading, and the guarded pointer is null then.
    if (!context)
        co_return;
    const AppLocalizations texts = appTextsOf(*container);
    if (!items) {
        // The list did not load: saying "no ingredients" here would send the
        // owner to create one that may already exist.
        const std::exception_ptr error = container->read(inventoryItemsProvider).error;
        // The awaited result says only that there is no value, so the reason is read from the
        // provider; the general sentence serves when no error is stored there.
        const QString sentence =
            error ? friendlyError(error, texts) : inventoryText(texts, "Đã có lỗi xảy ra", "Something went wrong");
        qCInfo(lcMenu).noquote() << "[menu] nhập kho: danh sách nguyên liệu chưa tải được";
        // The retry may be pressed much later, so it holds the widget by guarded pointer and tests
        // it again before starting.
        std::function<void()> retry = [context, container] {
            if (!context)
                return;
            // The callback returns nothing and cannot await, so the retry runs as a detached task.
            runDetached([context, container]() { return retryRestock(context, container); },
                        QStringLiteral("[menu] nhập kho"));
        };
        QCoro::Task<> shown = showResultDialog(context, texts, false, sentence, std::move(retry));
        co_await std::move(shown);
        co_return;
    }
    // Only a list that did load reaches this test, so empty here means there is no ingredient to
    // restock yet.
    if (items->isEmpty()) {
        openNewIngredientDialog(context, *container);
        co_return;
    }
    openRestockDialogWith(context, *container, *items);
}

}  // namespace quoven
