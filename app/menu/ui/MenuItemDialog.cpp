/*
 * Shows the form that adds a dish or edits one, and saves it. openMenuItemDialog() builds the body
 * and its two buttons; without an item the body is in add mode, which steers validation, saving
 * and the groups. The fields are gathered into a MenuItemDraft when Save is pressed, but on an
 * existing dish attaching or detaching a group goes to the repository at once. Saving, picking and
 * detaching run as detached coroutines that can outlast the dialog, so they hold a QPointer to the
 * body and test it after waiting. m_saving and m_imageBusy hold back Save, m_groupBusy the group
 * chips.
 */
#include "menu/ui/MenuItemDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/AwaitProviderData.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuItemSave.h"
#include "menu/MenuLog.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/ui/MenuWidgets.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/StoreImageField.h"
#include "ui/TextLinkButton.h"
#include "ui/VirtualTileGrid.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The picker of a group to attach: each offered group's name as a row; the
// dialog closes with the id and name of the one pressed.
QWidget *groupPickerCard(DialogRoute &route, const AppLocalizations &t, const QList<OptionGroup> &offered)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (offered.isEmpty()) {
        QLabel *none = wrappedLabel(pickText(t, QStringLiteral("Mọi nhóm tuỳ chọn đã gắn vào món này"),
                                             QStringLiteral("All option groups are already attached")),
                                    appFont(13), palette::muted);
        none->setObjectName(QStringLiteral("group-picker-none"));
        column->addWidget(none);
    }
    // The rows' handlers hold a guarded pointer, so a press that arrives once the route is gone
    // does nothing.
    QPointer<DialogRoute> r(&route);
    for (const OptionGroup &group : offered) {
        auto *row = new PickerRow(group.name, [r, group] {
            // The result is a list of exactly two strings, id then name. runPickGroup() rejects
            // any other size, so change both places together.
            if (r)
                r->closeWith(QStringList{group.id, group.name});
        });
        row->setObjectName(QStringLiteral("group-picker-") + group.id);
        column->addWidget(row);
    }
    auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
    cancel->setObjectName(QStringLiteral("group-picker-cancel"));
    AppDialog::Settings settings;
    settings.title = pickText(t, QStringLiteral("Thêm nhóm"), QStringLiteral("Add group"));
    settings.content = body;
    settings.actions = {cancel};
    settings.maxWidth = 420;
    auto *card = new AppDialog(settings);
    card->setObjectName(QStringLiteral("group-picker"));
    return card;
}

