/*
 * Builds two dialogs for menu categories: a form that adds or renames one, and a list of the
 * dishes in one that can lead on to the form. Each show function opens a route whose builder
 * creates a body widget and its buttons. The form's body validates the name, then hands copies of
 * its data to a detached coroutine that calls the categories notifier, so the save can finish
 * after the dialog is gone. The detail body redraws itself from the item list on each change. The
 * container is kept as a plain pointer and must outlive both dialogs.
 */
#include "menu/ui/CategoryDialogs.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemSave.h"
#include "menu/MenuItemsFilter.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/MenuScreenLines.h"
#include "menu/ui/MenuWidgets.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

namespace {

// The add and edit form in one: without a category it adds, with one it renames. It has no buttons
// of its own; setButtons() must supply them before their state can follow m_busy.
class CategoryDialogBody final : public QWidget
{
public:
    CategoryDialogBody(DialogRoute &route, ProviderContainer &container, std::optional<MenuCategory> category,
                       QWidget *context)
        : m_route(&route)
        , m_container(&container)
        , m_category(std::move(category))
        , m_context(context)
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("category-dialog-body"));
        if (m_category) {
            m_sortOrder = m_category->sortOrder;
        } else {
            const AsyncValue<QList<MenuCategory>> list = container.read(menuCategoriesNotifierProvider);
            // A new category goes after the existing ones: four loaded categories give 5. When the
            // list has no value, the order falls back to 1.
            m_sortOrder = list.hasValue() ? int(list.value->size()) + 1 : 1;
        }
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        AppTextFieldSettings name;
        name.label = pick("Tên danh mục", "Category name");
        name.placeholder = name.label;
        name.maxChars = 255;
        name.container = &container;
        name.autofocus = true;
        name.text = m_category ? m_category->name : QString();
        name.key = QStringLiteral("category-name-field");
        // Enter takes the same path as the Save button, so the checks in save() cover both.
        name.onSubmitted = [this](const QString &) { save(); };
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        m_error = plainLabel(QString(), 13, 500, palette::errorText);
        m_error->setObjectName(QStringLiteral("category-error"));
        m_error->setWordWrap(true);
        m_error->hide();
        column->addWidget(m_error);
    }

    int sortOrder() const { return m_sortOrder; }

    void setButtons(SecondaryButton *cancel, PrimaryButton *save)
    {
        m_cancel = cancel;
        m_save = save;
        refreshButtons();
    }

    void save()
    {
        // Emptying the button's handler does not stop Enter in the name field, so this test is
        // what prevents a second request while one is pending.
        if (m_busy)
            return;
        if (const auto problem = categoryNameError(m_texts, m_name->text())) {
            setError(*problem);
            return;
        }
        m_busy = true;
        // Clears the message of an earlier attempt, so an old failure does not stay visible during
        // the new save.
        setError(std::nullopt);
        refreshButtons();
        // Everything the save needs is copied here, with the widgets as QPointer, because the
        // dialog may be destroyed while the request is pending.
        runDetached([self = QPointer<CategoryDialogBody>(this), c = m_container, category = m_category,
                     name = m_name->text().trimmed(), sort = m_sortOrder, context = m_context, texts = m_texts]() {
            return runSave(self, c, category, name, sort, context, texts);
        }, QStringLiteral("[menu] lưu danh mục"));
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // Static, so that it cannot touch the body by accident: after each co_await the widget may be
    // gone, and self has to be tested before use. The messages use the copied texts for the same
    // reason.
    static QCoro::Task<> runSave(QPointer<CategoryDialogBody> self, ProviderContainer *c,
                                 std::optional<MenuCategory> category, QString name, int sort,
                                 QPointer<QWidget> context, AppLocalizations texts)
    {
        bool failed = false;
        try {
            auto &categories = c->notifier(menuCategoriesNotifierProvider);
            if (category)
                co_await categories.editMenuCategory(category->id, name, category->sortOrder);
            else
                co_await categories.addMenuCategory(name, sort);
        } catch (const std::exception &e) {
            qCWarning(lcMenu).noquote() << "[menu] không lưu được danh mục:" << e.what();
            failed = true;
        } catch (...) {
            failed = true;
        }
        // Handled outside the catch blocks, where both kinds of exception meet. If the form has
        // been closed meanwhile, the failure is not shown to the user; otherwise the form becomes
        // usable again and keeps the typed name.
        if (failed) {
            if (!self)
                co_return;
            self->m_busy = false;
            self->refreshButtons();
            self->setError(pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")));
            co_return;
        }
        // m_busy stays set on success, so the form cannot be submitted again while it closes.
        if (self && self->m_route)
            self->m_route->dismiss();
        // The result dialog hangs on the widget that opened the form, not on the form itself, so
        // it can appear after the form was dismissed, provided that widget still exists.
        if (context)
            co_await showResultDialog(context, texts, true);
    }

    void setError(const std::optional<QString> &error)
    {
        // The field shows the message under itself, in place of its own
        // length note.
        m_name->setErrorText(error);
        m_error->hide();
    }

    void refreshButtons()
    {
        // While a save is pending both buttons get an empty handler, and afterwards their real one
        // again, so this must run after every change of m_busy. The cancel handler holds its own
        // QPointer to the route and does not need the body.
        if (m_cancel)
            m_cancel->setOnPressed(m_busy ? std::function<void()>() : std::function<void()>([r = m_route] {
                if (r)
                    r->dismiss();
            }));
        if (m_save) {
            // This handler captures the body itself, so button and body must share a lifetime;
            // showCategoryDialog() gives both to the same dialog.
            m_save->setOnPressed(m_busy ? std::function<void()>() : std::function<void()>([this] { save(); }));
            setButtonBusy(m_save, m_busy, pick("Lưu", "Save"));
        }
    }

    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    std::optional<MenuCategory> m_category;
    QPointer<QWidget> m_context;
    AppLocalizations m_texts;
    int m_sortOrder = 1;
    bool m_busy = false;
    AppTextField *m_name = nullptr;
    QLabel *m_error = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_save = nullptr;
};

// The detail dialog's body: follows the item list while it is open.
class CategoryDetailBody final : public QWidget
{
public:
    CategoryDetailBody(ProviderContainer &container, MenuCategory category)
        : m_container(&container)
        , m_category(std::move(category))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("category-detail-body"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(8);
        watch(this, container, menuItemsNotifierProvider, [this](const AsyncValue<QList<MenuItem>> &v) { show(v); });
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    // Rebuilds the whole column for each value instead of updating rows. It ends in one of four
    // states: error with a retry button, progress ring, empty note, or the count followed by the
    // dishes.
    void show(const AsyncValue<QList<MenuItem>> &value)
    {
        // takeAt() only detaches the layout item, and deleting that item does not delete its
        // widget, so both are released separately. The widget is hidden at once because
        // deleteLater() leaves it alive until the event loop runs, and it would otherwise show
        // among the new rows.
        while (QLayoutItem *old = m_column->takeAt(0)) {
            if (QWidget *w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        // Tested before the error and loading flags, so dishes that are available stay on screen
        // whatever those flags say.
        if (!value.hasValue()) {
            // An error counts only when no load is under way; during a retry the ring is shown
            // instead.
            if (value.hasError() && !value.isLoading) {
                m_column->addWidget(plainLabel(pick("Đã có lỗi xảy ra", "Something went wrong"), 13, 500,
                                               palette::errorText));
                ProviderContainer *c = m_container;
                // The handler captures the container and not this body, as invalidating the
                // provider is all it does; any new state arrives through the watch.
                auto *retry = new SecondaryButton(pick("Thử lại", "Retry"), [c] { c->invalidate(menuItemsNotifierProvider); });
                retry->setObjectName(QStringLiteral("category-detail-retry"));
                m_column->addWidget(retry, 0, Qt::AlignLeft);
            } else {
                m_column->addWidget(new ProgressRing(22, 3, palette::brandTeal), 0, Qt::AlignCenter);
            }
            updateGeometry();
            return;
        }
        QList<MenuItem> dishes;
        for (const MenuItem &item : *value.value)
            if (item.categoryId == m_category.id)
                dishes.append(item);
        if (dishes.isEmpty()) {
            QLabel *none = plainLabel(pick("Chưa có món nào", "No menu items yet"), 13, 400, palette::muted);
            none->setObjectName(QStringLiteral("category-detail-empty"));
            m_column->addWidget(none);
            updateGeometry();
            return;
        }
        // Dishes on sale come first, then names without regard to case; the stable sort leaves
        // equal names in list order. The comparison goes by character code, not by Vietnamese
        // collation, so a name starting with "đ" comes after one starting with "x".
        std::stable_sort(dishes.begin(), dishes.end(), [](const MenuItem &a, const MenuItem &b) {
            if (a.isActive() != b.isActive())
                return a.isActive();
            return a.name.toLower() < b.name.toLower();
        });
        // The count covers selling dishes only, while the rows below include hidden ones, so it
        // can be smaller than the number of rows.
        QLabel *count = plainLabel(categoryCountLine(m_texts, m_category,
                                                     sellingItemCount(dishes, m_category.id)),
                                   13, 600, palette::ink);
        count->setObjectName(QStringLiteral("category-detail-count"));
        m_column->addWidget(count);
        for (const MenuItem &item : dishes) {
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("category-detail-") + item.id);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 4, 0, 4);
            row->setSpacing(8);
            QLabel *name = plainLabel(item.name, 14, 500, item.isActive() ? palette::ink : palette::muted);
            row->addWidget(name, 1);
            if (!item.isActive())
                row->addWidget(new StatusChip(pick("Đã ẩn", "Hidden"), ChipTone::neutral, std::nullopt, true));
            row->addWidget(plainLabel(formatMoney(item.price), 14, 600, palette::ink));
            m_column->addWidget(line);
        }
        // The rows have changed the height this widget wants, so the layout around it is told to
        // ask for the size again.
        updateGeometry();
    }

    ProviderContainer *m_container;
    MenuCategory m_category;
    AppLocalizations m_texts;
    QVBoxLayout *m_column;
};

}  // namespace

DialogRoute *showCategoryDialog(QWidget *context, ProviderContainer &container, std::optional<MenuCategory> category)
{
    ProviderContainer *c = &container;
    // Guarded, because the builder passes it on to a save that may finish after the opening widget
    // is destroyed.
    QPointer<QWidget> owner(context);
    return openAppDialog(context, [c, category, owner](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *body = new CategoryDialogBody(route, *c, category, owner);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")));
        cancel->setObjectName(QStringLiteral("category-cancel"));
        auto *save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")));
        save->setObjectName(QStringLiteral("category-save"));
        // Has to follow the creation of both buttons: it gives them their handlers, and they are
        // constructed here without any.
        body->setButtons(cancel, save);
        AppDialog::Settings settings;
        settings.title = category ? pickText(t, QStringLiteral("Sửa danh mục"), QStringLiteral("Edit category"))
                                  : pickText(t, QStringLiteral("Thêm danh mục"), QStringLiteral("Add category"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 420;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("category-dialog"));
        return dialog;
    });
}

DialogRoute *showCategoryDetailDialog(QWidget *context, ProviderContainer &container, const MenuCategory &category)
{
    ProviderContainer *c = &container;
    QPointer<QWidget> owner(context);
    return openAppDialog(context, [c, category, owner](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        QPointer<DialogRoute> r(&route);
        // The form opens with the category as it was when this dialog was built, so its name and
        // sort order do not reflect changes made to the list since.
        auto *edit = new SecondaryButton(pickText(t, QStringLiteral("Sửa danh mục"), QStringLiteral("Edit category")),
                                         [r, c, category, owner] {
                                             if (r)
                                                 r->dismiss();
                                             // After this frame, so the two dialogs do not overlap.
                                             QTimer::singleShot(0, owner, [owner, c, category] {
                                                 if (owner)
                                                     showCategoryDialog(owner, *c, category);
                                             });
                                         });
        edit->setObjectName(QStringLiteral("category-detail-edit"));
        auto *close = new PrimaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), dismissRouteAction(r));
        close->setObjectName(QStringLiteral("category-detail-close"));
        AppDialog::Settings settings;
        settings.title = category.name;
        // Only the body follows the item list; the title above is set once from the captured
        // category.
        settings.content = new CategoryDetailBody(*c, category);
        settings.actions = {edit, close};
        settings.maxWidth = 460;
        settings.fit = AppDialogFit::auto_;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("category-detail-dialog"));
        return dialog;
    });
}

}  // namespace quoven
