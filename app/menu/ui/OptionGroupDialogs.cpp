/*
 * Dialogs for editing option groups, editing and acting on single options, and ticking which
 * dishes carry a group. Each show function builds its dialog from copies of the records it is
 * given and finishes after the dialog has closed. The editing bodies keep the record as it was
 * opened, check what was typed, and hand an asynchronous action to runOptionGroupsSave. Option
 * moves, option deletes and attachment ticks call the repository directly, and a move or delete
 * invalidates the groups provider only once the request has succeeded. Widgets are held through
 * QPointer across waits, because a dialog or its opener can be destroyed while a question or
 * request is still open.
 */
#include "menu/ui/OptionGroupDialogs.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/Watch.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "menu/ui/OptionConsumptionDialog.h"
#include "menu/ui/OptionSaveAction.h"
#include "ui/AppCheckbox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogListScroll.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/PressScaleButton.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

// Only turns the two texts into numbers and does not judge them. EditGroupBody::save() checks the
// pair with optionGroupRuleProblem, and only when one of the texts was changed.
OptionGroupRuleInput readOptionGroupRule(const QString &minText, const QString &maxText)
{
    return {optionSelectNumber(minText, 0), optionSelectNumber(maxText, 1)};
}

// Rounds to a whole number, halves away from zero, before grouping: 1500.4 is shown as 1500 and
// -0.5 as -1, in grouped form. optionPriceToSend() compares against this exact text, so a change
// of format here also changes what counts as an untouched price.
QString optionPriceText(double priceDelta)
{
    return groupThousands(qint64(std::llround(priceDelta)));
}

// Keeps a fraction that the field cannot show. With a delta of 1500.4 the field opens on the
// grouped text of 1500; if only the name is edited, the texts match and 1500.4 is sent back, not
// 1500. A changed text is parsed and sent as typed.
double optionPriceToSend(const MenuOption &option, const QString &text)
{
    if (text == optionPriceText(option.priceDelta))
        return option.priceDelta;
    return double(parseDigits(text));
}

// Resolves to true only when the dialog's answer is true. The texts and the question are taken by
// value because the coroutine is suspended while the dialog is open, and references to a caller's
// temporaries could dangle by then.
QCoro::Task<bool> confirmMenuDelete(QWidget *context, AppLocalizations texts, QString question)
{
    const QString label = pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete"));
    QCoro::Task<bool> asking = showConfirmDialog(context, texts, label, label, question, true);
    const bool confirmed = co_await std::move(asking);
    co_return confirmed;
}

namespace {

// The formatter restricts what can be typed; allowNegative is true for a price delta, which may
// lower the price, and false for selection counts. The field comes back without a parent, so the
// caller has to add it to a layout that belongs to a widget.
AppTextField *optionNumberField(const QString &label, const QString &text, const QString &key, bool allowNegative)
{
    AppTextFieldSettings settings;
    settings.label = label;
    settings.text = text;
    settings.key = key;
    settings.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(allowNegative)};
    return new AppTextField(settings);
}

// With labelFirst the stretch between the two pushes the switch to the far right edge; without it
// the label sits directly after the switch. Adding both to the row makes them children of the
// returned line, which itself has no parent until the caller places it.
QWidget *optionSwitchLine(LabeledSwitch *toggle, const QString &label, bool labelFirst)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel *text = plainLabel(label, 14, 500, palette::ink);
    if (labelFirst) {
        row->addWidget(text);
        row->addStretch(1);
        row->addWidget(toggle);
    } else {
        row->addWidget(toggle);
        row->addWidget(text);
    }
    return line;
}

// The glyph before one entry of an option's action list.
enum class OptionActionGlyph { edit, ingredients, up, down, remove };

