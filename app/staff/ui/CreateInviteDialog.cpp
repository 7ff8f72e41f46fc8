/*
 * Lets a signed-in person create an invite code, and holds the small checks that decide whether
 * the form may be sent. The form keeps its choices in members; handlers for role, placement and
 * permissions write a member and call redraw, which rebuilds those controls from the members and
 * the providers, while the text fields stay and keep their text. Submitting copies the members
 * into a request, marks the form busy and starts a detached coroutine that can outlive the form.
 * On success the dialog closes with true before the outcome opens over the window below; on
 * failure the form is editable again and an error is shown.
 */
#include "staff/ui/CreateInviteDialog.h"

#include "staff/InviteRepository.h"
#include "staff/Positions.h"
#include "staff/StaffLog.h"
#include "staff/ui/InvitePermissionsBlock.h"
#include "staff/ui/InviteReadyDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/Layout.h"
#include "ui/OutcomeHost.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

// Maps each position to the keys it grants and the viewer lacks; a position without an entry
// exceeds nothing known. With held {a, b} and a position granting {b, c}, the entry is [c]. The
// result is also empty while `held` is empty, so a caller must tell "nothing exceeds" from "own
// set not there yet" by itself, as placementLocked does.
QMap<QString, QStringList> overPermissionPositions(bool owner, const PerPosition<QSet<QString>> &granted,
                                                   const QStringList &held)
{
    QMap<QString, QStringList> over;
    if (owner || held.isEmpty())
        return over;
    for (const auto &entry : granted.entries) {
        // A position whose grants are absent cannot be compared, so it gets no entry.
        if (!entry.second)
            continue;
        QStringList missing;
        // Walking the catalogue rather than the set puts the missing keys in catalogue order,
        // which the labels in the position warning then follow.
        for (const QString &key : permissionCatalogue()) {
            if (entry.second->contains(key) && !held.contains(key))
                missing.append(key);
        }
        // Keys outside the catalogue still count: the server grants them.
        QStringList others;
        for (const QString &key : *entry.second) {
            if (!permissionCatalogue().contains(key) && !held.contains(key))
                others.append(key);
        }
        // QSet iterates in no fixed order; sorting keeps the tail of the list the same from one
        // call to the next.
        others.sort();
        missing += others;
        if (!missing.isEmpty())
            over.insert(entry.first, missing);
    }
    return over;
}

// True when exactly one of the two is given. An amount with an empty unit compares true with false
// and is half filled; both empty compares false with false and passes. Text that parseMoneyInput
// cannot read counts as no amount, so with a unit chosen it is half filled too.
bool salaryHalfFilled(const QString &amountText, const QString &unit)
{
    const bool amount = parseMoneyInput(amountText).has_value();
    return amount != !unit.isEmpty();
}

// Below 24 the number is shown as hours, from 24 on as whole days: 8 gives "8 hours", 168 gives
// 168 / 24 = "7 days". The division drops a remainder, so 36 would read as one day.
QString inviteValidityLabel(int hours, bool vietnamese)
{
    if (hours < 24)
        return QString::number(hours) + (vietnamese ? QStringLiteral(" giờ") : QStringLiteral(" hours"));
    return QString::number(hours / 24) + (vietnamese ? QStringLiteral(" ngày") : QStringLiteral(" days"));
}

