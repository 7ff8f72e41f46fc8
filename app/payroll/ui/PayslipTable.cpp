/*
 * Shows the payslips of one payroll period inside a page, as cards or as a table depending on the
 * window's width. The constructor either settles on the "not calculated" face or watches the
 * period's provider; each provider state is mapped to a face and goes through present(), which
 * drops repeats and otherwise calls rebuild(). Rebuilding replaces the single body widget, and for
 * rows it picks the layout afresh and remembers it, so that resizeEvent() can tell when a
 * breakpoint has been crossed. Pressing a row or card opens the detail dialog with the table's own
 * period.
 */
#include "payroll/ui/PayslipTable.h"

#include "payroll/ui/PayPeriodTexts.h"
#include "payroll/ui/PayslipDialogs.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppCard.h"
#include "ui/Brand.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InitialsAvatar.h"
#include "ui/Layout.h"
#include "ui/PressScaleButton.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

// The limits belong to the wider layout: 900 gives the wide table, 899 and 600 the plain table,
// 599 the cards. The tests must stay in falling order, since every width from 900 up also passes
// the second one.
PayslipLayout payslipLayoutFor(int windowWidth)
{
    if (windowWidth >= 900)
        return PayslipLayout::wideTable;
    if (windowWidth >= 600)
        return PayslipLayout::table;
    return PayslipLayout::cards;
}

namespace {

// Shared by heading and rows so the columns line up. In the wide table the five fixed cells take
// 516 px, the six gaps 72 and the side margins 20, together 608; what remains is split about 4 to
// 2 between employee and position. The plain table keeps days, net and status: 308 + 36 + 20 = 364
// px.
constexpr int kDaysWidth = 56;
constexpr int kOvertimeWidth = 84;
constexpr int kAdjustmentWidth = 124;
constexpr int kNetWidth = 124;
constexpr int kStatusWidth = 128;

// A payslip's row or card: tinted while hovered; a card also has its
// border.
class PayslipPressable final : public PressScaleButton
{
public:
    explicit PayslipPressable(bool bordered)
        : m_bordered(bordered)
    {
        setClickCursor(true);
        // The paint code reads the hover state, so a change of state has to ask for a repaint or
        // the tint would lag behind the pointer.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = states().testFlag(InteractionState::hovered);
        QPainterPath path;
        // The 1.5 px pen is centred on the path, half of it on either side. Moving the path in by
        // 0.75 keeps the whole stroke inside the widget instead of having its outer half clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), m_bordered ? 14 : 8, m_bordered ? 14 : 8);
        // Hover wins for both kinds. At rest a card is white, while a table row stays transparent
        // and lets the card around the table show through.
        painter.fillPath(path, hovered ? palette::hoverFill : (m_bordered ? palette::white : QColor(Qt::transparent)));
        if (m_bordered) {
            painter.setPen(QPen(palette::border, 1.5));
            painter.drawPath(path);
        }
    }

private:
    bool m_bordered;
};

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, palette::border);
    line->setPalette(pal);
    return line;
}

// The text is cut rather than wrapped, so a long name or position cannot make a row taller.
ElidedLabel *oneLine(const QString &text, int weight, const QColor &colour, const QString &name, double px = 13)
{
    auto *label = new ElidedLabel(text, appFont(px, weight), colour);
    label->setObjectName(name);
    return label;
}

// Callers pass only the horizontal alignment; the vertical centring is added here.
QLabel *fixedCell(const QString &text, int weight, const QColor &colour, const QString &name, int width,
                  Qt::Alignment align = Qt::AlignLeft)
{
    QLabel *label = plainLabel(text, 13, weight, colour);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Follows the sign alone: a bonus balance is green, a penalty balance red, and exactly 0 muted.
QColor adjustmentColour(qint64 amount)
{
    if (amount > 0)
        return palette::success;
    if (amount < 0)
        return palette::errorText;
    return palette::muted;
}

// The card placeholder of a state without rows.
QWidget *stateCard(QWidget *content, const QString &name)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 8, 0, 8);
    // A wrapping text takes the whole width (centred inside itself), so its
    // height follows the lines it needs; held to its own width and centred,
    // it would keep the height of one guessed line and be cut.
    const auto *label = qobject_cast<QLabel *>(content);
    // A progress ring is not a QLabel, so the cast yields null and the ring is centred at its own
    // size. The empty alignment lets a wrapping label fill the width.
    column->addWidget(content, 0, label && label->wordWrap() ? Qt::Alignment{} : Qt::AlignHCenter);
    auto *card = new AppCard(inner);
    card->setObjectName(name);
    return card;
}

}  // namespace

