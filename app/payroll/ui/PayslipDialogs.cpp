/*
 * Builds the two payslip dialogs. The list dialog binds an async view to one period's payslip
 * provider and draws each loaded list as a table whose names open the detail dialog; the detail
 * dialog lays out the single payslip it was handed and fetches nothing. Both give openAppDialog a
 * builder that captures copies of the texts and data, so it does not depend on how long the
 * caller's references live; the container alone is captured by address. The awaitable variant
 * opens the same detail dialog, then waits on the outcome of its route.
 */
#include "payroll/ui/PayslipDialogs.h"

#include "payroll/ui/PayPeriodTexts.h"
#include "payroll/ui/PayrollDisclaimerNote.h"

#include "core/state/ProviderContainer.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogListScroll.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/PressScaleButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

namespace {

// The header and the rows share these widths; that lines the columns up, since each row is a
// layout of its own. The fixed cells take 52 + 112 + 112 = 276 px and the three gaps 30 px, so
// within the dialog's maxWidth of 560 at most 254 px is left for the name.
constexpr int kListHoursWidth = 52;
constexpr int kListMoneyWidth = 112;
constexpr int kListHeight = 440;
// What the list keeps in a short window: the header and a few rows.
constexpr int kListLeastHeight = 150;

// The list dialog passes the period's label as what, the detail dialog the employee's name.
QString payslipTitle(const AppLocalizations &texts, const QString &what)
{
    return pickText(texts, QStringLiteral("Phiếu lương"), QStringLiteral("Payslip")) + QStringLiteral(" · ") + what;
}

// Dismisses the route it is given and no other, so with a detail open over the list each button
// closes its own dialog.
AccentButton *closeButton(DialogRoute &route, const AppLocalizations &texts, const QString &name)
{
    auto *close = new AccentButton(pickText(texts, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                   dismissRouteAction(&route));
    close->setObjectName(name);
    return close;
}

// A name in the link colour on one line, cut with an ellipsis.
class NameLink final : public PressScaleButton
{
public:
    // The label cuts a long name instead of wrapping it, so the row stays one line high. The 6 px
    // above and below lie inside the button and make the clickable strip taller than the text.
    NameLink(const QString &name, std::function<void()> onPressed)
    {
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        auto *label = new ElidedLabel(name, appFont(13, 600), palette::deepTeal);
        label->setObjectName(QStringLiteral("payslipListName"));
        setContent(label, {0, 6, 0, 6});
    }
};

QLabel *listCell(const QString &text, int weight, const QString &name, int width)
{
    QLabel *label = plainLabel(text, 13, weight, palette::ink);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget *listDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // Without this the widget would paint nothing: Qt fills it with the palette's Window colour,
    // which is set to the border colour below.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, palette::border);
    line->setPalette(pal);
    return line;
}

// Runs for each list the view hands over and builds the whole table anew. An empty list leaves
// just the header and its divider. The context becomes the parent context of the detail dialogs
// opened from the names.
QWidget *payslipListFace(QWidget *context, const AppLocalizations &texts, const QList<Payslip> &payslips)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("payslipListRows"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto row = [](QWidget *name, QWidget *hours, QWidget *gross, QWidget *net) {
        auto *line = new QWidget;
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 2, 0, 2);
        cells->setSpacing(10);
        cells->addWidget(name, 1);
        cells->addWidget(hours);
        cells->addWidget(gross);
        cells->addWidget(net);
        return line;
    };
    // A width of 0 means no fixed width: the employee heading then stretches like the names below
    // it, and keeps its default left alignment.
    const auto head = [](const QString &text, const QString &name, int width) {
        QLabel *label = plainLabel(text, 12, 700, palette::muted);
        label->setObjectName(name);
        if (width > 0) {
            label->setFixedWidth(width);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return label;
    };
    column->addWidget(row(head(pickText(texts, QStringLiteral("Nhân viên"), QStringLiteral("Employee")),
                               QStringLiteral("payslipListHeadEmployee"), 0),
                          head(pickText(texts, QStringLiteral("Giờ"), QStringLiteral("Hrs")),
                               QStringLiteral("payslipListHeadHours"), kListHoursWidth),
                          head(pickText(texts, QStringLiteral("Tổng thu"), QStringLiteral("Gross")),
                               QStringLiteral("payslipListHeadGross"), kListMoneyWidth),
                          head(pickText(texts, QStringLiteral("Thực nhận"), QStringLiteral("Net")),
                               QStringLiteral("payslipListHeadNet"), kListMoneyWidth)));
    column->addWidget(listDivider());
    // The click handlers can run long after this function has returned, so they check a guarded
    // pointer instead of keeping the raw context.
    const QPointer<QWidget> owner(context);
    for (const Payslip &payslip : payslips) {
        // The payslip is captured by value because the list it comes from is only borrowed for
        // this call. No period is passed on, so the detail's subtitle holds just the days; the
        // period already stands in the list's title.
        auto *name = new NameLink(payslip.employeeName, [owner, texts, payslip] {
            if (owner)
                openPayslipDetail(owner, texts, payslip, std::nullopt);
        });
        QWidget *line = row(name, listCell(payslipListHoursText(payslip.minutesWorked), 400, QStringLiteral("payslipListHours"), kListHoursWidth),
                            listCell(formatMoney(payslip.gross), 400, QStringLiteral("payslipListGross"), kListMoneyWidth),
                            listCell(formatMoney(payslip.net), 600, QStringLiteral("payslipListNet"), kListMoneyWidth));
        line->setObjectName(QStringLiteral("payslipListRow-") + payslip.id);
        column->addWidget(line);
    }
    // Header and rows scroll together, within a bounded height once they
    // no longer fit in it, and within what a short window leaves.
    column->addStretch(1);
    return new DialogListScroll(content, kListHeight, kListLeastHeight, QStringLiteral("payslipListScroll"));
}

// The tinted box of the net pay.
class NetPayBox final : public QWidget
{
public:
    NetPayBox(const AppLocalizations &texts, qint64 net)
    {
        setObjectName(QStringLiteral("payslipNetBox"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->addWidget(plainLabel(pickText(texts, QStringLiteral("Thực nhận"), QStringLiteral("Net pay")), 14, 600,
                                  palette::deepTeal),
                       1);
        QLabel *amount = plainLabel(formatMoney(net), 22, 800, palette::deepTeal);
        amount->setObjectName(QStringLiteral("payslipNetAmount"));
        row->addWidget(amount);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        // The tint is mixed with white before it is painted. Only the rounded path is filled, so
        // the corners outside it keep showing what lies behind the box.
        painter.fillPath(path, palette::blend(palette::white, palette::withOpacity(palette::brandTeal, 0.10)));
    }
};

// Lays out the figures as they arrive: the net box shows payslip.net and is not derived from the
// lines, so the two agree only if the data does.
QWidget *payslipDetailBody(const AppLocalizations &texts, const Payslip &payslip,
                           const std::optional<PayrollPeriod> &period)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("payslipDetail"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // With a period and 22 days the English subtitle reads "Period", the period's label, then " ·
    // 22 days"; without a period it is "22 days" alone, because join puts the dot only between
    // entries.
    QStringList facts;
    if (period)
        facts << pickText(texts, QStringLiteral("Kỳ"), QStringLiteral("Period")) + u' ' + payPeriodLabel(*period);
    facts << QString::number(payslip.daysWorked) + pickText(texts, QStringLiteral(" công"), QStringLiteral(" days"));
    QLabel *subtitle = plainLabel(facts.join(QStringLiteral(" · ")), 13, 400, palette::muted);
    subtitle->setObjectName(QStringLiteral("payslipSubtitle"));
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addWidget(new PayrollDisclaimerNote(texts));
    const QString rate = payRateLine(texts, payslip);
    // An empty rate text adds no label at all, which also avoids a blank line with its 10 px of
    // spacing.
    if (!rate.isEmpty()) {
        QLabel *rateLine = plainLabel(rate, 13, 400, palette::muted);
        rateLine->setObjectName(QStringLiteral("payslip-don-gia"));
        rateLine->setWordWrap(true);
        column->addWidget(rateLine);
    }
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("payslipLines"));
    auto *lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(6);
    for (const PayslipLine &line : payslip.lines) {
        // The kind decides sign and colour, not the amount: a DEDUCTION of 50000 shows "−"
        // followed by formatMoney(50000) in the error colour. The comparison is exact and
        // case-sensitive, and any other kind is drawn as a plain line without a sign.
        const bool deduction = line.kind == u"DEDUCTION";
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("payslipLine"));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(12);
        QLabel *label = plainLabel(line.label, 13, 400, palette::ink);
        label->setObjectName(QStringLiteral("payslipLineLabel"));
        label->setWordWrap(true);
        cells->addWidget(label, 1);
        QLabel *amount = plainLabel((deduction ? QStringLiteral("−") : QString()) + formatMoney(line.amount), 13, 600,
                                    deduction ? palette::errorText : palette::ink);
        amount->setObjectName(QStringLiteral("payslipLineAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Top alignment keeps the amount beside the first line of a label that wraps.
        cells->addWidget(amount, 0, Qt::AlignTop);
        lineColumn->addWidget(row);
    }
    column->addWidget(lines);
    column->addWidget(new NetPayBox(texts, payslip.net));
    return body;
}

}  // namespace

DialogRoute *openPayslipListDialog(QWidget *context, ProviderContainer &container, const PayrollPeriod &period)
{
    // Both the builder and the retry action use this pointer after the function has returned, so
    // the container has to outlive the dialog.
    ProviderContainer *c = &container;
    const AppLocalizations texts = appTextsOf(container);
    const QString periodId = period.id;
    const QString title = payslipTitle(texts, payPeriodLabel(period));
    return openAppDialog(context, [c, texts, periodId, title](DialogRoute &route) -> QWidget * {
        // Retry invalidates the provider of this very period, the same one the view is bound to
        // below, so the fresh result arrives through that binding.
        AsyncViewSettings settings = friendlyAsyncSettings(texts, [c, periodId] { c->invalidate(payslipsProvider(periodId)); });
        settings.padding = 12;
        // The row builder is kept by the view and called when data arrives. Should the route be
        // gone by then, the guard is null and the names simply open nothing.
        QPointer<DialogRoute> guard(&route);
        auto *view = new AsyncValueView<QList<Payslip>>(
            [guard, texts](const QList<Payslip> &payslips, bool) { return payslipListFace(guard, texts, payslips); },
            settings);
        view->setObjectName(QStringLiteral("payslipListView"));
        bindAsyncValue(view, *c, payslipsProvider(periodId));
        auto *dialog = new AppDialog({.title = title,
                                      .content = view,
                                      .actions = {closeButton(route, texts, QStringLiteral("payslipListClose"))},
                                      .maxWidth = 560,
                                      .maxHeight = std::nullopt,
                                      // The list scrolls on its own and gives way in a short window.
                                      .fit = AppDialogFit::fill});
        dialog->setObjectName(QStringLiteral("payslipListDialog"));
        return dialog;
    });
}

DialogRoute *openPayslipDetail(QWidget *context, const AppLocalizations &texts, const Payslip &payslip,
                               std::optional<PayrollPeriod> period)
{
    // The payslip is a copy, so an open detail keeps its figures even when the list behind it is
    // loaded again.
    return openAppDialog(context, [texts, payslip, period](DialogRoute &route) -> QWidget * {
        auto *dialog = new AppDialog({.title = payslipTitle(texts, payslip.employeeName),
                                      .content = payslipDetailBody(texts, payslip, period),
                                      .actions = {closeButton(route, texts, QStringLiteral("payslipDetailClose"))},
                                      .maxWidth = 460,
                                      .maxHeight = std::nullopt,
                                      .fit = AppDialogFit::auto_});
        dialog->setObjectName(QStringLiteral("payslipDetailDialog"));
        return dialog;
    });
}

// The arguments are taken by value because a coroutine outlives the call that started it, and
// references could dangle once it suspends. The context is used only before the first suspension.
QCoro::Task<> showPayslipDetail(QWidget *context, AppLocalizations texts, Payslip payslip,
                                std::optional<PayrollPeriod> period)
{
    DialogRoute *route = openPayslipDetail(context, texts, payslip, std::move(period));
    // Holding the shared outcome keeps the signal's sender alive across the wait, whatever happens
    // to the route meanwhile.
    const std::shared_ptr<DialogOutcome> outcome = route->outcome();
    // A signal that has already fired is not repeated, so waiting on a settled outcome would never
    // resume. The check lets the coroutine finish at once in that case.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
}

}  // namespace quoven
