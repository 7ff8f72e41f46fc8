/*
 * Puts one dish's options, note and quantity in a dialog and hands back the cart line built from
 * them. The body keeps the choices and the count, and its changes end in refresh, which reprices
 * the "Add" button and gives or takes its press handler. A press on that button writes the line
 * into a slot shared with the awaiting coroutine and then closes the route. The coroutine reads
 * the slot once the dialog has ended, so the write has to come before the close.
 */
#include "orders/ui/ItemOptionsDialog.h"

#include "core/texts/AppTexts.h"
#include "orders/OptionSelection.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/OptionChoiceRow.h"
#include "ui/QuantityStepper.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace quoven {

namespace {

// The dialog's body and its local state: the choices, the note and the
// quantity. The "Add" button lives in the card's action row; the body keeps
// its label and enabled state in step with the choices.
class ItemOptionsBody final : public QWidget
{
public:
    ItemOptionsBody(ProviderContainer &container, MenuItem item, QList<OptionGroup> groups)
        : m_texts(appTextsOf(container))
        , m_item(std::move(item))
        , m_selection(std::move(groups))
    {
        setObjectName(QStringLiteral("item-options-body"));
        setMaximumWidth(420);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (const OptionGroup &group : m_selection.groups()) {
            auto *head = new QHBoxLayout;
            head->setSpacing(8);
            head->addWidget(plainLabel(group.name, 15, 700, palette::ink));
            if (group.required)
                head->addWidget(new StatusChip(pick("Bắt buộc", "Required"), ChipTone::warning));
            head->addStretch(1);
            column->addLayout(head);
            for (const MenuOption &option : group.options) {
                OptionChoiceRow::Settings row;
                row.label = option.name;
                // The row gets a whole number, rounded to the nearest with halves going away from
                // zero: 4999.6 becomes 5000. The price on the button does not use this value; it
                // comes from the cart line.
                row.priceDelta = qint64(std::llround(option.priceDelta));
                row.single = group.maxSelect == 1;
                row.selected = false;
                // The ids are copied into the handler because the loop's references are out of
                // scope by the time a row is tapped.
                const QString groupId = group.id;
                const QString optionId = option.id;
                row.onTap = [this, groupId, optionId] { tapOption(groupId, optionId); };
                auto *choice = new OptionChoiceRow(row);
                choice->setObjectName(QStringLiteral("option-row-") + option.id);
                m_rows.append({group.id, option.id, choice});
                column->addWidget(choice);
            }
            column->addSpacing(6);
        }

        AppTextField::Settings note;
        note.label = pick("Ghi chú", "Note");
        note.placeholder = pick("Ghi chú", "Note");
        note.key = QStringLiteral("item-options-note");
        note.container = &container;
        m_note = new AppTextField(note);
        column->addWidget(m_note);

        auto *quantityRow = new QHBoxLayout;
        quantityRow->addWidget(plainLabel(pick("Số lượng", "Quantity"), 14, 600, palette::ink));
        quantityRow->addStretch(1);
        // The stepper passes the count it wants, and the handler floors it at 1 and writes the
        // accepted value back. With a wanted count of 0, m_count and the shown number both end at
        // 1. The handler reaches the stepper through the member, which is assigned before any
        // press can come.
        m_quantity = new QuantityStepper(1, [this](int next) {
            m_count = std::max(next, 1);
            m_quantity->setValue(m_count);
            refresh();
        });
        m_quantity->setObjectName(QStringLiteral("item-options-quantity"));
        quantityRow->addWidget(m_quantity);
        column->addLayout(quantityRow);
    }

    // Links the body to a button that lives outside it, so it is called once both exist. The
    // closing refresh gives the button its first price and handler; until then refresh has nothing
    // to work on and returns.
    void attachAdd(AccentButton *add, DialogRoute *route, std::shared_ptr<std::optional<CartLine>> result)
    {
        m_add = add;
        m_route = route;
        m_result = std::move(result);
        refresh();
    }

