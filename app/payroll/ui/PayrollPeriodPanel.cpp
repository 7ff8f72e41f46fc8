/*
 * Lays out one pay period as a card of three bands (header, figures, actions) and keeps two things
 * live afterwards: the overtime figure and whether the writing buttons are enabled. Everything
 * else is drawn once from the period passed in. The buttons are chosen by payPeriodControlsFor(),
 * and their clicks go through actionPage(), so an action hangs on the page rather than on this
 * short-lived panel. Callbacks hold the panel through QPointer and do nothing once it is gone.
 */
#include "payroll/ui/PayrollPeriodPanel.h"

#include "payroll/PayPeriodWrites.h"
#include "payroll/Payslips.h"
#include "payroll/ui/PayPeriodActions.h"
#include "payroll/ui/PayPeriodTexts.h"
#include "payroll/ui/PayslipDialogs.h"
#include "payroll/ui/ViolationCountsDialog.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppCard.h"
#include "ui/Buttons.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/Layout.h"
#include "ui/NamedIcons.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

PayrollPeriodPanel::PayrollPeriodPanel(ProviderContainer &container, PayrollPeriod period, QWidget *page,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_period(std::move(period))
    , m_page(page)
{
    setObjectName(QStringLiteral("payPeriodPanel"));
    auto *content = new QWidget;
    auto *bands = new QVBoxLayout(content);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(14);
    bands->addWidget(buildHeader());
    bands->addWidget(buildFigures());
    bands->addWidget(buildActions());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(content));

    // The overtime is the only figure added up here, from the payslips.
    const QPointer<PayrollPeriodPanel> self(this);
    // Both watches start after the bands are built, because their callbacks write to the overtime
    // label and to the buttons in m_writes. A state delivered earlier would find neither and be
    // lost. Without a payslip list the sum is passed as 0.0, which showPayslips() ignores since it
    // looks at the two flags first.
    watch(this, m_container, payslipsProvider(m_period.id), [self](const AsyncValue<QList<Payslip>> &payslips) {
        if (self)
            self->showPayslips(payslips.hasValue(), payslips.hasError(),
                               payslips.value ? totalOvertimeHours(*payslips.value) : 0.0);
    });
    watch(this, m_container, payPeriodWriteRunningProvider, [self](bool running) {
        if (self)
            self->setWritesRunning(running);
    });
}

// Falls back to the panel itself when no page was given or the page has been destroyed, so callers
// get a widget to work from in either case. The cast is needed because a const method hands out a
// widget that callers may change.
QWidget *PayrollPeriodPanel::actionPage() const
{
    return m_page ? m_page.data() : const_cast<PayrollPeriodPanel *>(this);
}

QWidget *PayrollPeriodPanel::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(namedIconPixmap(QStringLiteral("calendar_month"), 20, palette::brandTeal, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *title = new QWidget;
    auto *wrap = new WrapLayout(8, title);
    wrap->setContentsMargins(0, 0, 0, 0);
    QLabel *label = plainLabel(payPeriodLabel(m_period), 16, 700, palette::ink);
    label->setObjectName(QStringLiteral("payPeriodLabel"));
    wrap->addWidget(label);
    wrap->addWidget(payPeriodStatusChip(m_texts, m_period.status));
    row->addWidget(title, 1);

    // Without the lock control m_lock stays null, and placeLockText() then returns at once on each
    // resize. The button joins m_writes so that it is disabled together with the other writing
    // actions.
    if (payPeriodControlsFor(m_period).lock) {
        const QPointer<PayrollPeriodPanel> self(this);
        const QString id = m_period.id;
        m_lock = new AccentButton(QString(), [self, id] {
            if (self)
                startPayPeriodAction(self->actionPage(), self->m_container, PayPeriodAction::lock, id);
        });
        m_lock->setObjectName(QStringLiteral("payPeriodLock"));
        m_writes.append(m_lock.data());
        row->addWidget(m_lock, 0, Qt::AlignTop);
        // The button was made with an empty text; this gives it the first one, before any resize
        // event.
        placeLockText();
    }
    return header;
}

// Builds a caption above a bold value. The block gets `name` and the value label gets `name` plus
// "Value", so "payPeriodTotal" holds "payPeriodTotalValue"; renaming one changes both. Pass
// valueLabel when the number has to be changed later; the label stays owned by the block.
QWidget *PayrollPeriodPanel::figure(const QString &caption, const QString &value, const QString &name,
                                    QLabel **valueLabel)
{
    auto *block = new QWidget;
    block->setObjectName(name);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 16, 0);
    column->setSpacing(2);
    column->addWidget(mutedCaption(caption));
    QLabel *shown = plainLabel(value, 15, 700, palette::ink);
    shown->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(shown);
    if (valueLabel)
        *valueLabel = shown;
    return block;
}

QWidget *PayrollPeriodPanel::buildFigures()
{
    auto *figures = new QWidget;
    auto *wrap = new WrapLayout(12, figures);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(figure(pickText(m_texts, QStringLiteral("Tổng chi dự kiến"), QStringLiteral("Projected total")),
                           formatMoney(m_period.totalNet), QStringLiteral("payPeriodTotal")));
    wrap->addWidget(figure(pickText(m_texts, QStringLiteral("Đã chấm công"), QStringLiteral("Attendance logged")),
                           QString::number(m_period.payslipCount), QStringLiteral("payPeriodLogged")));
    // A plain pointer takes the result first, since figure() fills a QLabel ** and m_overtimeValue
    // is a QPointer. The value starts empty and is filled by showPayslips().
    QLabel *value = nullptr;
    m_overtime = figure(pickText(m_texts, QStringLiteral("Tổng OT"), QStringLiteral("Total OT")), QString(),
                        QStringLiteral("payPeriodOvertime"), &value);
    m_overtimeValue = value;
    wrap->addWidget(m_overtime);
    return figures;
}

