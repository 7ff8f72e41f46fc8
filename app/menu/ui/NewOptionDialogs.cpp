/*
 * Builds the forms that add an option to an existing group or a new group with its options, and
 * the dialogs around them. Both forms keep their ingredient lines in drafts and build the line
 * editors anew from them after a change of structure; the shared editor writes back into the
 * caller's list by index. Handlers that lead to a rebuild put it off with a zero timer, because
 * the rebuild removes the control that was just used. The watched stock list triggers the same
 * rebuild. Saving checks the input, shows one problem at a time, and otherwise runs a coroutine on
 * copied values or a shared draft.
 */
#include "menu/ui/NewOptionDialogs.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "menu/ui/OptionSaveAction.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/IconTextButton.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/ProgressRing.h"
#include "ui/TextLinkButton.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

// Shown once below the lines as soon as one of them is in percent mode. In the example, 10% of 10
// is 1, so both ingredients go from 10 to 11.
QString percentModeNote(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Chế độ %: trừ thêm theo phần trăm TẤT CẢ nguyên liệu trong công thức của món (vd: cà phê có "
                                   "công thức 10 cà phê + 10 đường, chọn 10% sẽ tốn 11 cà phê + 11 đường)."),
                    QStringLiteral("Percent mode: deducts an extra percentage of EVERY ingredient in the dish's recipe (e.g. "
                                   "coffee uses 10 coffee + 10 sugar; 10% consumes 11 coffee + 11 sugar)."));
}

// Both forms refuse to save with this sentence when a line fails isConsumptionLineComplete.
QString incompleteLineMessage(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Còn dòng nguyên liệu chưa chọn nguyên liệu hoặc chưa nhập số lượng. Hãy hoàn tất hoặc xoá "
                                   "dòng đó."),
                    QStringLiteral("An ingredient row is missing its ingredient or quantity. Complete it or remove the row."));
}

