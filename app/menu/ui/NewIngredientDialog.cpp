/*
 * Builds the dialog that adds an ingredient to the current store's stock. A card holds the form
 * and its error line, while the Add button is made outside it and handed over, so that the card
 * can switch its press handler on and off. A watch on the writes under way drives that switch. A
 * press checks the trimmed texts, claims the store's write name and starts a detached action that
 * holds copies of the values, so the request does not depend on the form. At the end the item list
 * is invalidated if the container is still alive.
 */
#include "menu/ui/NewIngredientDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/state/WritesUnderWay.h"
#include "menu/InventoryProviders.h"
#include "menu/ui/InventoryTexts.h"
#include "menu/ui/StockQuantityField.h"
#include "reports/ReportListsRepository.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace quoven {

namespace {

// The two quantity boxes: side by side in equal halves from 320 px, else
// one above the other.
class QuantityPair final : public QWidget
{
public:
    // Starts stacked; resizeEvent picks the direction once the width is known. The equal stretch
    // factors make the halves.
    QuantityPair(QWidget *first, QWidget *second)
    {
        m_box = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(10);
        m_box->addWidget(first, 1);
        m_box->addWidget(second, 1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // At exactly 320 px the boxes already stand side by side: less the 10 px gap, each gets
        // 155 px.
        const auto wanted = event->size().width() >= 320 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_box->direction() != wanted)
            m_box->setDirection(wanted);
    }

private:
    QBoxLayout *m_box;
};

// The form of the dialog. It does not create the Add button but controls it, through setAddButton
// and refreshAdd.
class NewIngredientCard final : public QWidget
{
public:
    NewIngredientCard(ProviderContainer &container)
        : m_container(&container)
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("new-ingredient-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        AppTextField::Settings name;
        name.label = inventoryText(m_texts, "Tên nguyên liệu", "Ingredient name");
        name.placeholder = inventoryText(m_texts, "vd: Hạt cà phê", "e.g. Coffee beans");
        name.maxChars = 255;
        name.key = QStringLiteral("ingredient-name");
        name.container = &container;
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        AppTextField::Settings unit;
        unit.label = inventoryText(m_texts, "Đơn vị", "Unit");
        unit.placeholder = inventoryText(m_texts, "vd: kg, L, cái", "e.g. kg, L, pcs");
        unit.maxChars = 32;
        unit.key = QStringLiteral("ingredient-unit");
        unit.container = &container;
        m_unit = new AppTextField(unit);
        column->addWidget(m_unit);
        m_current = stockQuantityField(container, QStringLiteral("0"),
                                       inventoryText(m_texts, "Số lượng hiện tại", "Current quantity"));
        m_current->setObjectName(QStringLiteral("ingredient-current"));
        m_minimum = stockQuantityField(container, QStringLiteral("0"),
                                       inventoryText(m_texts, "Tồn tối thiểu (cảnh báo)", "Minimum stock (alert)"));
        m_minimum->setObjectName(QStringLiteral("ingredient-minimum"));
        column->addWidget(new QuantityPair(m_current, m_minimum));
        m_error = wrappedLabel(QString(), appFont(13, 600), palette::errorText);
        m_error->setObjectName(QStringLiteral("ingredient-error"));
        m_error->hide();
        column->addWidget(m_error);
    }

    // "Thêm nguyên liệu" is held while a new ingredient of the store is
    // being created, also when another opening of this dialog sent it.
    void setAddButton(AccentButton *add)
    {
        m_add = add;
        // The button comes without a press handler; refreshAdd installs it, and runs from this
        // watch.
        watch(this, *m_container, writesUnderWayProvider, [this](const QSet<QString> &) { refreshAdd(); });
    }