// The form between the dialog's title and its buttons. It owns the edited values and the fields;
// the buttons belong to the surrounding AppDialog and reach it through setButtons().
class MenuItemDialogBody final : public QWidget
{
public:
    MenuItemDialogBody(DialogRoute &route, ProviderContainer &container, std::optional<MenuItem> item)
        : m_route(&route)
        , m_container(&container)
        , m_item(std::move(item))
        , m_texts(appTextsOf(container))
        , m_progress(std::make_shared<NewMenuItemProgress>())
    {
        setObjectName(QStringLiteral("menu-item-dialog-body"));
        // For a new dish these members keep their defaults: no category, selling, no groups.
        if (m_item) {
            m_categoryId = m_item->categoryId;
            m_selling = m_item->isActive();
            m_groupIds = m_item->optionGroupIds;
            // Both lists must have the same length, because removals use one index for the two.
            // Ids {a, b, c} with names {A} become names {A, b, c}: a group without a name shows
            // its id.
            m_groupNames = m_item->optionGroupNames;
            // The names are for display: keep them in step with the ids.
            while (m_groupNames.size() < m_groupIds.size())
                m_groupNames.append(m_groupIds.at(m_groupNames.size()));
        }
        // Starting from the stored picture means that a save without touching the image field
        // sends the same address again.
        m_imageUrl = m_item ? m_item->imageUrl : QString();

        StoreImageField::Settings image;
        image.imageUrl = m_imageUrl;
        image.storeId = container.read(currentStoreIdProvider);
        image.kind = StoreImageKind::menu;
        image.maxSide = 1600;
        image.previewSize = 148;
        // The field reports an upload's end even after the dialog has gone.
        const QPointer<MenuItemDialogBody> self(this);
        image.onChanged = [self](const QString &url) {
            if (self)
                self->m_imageUrl = url;
        };
        image.onBusyChanged = [self](bool busy) {
            if (!self)
                return;
            // Save is held back during an upload: the draft copies m_imageUrl when Save is pressed
            // and would miss the picture still on its way.
            self->m_imageBusy = busy;
            self->refreshButtons();
        };
        m_image = new StoreImageField(container, image, this);
        m_image->setObjectName(QStringLiteral("menu-item-image"));
        // Both buttons fit the 148 px column of the wide layout.
        for (ContentButton *button : {static_cast<ContentButton *>(m_image->chooseButton()),
                                      static_cast<ContentButton *>(m_image->removeButton())})
            if (button)
                button->setHorizontalPadding(10);

        AppTextFieldSettings name;
        name.label = pick("Tên món", "Name");
        name.maxChars = 255;
        name.container = &container;
        name.text = m_item ? m_item->name : QString();
        name.key = QStringLiteral("menu-item-name-field");
        m_name = new AppTextField(name, this);

        // An empty holder for the category. rebuildCategory() swaps its content between picker,
        // error line and loading bar, while arrange() moves only the holder.
        m_categoryBox = new QWidget(this);
        m_categoryBox->setObjectName(QStringLiteral("menu-item-category-box"));
        m_categoryLine = new QVBoxLayout(m_categoryBox);
        m_categoryLine->setContentsMargins(0, 0, 0, 0);

        AppTextFieldSettings price;
        price.label = pick("Giá (VND)", "Price (VND)");
        price.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
        // The price starts out grouped in thousands, so save() reads it back with
        // parseMoneyInput() and not with a plain number conversion.
        price.text = m_item ? groupThousands(m_item->price) : QString();
        price.key = QStringLiteral("menu-item-price-field");
        m_price = new AppTextField(price, this);

        AppTextFieldSettings description;
        description.label = pick("Mô tả", "Description");
        description.placeholder = pick("Mô tả ngắn về món ăn...", "Short description of the dish...");
        description.maxLines = 3;
        description.minLines = 3;
        description.maxChars = 2000;
        description.container = &container;
        description.text = m_item ? m_item->description : QString();
        description.key = QStringLiteral("menu-item-description-field");
        m_description = new AppTextField(description, this);

        m_groupsBox = new QWidget(this);
        auto *groupsColumn = new QVBoxLayout(m_groupsBox);
        groupsColumn->setContentsMargins(0, 0, 0, 0);
        groupsColumn->setSpacing(8);
        groupsColumn->addWidget(plainLabel(pick("Nhóm tuỳ chọn", "Option groups"), 13, 600, palette::ink));
        m_groups = new WrapRow(8, 8);
        m_groups->setObjectName(QStringLiteral("menu-item-groups"));
        groupsColumn->addWidget(m_groups);

        m_sellingLine = new QWidget(this);
        auto *sellingRow = new QHBoxLayout(m_sellingLine);
        sellingRow->setContentsMargins(0, 0, 0, 0);
        sellingRow->addWidget(plainLabel(pick("Đang bán", "Selling"), 14, 600, palette::ink), 1);
        // The handler stores the new state and sets the switch to it at once. Nothing is sent
        // until Save, unlike the switch on a dish's card.
        m_switch = new LabeledSwitch(m_selling, [this](bool on) {
            m_selling = on;
            m_switch->setValue(on);
        }, pick("Đang bán", "Selling"));
        m_switch->setObjectName(QStringLiteral("menu-item-selling-switch"));
        sellingRow->addWidget(m_switch);

        m_error = plainLabel(QString(), 13, 500, palette::errorText, this);
        m_error->setObjectName(QStringLiteral("menu-item-error"));
        m_error->setWordWrap(true);
        m_error->hide();

        // Starts narrow, in step with m_wide; resizeEvent() changes to the wide form once the real
        // width is known. The fields must all exist before this call, since arrange() puts them
        // into layouts.
        arrange(false);
        rebuildGroups();
        // Comes after the category holder is built, because each update of the categories refills
        // it through rebuildCategory().
        watch(this, container, menuCategoriesProvider, [this](const AsyncValue<QList<MenuCategory>> &v) {
            m_categories = v;
            rebuildCategory();
        });
    }

