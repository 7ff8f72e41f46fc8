/*
 * Builds the dialogs that add a reward or penalty and that edit a bonus tier or a violation rule.
 * Each opener creates a form body inside a dialog; the bodies share a base that owns the Save
 * state and supplies the Cancel and Save buttons. Edits lead to refresh, which enables Save when
 * the input is valid and no write stands in the way. A press on Save turns the fields into a write
 * and starts it detached; the write sends the record, then invalidates its provider so the lists
 * reload. On success the dialog is dismissed, on failure the form becomes usable again.
 */
#include "payroll/ui/RewardPenaltyForms.h"

#include "payroll/RewardPenaltyRules.h"
#include "staff/HrRepository.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/state/WritesUnderWay.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/CancelSaveDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quoven {

// Runs the write, shows its outcome over the form and returns whether it succeeded. An exception
// from the write ends here and becomes false, so callers need no handler of their own. The
// arguments are taken by value because they must survive the suspension.
QCoro::Task<bool> runRewardPenaltySave(QPointer<QWidget> context, AppLocalizations texts,
                                       std::function<QCoro::Task<>()> save)
{
    // The outcome is kept in a flag because C++ does not allow co_await inside a catch handler,
    // and the dialogs are opened after it.
    bool ok = false;
    try {
        co_await save();
        ok = true;
    } catch (...) {
    }
    // The form may have been closed while the write ran. Then there is nothing to show a dialog
    // over, but the caller still gets the true outcome.
    if (!context)
        co_return ok;
    if (ok) {
        // Awaited, so the caller dismisses the form only after the success dialog's task has
        // finished.
        co_await showResultDialog(context, texts, true);
    } else {
        // Not awaited: the form is ready again as soon as the failure shows,
        // so a Save pressed right after closing it is not taken as a second
        // press of the run that failed.
        openResultDialog(context, texts, false,
                         pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")), {},
                         false);
    }
    co_return ok;
}

namespace {

// The list is invalidated only after the write has returned: a failed write throws past that line
// and leaves the loaded tiers as they are. The parameters are copies, so the coroutine does not
// depend on the form that started it.
QCoro::Task<> saveTierFlow(ProviderContainer *container, std::shared_ptr<HrRepository> repository, QString storeId,
                           BonusTier tier)
{
    co_await putBonusTier(repository, storeId, tier);
    container->invalidate(bonusTiersProvider);
}

// The counterpart of saveTierFlow for violation rules: same order, but it invalidates the rules'
// provider, so the loaded tiers are not touched.
QCoro::Task<> saveRuleFlow(ProviderContainer *container, std::shared_ptr<HrRepository> repository, QString storeId,
                           ViolationRule rule)
{
    co_await putViolationRule(repository, storeId, rule);
    container->invalidate(violationRulesProvider);
}

// Declared ahead because save() in the class starts this flow, while the flow calls saveEnded()
// and so needs the complete class. Its definition follows the bodies.
class RewardFormBody;
QCoro::Task<> rewardFormSaveFlow(QPointer<RewardFormBody> self, QPointer<DialogRoute> route, AppLocalizations texts,
                                 std::function<QCoro::Task<>()> action);

// Makes a field for the forms; the key names it. With digits set, the formatter restricts the text
// itself, while the input method hint just suggests a keyboard. The container is passed on for the
// name fields and stays null for the others.
AppTextField *rewardField(const QString &label, const QString &key, const QString &text, bool digits, QWidget *parent,
                          int maxChars = 0, ProviderContainer *container = nullptr)
{
    AppTextField::Settings settings;
    settings.label = label;
    settings.key = key;
    settings.text = text;
    settings.maxChars = maxChars;
    settings.container = container;
    if (digits)
        settings.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>()};
    auto *field = new AppTextField(settings, parent);
    if (digits)
        field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

// Any kind other than "PENALTY" gets the reward wording. The two differ in direction: a penalty
// applies at the threshold or below it, a reward from it upwards.
QString thresholdLabel(const AppLocalizations &t, const QString &kind)
{
    return kind == u"PENALTY" ? pickText(t, QStringLiteral("Ngưỡng điểm (trở xuống)"), QStringLiteral("Score threshold (at or below)"))
                              : pickText(t, QStringLiteral("Điểm tối thiểu"), QStringLiteral("Minimum score"));
}

QString perOccurrenceLabel(const AppLocalizations &t, const QString &kind)
{
    return kind == u"PENALTY" ? pickText(t, QStringLiteral("Phạt mỗi lần"), QStringLiteral("Per occurrence"))
                              : pickText(t, QStringLiteral("Số tiền thưởng"), QStringLiteral("Bonus amount"));
}

QString maxLabel(const AppLocalizations &t)
{
    return pickText(t, QStringLiteral("Tối đa mỗi kỳ (0 = không giới hạn)"), QStringLiteral("Max per period (0 = no cap)"));
}

// The form bodies share the switch, the buttons and the save run.
class RewardFormBody : public QWidget
{
public:
    // Leaves the first refresh to the derived constructors: refresh calls canSave, which is pure
    // virtual here, and reads fields that do not exist yet. The buttons are made now, because
    // refresh needs m_save.
    RewardFormBody(DialogRoute &route, ProviderContainer &container)
        : m_route(&route)
        , m_container(&container)
        , m_texts(appTextsOf(container))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(10);
        const CancelSaveButtons buttons = cancelSaveButtons(route, m_texts, [this] { save(); }, QStringLiteral("rewardForm"));
        m_cancel = buttons.cancel;
        m_save = buttons.save;
    }

