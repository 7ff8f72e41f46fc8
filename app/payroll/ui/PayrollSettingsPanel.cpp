/*
 * Loads the store's payroll settings into a small form and writes them back on Save. The panel
 * keeps the editable state and draws it through refresh(), while the network steps run as detached
 * coroutines that report back through the apply methods. Saving is possible only after a load has
 * succeeded. Text the user has typed is tracked by two edited flags, so a load that finishes late
 * does not overwrite it. The late penalty is held as a single string, m_lateStart, whose three
 * forms drive the switch, the hint and the grace field.
 */
#include "payroll/ui/PayrollSettingsPanel.h"

#include "payroll/PayrollSettings.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

// The coroutines are static and take their arguments by value, so their frames own what they need.
// The panel can be destroyed at any co_await, which is why it is checked again after each one
// before use.
struct PayrollSettingsFlow
{
    static QCoro::Task<> load(QPointer<PayrollSettingsPanel> panel, ProviderContainer *container)
    {
        // Store, repository and texts are read before the first suspension. The request then stays
        // with the store that was current at the start, and the container is not touched after the
        // wait.
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        const AppLocalizations texts = appTextsOf(*container);
        try {
            const PayrollSettings settings = co_await fetchPayrollSettings(repository, storeId);
            if (panel)
                panel->applyLoaded(settings);
        } catch (...) {
            const QString sentence = friendlyError(std::current_exception(), texts);
            if (panel)
                panel->applyLoadFailure(sentence);
        }
    }

    // Writes the values captured at the click, then reads the settings back, because the start
    // date of the late penalty is taken from the stored settings and not worked out here.
    static QCoro::Task<> save(QPointer<PayrollSettingsPanel> panel, ProviderContainer *container, qint64 days,
                              bool paidLeave, bool lateOn, qint64 grace)
    {
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        const AppLocalizations texts = appTextsOf(*container);
        // Carries the error out of the handler: C++ does not allow co_await inside a catch block,
        // so the dialog has to be shown after it.
        std::optional<QString> failure;
        try {
            // The writes run one after another, and a throw from one skips those after it. If the
            // second fails, the late penalty is not sent and the panel keeps its own values. The
            // reading back is in the same try, so its failure also leads to the failure dialog.
            co_await putStandardWorkDays(repository, storeId, days);
            co_await putPaidLeaveRule(repository, storeId, paidLeave);
            co_await putLatePenalty(repository, storeId, lateOn, grace);
            const PayrollSettings settings = co_await fetchPayrollSettings(repository, storeId);
            if (panel)
                panel->applySaved(settings);
        } catch (...) {
            failure = friendlyError(std::current_exception(), texts);
        }
        if (panel) {
            if (failure)
                co_await showResultDialog(panel, texts, false, failure);
            else
                co_await showResultDialog(panel, texts, true);
        }
        // Runs after the awaited dialog, on success and failure alike, so Save stays disabled
        // until then. The panel is checked anew because it may have closed during the dialog.
        if (panel)
            panel->setSaving(false);
    }
};

namespace {

QLabel *settingsHint(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, 12, 400, palette::muted, parent);
    label->setWordWrap(true);
    return label;
}

// The switch keeps its own width and the text takes the rest, wrapping when the row is narrow.
QWidget *settingsSwitchRow(LabeledSwitch *toggle, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    QLabel *label = plainLabel(text, 14, 500, palette::ink, row);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return row;
}

}  // namespace