// One full-width entry of an option's action list: a glyph and a one-line
// label, tinted under the pointer.
class OptionActionEntry final : public PressScaleButton
{
public:
    // The destructive flag selects the colour for both glyph and label and changes nothing about
    // the press. The font is set on the widget itself because sizeHint() and paintEvent() both
    // measure with fontMetrics().
    OptionActionEntry(OptionActionGlyph glyph, const QString &label, bool destructive, std::function<void()> onPressed)
        : m_glyph(glyph)
        , m_label(label)
        , m_colour(destructive ? palette::errorText : palette::ink)
    {
        setClickCursor(true);
        setSemanticLabel(label);
        setOnPressed(std::move(onPressed));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        setFont(f);
        // paintEvent() reads states() to decide on the tint, so a change of state has to ask for a
        // repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }
    QString label() const { return m_label; }
    // The 64 covers the 44 px before the text, the 12 px after it and 8 px to spare, so a label at
    // its hinted width is not elided.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_label) + 64, 44}; }
    // At 120 px wide, 64 px remain for the text, and a longer label ends in an ellipsis.
    QSize minimumSizeHint() const override { return {120, 44}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const InteractionStates st = states();
        if (st.testFlag(InteractionState::hovered) || st.testFlag(InteractionState::pressed)) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::hoverFill);
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        // The 20 px box is centred vertically: at a height of 44 it starts at y = 12. It ends at x
        // = 32, which leaves 12 px before the text at 44.
        paintGlyph(p, QRectF(12, (height() - 20) / 2.0, 20, 20));
        p.setPen(m_colour);
        // The 56 taken from the width is the left offset of 44 plus a right margin of 12. The same
        // rectangle supplies the elision width, so the drawn label stays inside it.
        const QRect text(44, 0, width() - 56, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
    }

private:
    // Glyph coordinates are written on a 20 by 20 grid and mapped onto the given box, so a new
    // glyph should use that grid whatever size it is drawn at.
    void paintGlyph(QPainter &p, const QRectF &box) const
    {
        // The translate and scale must be undone before returning, since paintEvent() goes on to
        // draw the label with the same painter.
        p.save();
        p.translate(box.topLeft());
        p.scale(box.width() / 20.0, box.height() / 20.0);
        // The pen width is in grid units and scales with the box; at the present 20 px box it is
        // 1.6 px.
        p.setPen(QPen(m_colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        // There is no default branch, and each enumerator has its own case. A new glyph needs a
        // case here, or the path stays empty and nothing is drawn.
        switch (m_glyph) {
        case OptionActionGlyph::edit:  // a pencil
            path.moveTo(4, 16);
            path.lineTo(5, 12);
            path.lineTo(13, 4);
            path.lineTo(16, 7);
            path.lineTo(8, 15);
            path.closeSubpath();
            // closeSubpath() has finished the outline, so this moveTo starts a separate stroke
            // across the pencil.
            path.moveTo(11, 6);
            path.lineTo(14, 9);
            break;
        case OptionActionGlyph::ingredients:  // a flask
            path.moveTo(8, 3);
            path.lineTo(8, 8);
            path.lineTo(3.5, 16);
            path.lineTo(16.5, 16);
            path.lineTo(12, 8);
            path.lineTo(12, 3);
            path.moveTo(7, 3);
            path.lineTo(13, 3);
            path.moveTo(6, 12);
            path.lineTo(14, 12);
            break;
        case OptionActionGlyph::up:
            path.moveTo(10, 16);
            path.lineTo(10, 4);
            path.moveTo(5, 9);
            path.lineTo(10, 4);
            path.lineTo(15, 9);
            break;
        case OptionActionGlyph::down:
            path.moveTo(10, 4);
            path.lineTo(10, 16);
            path.moveTo(5, 11);
            path.lineTo(10, 16);
            path.lineTo(15, 11);
            break;
        case OptionActionGlyph::remove:  // a bin
            path.moveTo(4, 6);
            path.lineTo(16, 6);
            path.moveTo(8, 6);
            path.lineTo(8, 4);
            path.lineTo(12, 4);
            path.lineTo(12, 6);
            path.moveTo(5.5, 6);
            path.lineTo(6.5, 16);
            path.lineTo(13.5, 16);
            path.lineTo(14.5, 6);
            break;
        }
        p.drawPath(path);
        p.restore();
    }

    OptionActionGlyph m_glyph;
    QString m_label;
    QColor m_colour;
};

// Form for one option group. The group as opened stays in m_group and the two opened texts, while
// the fields and switches carry the edits; save() compares the two sides to decide what to check
// and which requests to send.
class EditGroupBody final : public QWidget
{
public:
    // m_required and m_active are initialised from m_group, not from the parameter, which has been
    // moved from by then. This relies on m_group being declared before them, as members are
    // initialised in declaration order.
    EditGroupBody(DialogRoute &route, ProviderContainer &container, QString storeId, OptionGroup group)
        : m_route(&route)
        , m_container(&container)
        , m_storeId(std::move(storeId))
        , m_group(std::move(group))
        , m_texts(appTextsOf(container))
        , m_required(m_group.required)
        , m_active(m_group.status == menuStatusActive)
    {
        setObjectName(QStringLiteral("edit-group-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        AppTextFieldSettings name;
        name.label = pick("Tên nhóm", "Group name");
        name.text = m_group.name;
        name.maxChars = 255;
        name.container = &container;
        name.key = QStringLiteral("group-name-field");
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        auto *rule = new QHBoxLayout;
        rule->setSpacing(10);
        // The handler records the new state in m_required, which save() reads, and then sets the
        // same value on the switch, so the two stay in step.
        m_requiredSwitch = new LabeledSwitch(m_required, [this](bool on) {
            m_required = on;
            m_requiredSwitch->setValue(on);
        }, pick("Bắt buộc", "Required"));
        m_requiredSwitch->setObjectName(QStringLiteral("group-required-switch"));
        rule->addWidget(optionSwitchLine(m_requiredSwitch, pick("Bắt buộc", "Required"), false));
        // Kept as text because save() compares them with the field texts to see whether the rule
        // was touched.
        m_minOpened = QString::number(m_group.minSelect);
        m_maxOpened = QString::number(m_group.maxSelect);
        m_min = optionNumberField(pick("Chọn tối thiểu", "Min select"), m_minOpened, QStringLiteral("group-min-field"), false);
        m_max = optionNumberField(pick("Chọn tối đa", "Max select"), m_maxOpened, QStringLiteral("group-max-field"), false);
        rule->addWidget(m_min, 1);
        rule->addWidget(m_max, 1);
        column->addLayout(rule);
        m_activeSwitch = new LabeledSwitch(m_active, [this](bool on) {
            m_active = on;
            m_activeSwitch->setValue(on);
        }, pick("Đang bán", "Active"));
        m_activeSwitch->setObjectName(QStringLiteral("group-active-switch"));
        column->addWidget(optionSwitchLine(m_activeSwitch, pick("Đang bán", "Active"), true));
    }

    // Checks run from the name to the rule, and the first problem stops the save before any
    // request is made. An empty or blank name returns without a message and leaves the dialog as
    // it is.
    void save()
    {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty())
            return;
        // Uses the same limit of 255 as the field's maxChars, here applied to the trimmed name
        // that would be sent.
        if (const auto tooLong = validateMaxLength(m_texts, name, 255)) {
            openResultDialog(this, m_texts, false, *tooLong, {}, false);
            return;
        }
        // Read even when the rule was not touched, because updateOptionGroup() takes both numbers
        // on each save.
        const OptionGroupRuleInput rule = readOptionGroupRule(m_min->text(), m_max->text());
        // A rule the owner touched must hold; one that came from the server
        // as it is may stay, so a rename does not force a rule change.
        const bool ruleTouched = m_min->text() != m_minOpened || m_max->text() != m_maxOpened;
        // The test compares the final texts, not the keystrokes: changing a maximum from 1 to 3
        // and back to 1 counts as untouched. Changing either field has both numbers checked
        // together.
        if (ruleTouched) {
            if (const auto problem = optionGroupRuleProblem(m_texts, rule.minSelect, rule.maxSelect)) {
                openResultDialog(this, m_texts, false, *problem, {}, false);
                return;
            }
        }
        // The action below captures copies and the container pointer instead of this, so it does
        // not depend on the form still existing when it resumes.
        ProviderContainer *c = m_container;
        const QString store = m_storeId;
        const QString groupId = m_group.id;
        const bool required = m_required;
        // Holds a value only if the switch differs from how it opened. An active group switched
        // off yields "INACTIVE"; one left on yields nullopt and no status request. Any status
        // other than menuStatusActive opens as off, and is left as it was unless the switch is
        // moved.
        const std::optional<QString> status =
            m_active != (m_group.status == menuStatusActive)
                ? std::optional<QString>(m_active ? menuStatusActive : QStringLiteral("INACTIVE"))
                : std::nullopt;
        // The update goes first and the status second, as separate requests. If the update throws,
        // the status is not sent; if the status request throws, the update has already gone
        // through.
        runAction([c, groupId, name, required, rule, status]() -> QCoro::Task<> {
            std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
            QCoro::Task<> updating = repo->updateOptionGroup(groupId, name, required, rule.minSelect, rule.maxSelect);
            co_await std::move(updating);
            if (status) {
                QCoro::Task<> switching = repo->setOptionGroupStatus(groupId, *status);
                co_await std::move(switching);
            }
        }, store);
    }

    // Asks first and deletes only on a yes. The question names the group and warns that its
    // options go with it.
    void remove()
    {
        // The confirmation can stay open longer than this form exists, so the coroutine holds a
        // QPointer and tests it before asking and again after the answer.
        QPointer<EditGroupBody> self(this);
        const QString question = pick("Xoá nhóm ", "Delete group ") + QStringLiteral("\"") + m_group.name
                                 + QStringLiteral("\"")
                                 + pick(" và tất cả tuỳ chọn bên trong? Không thể hoàn tác.",
                                        " and all its options? This cannot be undone.");
        ProviderContainer *c = m_container;
        const QString groupId = m_group.id;
        const QString store = m_storeId;
        const AppLocalizations texts = m_texts;
        runDetached([self, question, c, groupId, store, texts]() -> QCoro::Task<> {
            if (!self)
                co_return;
            QCoro::Task<bool> asking = confirmMenuDelete(self, texts, question);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed || !self)
                co_return;
            // The delete takes the same route as save(), so runOptionGroupsSave handles it with
            // the same store id.
            self->runAction([c, groupId]() -> QCoro::Task<> {
                std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
                QCoro::Task<> deleting = repo->deleteOptionGroup(groupId);
                co_await std::move(deleting);
            }, store);
        }, QStringLiteral("[menu] xoá nhóm tuỳ chọn"));
    }

private:
    // Takes plain literals and decodes them as UTF-8, which the Vietnamese letters need.
    QString pick(const char *vi, const char *en) const { return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en)); }

    // Shared by save() and remove(): callers supply just the repository work, and this adds the
    // widget, container and texts that runOptionGroupsSave needs.
    void runAction(std::function<QCoro::Task<>()> action, QString store)
    {
        runOptionGroupsSave(this, *m_container, store, m_texts, std::move(action),
                            QStringLiteral("[menu] lưu nhóm tuỳ chọn"));
    }

    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    QString m_storeId;
    // Not modified after construction: it supplies the id for requests and the opened status that
    // save() compares with m_active.
    OptionGroup m_group;
    AppLocalizations m_texts;
    bool m_required;
    bool m_active;
    QString m_minOpened;
    QString m_maxOpened;
    AppTextField *m_name = nullptr;
    AppTextField *m_min = nullptr;
    AppTextField *m_max = nullptr;
    LabeledSwitch *m_requiredSwitch = nullptr;
    LabeledSwitch *m_activeSwitch = nullptr;
};

// Form for one option's name and price delta. m_option keeps the record as opened, so that save()
// can tell an untouched price from an edited one.
class EditOptionBody final : public QWidget
{
public:
    EditOptionBody(ProviderContainer &container, QString storeId, MenuOption option)
        : m_container(&container)
        , m_storeId(std::move(storeId))
        , m_option(std::move(option))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("edit-option-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        AppTextFieldSettings name;
        name.label = pickText(m_texts, QStringLiteral("Tên tuỳ chọn"), QStringLiteral("Option name"));
        name.text = m_option.name;
        name.maxChars = 255;
        name.container = &container;
        name.key = QStringLiteral("option-name-field");
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        // The field shows the rounded price, so the text alone may have lost a fraction; save()
        // therefore goes through optionPriceToSend(). The final true lets a minus sign in.
        m_price = optionNumberField(pickText(m_texts, QStringLiteral("Chênh lệch giá"), QStringLiteral("Price delta")),
                                    optionPriceText(m_option.priceDelta), QStringLiteral("option-price-field"), true);
        column->addWidget(m_price);
    }