    // The buttons are not in this body's column; openRewardForm hands them to the dialog as its
    // actions.
    QList<QWidget *> actions() const { return {m_cancel, m_save}; }

protected:
    // Adds the switch row at the column's present end, so the place of the call decides where it
    // appears. The label stays empty until the next refresh writes its text.
    void addActiveSwitch(bool active)
    {
        m_active = active;
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        m_activeLabel = plainLabel(QString(), 14, 500, palette::ink, this);
        m_activeLabel->setObjectName(QStringLiteral("rewardFormActiveText"));
        m_switch = new LabeledSwitch(active, [this](bool on) {
            m_active = on;
            refresh();
        }, pickText(m_texts, QStringLiteral("Đang áp dụng"), QStringLiteral("In effect")), this);
        m_switch->setObjectName(QStringLiteral("rewardFormActive"));
        row->addWidget(m_switch, 0, Qt::AlignVCenter);
        row->addWidget(m_activeLabel, 1);
        m_column->addLayout(row);
    }
    // Connected with this as context, so the connection ends with the form. A field that is not
    // watched would leave Save in its old state while the user types.
    void watchField(AppTextField *field)
    {
        connect(field, &AppTextField::textChanged, this, [this] { refresh(); });
    }
    // The one place that brings the widgets in line with the state. It may run often, on every
    // keystroke and on changes of the writes under way, and needs the form's fields to exist
    // already.
    void refresh()
    {
        // Null until addActiveSwitch has run.
        if (m_switch) {
            m_switch->setValue(m_active);
            m_activeLabel->setText(m_active ? pickText(m_texts, QStringLiteral("Đang áp dụng"), QStringLiteral("In effect"))
                                            : pickText(m_texts, QStringLiteral("Tạm ngưng"), QStringLiteral("Paused")));
        }
        arrange();
        // Three separate conditions: valid input, no run of this form, and no write of the same
        // name started elsewhere, for example by an earlier opening of the add form.
        m_save->setEnabled(canSave() && !m_saving && !heldByAnotherWrite());
    }
    virtual void arrange() {}
    // Must be true before saveAction is called: the implementations dereference the parsed
    // threshold or count without testing it again.
    virtual bool canSave() const = 0;
    // The write of this form, with the repository and store read now.
    virtual std::function<QCoro::Task<>()> saveAction() = 0;
    // The name this form's save is under way by, when a second copy of it
    // must not go out while it runs (a create); none for a save that only
    // replaces what it names.
    virtual QString underWayName() const { return {}; }
    // Save follows the writes under way (call once the body is built).
    void watchWritesUnderWay()
    {
        watch(this, *m_container, writesUnderWayProvider, [this](const QSet<QString> &) { refresh(); });
    }
    bool heldByAnotherWrite() const
    {
        const QString name = underWayName();
        // A form without a name is not held back by other writes; the edit forms rely on this.
        return !name.isEmpty() && isWriteUnderWay(*m_container, name);
    }