    // The buttons are made outside the body, so they arrive after the constructor. Until then
    // refreshButtons() finds null pointers and skips them.
    void setButtons(SecondaryButton *cancel, PrimaryButton *save)
    {
        m_cancel = cancel;
        m_save = save;
        refreshButtons();
    }

    bool isEditing() const { return m_item.has_value(); }

    // Checks the form, copies its values into a draft and hands that to runSave(). Later edits in
    // the fields do not reach a save already under way.
    void save()
    {
        // Guards again what the disabled button already prevents, so a direct call cannot start a
        // second save or overtake an upload.
        if (m_saving || m_imageBusy)
            return;
        // The last argument is true only for a new dish. On a problem the method stops here, with
        // the text shown under the form and nothing sent.
        const std::optional<QString> problem =
            menuItemFormError(m_texts, m_name->text(), m_price->text(), m_description->text(),
                              m_categoryId, !isEditing());
        if (problem) {
            setError(*problem);
            return;
        }
        MenuItemDraft draft;
        draft.fields.name = m_name->text().trimmed();
        draft.fields.description = m_description->text().trimmed();
        draft.fields.imageUrl = m_imageUrl.trimmed();
        draft.fields.price = parseMoneyInput(m_price->text()).value_or(0);
        draft.fields.categoryId = m_categoryId.value_or(QString());
        draft.selling = m_selling;
        draft.groupIds = m_groupIds;
        // Set before the coroutine starts, so that the buttons are already blocked while it runs;
        // runSave() clears it at its end.
        m_saving = true;
        setError(std::nullopt);
        refreshButtons();
        // The values go to runSave() as arguments, which a coroutine keeps in its own frame, so it
        // does not depend on this lambda's captures staying alive. The same holds for the two
        // group tasks.
        runDetached([self = QPointer<MenuItemDialogBody>(this), c = m_container, item = m_item,
                     progress = m_progress, draft, texts = m_texts]() {
            return runSave(self, c, item, progress, draft, texts);
        }, QStringLiteral("[menu] lưu món"));
    }

    void pickGroup()
    {
        if (m_groupBusy)
            return;
        // Busy from the press to the end of the pick: a second press while
        // the groups load would open a second picker.
        setGroupBusy(true);
        runDetached([self = QPointer<MenuItemDialogBody>(this), c = m_container]() { return runPickGroup(self, c); },
                    QStringLiteral("[menu] thêm nhóm cho món"));
    }