    // A blank name returns silently, like in the group form. Other problems with the name or the
    // price text are shown, and nothing is sent until both pass.
    void save()
    {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty())
            return;
        if (const std::optional<QString> problem = optionNameAndPriceProblem(m_texts, name, m_price->text())) {
            openResultDialog(this, m_texts, false, *problem, {}, false);
            return;
        }
        ProviderContainer *c = m_container;
        const QString optionId = m_option.id;
        // Worked out here, while the fields are certain to exist; the action then carries a plain
        // number and never touches the widgets.
        const double price = optionPriceToSend(m_option, m_price->text());
        runOptionGroupsSave(this, *c, m_storeId, m_texts, [c, optionId, name, price]() -> QCoro::Task<> {
            std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
            QCoro::Task<> updating = repo->updateMenuOption(optionId, name, price);
            co_await std::move(updating);
        }, QStringLiteral("[menu] lưu tuỳ chọn"));
    }

private:
    ProviderContainer *m_container;
    QString m_storeId;
    MenuOption m_option;
    AppLocalizations m_texts;
    AppTextField *m_name = nullptr;
    AppTextField *m_price = nullptr;
};

// Moves one option by step places, -1 being up and 1 down, and sends the ids of the whole group in
// their new order. The group is the caller's copy, so the order sent is based on the list as it
// was when that copy was made.
QCoro::Task<> moveMenuOption(ProviderContainer *c, QString storeId, OptionGroup group, int index, int step)
{
    const int target = index + step;
    // Both ends of the move must lie inside the list, since QList::move() requires valid indexes.
    // This also rejects an empty group and a move past either end, such as index 0 with step -1.
    if (target < 0 || target >= group.options.size() || index < 0 || index >= group.options.size())
        co_return;
    QStringList ids;
    for (const MenuOption &option : group.options)
        ids.append(option.id);
    // For ids a, b, c with index 2 and step -1 the target is 1, and the order becomes a, c, b.
    ids.move(index, target);
    try {
        std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
        QCoro::Task<> sending = repo->reorderMenuOptions(group.id, ids);
        co_await std::move(sending);
    } catch (...) {
        // Shown as it was: the list is not reloaded.
        co_return;
    }
    // Reached only after the reorder succeeded; the provider is then invalidated so that the new
    // order gets loaded.
    c->invalidate(optionGroupsProvider(storeId));
}

}  // namespace