    void save()
    {
        // Tested here as well as on the button, since saveAction relies on valid fields and
        // m_saving must stop a second run.
        if (m_saving || !canSave())
            return;
        const QString name = underWayName();
        // With a name, this claims it for the store's creates; without one, an idle object stands
        // in so that the rest of the path is the same for both cases.
        const std::shared_ptr<WriteUnderWay> underWay =
            name.isEmpty() ? std::make_shared<WriteUnderWay>() : WriteUnderWay::startShared(*m_container, name);
        // The name could not be claimed. Leaving before m_saving is set keeps the form usable. The
        // idle object of an unnamed save is not tested.
        if (!name.isEmpty() && !*underWay)
            return;
        // Set before refresh, so that Save is disabled by the time the write starts.
        m_saving = true;
        refresh();
        QPointer<RewardFormBody> self(this);
        QPointer<DialogRoute> route(m_route);
        // Read again rather than taken from m_texts, so the result dialog uses the language in
        // force at the press.
        const AppLocalizations texts = appTextsOf(*m_container);
        // The fields are read here, once. What is typed after the press does not change the write
        // already on its way.
        const std::function<QCoro::Task<>()> write = saveAction();
        // The shared pointer travels with the action, so the claim can last as long as the write
        // even when the form is closed meanwhile.
        std::function<QCoro::Task<>()> action = [underWay, write] { return runUnderWay(underWay, write); };
        // Captures guarded pointers and copies, not this: closing the dialog does not stop the
        // write, and the flow finds out by the null pointers.
        runDetached([self, route, texts, action] { return rewardFormSaveFlow(self, route, texts, action); },
                    QStringLiteral("[payroll] lưu thưởng/phạt"));
    }

public:
    // Public because the save flow is a free function. It makes the form ready for another try
    // with its input intact.
    void saveEnded()
    {
        m_saving = false;
        refresh();
    }

protected:

    // Guarded, since the dialog may go while a save is running.
    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    AppLocalizations m_texts;
    QVBoxLayout *m_column;
    SecondaryButton *m_cancel;
    AccentButton *m_save;
    LabeledSwitch *m_switch = nullptr;
    QLabel *m_activeLabel = nullptr;
    bool m_active = true;
    bool m_saving = false;
};