namespace {

// Lifetimes on offer, in hours. Values from 24 up must be multiples of 24 for inviteValidityLabel
// to be exact, and the starting value of m_hours has to be among them for the select to show it.
const QList<int> validityHours{1, 8, 24, 72, 168};

// With no parent given, the label gets one when it is added to a layout that is installed on a
// widget; until then the caller owns it.
QLabel *inviteNoteLabel(const QString &text, const QColor &colour, const QString &name, QWidget *parent = nullptr)
{
    QLabel *label = plainLabel(text, 12, 500, colour, parent);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// The form inside the dialog. The text fields live for the whole dialog;
// the selects and the permission part are drawn again from the state.
class CreateInviteForm final : public QWidget
{
public:
    // Builds the lasting widgets once, with m_top and m_grants as empty hosts for the parts that
    // are redrawn. The closing redraw has to stay last: it reads or writes m_amount, m_salaryNote,
    // m_cancel and m_submit, which are unset before this body assigns them.
    CreateInviteForm(ProviderContainer &container, QPointer<DialogRoute> route)
        : m_container(container)
        , m_route(std::move(route))
    {
        setObjectName(QStringLiteral("createInviteForm"));
        setMaximumWidth(520);
        const AppLocalizations t = appTextsOf(m_container);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(inviteNoteLabel(pickText(t,
                                             QStringLiteral("Chọn vai trò rồi đưa mã cho người mới quét. Mã dùng được "
                                                            "một lần."),
                                             QStringLiteral("Pick a role, then let the new person scan the code. Each "
                                                            "code works once.")),
                                    palette::muted, QStringLiteral("invite-lead")));
        // An empty host keeps the selects above the salary row: drawTop empties and refills its
        // layout without touching the outer column.
        m_top = new QWidget(this);
        m_top->setLayout(new QVBoxLayout);
        m_top->layout()->setContentsMargins(0, 0, 0, 0);
        m_top->layout()->setSpacing(12);
        column->addWidget(m_top);

        auto *salaryRow = new QHBoxLayout;
        salaryRow->setSpacing(10);
        AppTextField::Settings amount;
        amount.label = pickText(t, QStringLiteral("Lương thoả thuận"), QStringLiteral("Agreed salary"));
        amount.placeholder = pickText(t, QStringLiteral("Bỏ trống = theo vị trí"), QStringLiteral("Leave empty = use position rate"));
        amount.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
        amount.key = QStringLiteral("invite-salary");
        amount.container = &m_container;
        // Becomes null when the form is destroyed, so a callback that still runs afterwards does
        // nothing.
        const QPointer<CreateInviteForm> self(this);
        // Typing affects only the salary note and the submit button, so the full redraw is not run
        // for each keystroke.
        amount.onChanged = [self](const QString &) {
            if (self)
                self->refreshSalary();
        };
        m_amount = new AppTextField(amount, this);
        salaryRow->addWidget(m_amount, 3);
        AppComboBox::Settings unit;
        unit.label = pickText(t, QStringLiteral("Đơn vị"), QStringLiteral("Unit"));
        // The empty value stands for "no unit" and matches the initial m_unit; salaryHalfFilled
        // relies on it being an empty string.
        unit.items = {{QString(), pickText(t, QStringLiteral("Theo vị trí"), QStringLiteral("Position rate"))},
                      {QStringLiteral("HOUR"), pickText(t, QStringLiteral("Theo giờ"), QStringLiteral("Hourly"))},
                      {QStringLiteral("SHIFT"), pickText(t, QStringLiteral("Theo ca"), QStringLiteral("Per shift"))},
                      {QStringLiteral("DAY"), pickText(t, QStringLiteral("Theo ngày công"), QStringLiteral("Per day worked"))},
                      {QStringLiteral("MONTH"), pickText(t, QStringLiteral("Theo tháng"), QStringLiteral("Monthly"))}};
        unit.selected = QString();
        unit.onChanged = [self](const QVariant &value) {
            if (!self)
                return;
            self->m_unit = value.isValid() ? value.toString() : QString();
            self->refreshSalary();
        };
        m_unitSelect = new AppComboBox(unit, this);
        m_unitSelect->setObjectName(QStringLiteral("invite-salary-mode"));
        salaryRow->addWidget(m_unitSelect, 2);
        column->addLayout(salaryRow);
        m_salaryNote = inviteNoteLabel(QString(), palette::muted, QStringLiteral("invite-salary-hint"), this);
        column->addWidget(m_salaryNote);

        AppTextField::Settings job;
        job.label = pickText(t, QStringLiteral("Nội dung công việc"), QStringLiteral("What the job involves"));
        job.placeholder = pickText(t, QStringLiteral("Người quét mã đọc phần này trước khi đồng ý. Bỏ trống cũng được."),
                                   QStringLiteral("The person reads this before accepting. Optional."));
        job.maxLines = 3;
        job.minLines = 3;
        // The same limit is checked again in submit, so both numbers have to change together.
        job.maxChars = 4000;
        job.key = QStringLiteral("invite-jobdesc");
        job.container = &m_container;
        m_job = new AppTextField(job, this);
        column->addWidget(m_job);

        m_grants = new QWidget(this);
        m_grants->setLayout(new QVBoxLayout);
        m_grants->layout()->setContentsMargins(0, 0, 0, 0);
        m_grants->layout()->setSpacing(8);
        column->addWidget(m_grants);

        // Neither button gets a parent here; actions() hands them to the dialog card. Cancel does
        // nothing while a request runs, so the dialog cannot be closed with false for an invite
        // that is then created.
        m_cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [self] {
            if (self && !self->m_busy && self->m_route)
                self->m_route->closeWith(false);
        });
        m_cancel->setObjectName(QStringLiteral("invite-cancel"));
        m_submit = new AccentButton(pickText(t, QStringLiteral("Sinh mã mời"), QStringLiteral("Create invite code")),
                                    [self] {
                                        if (self)
                                            self->submit();
                                    });
        m_submit->setObjectName(QStringLiteral("invite-create"));

        // Generic because the providers below carry different value types. The value passed in is
        // ignored: redraw reads all of them afresh.
        const auto redrawAll = [self](const auto &) {
            if (self)
                self->redraw();
        };
        // Ownership, the viewer's own keys and the grants of positions can all change while the
        // dialog is open, and each of them can lock or unlock a choice already on screen.
        listenWhileAlive(this, m_container, signedInUserProvider, redrawAll);
        listenWhileAlive(this, m_container, permissionSetProvider, redrawAll);
        listenWhileAlive(this, m_container, positionsProvider, redrawAll);
        listenWhileAlive(this, m_container, departmentsProvider, redrawAll);
        listenWhileAlive(this, m_container, positionGrantedPermissionsProvider, redrawAll);
        redraw();
    }

    // The dialog places these buttons, but the form keeps its pointers and goes on enabling and
    // disabling them in redraw and refreshSalary.
    QList<QWidget *> actions() const { return {m_cancel, m_submit}; }

private:
    bool isOwner() const
    {
        const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
        return user && user->isOwner();
    }
    QStringList held() const { return m_container.read(permissionSetProvider); }
    // A non-owner grants only from a loaded set of their own: until it is
    // there nothing counts as held.
    bool setUnknown() const { return !isOwner() && held().isEmpty(); }
    // For a non-owner an empty set makes each key count as not held, the opposite of
    // overPermissionPositions, where an empty set reports nothing.
    bool notHeld(const QString &key) const { return !isOwner() && (held().isEmpty() || !held().contains(key)); }

    // Computed from the providers on each call, so it follows their latest values. Grants that
    // have not arrived are treated as no positions, which gives an empty map.
    QMap<QString, QStringList> over() const
    {
        const AsyncValue<PerPosition<QSet<QString>>> granted = m_container.read(positionGrantedPermissionsProvider);
        return overPermissionPositions(isOwner(), granted.value.value_or(PerPosition<QSet<QString>>{}), held());
    }
    // For a non-owner the placement waits for both their own set and what
    // each position grants.
    bool placementLocked() const
    {
        if (isOwner())
            return false;
        // In either case over() would be empty and a position beyond the viewer's set would look
        // acceptable, so the selects stay locked until both are known.
        return setUnknown() || !m_container.read(positionGrantedPermissionsProvider).value;
    }

    // Governs the submit button; submit repeats the same conditions, so a new condition belongs in
    // both. Choosing permissions by hand with nothing ticked blocks sending, as does a position
    // that now exceeds the viewer's set.
    bool canSubmit() const
    {
        return !m_busy && !(m_custom && m_chosen.isEmpty()) && !salaryHalfFilled(m_amount->text(), m_unit)
            && !over().contains(m_positionId);
    }

    // Also sets the submit button, because the salary pair is part of canSubmit. It runs alone
    // when the amount or unit changes and as a step of redraw otherwise.
    void refreshSalary()
    {
        const AppLocalizations t = appTextsOf(m_container);
        const bool half = salaryHalfFilled(m_amount->text(), m_unit);
        m_salaryNote->setText(half ? pickText(t,
                                              QStringLiteral("Nhập CẢ mức lương và đơn vị, hoặc bỏ trống cả hai. Một con "
                                                             "số không kèm đơn vị thì không biết là mỗi giờ hay mỗi "
                                                             "tháng."),
                                              QStringLiteral("Enter BOTH the amount and the unit, or leave both empty. A "
                                                             "number without a unit cannot say whether it is per hour or "
                                                             "per month."))
                                   : pickText(t,
                                              QStringLiteral("Bỏ trống cả hai ô = người quét nhận mức lương của vị trí đã "
                                                             "chọn."),
                                              QStringLiteral("Leave both empty and the person gets the rate of the "
                                                             "position you picked.")));
        QPalette p = m_salaryNote->palette();
        p.setColor(QPalette::WindowText, half ? palette::errorText : palette::muted);
        m_salaryNote->setPalette(p);
        m_salaryNote->setProperty("warning", half);
        m_submit->setEnabled(canSubmit());
    }

    // Nothing is bound to the members, so a change to m_busy, the role, the placement or the ticks
    // shows only after this call.
    void redraw()
    {
        drawTop();
        drawGrants();
        refreshSalary();
        m_cancel->setEnabled(!m_busy);
    }

    // Drops the ticks that the new role does not offer. If such a key stayed in m_chosen,
    // canSubmit would see a non-empty set while every row on screen was unticked, and the request
    // would then grant nothing.
    void setRole(const QString &role)
    {
        m_role = role;
        for (auto it = m_chosen.begin(); it != m_chosen.end();) {
            // erase returns the next element, so the iterator moves on by itself only when the key
            // is kept.
            if (!isInvitePermissionOffered(role, *it))
                it = m_chosen.erase(it);
            else
                ++it;
        }
        redraw();
    }

    // Takes the position's department along, so the two selects agree. A position without a
    // department leaves the chosen department as it is, and so does clearing the position.
    void choosePosition(const QString &positionId)
    {
        // Positions beyond the viewer's set stay in the list with a marker, so the refusal has to
        // happen here. Nothing is changed or redrawn in that case.
        if (over().contains(positionId))
            return;
        m_positionId = positionId;
        if (!positionId.isEmpty()) {
            const QList<Position> positions = m_container.read(positionsProvider).value.value_or(QList<Position>{});
            for (const Position &p : positions) {
                if (p.id == positionId && !p.departmentId.isEmpty())
                    m_departmentId = p.departmentId;
            }
        }
        redraw();
    }

    // The counterpart of choosePosition: a position that does not belong to the new department is
    // cleared. With a position of department A chosen, picking B empties the position, while
    // picking "not assigned" keeps it.
    void chooseDepartment(const QString &departmentId)
    {
        m_departmentId = departmentId;
        if (!m_positionId.isEmpty() && !departmentId.isEmpty()) {
            const QList<Position> positions = m_container.read(positionsProvider).value.value_or(QList<Position>{});
            // Stays false when the position list has no value or no longer holds the position, so
            // the position is cleared then as well.
            bool inside = false;
            for (const Position &p : positions) {
                if (p.id == m_positionId && p.departmentId == departmentId)
                    inside = true;
            }
            if (!inside)
                m_positionId.clear();
        }
        redraw();
    }

    void drawTop()
    {
        clearLayoutWidgets(m_top->layout());
        const AppLocalizations t = appTextsOf(m_container);
        const bool vi = t.isVietnamese();
        const bool owner = isOwner();
        const QPointer<CreateInviteForm> self(this);

        AppComboBox::Settings role;
        role.label = pickText(t, QStringLiteral("Vai trò tài khoản"), QStringLiteral("Account role"));
        role.items = {{QStringLiteral("STAFF"), pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Staff"))}};
        // A viewer who is not the owner gets a note in place of the manager entry.
        if (owner)
            role.items.append({QStringLiteral("MANAGER"), pickText(t, QStringLiteral("Quản lý"), QStringLiteral("Manager"))});
        else
            role.noteText = pickText(t, QStringLiteral("Chỉ chủ quán phát được mã cho vai trò Quản lý."),
                                     QStringLiteral("Only the owner can issue invite codes for the Manager role."));
        role.selected = m_role;
        // Without a handler a choice made during a running request cannot alter m_role; the other
        // selects follow the same pattern.
        if (!m_busy)
            role.onChanged = [self](const QVariant &value) {
                if (self && value.isValid())
                    self->setRole(value.toString());
            };
        auto *roleSelect = new AppComboBox(role);
        roleSelect->setObjectName(QStringLiteral("invite-role"));
        m_top->layout()->addWidget(roleSelect);

        AppComboBox::Settings ttl;
        ttl.label = pickText(t, QStringLiteral("Hạn dùng"), QStringLiteral("Valid for"));
        for (int hours : validityHours)
            ttl.items.append({hours, inviteValidityLabel(hours, vi)});
        ttl.selected = m_hours;
        if (!m_busy)
            ttl.onChanged = [self](const QVariant &value) {
                if (self && value.isValid()) {
                    self->m_hours = value.toInt();
                    self->redraw();
                }
            };
        auto *ttlSelect = new AppComboBox(ttl);
        ttlSelect->setObjectName(QStringLiteral("invite-ttl"));
        m_top->layout()->addWidget(ttlSelect);

        drawPlacement(t);
    }

    // Adds the department and position selects, a warning if the chosen position exceeds the
    // viewer's set, and a hint about the lists. It appends to m_top, so it has to run after
    // drawTop has cleared that layout.
    void drawPlacement(const AppLocalizations &t)
    {
        const QPointer<CreateInviteForm> self(this);
        const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
        const AsyncValue<QList<Department>> departments = m_container.read(departmentsProvider);
        // A provider that reports an error does not count as loading, so a failed list does not by
        // itself keep the selects locked.
        const bool loading = (positions.isLoading && !positions.hasError())
            || (departments.isLoading && !departments.hasError());
        const bool locked = m_busy || loading || placementLocked();
        const QMap<QString, QStringList> overMap = over();
        const QString none = pickText(t, QStringLiteral("— Không gắn —"), QStringLiteral("— Not assigned —"));

        AppComboBox::Settings department;
        department.label = pickText(t, QStringLiteral("Phòng ban (không bắt buộc)"), QStringLiteral("Department (optional)"));
        department.items = {{QString(), none}};
        for (const Department &d : departments.value.value_or(QList<Department>{}))
            department.items.append({d.id, d.name});
        department.selected = m_departmentId;
        if (!locked)
            department.onChanged = [self](const QVariant &value) {
                if (self)
                    self->chooseDepartment(value.isValid() ? value.toString() : QString());
            };
        auto *departmentSelect = new AppComboBox(department);
        departmentSelect->setObjectName(QStringLiteral("invite-department"));
        m_top->layout()->addWidget(departmentSelect);

        AppComboBox::Settings position;
        position.label = pickText(t, QStringLiteral("Vị trí (không bắt buộc)"), QStringLiteral("Position (optional)"));
        position.items = {{QString(), none}};
        for (const Position &p : positions.value.value_or(QList<Position>{})) {
            // With a department chosen, positions of other departments are left out, and so are
            // positions that have none.
            if (!m_departmentId.isEmpty() && p.departmentId != m_departmentId)
                continue;
            QString label = p.name;
            if (overMap.contains(p.id))
                label += QStringLiteral(" · ")
                         + pickText(t, QStringLiteral("vượt quyền của bạn"), QStringLiteral("exceeds your permissions"));
            position.items.append({p.id, label});
        }
        position.selected = m_positionId;
        if (!locked)
            position.onChanged = [self](const QVariant &value) {
                if (!self)
                    return;
                self->choosePosition(value.isValid() ? value.toString() : QString());
                // A refused choice leaves the select where it was.
                self->redraw();
            };
        auto *positionSelect = new AppComboBox(position);
        positionSelect->setObjectName(QStringLiteral("invite-position"));
        m_top->layout()->addWidget(positionSelect);

        // choosePosition refuses such a position, but one accepted earlier can come to exceed the
        // viewer's set when that set or the grants change while the dialog is open. It stays
        // selected, blocks sending, and the missing permissions are named here.
        if (overMap.contains(m_positionId)) {
            QStringList labels;
            for (const QString &key : overMap.value(m_positionId))
                labels.append(permissionLabel(key, t.isVietnamese()));
            m_top->layout()->addWidget(inviteNoteLabel(
                pickText(t,
                         QStringLiteral("Vị trí này mang quyền bạn không có (") + labels.join(QStringLiteral(", "))
                             + QStringLiteral(") — chỉ chủ quán mời được vào vị trí này. Hãy chọn vị trí khác."),
                         QStringLiteral("This position carries permissions you do not hold (")
                             + labels.join(QStringLiteral(", "))
                             + QStringLiteral(") — only the owner can invite into it. Pick another position.")),
                palette::errorText, QStringLiteral("invite-position-over")));
        }

        QString hint;
        // The later branches dereference both lists, so a missing value has to be caught first.
        if (loading || !positions.value || !departments.value)
            hint = pickText(t, QStringLiteral("Đang tải danh sách vị trí và phòng ban…"),
                            QStringLiteral("Loading positions and departments…"));
        else if (!positions.value->isEmpty() || !departments.value->isEmpty())
            hint = pickText(t,
                            QStringLiteral("Gắn vị trí để người quét mã nhận đúng quyền mặc định và đúng mức lương của vị "
                                           "trí đó."),
                            QStringLiteral("Assign a position so whoever scans the code gets that position's default "
                                           "permissions and pay rate."));
        else
            hint = pickText(t,
                            QStringLiteral("Quán chưa khai vị trí hay phòng ban nào — mã vẫn dùng được, nhưng người quét "
                                           "sẽ không có mức lương theo vị trí."),
                            QStringLiteral("This store has no positions or departments yet — the code still works, but "
                                           "the person who scans it won't get position-based pay."));
        m_top->layout()->addWidget(inviteNoteLabel(hint, palette::muted, QStringLiteral("invite-placement-hint")));
    }

    // Redraws the permission summary, the switch for choosing by hand and, when that is on, one
    // row for each key the role offers. The ticks live in m_chosen, not in the rows, so they
    // survive the rebuild.
    void drawGrants()
    {
        clearLayoutWidgets(m_grants->layout());
        const AppLocalizations t = appTextsOf(m_container);
        const QPointer<CreateInviteForm> self(this);
        m_grants->layout()->addWidget(new InvitePermissionsBlock(m_container, m_positionId, m_chosen, m_role, m_custom));

        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *label = plainLabel(m_positionId.isEmpty()
                                       ? pickText(t, QStringLiteral("Tự chọn quyền"), QStringLiteral("Choose permissions"))
                                       : pickText(t, QStringLiteral("Cấp thêm quyền"), QStringLiteral("Grant extra permissions")),
                                   13, 600, palette::ink);
        label->setObjectName(QStringLiteral("invite-custom-perms-label"));
        texts->addWidget(label);
        texts->addWidget(inviteNoteLabel(
            m_custom ? pickText(t, QStringLiteral("Bạn khai trọn bộ quyền: ô không tick là KHÔNG được cấp."),
                                QStringLiteral("You are declaring the full set: anything unticked is NOT granted."))
                     : pickText(t, QStringLiteral("Dùng đúng quyền mặc định của vai trò."),
                                QStringLiteral("Use the role's default permissions.")),
            palette::muted, QStringLiteral("invite-custom-perms-note")));
        line->addLayout(texts, 1);
        // While busy the switch gets an empty function, so m_custom and the ticks cannot change
        // under a running request.
        auto *toggle = new LabeledSwitch(
            m_custom,
            m_busy ? std::function<void(bool)>()
                   : [self](bool on) {
                         if (!self)
                             return;
                         self->m_custom = on;
                         // The ticks are discarded, so switching on again starts from an empty
                         // set, which blocks sending until something is ticked.
                         if (!on)
                             self->m_chosen.clear();
                         self->redraw();
                     },
            label->text());
        toggle->setObjectName(QStringLiteral("invite-custom-perms"));
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        m_grants->layout()->addWidget(row);

        if (!m_custom)
            return;
        for (const QString &key : offeredInvitePermissionKeys(m_role)) {
            // The key is captured by value because the callback runs long after the loop variable
            // is gone.
            m_grants->layout()->addWidget(invitePermissionRow(key, t, m_chosen.contains(key), notHeld(key), m_busy,
                                                              [self, key](bool on) {
                                                                  if (!self)
                                                                      return;
                                                                  if (on)
                                                                      self->m_chosen.insert(key);
                                                                  else
                                                                      self->m_chosen.remove(key);
                                                                  self->redraw();
                                                              }));
        }
        // The same state keeps the submit button disabled, so this note also tells the viewer why.
        if (m_chosen.isEmpty())
            m_grants->layout()->addWidget(inviteNoteLabel(pickText(t,
                                                             QStringLiteral("Chưa tick quyền nào. Người quét mã sẽ không "
                                                                            "làm được gì."),
                                                             QStringLiteral("Nothing ticked. Whoever scans this code will "
                                                                            "not be able to do anything.")),
                                                    palette::errorText, QStringLiteral("invite-no-perms-warning")));
    }

    // Checks the state again, freezes it into a request and starts the detached work. Once m_busy
    // is set, a second press returns at the first test.
    void submit()
    {
        if (m_busy || (m_custom && m_chosen.isEmpty()) || salaryHalfFilled(m_amount->text(), m_unit)
            || over().contains(m_positionId))
            return;
        const AppLocalizations t = appTextsOf(m_container);
        if (const std::optional<QString> tooLong = validateMaxLength(t, m_job->text(), 4000)) {
            QWidget *context = this;
            // Copied out of the local optional so that the detached callable owns its text after
            // submit has returned.
            const QString message = *tooLong;
            runDetached([context, t, message]() { return showResultDialog(context, t, false, message); },
                        QStringLiteral("[staff] nội dung công việc quá dài"));
            return;
        }
        if (!m_route || m_route->isClosing())
            return;
        CreateInviteRequest request;
        request.role = m_role;
        // A hand-picked set is sent in full, refusals included: with a, b and c offered and only b
        // ticked, the request carries a=false, b=true, c=false. Without it the list stays empty,
        // which marks the choice of defaults.
        if (m_custom) {
            for (const QString &key : offeredInvitePermissionKeys(m_role))
                request.permissions.append(InvitePermission{key, m_chosen.contains(key)});
        }
        request.expiresInHours = m_hours;
        request.positionId = m_positionId;
        request.departmentId = m_departmentId;
        // The half-filled test above ensures that rate and mode are either both present or both
        // empty here.
        request.salaryRate = parseMoneyInput(m_amount->text());
        request.salaryMode = m_unit;
        request.jobDescription = m_job->text();
        // Has to be set before redraw, which reads it to remove the handlers and disable both
        // buttons.
        m_busy = true;
        redraw();
        // The ready dialog opens over the window under this one, which
        // outlives the closing create dialog.
        QWidget *under = m_route->parentWidget() ? m_route->parentWidget() : static_cast<QWidget *>(this);
        // The lambda is not a coroutine itself; it passes its captures to run, whose parameters
        // are kept in the coroutine frame. The form goes in as a QPointer because it can be
        // destroyed before the reply arrives.
        runDetached(
            [self = QPointer<CreateInviteForm>(this), c = &m_container, host = OutcomeHost(under), request]() {
                return run(self, c, host, request);
            },
            QStringLiteral("[staff] sinh mã mời"));
    }

    // Static, so that no member is reached through `this` after a wait. Both `self` and `c` may be
    // gone when the reply arrives and are tested before use.
    static QCoro::Task<> run(QPointer<CreateInviteForm> self, ProviderContainer *c, OutcomeHost host,
                             CreateInviteRequest request)
    {
        // Taken before the first wait, while the container is known to exist. Once the token has
        // expired, `c` must not be touched.
        const std::weak_ptr<bool> alive = c->aliveToken();
        // Store and repository are read once, so a change of store during the request does not
        // redirect it, and the shared pointer keeps the repository alive until the call ends.
        const QString storeId = c->read(currentStoreIdProvider);
        const std::shared_ptr<InviteRepository> repository = c->read(inviteRepositoryProvider);
        std::optional<CreateInviteOutcome> outcome;
        std::exception_ptr failure;
        try {
            outcome = co_await repository->createInvite(storeId, request);
        } catch (...) {
            // co_await is not allowed inside a catch block, so the exception is stored and its
            // dialog is shown further down.
            failure = std::current_exception();
        }
        if (alive.expired())
            co_return;
        // A reply that cannot be read as an invite also lands here. The list is refreshed and the
        // dialog closes with true in that case too, so the form is not left open for a second
        // send.
        if (outcome) {
            c->invalidate(invitesProvider);
            if (self && self->m_route)
                self->m_route->closeWith(true);
            QWidget *root = host.widget();
            // With the window below gone there is nowhere to show the code; the refresh of the
            // list has already been requested.
            if (!root)
                co_return;
            const AppLocalizations t = appTextsOf(*c);
            if (const auto *created = std::get_if<CreatedInvite>(&*outcome))
                co_await showInviteReadyDialog(root, *c, *created);
            else
                co_await showResultDialog(root, t, false, unreadableInviteMessage(t));
            co_return;
        }
        // If the form is gone or closing, the error has no place to appear and is dropped.
        if (!self || !self->m_route || self->m_route->isClosing())
            co_return;
        // Cleared before the error dialog opens, so the form can be edited and sent again with its
        // contents intact.
        self->m_busy = false;
        self->redraw();
        const AppLocalizations t = appTextsOf(*c);
        const std::optional<SignedInUser> &user = c->read(signedInUserProvider).user;
        // Affects only the wording of the error, not whether anything may be sent.
        const bool mayManage = (user && user->isOwner()) || c->read(permissionSetProvider).contains(QStringLiteral("hr.write"));
        const QString message = inviteErrorMessage(failure, t, mayManage);
        co_await showResultDialog(self, t, false, message);
    }

    // Held by reference, so the container has to outlive the form; the detached run checks this
    // through its token instead.
    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    QString m_role = QStringLiteral("STAFF");
    int m_hours = 24;
    bool m_busy = false;
    // For both ids an empty string means "not assigned", the value of the first entry in each
    // select.
    QString m_positionId;
    QString m_departmentId;
    bool m_custom = false;
    // Keys ticked by hand, limited to those the current role offers; setRole and the switch keep
    // it so.
    QSet<QString> m_chosen;
    QString m_unit;
    // Assigned once in the constructor. Later redraws replace only what lies inside m_top and
    // m_grants, so the other pointers stay valid.
    QWidget *m_top;
    QWidget *m_grants;
    AppTextField *m_amount;
    AppComboBox *m_unitSelect;
    QLabel *m_salaryNote;
    AppTextField *m_job;
    SecondaryButton *m_cancel;
    AccentButton *m_submit;
};

// Turns the dialog's result into a plain bool: a missing result or a value of another type gives
// false. The type test matters because QVariant::toBool would also accept, for example, a non-zero
// number.
QCoro::Task<bool> createInviteOutcome(QCoro::Task<QVariant> dialog)
{
    const QVariant value = co_await std::move(dialog);
    co_return value.isValid() && value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace

// Gives true when the dialog closed with true, which happens before the code itself is shown; a
// caller that waits for this is not waiting for the ready dialog to close.
QCoro::Task<bool> showCreateStaffAccountDialog(QWidget *context, ProviderContainer &container)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    // Captures a pointer to the container and a copy of the texts, so the builder does not depend
    // on this function's parameters when it runs.
    DialogBuilder builder = [c, t](DialogRoute &route) -> QWidget * {
        auto *form = new CreateInviteForm(*c, QPointer<DialogRoute>(&route));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Sinh mã mời"), QStringLiteral("Create invite code"));
        settings.content = form;
        settings.actions = form->actions();
        settings.maxWidth = 580;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("createInviteDialog"));
        return card;
    };
    AppDialogOptions options;
    // A click outside must not discard what was typed or close the dialog in the middle of a
    // request.
    options.barrierDismissible = false;
    return createInviteOutcome(showAppDialog(context, std::move(builder), options));
}

}  // namespace quoven