// The group is taken by value, since the coroutine stays suspended for as long as the dialog is
// open. The container is kept as a pointer and has to outlive the dialog.
QCoro::Task<> showEditOptionGroupDialog(QWidget *context, ProviderContainer &container, QString storeId,
                                        OptionGroup group)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    auto builder = [c, storeId, group, t](DialogRoute &route) -> QWidget * {
        auto *body = new EditGroupBody(route, *c, storeId, group);
        QPointer<DialogRoute> r(&route);
        // The buttons capture the body as a raw pointer; this rests on the body being the content
        // of the same dialog that receives the buttons.
        auto *remove = new SecondaryButton(pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")), [body] { body->remove(); });
        remove->setTextColour(palette::errorText);
        remove->setObjectName(QStringLiteral("group-delete"));
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        auto *save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [body] { body->save(); });
        save->setObjectName(QStringLiteral("group-save"));
        AppDialog::Settings settings;
        // The group's name in the title: "Sửa" alone does not say what is edited.
        settings.title = pickText(t, QStringLiteral("Sửa nhóm · "), QStringLiteral("Edit group · ")) + group.name;
        settings.content = body;
        settings.actions = {remove, cancel, save};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("edit-group-dialog"));
        return dialog;
    };
    // The dialog's result is not used, because saving and deleting are started from the body
    // itself.
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    co_await std::move(showing);
}