QWidget *PayrollPeriodPanel::buildActions()
{
    const PayPeriodControls controls = payPeriodControlsFor(m_period);
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("payPeriodActions"));
    auto *wrap = new WrapLayout(8, actions);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QPointer<PayrollPeriodPanel> self(this);
    const QString id = m_period.id;
    // Makes the click handler for one action. The handler copies the id and the guarded pointer,
    // so it depends on nothing from this method's stack once the method has returned.
    const auto start = [self, id](PayPeriodAction action) {
        return [self, id, action] {
            if (self)
                startPayPeriodAction(self->actionPage(), self->m_container, action, id);
        };
    };
    // Names the button, places it and returns it, so that a caller can also put it in m_writes.
    // Buttons whose result is dropped, the counts and the view, stay enabled while a write runs
    // because they only open a dialog.
    const auto add = [wrap](ContentButton *button, const char *name) {
        button->setObjectName(QString::fromLatin1(name));
        wrap->addWidget(button);
        return button;
    };
    if (controls.counts) {
        const PayrollPeriod period = m_period;
        add(new SecondaryButton(pickText(m_texts, QStringLiteral("Ghi số lần thưởng/phạt"),
                                         QStringLiteral("Record reward/penalty counts")),
                                [self, period] {
                                    if (self)
                                        openViolationCountsDialog(self->actionPage(), self->m_container, period);
                                }),
            "payPeriodCounts");
    }
    if (controls.calculate)
        m_writes.append(add(new AccentButton(pickText(m_texts, QStringLiteral("Tính lương"), QStringLiteral("Calculate")),
                                             start(PayPeriodAction::calculate)),
                            "payPeriodCalculate"));
    // Starts the same calculate action as the button above; only the text, the style and the
    // object name differ.
    if (controls.recalculate)
        m_writes.append(add(new SecondaryButton(pickText(m_texts, QStringLiteral("Tính lại"), QStringLiteral("Recalculate")),
                                                start(PayPeriodAction::calculate)),
                            "payPeriodRecalculate"));
    if (controls.view) {
        const PayrollPeriod period = m_period;
        add(new SecondaryButton(pickText(m_texts, QStringLiteral("Xem phiếu"), QStringLiteral("View")),
                                [self, period] {
                                    if (self)
                                        openPayslipListDialog(self->actionPage(), self->m_container, period);
                                }),
            "payPeriodView");
    }
    if (controls.remove) {
        auto *remove = new SecondaryButton(pickText(m_texts, QStringLiteral("Xoá kỳ"), QStringLiteral("Delete period")),
                                           start(PayPeriodAction::remove));
        remove->setTextColour(palette::errorText);
        m_writes.append(add(remove, "payPeriodDelete"));
    }
    return actions;
}

// Picks one text for the overtime figure and hides the whole block when that text is empty. With
// failed and hasValue both true and 3 hours, the error sentence is shown; with a value and 0 hours
// the text is empty and the caption goes away with it; with 3 hours the formatted number and its
// unit appear.
void PayrollPeriodPanel::showPayslips(bool hasValue, bool failed, double overtimeHours)
{
    if (!m_overtime || !m_overtimeValue)
        return;
    // An error wins over older data; without a value yet the list loads.
    QString text;
    if (failed)
        text = pickText(m_texts, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"));
    else if (!hasValue)
        text = pickText(m_texts, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"));
    else if (overtimeHours > 0)
        text = overtimeHoursText(overtimeHours) + pickText(m_texts, QStringLiteral(" giờ"), QStringLiteral(" h"));
    m_overtimeValue->setText(text);
    m_overtime->setVisible(!text.isEmpty());
}

QString PayrollPeriodPanel::overtimeText() const
{
    // isHidden() asks about the block's own state. isVisible() would also be false while a parent
    // is not on screen, for example on a tab in the background, and would report the figure as
    // left out.
    if (!m_overtime || !m_overtimeValue || m_overtime->isHidden())
        return {};
    return m_overtimeValue->text();
}

// Switches the lock, calculate, recalculate and delete buttons together, so that a second write
// cannot be started from here while one is running. A button that no longer exists is skipped.
void PayrollPeriodPanel::setWritesRunning(bool running)
{
    for (const QPointer<ContentButton> &button : std::as_const(m_writes)) {
        if (button)
            button->setEnabled(!running);
    }
}

// Uses the short label on a mobile layout and the long one otherwise. It does nothing for a period
// that has no lock button.
void PayrollPeriodPanel::placeLockText()
{
    if (!m_lock)
        return;
    const QString text = isMobileLayout(this) ? pickText(m_texts, QStringLiteral("Chốt kỳ"), QStringLiteral("Lock"))
                                              : pickText(m_texts, QStringLiteral("Chốt kỳ lương"),
                                                         QStringLiteral("Lock pay period"));
    // This runs on each resize, so the text is set only when it differs; setting it changes the
    // button's size hint and would ask for another layout pass.
    if (m_lock->text() != text)
        m_lock->setText(text);
}

void PayrollPeriodPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can cross the mobile boundary, which is when the label has to change.
    placeLockText();
}

}  // namespace quoven