// The add form, which can create two different records: a bonus tier in SCORE mode or a violation
// rule in MANUAL mode. The fields of both exist from the start and arrange shows those of the
// chosen mode.
class AddRewardPenaltyBody final : public RewardFormBody
{
public:
    AddRewardPenaltyBody(DialogRoute &route, ProviderContainer &container, QString kind)
        : RewardFormBody(route, container)
        , m_kind(std::move(kind))
    {
        setObjectName(QStringLiteral("addRewardPenaltyForm"));
        const AppLocalizations &t = m_texts;
        AppComboBox::Settings modes;
        modes.label = pickText(t, QStringLiteral("Cách áp dụng"), QStringLiteral("How it applies"));
        modes.items = {SelectItem{QStringLiteral("SCORE"), pickText(t, QStringLiteral("Theo mốc điểm đánh giá"),
                                                                     QStringLiteral("By evaluation score"))},
                       SelectItem{QStringLiteral("MANUAL"), pickText(t, QStringLiteral("Ghi tay (quản lý tự nhập số lần)"),
                                                                      QStringLiteral("Manual (manager records count)"))}};
        modes.selected = m_mode;
        modes.onChanged = [this](const QVariant &value) {
            // An empty selection falls back to SCORE, so m_mode is not left blank.
            m_mode = value.isValid() ? value.toString() : QStringLiteral("SCORE");
            // Before the focus moves, so that the new mode's field is already visible when it
            // receives it.
            refresh();
            (m_mode == u"MANUAL" ? m_name : m_threshold)->lineEdit()->setFocus();
        };
        m_modeSelect = new AppComboBox(modes, this);
        m_modeSelect->setObjectName(QStringLiteral("rewardFormMode"));
        m_column->addWidget(m_modeSelect);
        // No digits formatter here, because a threshold may have a decimal part;
        // readScoreThreshold judges the text instead.
        m_threshold = rewardField(thresholdLabel(t, m_kind), QStringLiteral("rewardFormThreshold"), {}, false, this);
        m_threshold->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_column->addWidget(m_threshold);
        m_name = rewardField(pickText(t, QStringLiteral("Tên khoản"), QStringLiteral("Name")),
                             QStringLiteral("rewardFormName"), {}, false, this, 255, &container);
        m_column->addWidget(m_name);
        m_amount = rewardField(perOccurrenceLabel(t, m_kind), QStringLiteral("rewardFormAmount"), {}, true, this);
        m_column->addWidget(m_amount);
        m_max = rewardField(maxLabel(t), QStringLiteral("rewardFormMax"), QStringLiteral("0"), false, this);
        // A hint for on-screen keyboards only. Other text can still be typed, and canSave rejects
        // what readWholeCount cannot read.
        m_max->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        m_column->addWidget(m_max);
        addActiveSwitch(true);
        for (AppTextField *field : {m_threshold, m_name, m_amount, m_max})
            watchField(field);
        // Comes after the fields and the switch, because it leads to refresh, which reads them.
        watchWritesUnderWay();
        m_threshold->lineEdit()->setFocus();
    }

protected:
    // Hiding a field keeps its text, so switching the mode back and forth loses nothing. The
    // amount serves both modes, so just its label changes.
    void arrange() override
    {
        const bool manual = m_mode == u"MANUAL";
        m_threshold->setVisible(!manual);
        m_name->setVisible(manual);
        m_max->setVisible(manual);
        m_amount->frame()->setLabel(manual ? pickText(m_texts, QStringLiteral("Số tiền mỗi lần"), QStringLiteral("Amount per time"))
                                           : perOccurrenceLabel(m_texts, m_kind));
    }
    bool canSave() const override
    {
        // The amount counts in both modes; after it, only the visible fields are judged. An empty
        // name therefore does not block a SCORE save, nor an empty threshold a MANUAL one.
        if (!isRewardAmountValid(m_amount->text()))
            return false;
        if (m_mode == u"MANUAL")
            return isManualNameValid(m_name->text()) && readWholeCount(m_max->text()).has_value();
        return readScoreThreshold(m_threshold->text()).has_value();
    }
    // Builds the record from the fields and returns a write that holds copies of everything it
    // needs. The store is fixed here too, so a change of store during the write does not redirect
    // it.
    std::function<QCoro::Task<>()> saveAction() override
    {
        ProviderContainer *c = m_container;
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        if (m_mode == u"MANUAL") {
            const ViolationRule rule =
                newManualRule(m_kind, m_name->text(), m_amount->text(), *readWholeCount(m_max->text()), m_active);
            return [c, repository, storeId, rule] { return saveRuleFlow(c, repository, storeId, rule); };
        }
        // The label goes in the language shown now, not when the form opened.
        const BonusTier tier = newScoreTier(appTextsOf(*c), m_kind, *readScoreThreshold(m_threshold->text()),
                                            m_amount->text(), m_active);
        return [c, repository, storeId, tier] { return saveTierFlow(c, repository, storeId, tier); };
    }
    // A new tier or rule is created by every save that reaches the server:
    // one at a time per store, also across openings of this form.
    QString underWayName() const override
    {
        return newRewardPenaltyWriteName(m_container->read(currentStoreIdProvider));
    }

private:
    QString m_kind;
    QString m_mode = QStringLiteral("SCORE");
    AppComboBox *m_modeSelect;
    AppTextField *m_threshold;
    AppTextField *m_name;
    AppTextField *m_amount;
    AppTextField *m_max;
};