// Builds the rows from top to bottom, then draws the starting state and begins the first load. The
// starting values, 26 days, 15 minutes and both switches off, are only placeholders until that
// load returns.
PayrollSettingsPanel::PayrollSettingsPanel(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("payrollSettingsPanel"));
    const AppLocalizations &t = m_texts;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *heading = plainLabel(pickText(t, QStringLiteral("Cấu hình lương của quán"),
                                          QStringLiteral("Store payroll settings")),
                                 16, 700, palette::ink, this);
    heading->setObjectName(QStringLiteral("payrollSettingsHeading"));
    column->addWidget(heading);

    m_failure = new QWidget(this);
    m_failure->setObjectName(QStringLiteral("payrollSettingsFailure"));
    auto *failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_failureText = plainLabel(QString(), 13, 500, palette::errorText, m_failure);
    m_failureText->setObjectName(QStringLiteral("payrollSettingsFailureText"));
    m_failureText->setWordWrap(true);
    failureRow->addWidget(m_failureText, 1);
    // Capturing `this` is enough for this button and the ones below, as they are children of the
    // panel and are destroyed with it.
    auto *retry = new SecondaryButton(pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")),
                                      [this] { load(); }, m_failure);
    retry->setObjectName(QStringLiteral("payrollSettingsRetry"));
    failureRow->addWidget(retry, 0, Qt::AlignVCenter);
    m_failure->hide();
    column->addWidget(m_failure);

    auto *daysRow = new QHBoxLayout;
    daysRow->setSpacing(10);
    AppTextField::Settings days;
    days.label = pickText(t, QStringLiteral("Ngày công chuẩn / tháng"), QStringLiteral("Standard work days per month"));
    days.key = QStringLiteral("payrollWorkDays");
    days.text = QStringLiteral("26");
    m_workDays = new AppTextField(days, this);
    m_workDays->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited fires for typing but not for setText(), so filling the field from a load does not
    // mark it as edited. Typing also clears an earlier range error.
    connect(m_workDays->lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_workDaysEdited = true;
        m_workDays->setErrorText(std::nullopt);
    });
    daysRow->addWidget(m_workDays, 1);
    m_save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [this] { save(); }, this);
    m_save->setObjectName(QStringLiteral("payrollSettingsSave"));
    daysRow->addWidget(m_save, 0, Qt::AlignTop);
    column->addLayout(daysRow);
    column->addWidget(settingsHint(pickText(t, QStringLiteral("Dùng làm mẫu số khi trừ ngày vắng. 26 là thông lệ phổ biến."),
                                            QStringLiteral("Used as the divisor when deducting absent days. 26 is the "
                                                           "common convention.")),
                                   this));
    column->addWidget(new HairlineDivider(this));

    // The switch's value is copied into m_paidLeaveRule, which is what Save reads; refresh() then
    // sets the switch from that member.
    m_paidLeave = new LabeledSwitch(false, [this](bool on) {
        m_paidLeaveRule = on;
        refresh();
    }, pickText(t, QStringLiteral("Không trừ ngày nghỉ có lương đã duyệt (lương tháng)"),
                QStringLiteral("Don't dock approved paid leave (monthly salary)")));
    m_paidLeave->setObjectName(QStringLiteral("payrollPaidLeaveSwitch"));
    column->addWidget(settingsSwitchRow(m_paidLeave,
                                        pickText(t, QStringLiteral("Không trừ ngày nghỉ có lương đã duyệt (lương tháng)"),
                                                 QStringLiteral("Don't dock approved paid leave (monthly salary)")),
                                        this));
    column->addWidget(settingsHint(
        pickText(t,
                 QStringLiteral("Bật thì ngày NGHỈ CÓ LƯƠNG đã duyệt không bị tính là ngày vắng. Chỉ bật sau khi kế toán "
                                "soát công thức."),
                 QStringLiteral("When on, approved PAID leave days are not counted as absence. Turn on only after your "
                                "accountant has reviewed the formula.")),
        this));
    column->addWidget(new HairlineDivider(this));

    // Switching on sets "?", which means on but with no start date known yet. Going from a saved
    // date to off and on again also gives "?", until a save reads back the stored start.
    m_late = new LabeledSwitch(false, [this](bool on) { setLateStart(on ? QStringLiteral("?") : QString()); },
                               pickText(t, QStringLiteral("Tính phạt đi muộn"), QStringLiteral("Charge for late arrivals")));
    m_late->setObjectName(QStringLiteral("payrollLateSwitch"));
    column->addWidget(settingsSwitchRow(
        m_late, pickText(t, QStringLiteral("Tính phạt đi muộn"), QStringLiteral("Charge for late arrivals")), this));
    m_lateHint = settingsHint(QString(), this);
    m_lateHint->setObjectName(QStringLiteral("payrollLateHint"));
    column->addWidget(m_lateHint);

    m_graceBlock = new QWidget(this);
    auto *graceColumn = new QVBoxLayout(m_graceBlock);
    graceColumn->setContentsMargins(0, 0, 0, 0);
    graceColumn->setSpacing(4);
    AppTextField::Settings grace;
    grace.label = pickText(t, QStringLiteral("Bỏ qua trễ dưới (phút)"), QStringLiteral("Grace period (minutes)"));
    grace.key = QStringLiteral("payrollGraceMinutes");
    grace.text = QStringLiteral("15");
    m_grace = new AppTextField(grace, m_graceBlock);
    m_grace->setMaximumWidth(220);
    m_grace->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_grace->lineEdit(), &QLineEdit::textEdited, this, [this] { m_graceEdited = true; });
    graceColumn->addWidget(m_grace);
    graceColumn->addWidget(settingsHint(
        pickText(t,
                 QStringLiteral("Vào ca muộn trong khoảng này vẫn coi là đúng giờ. Cũng là mốc tô ô cam ở Bảng công."),
                 QStringLiteral("Clocking in within this window still counts as on time. Same threshold that turns a "
                                "timesheet cell amber.")),
        m_graceBlock));
    column->addWidget(m_graceBlock);

    // Every widget that refresh() touches exists by now; calling it earlier would use one not yet
    // built.
    refresh();
    load();
}

// Lets one load run at a time. The flag is cleared by applyLoaded() or applyLoadFailure(), so
// whichever way the request ends, one of them has to be called or no later load can start.
void PayrollSettingsPanel::load()
{
    if (m_loading)
        return;
    m_loading = true;
    m_failure->hide();
    refresh();
    QPointer<PayrollSettingsPanel> self(this);
    ProviderContainer *container = &m_container;
    runDetached([self, container] { return PayrollSettingsFlow::load(self, container); },
                QStringLiteral("[payroll] cấu hình lương"));
}

