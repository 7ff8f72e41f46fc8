/*
 * Builds the add and edit forms for departments and positions and carries their saves through.
 * Each show function gathers what its form needs, then hands a builder to the dialog layer; the
 * form body and its Save button are made separately and joined by setSave or setParts. A press of
 * Save copies the fields into a static coroutine, which writes through the repository, invalidates
 * the lists and ends in finishOrganisationSave. Because a form, its page or the container may
 * vanish during any await, those coroutines hold guarded pointers and an alive token and test them
 * again afterwards.
 */
#include "staff/ui/OrganisationForms.h"

#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/OwnEmployee.h"
#include "staff/StaffLog.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/refresh/RefreshAndRead.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace quoven {

namespace {

// Puts the cursor at the end and the focus in the field, so a picked suggestion can be typed on at
// once. The position is measured on the edit's own text, which stays right even if the field
// altered the name it was given.
void replaceNameText(AppTextField *field, const QString &name)
{
    field->setText(name);
    if (QLineEdit *edit = field->lineEdit()) {
        edit->setCursorPosition(int(edit->text().size()));
        edit->setFocus();
    }
}

// The suggestion chips of an add form, made again when the loaded list
// changes what is left to suggest; a pick goes into the name field.
template<class Record>
void showNameSuggestions(QPointer<NameSuggestions> &slot, QBoxLayout *into, const AppLocalizations &texts,
                         const QStringList &defaults, const QList<Record> &records, AppTextField *name)
{
    QStringList existing;
    for (const Record &record : records)
        existing.append(record.name);
    const QStringList names = suggestedDefaultNames(defaults, existing);
    // An unchanged list keeps the chips that are there, so a reload that brings the same names
    // does not rebuild them under the user's pointer.
    if (slot && slot->names() == names)
        return;
    // Deleting a null slot does nothing, which covers the first call. Later the widget takes
    // itself out of the layout when it is destroyed, and the guarded pointer clears.
    delete slot;
    // The chips keep a bare pointer to the name field, so they must not outlive it; in both forms
    // the two belong to the same body. An empty `names` still makes a widget, whose names the
    // comparison above can then match.
    slot = new NameSuggestions(texts, names, [name](const QString &picked) { replaceNameText(name, picked); });
    into->addWidget(slot);
}

// Where a form shows its outcome: over itself while it is open, else over
// the page that opened it.
QWidget *outcomeContext(QWidget *form, QWidget *opener)
{
    return form ? form : opener;
}

// The end of either form's save: a failure shows `failure` over the form and
// then hands it back (`ready`) for another try; a success shows over the
// form, or the page once the form has gone, and closes the form.
QCoro::Task<> finishOrganisationSave(QPointer<QWidget> self, QPointer<QWidget> opener, QPointer<DialogRoute> route,
                                     AppLocalizations texts, std::optional<QString> failure,
                                     std::function<void()> ready)
{
    if (failure) {
        // With the form gone there is nothing to hand back for another try, so the failure is not
        // shown over the page.
        if (!self)
            co_return;
        co_await showResultDialog(self, texts, false, *failure);
        // Tested again because the form may have closed while the result dialog was up, and
        // `ready` dereferences it without a check of its own.
        if (self)
            ready();
        co_return;
    }
    QWidget *where = outcomeContext(self, opener);
    // With both the form and the page gone, the message is skipped and the task simply ends.
    if (where)
        co_await showResultDialog(where, texts, true);
    // Dismissed last, so the success message stands over the open form; both guards are read after
    // that await.
    if (self && route)
        route->dismiss();
}

// ---------------------------------------------------------------- department

class DepartmentFormBody final : public QWidget
{
public:
    // A missing department makes this an add form with an empty name and suggestions; a given one
    // makes it an edit form.
    DepartmentFormBody(DialogRoute &route, ProviderContainer &container, std::optional<Department> department,
                       QWidget *opener)
        : m_route(&route)
        , m_container(&container)
        , m_department(std::move(department))
        , m_opener(opener)
        , m_texts(appTextsOf(container))
    {
        setObjectName(QStringLiteral("department-form"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        AppTextFieldSettings name;
        name.label = pick("Tên phòng ban", "Department name");
        name.maxLength = 255;
        name.maxChars = 255;
        name.autofocus = true;
        name.container = &container;
        name.key = QStringLiteral("department-name");
        name.text = m_department ? m_department->name : QString();
        // May fire before the body is complete: refreshSave() does nothing until setSave() has
        // run, and so does not read m_name before it is assigned.
        name.onChanged = [this](const QString &) { refreshSave(); };
        m_name = new AppTextField(name);
        m_column->addWidget(m_name);
        // Set up after the name field, since the chips need its pointer, and the column's end is
        // then the place right below it. Editing offers no suggestions.
        if (!m_department) {
            watch(this, container, departmentsProvider,
                  [this](const AsyncValue<QList<Department>> &value) { showSuggestions(value); });
        }
    }

    // To be called once after construction: the button's handler needs the body first, so the body
    // learns of the button afterwards and sets its first enabled state here.
    void setSave(AccentButton *save)
    {
        m_save = save;
        refreshSave();
    }

    void save()
    {
        // The busy test stops a second press from sending the same record twice, and the name is
        // checked here as well as in the button's state.
        if (m_busy || !isDepartmentNameValid(m_name->text()))
            return;
        m_busy = true;
        refreshSave();
        // What is sent is fixed at the press: the name is trimmed and copied, so typing during the
        // request changes nothing in it.
        runDetached(
            [self = QPointer<DepartmentFormBody>(this), c = m_container, department = m_department,
             name = m_name->text().trimmed(), opener = m_opener, texts = m_texts] {
                return runSave(self, c, department, name, opener, texts);
            },
            QStringLiteral("[staff] lưu phòng ban"));
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    void showSuggestions(const AsyncValue<QList<Department>> &value)
    {
        // While no value is there the chips stay as they are, so a reload in progress does not
        // make them flicker away.
        if (value.hasValue())
            showNameSuggestions(m_suggestions, m_column, m_texts, defaultDepartmentNames(), *value.value, m_name);
    }

    void refreshSave()
    {
        if (m_save)
            m_save->setEnabled(!m_busy && isDepartmentNameValid(m_name->text()));
    }

    static QCoro::Task<> runSave(QPointer<DepartmentFormBody> self, ProviderContainer *c,
                                 std::optional<Department> department, QString name, QPointer<QWidget> opener,
                                 AppLocalizations texts)
    {
        // Taken before the first await; the raw container pointer may be used afterwards only
        // while this token has not expired.
        const std::weak_ptr<bool> alive = c->aliveToken();
        // Kept past the handler, because co_await is not allowed inside a catch block and the
        // failure still has to be shown in a dialog.
        std::exception_ptr failure;
        try {
            // The shared pointer keeps the repository alive across the request, and the store id
            // is settled before it starts.
            const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
            const QString storeId = c->read(currentStoreIdProvider);
            if (department)
                co_await updateDepartment(repository, storeId, department->id, name);
            else
                co_await createDepartment(repository, storeId, name);
            // The list is refreshed as soon as the write has succeeded, even when the form has
            // meanwhile been closed.
            if (!alive.expired())
                c->invalidate(departmentsProvider);
        } catch (...) {
            failure = std::current_exception();
        }
        // Without the container the outcome is dropped without a message, for success and failure
        // alike.
        if (alive.expired())
            co_return;
        std::optional<QString> sentence;
        if (failure) {
            sentence = friendlyError(failure, texts);
            qCWarning(lcStaff).noquote() << "[staff] không lưu được phòng ban:" << *sentence;
        }
        const QPointer<DialogRoute> route = self ? self->m_route : QPointer<DialogRoute>();
        // Reopens the form for another try. It relies on finishOrganisationSave calling it just
        // after finding the form still alive.
        const auto ready = [self] {
            self->m_busy = false;
            self->refreshSave();
        };
        QCoro::Task<> finishing = finishOrganisationSave(self.data(), opener, route, texts, sentence, ready);
        co_await std::move(finishing);
    }

    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    std::optional<Department> m_department;
    QPointer<QWidget> m_opener;
    AppLocalizations m_texts;
    QVBoxLayout *m_column;
    AppTextField *m_name;
    QPointer<NameSuggestions> m_suggestions;
    QPointer<AccentButton> m_save;
    // Set at the press of Save and cleared by `ready` after a failure; after a success it stays
    // set, so Save remains disabled until the form closes.
    bool m_busy = false;
};

// ------------------------------------------------------------------ position

struct PositionFormStart
{
    // Absent for a new position, present when one is edited; the form derives its mode, its
    // starting texts and its first pay state from this.
    std::optional<Position> position;
    // Empty stands for no department, the same value the list's "None" item carries.
    QString departmentId;
    QList<Department> departments;
    bool payLocked = false;
};

// The add and edit form of a position: name, department and pay. An empty m_positionId means
// adding, and the form can turn from adding to editing while it is open; an empty m_salaryMode
// means no pay is set.
class PositionFormBody final : public QWidget
{
public:
    PositionFormBody(DialogRoute &route, ProviderContainer &container, PositionPayRequests pay,
                     PositionFormStart start, QWidget *opener)
        : m_route(&route)
        , m_container(&container)
        , m_pay(std::move(pay))
        , m_opener(opener)
        , m_texts(appTextsOf(container))
        , m_departmentId(start.departmentId)
        , m_payLocked(start.payLocked)
    {
        setObjectName(QStringLiteral("position-form"));
        if (start.position) {
            m_positionId = start.position->id;
            // Remembered from the start, so that a later choice of "No pay set" can be told from a
            // position that had no pay to begin with; the first needs a clearing request, the
            // second none.
            m_hadPay = start.position->salaryMode.has_value();
            m_salaryMode = start.position->salaryMode.value_or(QString());
        }
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);

        AppTextFieldSettings name;
        name.label = pick("Tên vị trí", "Position name");
        name.maxLength = 255;
        name.maxChars = 255;
        name.autofocus = true;
        name.container = &container;
        name.key = QStringLiteral("position-name");
        name.text = start.position ? start.position->name : QString();
        name.onChanged = [this](const QString &) { refreshSave(); };
        m_name = new AppTextField(name);
        column->addWidget(m_name);
        // A place of its own below the name keeps the chips there each time they are rebuilt;
        // added to the main column they would land under the pay fields.
        m_suggestionsSlot = new QVBoxLayout;
        m_suggestionsSlot->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_suggestionsSlot);
        if (!start.position) {
            watch(this, container, positionsProvider,
                  [this](const AsyncValue<QList<Position>> &value) { showSuggestions(value); });
        }

        QList<SelectItem> departments{{QString(), pick("— Không —", "— None —")}};
        // With no department the "None" item already matches. For id "d9" and a list of d1 and d2
        // the flag stays false after the loop, and d9 is then added as an item of its own.
        bool known = m_departmentId.isEmpty();
        for (const Department &department : start.departments) {
            departments.append({department.id, department.name});
            known = known || department.id == m_departmentId;
        }
        // An edited position may name a department the list does not hold:
        // its id stays the value, so Save sends it back unchanged.
        if (!known) {
            // Prefers the name the position itself carries and falls back to the bare id, so the
            // extra item is not blank.
            const QString label = start.position && !start.position->departmentName.isEmpty()
                                      ? start.position->departmentName
                                      : m_departmentId;
            departments.append({m_departmentId, label});
        }
        AppComboBox::Settings department;
        department.label = pick("Thuộc phòng ban", "Department");
        department.items = departments;
        department.selected = m_departmentId;
        // No refreshSave() here: the department takes no part in whether the form is valid.
        department.onChanged = [this](const QVariant &value) { m_departmentId = value.toString(); };
        m_department = new AppComboBox(department);
        m_department->setObjectName(QStringLiteral("position-department"));
        column->addWidget(m_department);

        column->addWidget(organisationRule());
        column->addWidget(plainLabel(pick("Lương theo vị trí", "Position pay"), 14, 700, palette::ink));
        QLabel *note = plainLabel(
            pick("Áp cho mọi người ở vị trí này. Nhân viên có mức riêng (Lương › Lương từng nhân viên) thì dùng mức "
                 "riêng — mức riêng GHI ĐÈ mức vị trí.",
                 "Applies to everyone in this position. An employee with an own rate (Payroll › Pay per employee) "
                 "uses that rate instead: the own rate OVERRIDES the position rate."),
            12, 500, palette::muted);
        note->setWordWrap(true);
        column->addWidget(note);
        // The lock acts in three places: this notice, the disabled pay fields and the skipped pay
        // request in runSave. Name and department can still be saved.
        if (m_payLocked) {
            QLabel *locked = plainLabel(
                pick("Không tự sửa lương, thưởng/phạt, đơn giá vị trí hay hợp đồng của chính mình — nhờ chủ quán làm "
                     "việc này.",
                     "You cannot change your own pay, bonuses/penalties, position rate or contracts — ask the owner "
                     "to do this."),
                12, 600, palette::errorText);
            locked->setObjectName(QStringLiteral("position-self-pay-locked"));
            locked->setWordWrap(true);
            column->addWidget(locked);
        }
        AppComboBox::Settings mode;
        mode.label = pick("Chế độ lương", "Salary mode");
        // These values are kept in m_salaryMode and handed unchanged to the pay request; the empty
        // one hides the amounts and means no pay.
        mode.items = {{QString(), pick("Chưa đặt lương", "No pay set")},
                      {QStringLiteral("HOUR"), pick("Theo giờ", "Hourly")},
                      {QStringLiteral("SHIFT"), pick("Theo ca", "Per shift")},
                      {QStringLiteral("DAY"), pick("Theo ngày công", "Per day worked")},
                      {QStringLiteral("MONTH"), pick("Theo tháng", "Monthly")}};
        mode.selected = m_salaryMode;
        if (!m_payLocked)
            mode.onChanged = [this](const QVariant &value) {
                m_salaryMode = value.toString();
                refreshPayFields();
            };
        m_mode = new AppComboBox(mode);
        m_mode->setObjectName(QStringLiteral("position-salary-mode"));
        m_mode->setEnabled(!m_payLocked);
        column->addWidget(m_mode);

        // Makes one amount field. A stored 25000 is shown with its thousands grouped and read back
        // at Save through parseDigits as 25000; a missing amount leaves the field empty instead of
        // showing 0.
        const auto moneyField = [this, &container](const QString &label, const QString &key,
                                                   std::optional<qint64> value) {
            AppTextFieldSettings field;
            field.label = label;
            field.key = key;
            field.container = &container;
            field.enabled = !m_payLocked;
            field.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
            field.text = value ? groupThousands(*value) : QString();
            field.onChanged = [this](const QString &) { refreshSave(); };
            return new AppTextField(field);
        };
        m_rate = moneyField(payRateFieldLabel(m_texts, m_salaryMode), QStringLiteral("position-rate"),
                            start.position ? start.position->salaryRate : std::nullopt);
        m_otRate = moneyField(pick("Lương tăng ca mỗi giờ", "Overtime rate per hour"),
                              QStringLiteral("position-ot-rate"),
                              start.position ? start.position->otRatePerHour : std::nullopt);
        column->addWidget(m_rate);
        column->addWidget(m_otRate);
        // Must come after both amount fields exist, as it shows or hides them by the starting
        // mode.
        refreshPayFields();
    }

    // To be called once the dialog and the button exist. The dialog is needed later by
    // becomeEditOf for the title, and until the button is known refreshSave() does nothing, which
    // covers edits fired during construction.
    void setParts(AppDialog *dialog, AccentButton *save)
    {
        m_dialog = dialog;
        m_save = save;
        refreshSave();
    }

    // Goes by the id, not by how the form was opened, so it turns true once a new position has
    // been created.
    bool isEditing() const { return !m_positionId.isEmpty(); }

    void save()
    {
        if (m_busy || !isPositionFormValid(m_name->text(), m_salaryMode, m_rate->text(), m_otRate->text()))
            return;
        m_busy = true;
        refreshSave();
        // Filled by position, so the order has to follow SaveInput's fields: the two amounts and
        // the two flags share a type, and swapping them would compile without complaint.
        SaveInput input{m_positionId,       m_name->text().trimmed(),          m_departmentId,
                        m_salaryMode,       parseDigits(m_rate->text()),       parseDigits(m_otRate->text()),
                        m_hadPay,           m_payLocked};
        runDetached([self = QPointer<PositionFormBody>(this), c = m_container, pay = m_pay, input,
                     opener = m_opener, texts = m_texts] { return runSave(self, c, pay, input, opener, texts); },
                    QStringLiteral("[staff] lưu vị trí"));
    }

private:
    // The form's values as they stood when Save was pressed; the coroutine works on this copy and
    // needs the form itself just for its state.
    struct SaveInput
    {
        QString positionId;
        QString name;
        QString departmentId;
        QString salaryMode;
        qint64 rate = 0;
        qint64 otRate = 0;
        bool hadPay = false;
        bool payLocked = false;
    };

    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }

    void showSuggestions(const AsyncValue<QList<Position>> &value)
    {
        // The watch goes on after a new position has become an edited one, and the refreshed list
        // would bring the deleted chips back without the isEditing() test.
        if (value.hasValue() && !isEditing())
            showNameSuggestions(m_suggestions, m_suggestionsSlot, m_texts, defaultPositionNames(), *value.value,
                                m_name);
    }

    // Fits the amount fields to the chosen mode. Hiding a field leaves its text in place, so going
    // to "No pay set" and back does not lose what was typed; runSave sends no amounts while the
    // mode is empty.
    void refreshPayFields()
    {
        const bool shown = !m_salaryMode.isEmpty();
        m_rate->setVisible(shown);
        m_otRate->setVisible(shown);
        if (FieldFrame *frame = m_rate->frame())
            frame->setLabel(payRateFieldLabel(m_texts, m_salaryMode));
        // The mode is part of the form's validity, so changing it can enable or disable Save
        // without any typing.
        refreshSave();
        updateGeometry();
    }

    void refreshSave()
    {
        if (m_save)
            m_save->setEnabled(!m_busy
                               && isPositionFormValid(m_name->text(), m_salaryMode, m_rate->text(), m_otRate->text()));
    }

    // A position this form created is edited from then on: a Save after a
    // failed pay request updates it instead of creating a second one.
    void becomeEditOf(const QString &positionId)
    {
        m_positionId = positionId;
        // The position has just been created without pay, so a retry with no mode chosen has
        // nothing to clear.
        m_hadPay = false;
        // The chips suggest names for a new record and have no place in an edit; the guarded
        // pointer becomes null by itself.
        delete m_suggestions;
        if (m_dialog && m_dialog->titleLabel())
            m_dialog->titleLabel()->setText(pick("Sửa", "Edit"));
    }