// Edits an existing tier. It gives no name for its save, so it is not held back by other writes;
// just its own running save disables the button.
class BonusTierBody final : public RewardFormBody
{
public:
    BonusTierBody(DialogRoute &route, ProviderContainer &container, BonusTier tier)
        : RewardFormBody(route, container)
        , m_tier(std::move(tier))
    {
        setObjectName(QStringLiteral("bonusTierForm"));
        // Shown with one decimal and a point: 4 appears as "4.0".
        m_threshold = rewardField(thresholdLabel(m_texts, m_tier.kind), QStringLiteral("rewardFormThreshold"),
                                  QString::number(m_tier.minScore, 'f', 1), false, this);
        m_threshold->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_column->addWidget(m_threshold);
        m_amount = rewardField(perOccurrenceLabel(m_texts, m_tier.kind), QStringLiteral("rewardFormAmount"),
                               groupThousands(m_tier.amount), true, this);
        m_column->addWidget(m_amount);
        addActiveSwitch(m_tier.isActive);
        watchField(m_threshold);
        watchField(m_amount);
        // Last of the setup, as it gives the switch its text and Save its first state from the
        // tier's own values.
        refresh();
        m_threshold->lineEdit()->setFocus();
    }

protected:
    bool canSave() const override
    {
        return isRewardAmountValid(m_amount->text()) && readScoreThreshold(m_threshold->text()).has_value();
    }
    std::function<QCoro::Task<>()> saveAction() override
    {
        ProviderContainer *c = m_container;
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        // The tier the form was opened with is passed along as the base of the edit, together with
        // the fields' present values.
        const BonusTier tier = editedTier(appTextsOf(*c), m_tier, *readScoreThreshold(m_threshold->text()),
                                          m_amount->text(), m_active);
        return [c, repository, storeId, tier] { return saveTierFlow(c, repository, storeId, tier); };
    }

private:
    BonusTier m_tier;
    AppTextField *m_threshold;
    AppTextField *m_amount;
};

// Edits an existing violation rule. A system rule shows its code's label as a heading and has no
// name field; other rules have an editable name. The other methods tell the two apart by whether
// m_name is null.
class ViolationRuleBody final : public RewardFormBody
{
public:
    ViolationRuleBody(DialogRoute &route, ProviderContainer &container, ViolationRule rule)
        : RewardFormBody(route, container)
        , m_rule(std::move(rule))
    {
        setObjectName(QStringLiteral("violationRuleForm"));
        if (m_rule.isSystem) {
            QLabel *heading = plainLabel(violationCodeLabel(m_texts, m_rule.code), 15, 600, palette::ink, this);
            heading->setObjectName(QStringLiteral("rewardFormCodeLabel"));
            m_column->addWidget(heading);
        } else {
            m_name = rewardField(pickText(m_texts, QStringLiteral("Tên khoản phạt"), QStringLiteral("Penalty name")),
                                 QStringLiteral("rewardFormName"), m_rule.label, false, this, 255, &container);
            m_column->addWidget(m_name);
            watchField(m_name);
        }
        m_amount = rewardField(pickText(m_texts, QStringLiteral("Phạt mỗi lần"), QStringLiteral("Per occurrence")),
                               QStringLiteral("rewardFormAmount"), groupThousands(m_rule.amount), true, this);
        m_column->addWidget(m_amount);
        m_max = rewardField(maxLabel(m_texts), QStringLiteral("rewardFormMax"), QString::number(m_rule.maxPerPeriod),
                            false, this);
        m_max->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        m_column->addWidget(m_max);
        addActiveSwitch(m_rule.isActive);
        watchField(m_amount);
        watchField(m_max);
        refresh();
        (m_name ? m_name : m_amount)->lineEdit()->setFocus();
    }

protected:
    bool canSave() const override
    {
        // Only rules with a name field have a name to check.
        if (m_name && !isManualNameValid(m_name->text()))
            return false;
        return isRewardAmountValid(m_amount->text()) && readWholeCount(m_max->text()).has_value();
    }
    std::function<QCoro::Task<>()> saveAction() override
    {
        ProviderContainer *c = m_container;
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        // A system rule has no name field, so an empty name goes in for it.
        const ViolationRule rule = editedRule(appTextsOf(*c), m_rule, m_name ? m_name->text() : QString(),
                                              m_amount->text(), *readWholeCount(m_max->text()), m_active);
        return [c, repository, storeId, rule] { return saveRuleFlow(c, repository, storeId, rule); };
    }

private:
    ViolationRule m_rule;
    // Stays null for a system rule, so test it before use.
    AppTextField *m_name = nullptr;
    AppTextField *m_amount;
    AppTextField *m_max;
};