// Builds the widget for one line from its present draft and returns it without a parent, for the
// caller to put in a layout. `lines` must outlive the editor, and `index` holds only until the
// list changes order or length. `onChange` must therefore rebuild the editors: it is called after
// a mode change or a removal. Typing a quantity or picking an ingredient just writes to the draft,
// so the field in use is not replaced under the user's hands.
QWidget *consumptionLineEditor(const AppLocalizations &t, QList<ConsumptionLineDraft> *lines, int index,
                               const QList<InventoryItem> &inventory, std::function<void()> onChange)
{
    // A copy, used for the starting values; value() gives a default line for an index outside the
    // list. The handlers below write to `*lines` instead.
    const ConsumptionLineDraft line = lines->value(index);
    auto *editor = new QWidget;
    editor->setObjectName(QStringLiteral("consumption-line-%1").arg(index));
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    AppComboBox::Settings mode;
    mode.items = {{consumeModeAbsolute, pickText(t, QStringLiteral("Số lượng"), QStringLiteral("Quantity"))},
                  {consumeModePercent, pickText(t, QStringLiteral("% định lượng món"), QStringLiteral("% of dish"))}};
    mode.selected = line.mode;
    // Deferred: the editors are rebuilt by the callback, this one with them.
    mode.onChanged = [lines, index, onChange, editor](const QVariant &v) {
        // The zero timer fires from the event loop, after the combo box has finished its own
        // signal. With the editor as context, the call is dropped if the editor is destroyed
        // first.
        QTimer::singleShot(0, editor, [lines, index, onChange, v] {
            // The list may have become shorter between the choice and the timer.
            if (index >= lines->size())
                return;
            // An empty choice counts as quantity mode, so the draft keeps a usable mode.
            const QString chosen = v.toString().isEmpty() ? consumeModeAbsolute : v.toString();
            (*lines)[index].mode = chosen;
            // A percentage applies to the dish's whole recipe, so the line has no ingredient of
            // its own. Going back to quantity mode starts without one, while the quantity text
            // stays: a "5" typed as a quantity shows up as 5 percent.
            if (chosen == consumeModePercent)
                (*lines)[index].inventoryItemId.reset();
            onChange();
        });
    };
    auto *modeSelect = new AppComboBox(mode);
    modeSelect->setObjectName(QStringLiteral("line-mode"));
    top->addWidget(modeSelect, 1);
    auto *remove = new IconTextButton(KitGlyph::cross, pickText(t, QStringLiteral("Xoá"), QStringLiteral("Remove")),
                                      [lines, index, onChange, editor] {
                                          QTimer::singleShot(0, editor, [lines, index, onChange] {
                                              if (index < lines->size())
                                                  lines->removeAt(index);
                                              onChange();
                                          });
                                      });
    remove->setObjectName(QStringLiteral("line-remove"));
    top->addWidget(remove);
    column->addLayout(top);
    auto *second = new QHBoxLayout;
    AppTextFieldSettings quantity;
    quantity.text = line.quantityText;
    quantity.key = QStringLiteral("line-quantity");
    // Stores the raw text without a check, so a half-typed number survives a rebuild; completeness
    // is judged on saving.
    quantity.onChanged = [lines, index](const QString &text) {
        if (index < lines->size())
            (*lines)[index].quantityText = text;
    };
    // Percent mode shows a note where quantity mode has the ingredient picker, and a narrow field
    // of fixed width.
    if (line.mode == consumeModePercent) {
        QLabel *note = plainLabel(pickText(t, QStringLiteral("Theo công thức của món"), QStringLiteral("Based on the dish's recipe")),
                                  13, 400, palette::muted);
        second->addWidget(note, 1);
        quantity.label = pickText(t, QStringLiteral("Phần trăm (%)"), QStringLiteral("Percent (%)"));
        auto *field = new AppTextField(quantity);
        field->setFixedWidth(110);
        second->addWidget(field);
    } else {
        AppComboBox::Settings item;
        // The unit stands beside the name, as in "Sugar (kg)", so that the quantity can be read in
        // that unit.
        for (const InventoryItem &i : inventory)
            item.items.append({i.id, i.name + QStringLiteral(" (") + i.unit + QStringLiteral(")")});
        // An invalid QVariant stands for "no ingredient chosen"; onChanged below turns it back
        // into an empty optional.
        item.selected = line.inventoryItemId ? QVariant(*line.inventoryItemId) : QVariant();
        item.placeholder = pickText(t, QStringLiteral("Nguyên liệu"), QStringLiteral("Ingredient"));
        item.onChanged = [lines, index](const QVariant &v) {
            if (index < lines->size())
                (*lines)[index].inventoryItemId = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        auto *select = new AppComboBox(item);
        select->setObjectName(QStringLiteral("line-ingredient"));
        second->addWidget(select, 3);
        quantity.label = pickText(t, QStringLiteral("Số lượng cần"), QStringLiteral("Quantity required"));
        second->addWidget(new AppTextField(quantity), 2);
    }
    column->addLayout(second);
    return editor;
}

namespace {

QLabel *newOptionMuted(const QString &text)
{
    QLabel *label = plainLabel(text, 12, 400, palette::muted);
    label->setWordWrap(true);
    return label;
}

// A value wins over an error: while a list is held, the normal heading stays, even with an error
// set beside it. Without a value the heading tells a failed load from one still running.
QString inventoryHeading(const AppLocalizations &t, const AsyncValue<QList<InventoryItem>> &stock)
{
    if (!stock.hasValue())
        return stock.error ? pickText(t, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"))
                           : pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"));
    return pickText(t, QStringLiteral("Nguyên liệu tiêu hao"), QStringLiteral("Ingredient consumption"));
}

// Empties a layout with everything nested in it, so that a rebuild can fill it again. Widgets are
// not deleted on the spot, since the event being handled may still come from one of them.
void clearNewOptionLayout(QLayout *layout)
{
    while (QLayoutItem *old = layout->takeAt(0)) {
        if (QWidget *w = old->widget()) {
            // deleteLater leaves the widget alive until the event loop gets to it; hiding it now
            // keeps it from showing among the new ones.
            w->hide();
            w->deleteLater();
        } else if (QLayout *inner = old->layout()) {
            clearNewOptionLayout(inner);
        }
        // takeAt hands over ownership of the item. For a nested layout the item is the layout
        // itself, so it is freed here, after its contents; stretches are freed here too.
        delete old;
    }
}

AppTextField *newOptionPriceField(const QString &label, const QString &text, const QString &placeholder)
{
    AppTextFieldSettings price;
    price.label = label;
    price.text = text;
    price.placeholder = placeholder;
    price.key = QStringLiteral("new-option-price");
    // The field takes its text through a digits formatter, and the savers read it back with
    // parseDigits.
    price.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(true)};
    return new AppTextField(price);
}

// The form for one more option in an existing group. The name and price live in their fields until
// save reads them; the ingredient lines live in m_drafts. A rebuild replaces just the ingredient
// section, so the other two fields keep their text and focus.
class AddOptionBody final : public QWidget
{
public:
    AddOptionBody(ProviderContainer &container, QString storeId, OptionGroup group)
        : m_container(&container)
        , m_storeId(std::move(storeId))
        , m_group(std::move(group))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("add-option-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        AppTextFieldSettings name;
        name.label = pickText(m_texts, QStringLiteral("Tên tuỳ chọn"), QStringLiteral("Option name"));
        name.maxChars = 255;
        name.container = &container;
        name.key = QStringLiteral("new-option-name");
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        m_price = newOptionPriceField(pickText(m_texts, QStringLiteral("Chênh lệch giá"), QStringLiteral("Price delta")),
                                      QStringLiteral("0"), {});
        column->addWidget(m_price);
        // A layout of its own for the heading, the line editors and the note, so that it can be
        // cleared without touching the fields above.
        m_lines = new QVBoxLayout;
        m_lines->setSpacing(8);
        column->addLayout(m_lines);
        // A new stock list changes the choices in the pickers, so the editors are rebuilt; the
        // lines entered so far come back from m_drafts.
        watch(this, container, inventoryItemsProvider, [this](const AsyncValue<QList<InventoryItem>> &v) {
            m_stock = v;
            rebuildLines();
        });
    }

    // Checks the form, then starts the save with copies of its values. A problem is shown in a
    // result dialog and the form stays as it is.
    void save()
    {
        const QString name = m_name->text().trimmed();
        // An empty name, or one of spaces, ends here without a message.
        if (name.isEmpty())
            return;
        // The name and price come first; the lines are looked at when those two pass. Several
        // incomplete lines give the same single message.
        std::optional<QString> problem = optionNameAndPriceProblem(m_texts, name, m_price->text());
        if (!problem)
            for (const ConsumptionLineDraft &line : std::as_const(m_drafts))
                if (!isConsumptionLineComplete(line))
                    problem = incompleteLineMessage(m_texts);
        if (problem) {
            openResultDialog(this, m_texts, false, *problem, {}, false);
            return;
        }
        ProviderContainer *c = m_container;
        const QString groupId = m_group.id;
        const double price = double(parseDigits(m_price->text()));
        const QList<ConsumptionLineDraft> lines = m_drafts;
        // The coroutine captures copies and the container pointer, not `this`, so it reads nothing
        // from the form's widgets while it waits for the answer.
        runOptionGroupsSave(this, *c, m_storeId, m_texts, [c, groupId, name, price, lines]() -> QCoro::Task<> {
            std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
            QCoro::Task<> saving = saveOptionConsumption(repo, groupId, name, price, lines);
            co_await std::move(saving);
        }, QStringLiteral("[menu] thêm tuỳ chọn"));
    }

private:
    // Clears the ingredient section and builds it again from m_stock and m_drafts. Whatever is not
    // in these two is lost in a rebuild, so the editors must write their changes to the drafts at
    // once.
    void rebuildLines()
    {
        clearNewOptionLayout(m_lines);
        const AppLocalizations &t = m_texts;
        auto *heading = new QHBoxLayout;
        QLabel *title = plainLabel(inventoryHeading(t, m_stock), 13, 600, palette::ink);
        title->setObjectName(QStringLiteral("consumption-heading"));
        heading->addWidget(title, 1);
        // Lines can be added once a stock list is there to choose from. Lines already drafted are
        // shown below in either case, with an empty picker while there is no list.
        if (m_stock.hasValue()) {
            auto *add = new TextLinkButton(QStringLiteral("+ ") + pickText(t, QStringLiteral("Thêm nguyên liệu"), QStringLiteral("Add ingredient")),
                                           [this] {
                                               // Put off so that the link's press handler has
                                               // returned before rebuildLines clears the link away.
                                               QTimer::singleShot(0, this, [this] {
                                                   m_drafts.append(ConsumptionLineDraft{});
                                                   rebuildLines();
                                               });
                                           });
            add->setObjectName(QStringLiteral("consumption-add"));
            heading->addWidget(add);
        }
        m_lines->addLayout(heading);
        const QList<InventoryItem> stock = m_stock.hasValue() ? *m_stock.value : QList<InventoryItem>();
        bool anyPercent = false;
        for (int i = 0; i < m_drafts.size(); ++i) {
            anyPercent = anyPercent || m_drafts[i].mode == consumeModePercent;
            // The editor gets the address of the member list, not of a copy, so its changes reach
            // save.
            m_lines->addWidget(consumptionLineEditor(t, &m_drafts, i, stock, [this] { rebuildLines(); }));
        }
        if (anyPercent)
            m_lines->addWidget(newOptionMuted(percentModeNote(t)));
    }

    ProviderContainer *m_container;
    QString m_storeId;
    OptionGroup m_group;
    AppLocalizations m_texts;
    AsyncValue<QList<InventoryItem>> m_stock;
    QList<ConsumptionLineDraft> m_drafts;
    AppTextField *m_name = nullptr;
    AppTextField *m_price = nullptr;
    QVBoxLayout *m_lines = nullptr;
};

// The form for a new group: its name, its selection rule and its rows of options, which may have
// ingredient lines of their own. The fields write to one shared draft as the user types, and save
// works from that draft, not from the widgets. The draft is shared because the running save needs
// it even if the form is closed meanwhile. After a failure the form stays open with the draft
// still filled in.
class AddGroupBody final : public QWidget
{
public:
    AddGroupBody(DialogRoute &route, ProviderContainer &container, QString storeId)
        : m_route(&route)
        , m_container(&container)
        , m_texts(appTextsOf(container))
        , m_draft(std::make_shared<NewOptionGroupDraft>())
    {
        setObjectName(QStringLiteral("add-group-body"));
        // Stored in the draft because the save coroutine needs the store id for the reload,
        // possibly after the form is gone.
        m_draft->storeId = std::move(storeId);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        const AppLocalizations &t = m_texts;
        AppTextFieldSettings name;
        name.label = pickText(t, QStringLiteral("Tên nhóm"), QStringLiteral("Group name"));
        name.maxChars = 255;
        name.container = &container;
        name.key = QStringLiteral("new-group-name");
        name.onChanged = [this](const QString &text) { m_draft->name = text; };
        column->addWidget(new AppTextField(name));
        auto *rule = new QHBoxLayout;
        // The handler also sets the new value on the switch itself. It goes through m_required,
        // which is assigned after the switch has been built, hence the null check.
        auto *requiredSwitch = new LabeledSwitch(false, [this](bool on) {
            m_draft->required = on;
            if (m_required)
                m_required->setValue(on);
        }, pickText(t, QStringLiteral("Bắt buộc"), QStringLiteral("Required")));
        requiredSwitch->setObjectName(QStringLiteral("new-group-required"));
        m_required = requiredSwitch;
        rule->addWidget(requiredSwitch);
        rule->addWidget(plainLabel(pickText(t, QStringLiteral("Bắt buộc"), QStringLiteral("Required")), 14, 500, palette::ink));
        AppTextFieldSettings min;
        min.label = pickText(t, QStringLiteral("Chọn tối thiểu"), QStringLiteral("Min select"));
        min.text = m_draft->minText;
        min.key = QStringLiteral("new-group-min");
        min.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
        min.onChanged = [this](const QString &text) { m_draft->minText = text; };
        rule->addWidget(new AppTextField(min), 1);
        // Copies the minimum's settings to share the digits formatter. The label, text, key and
        // handler must all be replaced: with the copied handler, typing a maximum would overwrite
        // minText.
        AppTextFieldSettings max = min;
        max.label = pickText(t, QStringLiteral("Chọn tối đa"), QStringLiteral("Max select"));
        max.text = m_draft->maxText;
        max.key = QStringLiteral("new-group-max");
        max.onChanged = [this](const QString &text) { m_draft->maxText = text; };
        rule->addWidget(new AppTextField(max), 1);
        column->addLayout(rule);
        column->addWidget(plainLabel(pickText(t, QStringLiteral("Lựa chọn"), QStringLiteral("Options")), 13, 700, palette::ink));
        m_rows = new QVBoxLayout;
        m_rows->setSpacing(10);
        column->addLayout(m_rows);
        // Also the way the rows are first built: the constructor itself makes just the empty
        // m_rows layout.
        watch(this, container, inventoryItemsProvider, [this](const AsyncValue<QList<InventoryItem>> &v) {
            m_stock = v;
            rebuildRows();
        });
    }

    // Called after construction, because Save's own handler needs the finished form. setBusy skips
    // a button that was not given.
    void setButtons(SecondaryButton *cancel, PrimaryButton *save)
    {
        m_cancel = cancel;
        m_save = save;
    }

    // Checks the draft, then sends it in a detached coroutine. `problem` keeps the first finding,
    // in this order: length of the group name, lengths of the option names, prices, unnamed rows
    // and incomplete lines, and last the selection rule. One message is shown per press.
    void save()
    {
        // Stops a second save while one is running, independently of the disabled button.
        if (m_busy)
            return;
        const AppLocalizations &t = m_texts;
        const QString name = m_draft->name.trimmed();
        if (name.isEmpty())
            return;
        std::optional<QString> problem = validateMaxLength(t, name, 255);
        for (const NewOptionRow &row : std::as_const(m_draft->rows))
            if (!problem)
                problem = validateMaxLength(t, row.name.trimmed(), 255);
        // The price of a row without a name is not checked.
        for (const NewOptionRow &row : std::as_const(m_draft->rows))
            if (!problem && !row.name.trimmed().isEmpty())
                problem = validateMaxPrice(t, parseDigits(row.priceText));
        // A row may stay without a name as long as it has no ingredient lines. With the name empty
        // and the price "5000" it passes; add one line, even an unfinished one, and the save asks
        // for the name.
        for (const NewOptionRow &row : std::as_const(m_draft->rows)) {
            if (problem)
                break;
            if (row.name.trimmed().isEmpty() && !row.lines.isEmpty())
                problem = pickText(t, QStringLiteral("Vui lòng nhập tên"), QStringLiteral("Name is required"));
            else if (!row.name.trimmed().isEmpty())
                for (const ConsumptionLineDraft &line : row.lines)
                    if (!isConsumptionLineComplete(line))
                        problem = incompleteLineMessage(t);
        }
        // The rule is checked only while it can still be sent.
        if (!problem && !m_draft->groupId)
            problem = optionGroupRuleProblem(t, optionSelectNumber(m_draft->minText, 0),
                                             optionSelectNumber(m_draft->maxText, 1));
        if (problem) {
            openResultDialog(this, t, false, *problem, {}, false);
            return;
        }
        // Set before the task starts, so that no second press can slip in between.
        setBusy(true);
        ProviderContainer *c = m_container;
        std::shared_ptr<NewOptionGroupDraft> draft = m_draft;
        // The form can be closed while the save waits; this pointer tells the coroutine so, while
        // `draft` keeps the data alive on its own.
        QPointer<AddGroupBody> self(this);
        const AppLocalizations texts = m_texts;
        runDetached([self, c, draft, texts]() -> QCoro::Task<> {
            // The exception is kept instead of being handled in the catch block, so that success
            // and failure both pass through the reload below.
            std::exception_ptr failure;
            try {
                std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
                QCoro::Task<> saving = saveNewOptionGroup(repo, draft);
                co_await std::move(saving);
            } catch (...) {
                failure = std::current_exception();
            }
            // Reloads the store's groups after a failure as well, and even when the form is gone.
            c->invalidate(optionGroupsProvider(draft->storeId));
            // Everything after this touches the form's widgets.
            if (!self)
                co_return;
            if (!failure) {
                // Busy is not cleared on success, so Save stays disabled while the dialog goes
                // away.
                if (self->m_route)
                    self->m_route->dismiss();
                co_return;
            }
            // The save worked on this same draft object, so the rows are built again to show what
            // it holds now. Busy is cleared first, which lets the user correct the input and press
            // Save again.
            self->setBusy(false);
            self->rebuildRows();
            openResultDialog(self, texts, false, friendlyError(failure, texts), {}, false);
        }, QStringLiteral("[menu] thêm nhóm tuỳ chọn"));
    }

    std::shared_ptr<NewOptionGroupDraft> draft() const { return m_draft; }

private:
    void setBusy(bool busy)
    {
        m_busy = busy;
        if (m_cancel)
            m_cancel->setEnabled(!busy);
        // The ring and the label belong to Save, so they change just when that button is known.
        if (m_save) {
            m_save->setEnabled(!busy);
            setButtonBusyState(busy);
        }
    }
    // While a save runs, a small ring stands in the place of Save's label;
    // the button keeps its width so the row does not jump.
    void setButtonBusyState(bool busy)
    {
        // Created at the first save as a child of the button, then hidden and shown again for
        // later ones.
        if (!m_saveRing) {
            m_saveRing = new ProgressRing(16, 2, palette::white, 1400, m_save);
            m_saveRing->setObjectName(QStringLiteral("add-group-saving"));
            m_saveRing->hide();
        }
        if (busy) {
            m_save->setMinimumWidth(m_save->width());
            m_save->setText(QString());
            const QSize ring = m_saveRing->sizeHint();
            // The ring is placed by hand: with a 16 by 16 hint on a button of 90 by 40, it sits at
            // (37, 12).
            m_saveRing->setGeometry((m_save->width() - ring.width()) / 2, (m_save->height() - ring.height()) / 2,
                                    ring.width(), ring.height());
            m_saveRing->show();
        } else {
            m_saveRing->hide();
            m_save->setText(pickText(m_texts, QStringLiteral("Lưu"), QStringLiteral("Save")));
            // Lifts the width held during the save, so that the label decides the width again.
            m_save->setMinimumWidth(0);
        }
    }

    // Clears the option rows and builds them again from the draft: a name and price line, a link
    // that opens the ingredient section, and that section when it is open. The handlers carry the
    // row index `r`, so a change in the number of rows must be followed by a rebuild.
    void rebuildRows()
    {
        clearNewOptionLayout(m_rows);
        const AppLocalizations &t = m_texts;
        for (int r = 0; r < m_draft->rows.size(); ++r) {
            // A copy for reading. Changes have to go to m_draft->rows[r], because anything written
            // to this copy would be lost.
            const NewOptionRow row = m_draft->rows[r];
            auto *line = new QHBoxLayout;
            AppTextFieldSettings name;
            name.label = pickText(t, QStringLiteral("Tên tuỳ chọn"), QStringLiteral("Option name"));
            name.maxChars = 255;
            name.container = m_container;
            name.text = row.name;
            name.key = QStringLiteral("new-row-name-%1").arg(r);
            name.onChanged = [this, r](const QString &text) {
                if (r < m_draft->rows.size())
                    m_draft->rows[r].name = text;
            };
            line->addWidget(new AppTextField(name), 1);
            // Replaces the helper's common name with one that carries the row number. The
            // placeholder stands in for the label, which the rows leave empty.
            AppTextField *price = newOptionPriceField(QString(), row.priceText, QStringLiteral("+0đ"));
            price->setObjectName(QStringLiteral("new-row-price-%1").arg(r));
            price->setFixedWidth(120);
            // newOptionPriceField takes no change handler, so the draft is kept up to date through
            // the signal.
            QObject::connect(price, &AppTextField::textChanged, this, [this, r](const QString &text) {
                if (r < m_draft->rows.size())
                    m_draft->rows[r].priceText = text;
            });
            line->addWidget(price);
            m_rows->addLayout(line);
            // Just the complete lines are counted: with three lines, one of them without an
            // ingredient, the link reads "2 ingredients". With none complete it reads as an
            // invitation to add, even when a line has been started.
            int complete = 0;
            for (const ConsumptionLineDraft &l : row.lines)
                complete += isConsumptionLineComplete(l) ? 1 : 0;
            const QString linkText = complete > 0
                                         ? QString::number(complete) + pickText(t, QStringLiteral(" nguyên liệu"), QStringLiteral(" ingredients"))
                                         : QStringLiteral("+ ") + pickText(t, QStringLiteral("Nguyên liệu tiêu hao"), QStringLiteral("Ingredient consumption"));
            auto *toggle = new TextLinkButton(linkText, [this, r] {
                // Closing the section hides the lines but keeps them in the draft, so save still
                // checks them.
                QTimer::singleShot(0, this, [this, r] {
                    if (r < m_draft->rows.size())
                        m_draft->rows[r].expanded = !m_draft->rows[r].expanded;
                    rebuildRows();
                });
            });
            toggle->setObjectName(QStringLiteral("new-row-consumption-%1").arg(r));
            auto *toggleLine = new QHBoxLayout;
            toggleLine->addWidget(toggle);
            toggleLine->addStretch(1);
            m_rows->addLayout(toggleLine);
            if (row.expanded) {
                auto *heading = new QHBoxLayout;
                QString title = inventoryHeading(t, m_stock);
                // A loaded but empty stock list gets its own heading and no add link, as there
                // would be nothing to pick.
                if (m_stock.hasValue() && m_stock.value->isEmpty())
                    title = pickText(t, QStringLiteral("Chưa có nguyên liệu"), QStringLiteral("No inventory items yet"));
                heading->addWidget(plainLabel(title, 13, 600, palette::ink), 1);
                if (m_stock.hasValue() && !m_stock.value->isEmpty()) {
                    auto *add = new TextLinkButton(pickText(t, QStringLiteral("Thêm nguyên liệu"), QStringLiteral("Add ingredient")),
                                                   [this, r] {
                                                       // Here, as in the other links, the change to the
                                                       // draft and the rebuild wait until the press has
                                                       // been handled.
                                                       QTimer::singleShot(0, this, [this, r] {
                                                           if (r < m_draft->rows.size())
                                                               m_draft->rows[r].lines.append(ConsumptionLineDraft{});
                                                           rebuildRows();
                                                       });
                                                   });
                    add->setObjectName(QStringLiteral("new-row-add-line-%1").arg(r));
                    heading->addWidget(add);
                }
                m_rows->addLayout(heading);
                const QList<InventoryItem> stock = m_stock.hasValue() ? *m_stock.value : QList<InventoryItem>();
                bool anyPercent = false;
                for (int i = 0; i < row.lines.size(); ++i) {
                    anyPercent = anyPercent || row.lines[i].mode == consumeModePercent;
                    // Points into the draft's own row, not the copy. The address lies in the
                    // storage of the row list, so code that adds or removes rows must rebuild the
                    // editors right after, as the "Add option" handler does.
                    m_rows->addWidget(consumptionLineEditor(t, &m_draft->rows[r].lines, i, stock, [this] { rebuildRows(); }));
                }
                if (anyPercent)
                    m_rows->addWidget(newOptionMuted(percentModeNote(t)));
            }
        }
        // Built after the rows in each rebuild, so it stays at the bottom.
        auto *more = new TextLinkButton(QStringLiteral("+ ") + pickText(t, QStringLiteral("Thêm tuỳ chọn"), QStringLiteral("Add option")),
                                        [this] {
                                            QTimer::singleShot(0, this, [this] {
                                                m_draft->rows.append(NewOptionRow{});
                                                rebuildRows();
                                            });
                                        });
        more->setObjectName(QStringLiteral("new-group-add-row"));
        auto *moreLine = new QHBoxLayout;
        moreLine->addWidget(more);
        moreLine->addStretch(1);
        m_rows->addLayout(moreLine);
    }

    // Turns null when the dialog goes, which can happen while a save is running.
    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    AppLocalizations m_texts;
    std::shared_ptr<NewOptionGroupDraft> m_draft;
    // The last state of the stock list, kept so that a rebuild caused by an edit can fill the
    // pickers without asking again.
    AsyncValue<QList<InventoryItem>> m_stock;
    QVBoxLayout *m_rows = nullptr;
    LabeledSwitch *m_required = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_save = nullptr;
    // Owned by the Save button, and destroyed with it.
    QPointer<ProgressRing> m_saveRing;
    bool m_busy = false;
};

}  // namespace

// Shows the form for one more option and finishes when the dialog's task does. The store id and
// the group are taken by value, so they stay valid in the coroutine and in the builder that copies
// them.
QCoro::Task<> showAddOptionDialog(QWidget *context, ProviderContainer &container, QString storeId, OptionGroup group)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    auto builder = [c, storeId, group, t](DialogRoute &route) -> QWidget * {
        auto *body = new AddOptionBody(*c, storeId, group);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        auto *save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [body] { body->save(); });
        save->setObjectName(QStringLiteral("new-option-save"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Thêm tuỳ chọn"), QStringLiteral("Add option"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("add-option-dialog"));
        return dialog;
    };
    // The dialog's result is dropped: the form starts the save itself, so there is nothing to pass
    // back to the caller.
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    co_await std::move(showing);
}

// Shows the form for a new group, built like the one above. The form also gets the route, because
// it closes the dialog itself after a successful save.
QCoro::Task<> showAddOptionGroupDialog(QWidget *context, ProviderContainer &container, QString storeId)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    auto builder = [c, storeId, t](DialogRoute &route) -> QWidget * {
        auto *body = new AddGroupBody(route, *c, storeId);
        QPointer<DialogRoute> r(&route);
        QPointer<AddGroupBody> b(body);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        // Save is made after the form, whose handler it calls, and holds it weakly: a press that
        // comes when the form is gone does nothing.
        auto *save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [b] {
            if (b)
                b->save();
        });
        save->setObjectName(QStringLiteral("new-group-save"));
        // Must come before the first save, or the form cannot disable the buttons and show the
        // ring.
        body->setButtons(cancel, save);
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Thêm nhóm"), QStringLiteral("Add group"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 608;
        // The form grows with its rows and their ingredient lines, so its height has no fixed
        // bound.
        settings.fit = AppDialogFit::scroll;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("add-group-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    co_await std::move(showing);
}

}  // namespace quoven