    // Writes the position first and its pay second, because the pay request needs the id. The two
    // are separate requests, so the first can stand while the second fails. Static and by value,
    // so that it can outlive the form.
    static QCoro::Task<> runSave(QPointer<PositionFormBody> self, ProviderContainer *c, PositionPayRequests pay,
                                 SaveInput input, QPointer<QWidget> opener, AppLocalizations texts)
    {
        const std::weak_ptr<bool> alive = c->aliveToken();
        bool failed = false;
        bool created = false;
        try {
            const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
            const QString storeId = c->read(currentStoreIdProvider);
            QString id = input.positionId;
            if (id.isEmpty()) {
                id = co_await createPosition(repository, storeId, input.name, input.departmentId);
                created = true;
                // Done before the pay request on purpose of order: if "Barista" is created as p7
                // and its pay then fails, the form already holds p7, and the next Save goes
                // through updatePosition instead of creating another.
                if (self && !id.isEmpty())
                    self->becomeEditOf(id);
            } else {
                co_await updatePosition(repository, storeId, id, input.name, input.departmentId);
            }
            // Pay is left alone when no id came back or when the pay is locked.
            if (!id.isEmpty() && !input.payLocked) {
                if (!input.salaryMode.isEmpty()) {
                    if (pay.save)
                        co_await pay.save(repository, storeId, id, input.salaryMode, input.rate, input.otRate);
                } else if (input.hadPay && pay.clear) {
                    // Reached with no mode chosen, for a position that had pay when Save was
                    // pressed; one that had none causes no request.
                    co_await pay.clear(repository, storeId, id);
                }
            }
            if (self && !input.salaryMode.isEmpty())
                self->m_hadPay = true;
            // Both lists are refetched, though the form may be closed by now; the token is tested
            // because the requests above may have outlasted the container.
            if (!alive.expired()) {
                c->invalidate(positionsProvider);
                c->invalidate(departmentsProvider);
            }
        } catch (const std::exception &e) {
            // The exception's text goes to the log, while the user gets the general sentence
            // chosen below.
            qCWarning(lcStaff).noquote() << "[staff] không lưu được vị trí:" << e.what();
            failed = true;
        } catch (...) {
            failed = true;
        }
        if (alive.expired())
            co_return;
        if (failed) {
            // What was written stays written; the lists show it.
            if (created) {
                c->invalidate(positionsProvider);
                c->invalidate(departmentsProvider);
            }
        }
        const QPointer<DialogRoute> route = self ? self->m_route : QPointer<DialogRoute>();
        // Called by finishOrganisationSave after its own check that the form still exists; by then
        // the form may already be an edit of the created position.
        const auto ready = [self] {
            self->m_busy = false;
            self->refreshSave();
        };
        std::optional<QString> sentence;
        if (failed)
            sentence = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        QCoro::Task<> finishing = finishOrganisationSave(self.data(), opener, route, texts, sentence, ready);
        co_await std::move(finishing);
    }