// Takes over the stored settings and makes Save available. Both switches are overwritten, while
// the two text fields are filled only if the user has not typed in them.
void PayrollSettingsPanel::applyLoaded(const PayrollSettings &settings)
{
    m_loading = false;
    m_loaded = true;
    m_failure->hide();
    // If 24 was typed while the request was running and the stored value is 26, the field keeps 24
    // and Save sends 24.
    if (!m_workDaysEdited)
        m_workDays->setText(QString::number(settings.standardWorkDays));
    m_paidLeaveRule = settings.deductAbsentExcludesPaidLeave;
    m_lateStart = settings.latePenaltyFrom;
    if (!m_graceEdited)
        m_grace->setText(QString::number(settings.lateGraceMinutes));
    refresh();
}

// Shows the sentence with the retry button. m_loaded is left as it is, so after a failed first
// load Save stays disabled.
void PayrollSettingsPanel::applyLoadFailure(const QString &sentence)
{
    m_loading = false;
    m_failureText->setText(sentence);
    m_failure->show();
    refresh();
}

// Checks the day count and hands a snapshot of the form to the coroutine.
void PayrollSettingsPanel::save()
{
    // Before a load the form holds only its starting values, and saving them would replace the
    // store's real settings. The other half keeps a second save from starting while one runs.
    if (m_saving || !m_loaded)
        return;
    const std::optional<qint64> days = readStandardWorkDays(m_workDays->text());
    // An unreadable count stops here, before setSaving(true), so the button stays usable and
    // nothing is sent.
    if (!days) {
        m_workDays->setErrorText(pickText(m_texts, QStringLiteral("Nhập số ngày từ 1 đến 31."),
                                          QStringLiteral("Enter a number of days from 1 to 31.")));
        return;
    }
    setSaving(true);
    QPointer<PayrollSettingsPanel> self(this);
    ProviderContainer *container = &m_container;
    const bool paidLeave = m_paidLeaveRule;
    // Both "?" and a date count as on, and an empty string as off. Only this yes or no is sent,
    // never the date itself.
    const bool lateOn = !m_lateStart.isEmpty();
    const qint64 grace = readLateGraceMinutes(m_grace->text());
    const qint64 dayCount = *days;
    runDetached([self, container, dayCount, paidLeave, lateOn, grace] {
        return PayrollSettingsFlow::save(self, container, dayCount, paidLeave, lateOn, grace);
    }, QStringLiteral("[payroll] lưu cấu hình lương"));
}

// Replaces a "?" with the stored start, so the hint changes from OFF to the date. The minutes are
// shown as stored, and with the edited flag cleared a later load may fill that field again.
void PayrollSettingsPanel::applySaved(const PayrollSettings &settings)
{
    m_lateStart = settings.latePenaltyFrom;
    m_grace->setText(QString::number(settings.lateGraceMinutes));
    m_graceEdited = false;
    refresh();
}

void PayrollSettingsPanel::setSaving(bool saving)
{
    m_saving = saving;
    refresh();
}

void PayrollSettingsPanel::setLateStart(const QString &lateStart)
{
    m_lateStart = lateStart;
    refresh();
}

// Draws the buttons, switches, hint and grace block from the members. Call it after changing any
// of them; nothing else keeps the widgets in step.
void PayrollSettingsPanel::refresh()
{
    m_save->setEnabled(m_loaded && !m_saving);
    m_paidLeave->setValue(m_paidLeaveRule);
    m_late->setValue(!m_lateStart.isEmpty());
    // The hint tells what is in force and the switch what is chosen, so they differ for "?". An
    // empty string gives switch off and the OFF hint, "?" gives switch on and still the OFF hint,
    // and a date gives switch on with that date in the hint.
    const bool off = m_lateStart.isEmpty() || m_lateStart == u"?";
    m_lateHint->setText(
        off ? pickText(m_texts,
                       QStringLiteral("Đang TẮT. Bật thì hệ thống bắt đầu đếm số lần đi muộn kể từ hôm nay — các ca "
                                      "trước đó KHÔNG bị tính. Số tiền mỗi lần đặt ở mục Thưởng & Phạt."),
                       QStringLiteral("Currently OFF. Turning it on starts counting late arrivals from today — earlier "
                                      "shifts are never counted. Set the amount per occurrence under Bonuses & "
                                      "Penalties."))
            : pickText(m_texts,
                       QStringLiteral("Đang tính từ ngày ") + latePenaltyStartText(m_lateStart)
                           + QStringLiteral(". Ca làm trước ngày này không bị phạt."),
                       QStringLiteral("Counting from ") + latePenaltyStartText(m_lateStart)
                           + QStringLiteral(". Shifts before this date are not penalised.")));
    // Already visible for "?", so the minutes can be set before the first save that turns the
    // penalty on.
    m_graceBlock->setVisible(!m_lateStart.isEmpty());
}

}  // namespace quoven