// Has the same shape as the group dialog but without a delete button; an option is deleted from
// the list in showOptionActions().
QCoro::Task<> showEditOptionDialog(QWidget *context, ProviderContainer &container, QString storeId, MenuOption option)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    auto builder = [c, storeId, option, t](DialogRoute &route) -> QWidget * {
        auto *body = new EditOptionBody(*c, storeId, option);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        auto *save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [body] { body->save(); });
        save->setObjectName(QStringLiteral("option-save"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Sửa tuỳ chọn · "), QStringLiteral("Edit option · ")) + option.name;
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("edit-option-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    co_await std::move(showing);
}

// Works in two steps: the list dialog closes with the id of the chosen entry, and only then does
// the matching action run, so a second dialog does not open on top of the list. An index outside
// the group ends the call before anything is shown.
QCoro::Task<> showOptionActions(QWidget *context, ProviderContainer &container, QString storeId, OptionGroup group,
                                int index)
{
    if (index < 0 || index >= group.options.size())
        co_return;
    // The opener may be destroyed while the list is on screen, and the follow-up dialogs need it
    // as their context.
    QPointer<QWidget> guard(context);
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    const MenuOption option = group.options[index];
    const int count = int(group.options.size());
    auto builder = [t, option, index, count](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> r(&route);
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("option-actions-body"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        // The helper captures by reference because it is called only while the builder runs. The
        // press handler inside it runs much later, so it copies the route pointer and the id
        // instead.
        auto entry = [&](const QString &id, OptionActionGlyph glyph, const QString &label, bool destructive) {
            auto *button = new OptionActionEntry(glyph, label, destructive, [r, id] {
                // The id travels through the dialog's result and is compared with the same
                // literals after the wait; a new entry needs a matching branch there.
                if (r)
                    r->closeWith(id);
            });
            button->setObjectName(QStringLiteral("option-action-") + id);
            column->addWidget(button);
        };
        entry(QStringLiteral("edit"), OptionActionGlyph::edit, pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")), false);
        entry(QStringLiteral("ingredients"), OptionActionGlyph::ingredients,
              pickText(t, QStringLiteral("Nguyên liệu tiêu hao"), QStringLiteral("Ingredient consumption")), false);
        // Up is left out for the first option and down for the last. With three options, index 0
        // gets only down, index 1 gets both and index 2 gets only up; a single option gets
        // neither.
        if (index > 0)
            entry(QStringLiteral("up"), OptionActionGlyph::up, pickText(t, QStringLiteral("Đưa lên"), QStringLiteral("Move up")), false);
        if (index < count - 1)
            entry(QStringLiteral("down"), OptionActionGlyph::down,
                  pickText(t, QStringLiteral("Đưa xuống"), QStringLiteral("Move down")), false);
        entry(QStringLiteral("delete"), OptionActionGlyph::remove, pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")), true);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), dismissRouteAction(r));
        AppDialog::Settings settings;
        settings.title = option.name;
        settings.content = body;
        settings.actions = {cancel};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("option-actions-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(context, builder);
    const QVariant chosen = co_await std::move(showing);
    // An invalid QVariant means the list closed without a choice. Without the opener there is
    // nothing to show a further dialog on, so that ends here as well.
    if (!chosen.isValid() || !guard)
        co_return;
    const QString id = chosen.toString();
    if (id == u"edit") {
        QCoro::Task<> editing = showEditOptionDialog(guard, *c, storeId, option);
        co_await std::move(editing);
    } else if (id == u"ingredients") {
        QCoro::Task<> consuming = showOptionConsumptionDialog(guard, *c, option);
        co_await std::move(consuming);
        // Runs whenever the consumption dialog has closed, even if no line was changed, because
        // that dialog reports no result.
        c->invalidate(optionGroupsProvider(storeId));
    } else if (id == u"up" || id == u"down") {
        // The group is the copy from when the list was opened, and index refers to that copy, so
        // the two must be passed together.
        QCoro::Task<> moving = moveMenuOption(c, storeId, group, index, id == u"up" ? -1 : 1);
        co_await std::move(moving);
    } else if (id == u"delete") {
        const QString question = pickText(t, QStringLiteral("Xoá tuỳ chọn "), QStringLiteral("Delete option "))
                                 + QStringLiteral("\"") + option.name + QStringLiteral("\"")
                                 + pickText(t, QStringLiteral("? Không thể hoàn tác."), QStringLiteral("? This cannot be undone."));
        QCoro::Task<bool> asking = confirmMenuDelete(guard, t, question);
        const bool confirmed = co_await std::move(asking);
        // No second check of the opener is needed after this wait: the delete uses only the
        // container and the option's id.
        if (!confirmed)
            co_return;
        try {
            std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
            QCoro::Task<> deleting = repo->deleteMenuOption(option.id);
            co_await std::move(deleting);
        } catch (...) {
            co_return;  // no message; the option stays shown
        }
        // Skipped when the request threw, so the groups are reloaded only after an actual delete.
        c->invalidate(optionGroupsProvider(storeId));
    }
}

namespace {

// Checklist of dishes for one group, where each tick is its own request and there is no save
// button. m_selected holds the attachments as last confirmed, and m_pending the dishes still
// waiting for an answer; a box is always set back from m_selected once its answer arrives.
class AttachSheetBody final : public QWidget
{
public:
    AttachSheetBody(ProviderContainer &container, OptionGroup group, QList<MenuItem> items)
        : m_container(&container)
        , m_group(std::move(group))
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("attach-sheet-body"));
        // The starting ticks come from the dishes' own lists of group ids. This must run before
        // the boxes are built, as they take their value from m_selected.
        for (const MenuItem &item : items)
            if (item.optionGroupIds.contains(m_group.id))
                m_selected.insert(item.id);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        QLabel *hint = plainLabel(pickText(m_texts,
                                           QStringLiteral("Gắn nhóm vào món ở tab Món ăn — nhóm chưa gắn sẽ KHÔNG hiện cho khách"),
                                           QStringLiteral("Attach groups to items on the Items tab — unattached groups WON'T show to customers")),
                                  13, 400, palette::muted);
        hint->setWordWrap(true);
        column->addWidget(hint);
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const MenuItem &item : items) {
            auto *box = new AppCheckbox;
            box->setObjectName(QStringLiteral("attach-") + item.id);
            box->setLabelText(item.name);
            box->setValue(m_selected.contains(item.id));
            // The handler runs long after the loop has ended, so it needs its own copy of the id
            // and not the loop's reference.
            const QString itemId = item.id;
            QPointer<AppCheckbox> guard(box);
            box->setOnChanged([this, itemId, guard](bool ticked) {
                // The tick follows the server, not the press; a second press
                // while the first is out would send it again.
                if (!guard || m_pending.contains(itemId))
                    return;
                toggleItemAttachment(itemId, ticked, guard);
            });
            rows->addWidget(box);
        }
        // Keeps a short list packed at the top instead of spreading the rows over the height.
        rows->addStretch(1);
        // About nine dishes in view, down to four in a short window, where
        // the list is the one thing that scrolls.
        auto *scroll = new DialogListScroll(list, 360, 160);
        // A scroll area fills its list with the page's colour; the card is
        // white, so is this list.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                  .arg(palette::white.name()));
        column->addWidget(scroll, 1);
    }

private:
    // Sends one attach or detach. The dish is marked pending and its box disabled before the
    // request starts, and both are undone after the answer, whether it succeeded or failed. Other
    // dishes can be ticked meanwhile, since the pending state is kept per dish.
    void toggleItemAttachment(const QString &itemId, bool ticked, QPointer<AppCheckbox> box)
    {
        ProviderContainer *c = m_container;
        const QString groupId = m_group.id;
        QPointer<AttachSheetBody> self(this);
        // The box waits for its answer, off.
        m_pending.insert(itemId);
        if (box)
            box->setEnabled(false);
        runDetached([self, c, itemId, groupId, ticked, box]() -> QCoro::Task<> {
            // The outcome is carried in a flag so that success and failure share the clean-up
            // below; otherwise a failed request would leave the box disabled and the dish pending.
            bool done = true;
            try {
                std::shared_ptr<MenuRepository> repo = c->read(menuRepositoryProvider);
                QCoro::Task<> sending = ticked ? repo->attachOptionGroup(itemId, groupId)
                                               : repo->detachOptionGroup(itemId, groupId);
                co_await std::move(sending);
            } catch (...) {
                done = false;  // the box keeps its former state
            }
            // Closing the sheet does not stop the request. The coroutine still runs to its end,
            // and only the update of the sheet is skipped.
            if (!self)
                co_return;
            self->m_pending.remove(itemId);
            if (done) {
                if (ticked)
                    self->m_selected.insert(itemId);
                else
                    self->m_selected.remove(itemId);
            }
            if (box) {
                // On failure m_selected was not changed, so this restores the old tick: a dish
                // that was unticked and pressed on goes back to unticked when the attach throws.
                box->setValue(self->m_selected.contains(itemId));
                box->setEnabled(true);
            }
        }, QStringLiteral("[menu] gán nhóm vào món"));
    }

    ProviderContainer *m_container;
    OptionGroup m_group;
    AppLocalizations m_texts;
    // Changed only after a successful request, never on the press itself.
    QSet<QString> m_selected;
    QSet<QString> m_pending;  // items whose attach or detach is out
};

}  // namespace

// Loads the dishes first, then shows either an error with a retry or the sheet, and reloads the
// dishes after the sheet closes. The first wait comes before any dialog of its own, so the opener
// may already be gone when the list arrives.
QCoro::Task<> showAttachToItemsSheet(QWidget *context, ProviderContainer &container, OptionGroup group)
{
    QPointer<QWidget> guard(context);
    ProviderContainer *c = &container;
    // The container is used through a raw pointer after each wait; this token tells whether it
    // still exists without keeping it alive.
    const std::weak_ptr<bool> alive = container.aliveToken();
    // No value means the load failed, while an empty list means there are no dishes. The two lead
    // to different dialogs below.
    QCoro::Task<std::optional<QList<MenuItem>>> reading = menuItemsUnlessFailed(*c);
    const std::optional<QList<MenuItem>> items = co_await std::move(reading);
    // Both are needed to go on: the opener as the context for a dialog, the container for the
    // texts and the providers.
    if (!guard || alive.expired())
        co_return;
    const AppLocalizations t = appTextsOf(*c);
    if (!items) {
        // A failed load is not an empty menu: say why and offer a retry.
        const std::exception_ptr error = c->read(menuItemsNotifierProvider).error;
        // The stored error may be null even though the load gave no value, and then a general
        // sentence is shown.
        const QString sentence = error ? friendlyError(error, t)
                                       : pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        QPointer<QWidget> again = guard;
        const std::function<void()> retry = [c, again, group] {
            // Invalidating comes before the sheet is opened again, so the new attempt does not
            // start from the failed state.
            c->invalidate(menuItemsNotifierProvider);
            if (again)
                runDetached([c, again, group]() -> QCoro::Task<> {
                    // Checked again inside the coroutine, since the pointer may have been cleared
                    // between the press and the moment this body runs.
                    if (again)
                        co_await showAttachToItemsSheet(again, *c, group);
                }, QStringLiteral("[menu] gán nhóm vào món"));
        };
        QCoro::Task<> showing = showResultDialog(guard, t, false, sentence, retry);
        co_await std::move(showing);
        co_return;
    }
    const QList<MenuItem> list = *items;
    auto builder = [c, group, list, t](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> r(&route);
        auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), dismissRouteAction(r));
        close->setObjectName(QStringLiteral("attach-close"));
        AppDialog::Settings settings;
        settings.actions = {close};
        // With no dishes there is nothing to tick, so a plain line replaces the checklist and the
        // dialog keeps its default size.
        if (list.isEmpty()) {
            settings.title = group.name;
            QLabel *none = plainLabel(pickText(t, QStringLiteral("Chưa có món nào"), QStringLiteral("No menu items yet")), 14,
                                      400, palette::muted);
            none->setObjectName(QStringLiteral("attach-empty"));
            settings.content = none;
        } else {
            settings.title = group.name + QStringLiteral(" · ") + pickText(t, QStringLiteral("Gán vào món"), QStringLiteral("Attach to items"));
            settings.content = new AttachSheetBody(*c, group, list);
            settings.maxWidth = 460;
            settings.maxHeight = 560;
            settings.fit = AppDialogFit::fill;  // the list scrolls on its own
        }
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("attach-sheet"));
        return dialog;
    };
    QCoro::Task<QVariant> showing = showAppDialog(guard, builder);
    co_await std::move(showing);
    // Runs after any close of a sheet that had boxes, even if no tick changed. The token is tested
    // again because the container may have gone while the sheet was open; the opener is not, as
    // the reload needs no widget.
    if (!list.isEmpty() && !alive.expired()) {
        // The cards count the dishes of each group: they follow the ticks.
        QCoro::Task<> reloading = c->notifier(menuItemsNotifierProvider).reloadMenuItems();
        co_await std::move(reloading);
    }
}

}  // namespace quoven