// Ties the write to the form's fate. It is a free coroutine that holds guarded pointers, so both
// the form and its dialog may disappear while it waits.
QCoro::Task<> rewardFormSaveFlow(QPointer<RewardFormBody> self, QPointer<DialogRoute> route, AppLocalizations texts,
                                 std::function<QCoro::Task<>()> action)
{
    const bool ok = co_await runRewardPenaltySave(QPointer<QWidget>(self.data()), texts, action);
    // Success closes the dialog if it is still there and leaves m_saving set, so Save stays
    // disabled until the form is gone. Otherwise the form, if it still exists, is released for
    // another try.
    if (ok && route)
        route->dismiss();
    else if (self)
        self->saveEnded();
}

// Opens a dialog around a body of the given type, whose constructor must take the route, the
// container and then these arguments. The arguments are taken and captured by value, so the
// callback does not refer back to the caller's objects. The container is captured as a pointer and
// must outlive the dialog.
template<class Body, class... Args>
DialogRoute *openRewardForm(QWidget *context, ProviderContainer &container, QString title, Args... args)
{
    ProviderContainer *c = &container;
    return openAppDialog(context, [c, title, args...](DialogRoute &route) -> QWidget * {
        auto *body = new Body(route, *c, args...);
        AppDialog::Settings settings;
        settings.title = title;
        settings.content = body;
        settings.actions = body->actions();
        settings.maxWidth = 440;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("rewardPenaltyDialog"));
        return dialog;
    });
}

}  // namespace

DialogRoute *openAddRewardPenaltyForm(QWidget *context, ProviderContainer &container, const QString &kind)
{
    const AppLocalizations t = appTextsOf(container);
    const QString title = kind == u"PENALTY" ? pickText(t, QStringLiteral("Thêm phạt"), QStringLiteral("Add penalty"))
                                             : pickText(t, QStringLiteral("Thêm thưởng"), QStringLiteral("Add reward"));
    // The kind goes on into the body, where it picks the field labels and becomes part of the new
    // record.
    return openRewardForm<AddRewardPenaltyBody>(context, container, title, kind);
}

// The form works on its own copy of the tier, so the caller's object may go or change while the
// dialog is open.
DialogRoute *openBonusTierForm(QWidget *context, ProviderContainer &container, const BonusTier &tier)
{
    const AppLocalizations t = appTextsOf(container);
    return openRewardForm<BonusTierBody>(context, container, pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                         tier);
}

// Serves system and other rules alike; the body decides from the rule whether the name can be
// edited.
DialogRoute *openViolationRuleForm(QWidget *context, ProviderContainer &container, const ViolationRule &rule)
{
    const AppLocalizations t = appTextsOf(container);
    return openRewardForm<ViolationRuleBody>(context, container, pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                             rule);
}

}  // namespace quoven