    QPointer<DialogRoute> m_route;
    ProviderContainer *m_container;
    PositionPayRequests m_pay;
    QPointer<QWidget> m_opener;
    AppLocalizations m_texts;
    // Empty while adding; set from the start when editing, or by becomeEditOf after a successful
    // create.
    QString m_positionId;
    QString m_departmentId;
    QString m_salaryMode;
    bool m_hadPay = false;
    bool m_payLocked = false;
    bool m_busy = false;
    AppTextField *m_name;
    QVBoxLayout *m_suggestionsSlot;
    QPointer<NameSuggestions> m_suggestions;
    AppComboBox *m_department;
    AppComboBox *m_mode;
    AppTextField *m_rate;
    AppTextField *m_otRate;
    QPointer<AppDialog> m_dialog;
    QPointer<AccentButton> m_save;
};

}  // namespace

// Returned without a parent, so the caller has to add it to a layout or widget that takes it over.
// The fixed height and the style's background make the line; the frame's own border is switched
// off.
QFrame *organisationRule()
{
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E4ECEA; border: none;"));
    return rule;
}

// Builds one chip for each name, under a heading. With no names it still exists but takes no room:
// no top margin, no height and no heading.
NameSuggestions::NameSuggestions(const AppLocalizations &texts, QStringList names,
                                 std::function<void(const QString &)> onPick, QWidget *parent)
    : QWidget(parent)
    , m_names(std::move(names))
{
    setObjectName(QStringLiteral("org-suggestions"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, m_names.isEmpty() ? 0 : 10, 0, 0);
    column->setSpacing(6);
    if (m_names.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    column->addWidget(plainLabel(pickText(texts, QStringLiteral("Gợi ý"), QStringLiteral("Suggestions")), 12, 700,
                                 palette::muted));
    auto *chips = new QWidget;
    auto *wrap = new WrapLayout(6, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString &name : m_names) {
        // Each chip holds its own copies of the callback and the name, so it depends on neither
        // the constructor's arguments nor the order of the chips. An empty callback makes a press
        // do nothing.
        auto *chip = new SecondaryButton(name, [onPick, name] {
            if (onPick)
                onPick(name);
        });
        chip->setObjectName(QStringLiteral("org-suggest-") + name);
        chip->setBodyHeight(32);
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
}

// Opens at once, with nothing loaded first, and completes when the dialog has closed; the save
// itself runs detached and can still be under way then.
QCoro::Task<> showDepartmentForm(QWidget *context, ProviderContainer &container, std::optional<Department> department)
{
    ProviderContainer *c = &container;
    QPointer<QWidget> opener(context);
    // Named first: GCC 12 destroys a capturing lambda that is a temporary
    // inside a co_await twice.
    const DialogBuilder builder = [c, department, opener](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *body = new DepartmentFormBody(route, *c, department, opener);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [r] {
            if (r)
                r->dismiss();
        });
        cancel->setObjectName(QStringLiteral("department-cancel"));
        // The handler goes through a guarded pointer, as button and body sit in different parts of
        // the dialog and neither owns the other.
        QPointer<DepartmentFormBody> b(body);
        auto *save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [b] {
            if (b)
                b->save();
        });
        save->setObjectName(QStringLiteral("department-save"));
        body->setSave(save);
        AppDialog::Settings settings;
        settings.title = department ? pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit"))
                                    : pickText(t, QStringLiteral("Thêm phòng ban"), QStringLiteral("Add department"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 420;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("department-dialog"));
        return dialog;
    };
    co_await showAppDialog(context, builder);
}

// Loads what the form depends on before opening it: the departments, and for a signed-in user who
// is not the owner also their own employee record when editing. It can end without a form, when
// the page or container goes away or the departments cannot be read.
QCoro::Task<> showPositionForm(QWidget *context, ProviderContainer &container, PositionPayRequests pay,
                               std::optional<Position> position, std::optional<QString> departmentId)
{
    ProviderContainer *c = &container;
    QPointer<QWidget> opener(context);
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    PositionFormStart start;
    start.position = position;
    // When editing, the position's own department counts and the `departmentId` argument is
    // ignored.
    start.departmentId = position ? position->departmentId : departmentId.value_or(QString());
    // Read anew: the list on screen may be old, or a load that failed once.
    const std::optional<QList<Department>> departments = co_await reloadAndRead(*c, departmentsProvider);
    // The load may take long enough for the page to close; `opener` and the token are the two
    // things tested after each await, before anything else is touched.
    if (!opener || alive.expired())
        co_return;
    // Without the list the department choice could not be offered, so the form is not opened and
    // the user is told to try again.
    if (!departments) {
        co_await showResultDialog(opener, texts, false,
                                  pickText(texts,
                                           QStringLiteral("Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết "
                                                          "nối rồi thử lại."),
                                           QStringLiteral("The data needed to save this correctly hasn't loaded — "
                                                          "check your connection and try again.")));
        co_return;
    }
    start.departments = *departments;
    // A new position drops a preselected department that the fresh list no longer holds and starts
    // at "None". An edited one keeps its id, for which the form adds an item of its own.
    if (!position) {
        bool found = false;
        for (const Department &department : *departments)
            found = found || department.id == start.departmentId;
        if (!found)
            start.departmentId.clear();
    }
    if (position) {
        const std::optional<SignedInUser> user = c->notifier(signedInUserProvider).user();
        if (user && !user->isOwner()) {
            // Two levels of optional: the outer is empty when the read brought nothing, the inner
            // when there is no employee record for this user.
            const std::optional<std::optional<Employee>> own = co_await reloadAndRead(*c, ownEmployeeProvider);
            if (!opener || alive.expired())
                co_return;
            // Someone placed in p3 who edits p3 gets the lock; editing p4 they do not. A record
            // without a position matches nothing.
            start.payLocked = own && *own && !(*own)->positionId.isEmpty() && (*own)->positionId == position->id;
        }
    }
    // `start` is copied here, so all of it, the pay lock included, has to be settled before this
    // line.
    const DialogBuilder builder = [c, pay, start, opener](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *body = new PositionFormBody(route, *c, pay, start, opener);
        QPointer<DialogRoute> r(&route);
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [r] {
            if (r)
                r->dismiss();
        });
        cancel->setObjectName(QStringLiteral("position-cancel"));
        QPointer<PositionFormBody> b(body);
        auto *save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [b] {
            if (b)
                b->save();
        });
        save->setObjectName(QStringLiteral("position-save"));
        AppDialog::Settings settings;
        settings.title = start.position ? pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit"))
                                        : pickText(t, QStringLiteral("Thêm vị trí"), QStringLiteral("Add position"));
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 420;
        settings.fit = AppDialogFit::scroll;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("position-dialog"));
        // Comes after the dialog is made, unlike the department form's setSave, because this body
        // also has to reach the title.
        body->setParts(dialog, save);
        return dialog;
    };
    // Uses the guarded `opener` and not `context`, which is a plain pointer from before the
    // awaits.
    co_await showAppDialog(opener, builder);
}

}  // namespace quoven