// Needs the period by value because its id is read here and the whole period is used again
// whenever a payslip is opened.
PayslipTable::PayslipTable(ProviderContainer &container, PayrollPeriod period, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_period(std::move(period))
{
    setObjectName(QStringLiteral("payslipTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_layout = payslipLayoutFor(screenWidthOf(this));
    // A period without payslips returns before the watch is set up, so this table asks the
    // provider for nothing and stays on the placeholder.
    if (m_period.payslipCount == 0) {
        present(PayslipTableFace::notCalculated, {});
        return;
    }
    const QPointer<PayslipTable> self(this);
    watch(this, m_container, payslipsProvider(m_period.id), [self](const AsyncValue<QList<Payslip>> &payslips) {
        if (!self)
            return;
        // The order matters. A state that carries both an error and older rows counts as failed,
        // and loading is shown only when there is no value, so rows that are still held stay
        // visible during a reload.
        if (payslips.hasError())
            self->present(PayslipTableFace::failed, {});
        else if (!payslips.hasValue())
            self->present(PayslipTableFace::loading, {});
        else
            self->present(PayslipTableFace::rows, *payslips.value);
    });
}

// Both early returns require a body, so the first call always builds one. After that a repeated
// placeholder is ignored, and repeated rows are ignored only if the lists compare equal; a change
// in a single payslip rebuilds all of them.
void PayslipTable::present(PayslipTableFace face, const QList<Payslip> &payslips)
{
    if (m_body && face == m_face && face != PayslipTableFace::rows)
        return;
    if (m_body && face == PayslipTableFace::rows && m_face == face && payslips == m_payslips)
        return;
    // Both members must be set before rebuild(), which takes no arguments and reads the face and
    // the payslips from them.
    m_face = face;
    m_payslips = payslips;
    rebuild();
}

void PayslipTable::rebuild()
{
    // Deletion waits for the event loop, so a handler still running inside the old body returns to
    // a living object. Until then the old body remains in the layout; hiding it makes the layout
    // skip it, otherwise both bodies would briefly share the space.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    QWidget *body = nullptr;
    switch (m_face) {
    case PayslipTableFace::notCalculated: {
        QLabel *text = plainLabel(pickText(m_texts, QStringLiteral("Chưa tính lương — bấm Tính lương"),
                                           QStringLiteral("Not calculated yet — tap Calculate")),
                                  14, 400, palette::muted);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        body = stateCard(text, QStringLiteral("payslipNotCalculated"));
        break;
    }
    case PayslipTableFace::loading:
        body = stateCard(new ProgressRing(24, 2.5, palette::brandTeal), QStringLiteral("payslipLoading"));
        break;
    case PayslipTableFace::failed:
        body = stateCard(plainLabel(pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                                    14, 500, palette::errorText),
                         QStringLiteral("payslipFailed"));
        break;
    case PayslipTableFace::rows:
        body = buildRows();
        break;
    }
    m_body = body;
    layout()->addWidget(body);
}

// Records the layout actually built. resizeEvent() compares against it, so building rows by
// another path without setting m_layout would break that test.
QWidget *PayslipTable::buildRows()
{
    m_layout = payslipLayoutFor(screenWidthOf(this));
    if (m_layout == PayslipLayout::cards)
        return buildCards();
    return buildTable(m_layout == PayslipLayout::wideTable);
}

// Unlike the list dialog, this passes the period, so the detail's subtitle names it before the
// days.
void PayslipTable::openPayslip(const Payslip &payslip)
{
    openPayslipDetail(this, m_texts, payslip, m_period);
}

QWidget *PayslipTable::buildCards()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("payslipCards"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QPointer<PayslipTable> self(this);
    for (const Payslip &payslip : std::as_const(m_payslips)) {
        auto *card = new PayslipPressable(true);
        card->setObjectName(QStringLiteral("payslipRow-") + payslip.id);
        // The handler owns a copy of the payslip, because m_payslips can be replaced while the
        // card still exists. The guarded pointer covers the table itself.
        card->setOnPressed([self, payslip] {
            if (self)
                self->openPayslip(payslip);
        });
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(new InitialsAvatar(payslip.employeeName, QString(), 36), 0, Qt::AlignTop);

        auto *block = new QWidget;
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(oneLine(payslip.employeeName, 600, palette::ink, QStringLiteral("payslipName"), 14));
        // An employee without a position gets only the days, with no leading dot: "Cashier · 22
        // days worked" against "22 days worked".
        QStringList facts;
        if (!payslip.positionName.isEmpty())
            facts << payslip.positionName;
        facts << QString::number(payslip.daysWorked)
                     + pickText(m_texts, QStringLiteral(" ngày công"), QStringLiteral(" days worked"));
        lines->addWidget(oneLine(facts.join(QStringLiteral(" · ")), 400, palette::muted, QStringLiteral("payslipFacts")));
        const QString rate = payRateLine(m_texts, payslip);
        if (!rate.isEmpty())
            lines->addWidget(oneLine(rate, 400, palette::muted, QStringLiteral("payroll-don-gia-") + payslip.id));
        // The text block takes all spare width, which pushes the net pay and status to the right
        // edge and makes long names give way first.
        row->addWidget(block, 1);

        auto *end = new QWidget;
        auto *endColumn = new QVBoxLayout(end);
        endColumn->setContentsMargins(0, 0, 0, 0);
        endColumn->setSpacing(4);
        QLabel *net = plainLabel(formatMoney(payslip.net), 15, 700, palette::ink);
        net->setObjectName(QStringLiteral("payslipNet"));
        net->setAlignment(Qt::AlignRight);
        endColumn->addWidget(net, 0, Qt::AlignRight);
        endColumn->addWidget(payslipStatusChip(m_texts, payslip), 0, Qt::AlignRight);
        row->addWidget(end, 0, Qt::AlignTop);
        card->setContent(content);
        column->addWidget(card);
    }
    return list;
}

// The heading and the rows go through the same cellsRow helper with the same widths, and this is
// all that aligns them, as no grid is involved. A new column has to be added to the helper, the
// heading and the rows together.
QWidget *PayslipTable::buildTable(bool wide)
{
    const AppLocalizations &t = m_texts;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // In the plain table position, overtime and adjustment are passed as null and never touched;
    // their widgets are created only when wide is true, so none is left without a parent.
    const auto cellsRow = [wide](QHBoxLayout *row, QWidget *employee, QWidget *position, QWidget *days,
                                 QWidget *overtime, QWidget *adjustment, QWidget *net, QWidget *status) {
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(12);
        row->addWidget(employee, 4);
        if (wide) {
            row->addWidget(position, 2);
            row->addWidget(days);
            row->addWidget(overtime);
            row->addWidget(adjustment);
        } else {
            row->addWidget(days);
        }
        row->addWidget(net);
        row->addWidget(status);
    };

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("payslipHeader"));
    // A width of 0 leaves the heading free to stretch, as the employee and position columns do.
    const auto head = [](const QString &text, const QString &name, int width = 0, Qt::Alignment align = Qt::AlignLeft) {
        QLabel *label = plainLabel(text, 12, 700, palette::muted);
        label->setObjectName(name);
        label->setAlignment(align | Qt::AlignVCenter);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    // These stay null in the plain table, matching the cells that its rows leave out.
    QWidget *headPosition = nullptr;
    QWidget *headOvertime = nullptr;
    QWidget *headAdjustment = nullptr;
    if (wide) {
        headPosition = head(pickText(t, QStringLiteral("Vị trí"), QStringLiteral("Position")), QStringLiteral("payslipHeadPosition"));
        headOvertime = head(pickText(t, QStringLiteral("Tăng ca"), QStringLiteral("Overtime")),
                            QStringLiteral("payslipHeadOvertime"), kOvertimeWidth);
        headAdjustment = head(pickText(t, QStringLiteral("Thưởng/Phạt"), QStringLiteral("Bonus/Penalty")),
                              QStringLiteral("payslipHeadAdjustment"), kAdjustmentWidth, Qt::AlignRight);
    }
    cellsRow(new QHBoxLayout(header),
             head(pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Employee")), QStringLiteral("payslipHeadEmployee")),
             headPosition, head(pickText(t, QStringLiteral("Công"), QStringLiteral("Days")), QStringLiteral("payslipHeadDays"), kDaysWidth),
             headOvertime, headAdjustment,
             head(pickText(t, QStringLiteral("Thực nhận"), QStringLiteral("Net")), QStringLiteral("payslipHeadNet"), kNetWidth,
                  Qt::AlignRight),
             head(pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status")), QStringLiteral("payslipHeadStatus"),
                  kStatusWidth));
    column->addWidget(header);

    const QPointer<PayslipTable> self(this);
    for (const Payslip &payslip : std::as_const(m_payslips)) {
        column->addWidget(divider());
        auto *button = new PayslipPressable(false);
        button->setObjectName(QStringLiteral("payslipRow-") + payslip.id);
        button->setOnPressed([self, payslip] {
            if (self)
                self->openPayslip(payslip);
        });
        auto *cells = new QWidget;

        auto *employee = new QWidget;
        auto *employeeRow = new QHBoxLayout(employee);
        employeeRow->setContentsMargins(0, 0, 0, 0);
        employeeRow->setSpacing(10);
        employeeRow->addWidget(new InitialsAvatar(payslip.employeeName, QString(), 32), 0, Qt::AlignVCenter);
        auto *names = new QWidget;
        auto *nameColumn = new QVBoxLayout(names);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(1);
        nameColumn->addWidget(oneLine(payslip.employeeName, 600, palette::ink, QStringLiteral("payslipName"), 14));
        // The plain table has no position column, so the position moves under the name here; the
        // wide table shows it in its own cell instead, and never twice.
        if (!wide && !payslip.positionName.isEmpty())
            nameColumn->addWidget(oneLine(payslip.positionName, 400, palette::muted, QStringLiteral("payslipPositionLine")));
        const QString rate = payRateLine(t, payslip);
        if (!rate.isEmpty())
            nameColumn->addWidget(oneLine(rate, 400, palette::muted, QStringLiteral("payroll-don-gia-") + payslip.id));
        employeeRow->addWidget(names, 1);

        QWidget *position = nullptr;
        QWidget *overtime = nullptr;
        QWidget *adjustment = nullptr;
        if (wide) {
            position = oneLine(payslip.positionName.isEmpty() ? QStringLiteral("–") : payslip.positionName, 400,
                               palette::ink, QStringLiteral("payslipPosition"));
            // Dividing by 60.0 keeps the fraction: 90 minutes are passed on as 1.5 hours, where
            // whole-number division would give 1. Zero overtime shows a dash without the unit.
            const QString hours = payslip.otMinutes != 0
                                      ? overtimeHoursText(double(payslip.otMinutes) / 60.0)
                                            + pickText(t, QStringLiteral(" giờ"), QStringLiteral(" h"))
                                      : QStringLiteral("–");
            overtime = fixedCell(hours, 400, palette::ink, QStringLiteral("payslipOvertime"), kOvertimeWidth);
            adjustment = fixedCell(signedAdjustmentText(payslip.adjustmentTotal), 600,
                                   adjustmentColour(payslip.adjustmentTotal), QStringLiteral("payslipAdjustment"),
                                   kAdjustmentWidth, Qt::AlignRight);
        }
        // The chip sits in a wrapper of fixed width, so it can keep its own size at the left while
        // the column stays 128 px wide whatever the status text is.
        auto *status = new QWidget;
        status->setFixedWidth(kStatusWidth);
        auto *statusRow = new QHBoxLayout(status);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->addWidget(payslipStatusChip(t, payslip), 0, Qt::AlignLeft | Qt::AlignVCenter);
        cellsRow(new QHBoxLayout(cells), employee, position,
                 fixedCell(QString::number(payslip.daysWorked), 400, palette::ink, QStringLiteral("payslipDays"), kDaysWidth),
                 overtime, adjustment,
                 fixedCell(formatMoney(payslip.net), 600, palette::ink, QStringLiteral("payslipNet"), kNetWidth, Qt::AlignRight),
                 status);
        button->setContent(cells);
        column->addWidget(button);
    }
    auto *card = new AppCard(content, {8, 8, 8, 8});
    card->setObjectName(wide ? QStringLiteral("payslipWideTable") : QStringLiteral("payslipTableRows"));
    return card;
}

// Compares the window's width, not the event's size, because the breakpoints are defined on the
// window. Going from 880 to 920 rebuilds the rows as the wide table; going from 920 to 1000
// changes nothing and costs no rebuild.
void PayslipTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The placeholders look the same at any width, so only rows are rebuilt. buildRows() updates
    // m_layout before the new body is added, so a resize that follows from the rebuild finds the
    // layouts equal and does not start another one.
    if (m_face == PayslipTableFace::rows && payslipLayoutFor(screenWidthOf(this)) != m_layout)
        rebuild();
}

}  // namespace quoven