    // On a new dish the group exists only in the form and is dropped at once. On an existing dish
    // runDetach() asks the repository first, and the chip stays until that has succeeded.
    void removeGroup(int index)
    {
        if (m_groupBusy || index < 0 || index >= m_groupIds.size())
            return;
        // The chips carry their index, so the rebuild after a removal is required: with {a, b, c},
        // removing index 0 makes b index 0, while its old chip would still say 1.
        if (!isEditing()) {
            m_groupIds.removeAt(index);
            m_groupNames.removeAt(index);
            rebuildGroups();
            return;
        }
        setGroupBusy(true);
        // Passes the group's id and not its index, so the coroutine does not rely on a position
        // taken before it waited.
        runDetached([self = QPointer<MenuItemDialogBody>(this), c = m_container, itemId = m_item->id,
                     groupId = m_groupIds.at(index)]() { return runDetach(self, c, itemId, groupId); },
                    QStringLiteral("[menu] bỏ nhóm khỏi món"));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // At 480 the picture column and its gap take 148 + 16 = 164, which leaves 316 for the
        // fields: category and price get about (316 - 12) / 2 = 152 each. Rearranging only when
        // the side of this limit changes spares a new layout on every resize step.
        const bool wide = width() >= 480;
        if (wide != m_wide)
            arrange(wide);
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // Static, with all it needs passed by value, so the save runs to its end even if the dialog is
    // closed. The catch blocks only set flags; the interface is handled after them, once self is
    // known to be there.
    static QCoro::Task<> runSave(QPointer<MenuItemDialogBody> self, ProviderContainer *c, std::optional<MenuItem> item,
                                 std::shared_ptr<NewMenuItemProgress> progress, MenuItemDraft draft,
                                 AppLocalizations texts)
    {
        bool failed = false;
        bool createdWithoutId = false;
        try {
            if (item)
                co_await saveExistingMenuItem(*c, *item, draft);
            else
                co_await saveNewMenuItem(*c, progress, draft);
        } catch (const MenuItemCreatedWithoutId &) {
            // Kept apart from the ordinary failure, because here the dish exists already and the
            // form must not stay open for another try.
            createdWithoutId = true;
        } catch (const std::exception &e) {
            qCWarning(lcMenu).noquote() << "[menu] không lưu được món:" << e.what();
            failed = true;
        } catch (...) {
            failed = true;
        }
        // With the body gone nobody is left to tell, so a result that arrives later ends here
        // without a message.
        if (!self)
            co_return;
        self->m_saving = false;
        self->refreshButtons();
        if (createdWithoutId) {
            // The dish is made and in the reloaded list; another Save here
            // would make a second one. The owner finishes it from the list.
            QPointer<DialogRoute> route(self->m_route);
            // The parent is fetched before dismiss(), since the route may not be usable
            // afterwards. The message opens on that parent because the form beneath it is closing.
            QPointer<QWidget> under(route ? route->parentWidget() : nullptr);
            if (route)
                route->dismiss();
            if (under)
                openResultDialog(under, texts, false,
                                 pickText(texts,
                                          QStringLiteral("Đã tạo món, nhưng chưa gắn được nhóm tuỳ chọn và trạng thái bán. "
                                                         "Hãy mở món trong danh sách để hoàn tất."),
                                          QStringLiteral("The dish was created, but its option groups and selling status "
                                                         "could not be set. Open it from the list to finish.")),
                                 {}, false);
            co_return;
        }
        // The dialog stays open with the entered values, and as m_saving is already cleared, Save
        // can be pressed again.
        if (failed) {
            self->setError(pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")));
            co_return;
        }
        // Taken before the wait: the body may be destroyed while the success message is open, and
        // then self could no longer lead to the route.
        QPointer<DialogRoute> route(self->m_route);
        co_await showSuccessDialog(self, texts);
        if (route)
            route->dismiss();
    }

    // Loads the store's groups, lets the owner pick one and adds it to the form. Expects
    // m_groupBusy to be set by pickGroup() and clears it on every way out.
    static QCoro::Task<> runPickGroup(QPointer<MenuItemDialogBody> self, ProviderContainer *c)
    {
        // Runs at each return. After a successful pick it runs once the lists have grown, so the
        // rebuild inside setGroupBusy() is also what makes the new chip appear; no separate
        // rebuild is needed.
        const auto release = qScopeGuard([&self] {
            if (self)
                self->setGroupBusy(false);
        });
        const QString storeId = c->read(currentStoreIdProvider);
        // Each await on its own line, its result in a named local: GCC 12
        // mishandles temporaries that live across an await.
        const auto member = optionGroupsProvider(storeId);
        const std::optional<QList<OptionGroup>> loaded = co_await awaitProviderData(*c, member);
        QList<OptionGroup> groups;
        if (loaded)
            groups = *loaded;
        if (!self)
            co_return;
        // Leaves out what the dish already has: from groups {a, b, c} with b attached, the picker
        // offers a and c.
        QList<OptionGroup> offered;
        for (const OptionGroup &group : groups)
            if (!self->m_groupIds.contains(group.id))
                offered.append(group);
        const AppLocalizations texts = self->m_texts;
        AppDialogOptions options;
        options.barrierDismissible = true;
        DialogBuilder picker = [texts, offered](DialogRoute &route) { return groupPickerCard(route, texts, offered); };
        QWidget *context = self;
        const std::optional<QStringList> picked = co_await showAppDialogAs<QStringList>(context, picker, options);
        // No result means the picker was dismissed. The attached groups are tested again because
        // the picker's list was made before the wait, and the same id must not enter m_groupIds
        // twice.
        if (!picked || picked->size() != 2 || !self || self->m_groupIds.contains(picked->at(0)))
            co_return;
        const QString groupId = picked->at(0);
        // An existing dish gets the group right away, without waiting for Save; for a new one the
        // id only joins the list that save() puts into the draft.
        if (self->isEditing()) {
            const QString itemId = self->m_item->id;
            const std::shared_ptr<MenuRepository> repository = c->read(menuRepositoryProvider);
            try {
                co_await repository->attachOptionGroup(itemId, groupId);
                co_await reloadMenuItemsIn(*c);
            } catch (...) {
                co_return;
            }
        }
        if (!self)
            co_return;
        self->m_groupIds.append(groupId);
        self->m_groupNames.append(picked->at(1));
    }

    // Clears the busy flag itself on both the failed and the successful way out; a return added in
    // between must do the same or the chips stay dead.
    static QCoro::Task<> runDetach(QPointer<MenuItemDialogBody> self, ProviderContainer *c, QString itemId,
                                   QString groupId)
    {
        const std::shared_ptr<MenuRepository> repository = c->read(menuRepositoryProvider);
        try {
            co_await repository->detachOptionGroup(itemId, groupId);
            co_await reloadMenuItemsIn(*c);
        } catch (...) {
            if (self)
                self->setGroupBusy(false);
            co_return;
        }
        if (!self)
            co_return;
        // Looked up only now, so it fits the list as it stands after the waits. If the id is no
        // longer there, the lists stay as they are.
        const int index = int(self->m_groupIds.indexOf(groupId));
        if (index >= 0) {
            self->m_groupIds.removeAt(index);
            self->m_groupNames.removeAt(index);
        }
        self->setGroupBusy(false);
    }

    // The rebuild gives the chips empty handlers while busy and live ones afterwards, so setting
    // m_groupBusy directly would leave the wrong handlers in place.
    void setGroupBusy(bool busy)
    {
        m_groupBusy = busy;
        rebuildGroups();
    }

    // Passing nullopt clears and hides the line. The form's height changes with it, hence
    // updateGeometry().
    void setError(const std::optional<QString> &error)
    {
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
        updateGeometry();
    }

    // Brings both buttons in line with m_saving and m_imageBusy; call it after changing either. An
    // upload blocks only Save, while a running save takes the handler from Cancel as well.
    void refreshButtons()
    {
        if (m_cancel)
            m_cancel->setOnPressed(m_saving ? std::function<void()>() : std::function<void()>([r = QPointer<DialogRoute>(m_route)] {
                if (r)
                    r->dismiss();
            }));
        if (m_save) {
            const bool enabled = !m_saving && !m_imageBusy;
            m_save->setOnPressed(enabled ? std::function<void()>([this] { save(); }) : std::function<void()>());
            setButtonBusy(m_save, m_saving, isEditing() ? pick("Lưu", "Save") : pick("Lưu món", "Save dish"));
        }
    }

    // Empties the holder and fills it from m_categories: a picker if there is a list, an error
    // line with Retry if loading failed, otherwise a loading bar.
    void rebuildCategory()
    {
        // takeAt() hands over the layout item but not its widget, so each is disposed of
        // separately. The widget is hidden at once, since deleteLater() removes it only when
        // control is back in the event loop.
        while (QLayoutItem *old = m_categoryLine->takeAt(0)) {
            if (QWidget *w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        // Tested first, so a list at hand is still offered while a reload runs or after one has
        // failed.
        if (m_categories.hasValue()) {
            QList<SelectItem> entries;
            for (const MenuCategory &category : *m_categories.value)
                entries.append({category.id, category.name});
            AppComboBox::Settings select;
            select.items = entries;
            // An empty id counts as no choice, and the placeholder shows instead.
            select.selected = m_categoryId && !m_categoryId->isEmpty() ? QVariant(*m_categoryId) : QVariant();
            select.label = pick("Danh mục", "Category");
            select.placeholder = pick("Danh mục", "Category");
            select.onChanged = [this](const QVariant &value) { m_categoryId = value.toString(); };
            auto *combo = new AppComboBox(select);
            combo->setObjectName(QStringLiteral("menu-item-category"));
            m_categoryLine->addWidget(combo);
            return;
        }
        // An error that is being retried falls through to the loading bar, so the old message does
        // not stay up after a press on Retry.
        if (m_categories.hasError() && !m_categories.isLoading) {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            QLabel *failed = plainLabel(pick("Đã có lỗi xảy ra", "Something went wrong"), 13, 500, palette::errorText);
            failed->setObjectName(QStringLiteral("menu-item-category-failed"));
            line->addWidget(failed, 1);
            ProviderContainer *c = m_container;
            auto *retry = new TextLinkButton(pick("Thử lại", "Retry"), [c] { c->invalidate(menuCategoriesProvider); });
            retry->setObjectName(QStringLiteral("menu-item-category-retry"));
            line->addWidget(retry);
            m_categoryLine->addWidget(row);
            return;
        }
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("menu-item-category-loading"));
        // A range from 0 to 0 makes Qt show a busy bar without a percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        m_categoryLine->addWidget(bar);
    }

    // Makes a new row of chips and puts it in the old one's place. Call it after each change to
    // m_groupIds, m_groupNames or m_groupBusy, as the chips hold fixed indexes and handlers.
    void rebuildGroups()
    {
        auto *fresh = new WrapRow(8, 8);
        fresh->setObjectName(QStringLiteral("menu-item-groups"));
        // The layout hands back the old item, ours to delete.
        delete m_groups->parentWidget()->layout()->replaceWidget(m_groups, fresh);
        m_groups->hide();
        // Deferred, because this can run from the press of a chip inside the old row, and deleting
        // that chip now would destroy it in the middle of its own handler.
        m_groups->deleteLater();
        m_groups = fresh;
        for (int i = 0; i < m_groupIds.size(); ++i) {
            auto *chip = new GroupChip(m_groupNames.value(i), m_groupBusy ? std::function<void()>()
                                                                          : std::function<void()>([this, i] { removeGroup(i); }),
                                       pick("Xoá", "Delete"));
            chip->setObjectName(QStringLiteral("menu-item-group-") + m_groupIds.at(i));
            m_groups->addWidget(chip);
        }
        // Shares the look of the group chips but has a press handler in place of a remove handler.
        auto *add = new GroupChip(QStringLiteral("+ ") + pick("Thêm nhóm", "Add group"), {}, QString(),
                                  m_groupBusy ? std::function<void()>() : std::function<void()>([this] { pickGroup(); }));
        add->setObjectName(QStringLiteral("menu-item-add-group"));
        m_groups->addWidget(add);
        updateGeometry();
    }

    // Builds the layouts anew around the same field widgets. These are children of the body and
    // not of a layout, so text, cursor and selection survive the change.
    void arrange(bool wide)
    {
        m_wide = wide;
        // The fields stay; only their arrangement goes.
        delete layout();
        // Has to follow the deletion above, since Qt refuses a second layout on a widget that
        // still has one.
        auto *root = new QVBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(14);
        auto *fields = new QVBoxLayout;
        fields->setSpacing(14);
        fields->addWidget(m_name);
        if (wide) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(12);
            pair->addWidget(m_categoryBox, 1);
            pair->addWidget(m_price, 1);
            fields->addLayout(pair);
        } else {
            fields->addWidget(m_categoryBox);
            fields->addWidget(m_price);
        }
        fields->addWidget(m_description);
        if (wide) {
            auto *top = new QHBoxLayout;
            top->setSpacing(16);
            m_image->setFixedWidth(148);
            top->addWidget(m_image, 0, Qt::AlignTop);
            top->addLayout(fields, 1);
            root->addLayout(top);
        } else {
            // Undoes the fixed width of 148 that the wide form set; otherwise the picture would
            // stay that narrow after the dialog shrinks.
            m_image->setMinimumWidth(0);
            m_image->setMaximumWidth(QWIDGETSIZE_MAX);
            root->addWidget(m_image);
            root->addLayout(fields);
        }
        root->addWidget(m_groupsBox);
        root->addWidget(m_sellingLine);
        root->addWidget(m_error);
        root->addStretch(1);
    }

    QPointer<DialogRoute> m_route;
    // Not owned. It is handed to the coroutines as a plain pointer, so it must outlive them as
    // well as the dialog.
    ProviderContainer *m_container;
    // Empty for a new dish, and never changed after construction, so isEditing() gives the same
    // answer for the whole life of the dialog.
    std::optional<MenuItem> m_item;
    AppLocalizations m_texts;
    // One object for the life of the dialog: each attempt to save a new dish receives the same
    // one. The shared pointer keeps it alive for a save that outlasts the body.
    std::shared_ptr<NewMenuItemProgress> m_progress;
    AsyncValue<QList<MenuCategory>> m_categories;

    QString m_imageUrl;
    std::optional<QString> m_categoryId;
    bool m_selling = true;
    // Parallel to m_groupNames: entry i of one belongs to entry i of the other, so add and remove
    // in both.
    QStringList m_groupIds;
    QStringList m_groupNames;
    bool m_saving = false;
    bool m_imageBusy = false;
    bool m_groupBusy = false;
    bool m_wide = false;

    StoreImageField *m_image = nullptr;
    AppTextField *m_name = nullptr;
    QWidget *m_categoryBox = nullptr;
    QVBoxLayout *m_categoryLine = nullptr;
    AppTextField *m_price = nullptr;
    AppTextField *m_description = nullptr;
    QWidget *m_groupsBox = nullptr;
    WrapRow *m_groups = nullptr;
    QWidget *m_sellingLine = nullptr;
    LabeledSwitch *m_switch = nullptr;
    QLabel *m_error = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_save = nullptr;
};

}  // namespace

// Returns the route of the opened dialog. The builder keeps its own copy of the item but only a
// pointer to the container, which must therefore live as long as the dialog.
DialogRoute *openMenuItemDialog(QWidget *context, ProviderContainer &container, std::optional<MenuItem> item)
{
    ProviderContainer *c = &container;
    return openAppDialog(context, [c, item](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *body = new MenuItemDialogBody(route, *c, item);
        // Made without a handler, like Save below; setButtons() supplies both, so it must be
        // called before the dialog is used.
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")));
        cancel->setObjectName(QStringLiteral("menu-item-cancel"));
        auto *save = new PrimaryButton(item ? pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save"))
                                            : pickText(t, QStringLiteral("Lưu món"), QStringLiteral("Save dish")));
        save->setObjectName(QStringLiteral("menu-item-save"));
        body->setButtons(cancel, save);
        AppDialog::Settings settings;
        settings.title = item ? pickText(t, QStringLiteral("Sửa món"), QStringLiteral("Edit item"))
                              : pickText(t, QStringLiteral("Thêm món"), QStringLiteral("Add item"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 688;
        settings.fit = AppDialogFit::auto_;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("menu-item-dialog"));
        return dialog;
    });
}

}  // namespace quoven