    // Checks the form; sends it when it passes. The error stays until the
    // next press: typing does not clear it.
    void submit(QWidget *actionContext)
    {
        // Both texts are trimmed before the checks and are sent that way, so a name of spaces
        // counts as empty. An empty unit is not refused here.
        const QString name = m_name->text().trimmed();
        const QString unit = m_unit->text().trimmed();
        if (name.isEmpty()) {
            setError(inventoryText(m_texts, "Vui lòng nhập tên", "Name is required"));
            return;
        }
        // The same limits as the fields' maxChars, applied to the trimmed texts.
        if (const std::optional<QString> tooLong = firstTooLongError(m_texts, {{name, 255}, {unit, 32}})) {
            setError(*tooLong);
            return;
        }
        setError({});
        const double current = readStockQuantity(m_current->text());
        const double minimum = readStockQuantity(m_minimum->text());
        ProviderContainer *c = m_container;
        const QString storeId = c->read(currentStoreIdProvider);
        // Claims the write under a name made from the store id. When the handle tests false,
        // nothing is sent and no message appears.
        const std::shared_ptr<WriteUnderWay> underWay = WriteUnderWay::startShared(*c, newIngredientWriteName(storeId));
        if (!*underWay)
            return;
        const std::shared_ptr<ReportListsRepository> repository = c->read(reportListsRepositoryProvider);
        // Copied because the detached action may still need the texts when this card is gone.
        const AppLocalizations texts = m_texts;
        DialogActionOptions options;
        // The answer may come after the app's state is gone (shut-down).
        options.onFinally = [c, alive = c->aliveToken()] {
            if (!alive.expired())
                c->invalidate(inventoryItemsProvider);
        };
        // Captures values and shared pointers, not `this`, so the request can finish after the
        // dialog has closed. The captured handle goes to runUnderWay together with the request it
        // stands for.
        std::function<QCoro::Task<>()> action = [repository, storeId, current, minimum, name, unit, underWay]() {
            return runUnderWay(underWay, [repository, storeId, current, minimum, name, unit]() {
                return createInventoryItem(repository, storeId, current, minimum, name, unit);
            });
        };
        // This lambda is no coroutine itself: it hands its captures to runDialogAction and returns
        // that task.
        runDetached([actionContext, texts, action, options]() { return runDialogAction(actionContext, texts, action, options); },
            QStringLiteral("[menu] nguyên liệu mới"));
    }

private:
    void refreshAdd()
    {
        if (!m_add)
            return;
        const QString storeId = m_container->read(currentStoreIdProvider);
        // The store id is read afresh each time, so a write for another store does not hold the
        // button.
        if (isWriteUnderWay(*m_container, newIngredientWriteName(storeId))) {
            m_add->setOnPressed({});
            return;
        }
        // The button is also the context that submit passes on to the dialog action. The handler
        // holds it weakly, so it does not keep a bare pointer to it.
        const QPointer<AccentButton> add = m_add;
        m_add->setOnPressed([this, add] { submit(add); });
    }

    void setError(const QString &error)
    {
        // An empty text hides the label, which is how submit clears an earlier error.
        m_error->setText(error);
        m_error->setVisible(!error.isEmpty());
    }

    ProviderContainer *m_container;
    AppLocalizations m_texts;
    AppTextField *m_name = nullptr;
    AppTextField *m_unit = nullptr;
    AppTextField *m_current = nullptr;
    AppTextField *m_minimum = nullptr;
    QLabel *m_error = nullptr;
    // Belongs to the dialog's action row, not to this card; it turns null when the button is
    // destroyed, which refreshAdd checks.
    QPointer<AccentButton> m_add;
};

}  // namespace

DialogRoute *openNewIngredientDialog(QWidget *context, ProviderContainer &container)
{
    ProviderContainer *c = &container;
    return openAppDialog(context, [c](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        // The card is built before Add, since Add's behaviour comes from the card: setAddButton
        // must run for the button to do anything.
        auto *body = new NewIngredientCard(*c);
        auto *cancel = new SecondaryButton(inventoryText(texts, "Huỷ", "Cancel"), [&route] { route.dismiss(); });
        cancel->setObjectName(QStringLiteral("ingredient-cancel"));
        auto *add = new AccentButton(inventoryText(texts, "Thêm nguyên liệu", "Add item"));
        add->setObjectName(QStringLiteral("ingredient-add"));
        body->setAddButton(add);
        AppDialog::Settings settings;
        settings.title = inventoryText(texts, "Nguyên liệu mới", "New ingredient");
        settings.content = body;
        settings.actions = {cancel, add};
        settings.maxWidth = 460;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("new-ingredient-dialog"));
        return dialog;
    });
}

}  // namespace quoven