    int quantity() const { return m_count; }

private:
    // Ties a choice's ids to its widget, so that marks can be read back from the selection after a
    // tap.
    struct Row
    {
        QString groupId;
        QString optionId;
        OptionChoiceRow *widget;
    };

    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // The selection alone decides what a tap means. Every row is then marked again from it, not
    // just the tapped one, since a tap may change other choices too.
    void tapOption(const QString &groupId, const QString &optionId)
    {
        m_selection.tap(groupId, optionId);
        for (const Row &row : std::as_const(m_rows))
            row.widget->setSelected(m_selection.isChosen(row.groupId, row.optionId));
        refresh();
    }

    // Prices a throwaway line with the same lineFor that addLine uses, so the button shows the
    // price of what would be added. The note stays empty here because only the price is wanted. An
    // empty handler takes the press away until all groups are satisfied.
    void refresh()
    {
        if (!m_add)
            return;
        const CartLine line = m_selection.lineFor(m_item, m_count, QString());
        m_add->setText(pick("Thêm", "Add") + QStringLiteral(" · ") + formatMoney(cartLinePrice(line)));
        if (m_selection.allSatisfied())
            m_add->setOnPressed([this] { addLine(); });
        else
            m_add->setOnPressed({});
    }

    // Checks the choices again before storing, and reads the note only now, so typing needs no
    // refresh. The slot is filled before closeWith, whose effect is to let the waiting coroutine
    // go on and read it.
    void addLine()
    {
        if (!m_route || !m_selection.allSatisfied())
            return;
        *m_result = m_selection.lineFor(m_item, m_count, m_note->text());
        m_route->closeWith(true);
    }

    AppLocalizations m_texts;
    MenuItem m_item;
    OptionSelection m_selection;
    QList<Row> m_rows;
    AppTextField *m_note = nullptr;
    QuantityStepper *m_quantity = nullptr;
    int m_count = 1;
    // The button and the route are not owned by the body, so both are guarded pointers that turn
    // null if their object goes first.
    QPointer<AccentButton> m_add;
    QPointer<DialogRoute> m_route;
    std::shared_ptr<std::optional<CartLine>> m_result;
};

}  // namespace

// The dish and the groups are taken by value so that they live in the coroutine while the dialog
// is open. The container is held by address and has to outlive the wait.
QCoro::Task<std::optional<CartLine>> showItemOptionsDialog(QWidget *context, ProviderContainer &container,
                                                           MenuItem item, QList<OptionGroup> groups)
{
    auto result = std::make_shared<std::optional<CartLine>>();
    ProviderContainer *c = &container;
    const DialogBuilder builder = [c, item, groups, result](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        auto *body = new ItemOptionsBody(*c, item, groups);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [&route] { route.dismiss(); });
        cancel->setObjectName(QStringLiteral("item-options-cancel"));
        auto *add = new AccentButton(pickText(texts, QStringLiteral("Thêm"), QStringLiteral("Add")));
        add->setObjectName(QStringLiteral("item-options-add"));
        body->attachAdd(add, &route, result);
        AppDialog::Settings settings;
        settings.title = item.name;
        settings.content = body;
        settings.actions = {cancel, add};
        settings.maxWidth = 460;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("item-options-dialog"));
        if (QLabel *title = dialog->titleLabel()) {
            title->setWordWrap(true);
            // Caps the title at two lines plus 2 pixels: with a line spacing of 20 the limit is
            // 42.
            title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        }
        return dialog;
    };
    AppDialogOptions options;
    options.barrierDismissible = false;
    const QVariant closed = co_await showAppDialog(context, builder, options);
    // A line is returned only when the dialog closed with a value and the slot was filled;
    // anything else counts as a cancel.
    if (!closed.isValid() || !*result)
        co_return std::nullopt;
    co_return *result;
}

}  // namespace quoven
