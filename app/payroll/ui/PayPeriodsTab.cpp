/*
 * Shows the store's pay periods in a tab and runs the dialog that creates a new one. The loaded
 * list passes through AsyncValueView to buildFace, which keeps a copy in m_periods and makes
 * either an empty state or a scrolling column; fillFace then fills that column for one period.
 * Choosing another period refills the column from the kept copy without asking for the list again.
 * showNewPayPeriodDialog collects two dates and sends them through runPeriodAction, whose success
 * reloads the list and so leads back to buildFace.
 */
#include "payroll/ui/PayPeriodsTab.h"

#include "payroll/PayPeriodWrites.h"
#include "payroll/ui/NewPayPeriodDialog.h"
#include "payroll/ui/PayPeriodActions.h"
#include "payroll/ui/PayrollDisclaimerNote.h"
#include "payroll/ui/PayrollPeriodPanel.h"
#include "payroll/ui/PayslipTable.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/dates/StoreTime.h"
#include "ui/router/KeptChoice.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The list fails with one fixed sentence, whatever the error was.
AsyncViewSettings periodListSettings(const AppLocalizations &texts, ProviderContainer *container)
{
    AsyncViewSettings settings;
    const QString failed = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    // Retry works by invalidating the provider; the view is bound to that same provider, so the
    // new result arrives there without further wiring.
    settings.onRetry = [container] { container->invalidate(payrollPeriodsProvider); };
    return loadViewSettings(texts, settings);
}

// One object serves both ends: choosePeriod stores the id through it and the constructor reads it
// back, so both use the same key.
const KeptChoice keptPayPeriod(QStringLiteral("payroll.chosenPeriod"));

}  // namespace

PayPeriodsTab::PayPeriodsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("payPeriodsTab"));
    // Rebuilt by a language switch: the period the owner chose stays chosen.
    if (const QVariant kept = keptPayPeriod.carryOver(this); kept.isValid())
        m_chosen = kept.toString();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The note sits in a wrapper of its own so that placePadding can indent it, while the view
    // below keeps the full width of the tab.
    m_disclaimer = new QWidget;
    auto *note = new QVBoxLayout(m_disclaimer);
    note->addWidget(new PayrollDisclaimerNote(m_texts));
    column->addWidget(m_disclaimer);

    // The builder may hold a bare `this`: adding the view to the layout makes it a child of the
    // tab, so it does not outlive it.
    m_view = new AsyncValueView<QList<PayrollPeriod>>(
        [this](const QList<PayrollPeriod> &periods, bool) { return buildFace(periods); },
        periodListSettings(m_texts, &m_container));
    m_view->setObjectName(QStringLiteral("payPeriodsView"));
    column->addWidget(m_view, 1);
    bindAsyncValue(m_view, m_container, payrollPeriodsProvider);
    placePadding();
}

QString PayPeriodsTab::shownPeriodId() const
{
    // m_shown is trusted only while a period column exists; without one the answer is an empty
    // string.
    return m_faceContent ? m_shown : QString();
}

void PayPeriodsTab::choosePeriod(const QString &periodId)
{
    // Set before fillFace runs, because fillFace reads m_chosen to decide which period to show.
    m_chosen = periodId;
    keptPayPeriod.keep(this, periodId);
    fillFace();
}

QWidget *PayPeriodsTab::buildFace(const QList<PayrollPeriod> &periods)
{
    m_periods = periods;
    if (periods.isEmpty()) {
        // Cleared together, so shownPeriodId answers with an empty string and fillFace and
        // placePadding do not work on a column that is no longer shown.
        m_faceContent = nullptr;
        m_shown.clear();
        auto *empty = new EmptyState(pickText(m_texts, QStringLiteral("Chưa có kỳ lương. Tạo kỳ theo tháng rồi bấm Tính lương."),
                                              QStringLiteral("No pay periods yet. Create one by month, then Calculate.")));
        empty->setObjectName(QStringLiteral("payPeriodsEmpty"));
        return empty;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("payPeriodsContent"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(14);
    // Must be assigned before the next two calls, since both reach the new column and its layout
    // through m_faceContent.
    m_faceContent = content;
    placePadding();
    fillFace();
    return plainVerticalScroll(content, QStringLiteral("payPeriodsScroll"));
}

void PayPeriodsTab::fillFace()
{
    // choosePeriod can be called while no column is up. The choice is then only remembered, and it
    // takes effect when buildFace next makes a column. The test also protects the call to first()
    // below, which needs a list that is not empty.
    if (!m_faceContent || m_periods.isEmpty())
        return;
    auto *column = qobject_cast<QVBoxLayout *>(m_faceContent->layout());
    clearLayoutWidgets(column);

    // The newest choice may not be in the list, for example after that period was deleted, and
    // then the first period stands in. m_chosen is left as it is, so the choice applies again if
    // the id comes back. `shown` points into m_periods, so the list must not change until the
    // panel and the table are built.
    const PayrollPeriod *shown = &m_periods.first();
    if (m_chosen) {
        for (const PayrollPeriod &period : std::as_const(m_periods)) {
            if (period.id == *m_chosen) {
                shown = &period;
                break;
            }
        }
    }
    m_shown = shown->id;
    // A single period leaves nothing to choose, so the box appears from two periods up.
    if (m_periods.size() > 1) {
        QList<SelectItem> items;
        for (const PayrollPeriod &period : std::as_const(m_periods))
            items.append({period.id, payPeriodLabel(period)});
        // The callback checks that the tab still exists before it passes the choice on.
        const QPointer<PayPeriodsTab> self(this);
        AppComboBox::Settings settings;
        settings.items = items;
        settings.selected = shown->id;
        settings.onChanged = [self](const QVariant &value) {
            if (self)
                self->choosePeriod(value.toString());
        };
        auto *select = new AppComboBox(settings);
        select->setObjectName(QStringLiteral("payPeriodSelect"));
        column->addWidget(select);
    }
    column->addWidget(new PayrollPeriodPanel(m_container, *shown, this));
    column->addWidget(new PayslipTable(m_container, *shown));
    column->addStretch(1);
}

void PayPeriodsTab::placePadding()
{
    const int side = pagePadding(this);
    // The constructor, buildFace and resizeEvent all call this, and the period column may be
    // absent at the time, so each widget is tested on its own.
    if (m_disclaimer && m_disclaimer->layout())
        m_disclaimer->layout()->setContentsMargins(side, 0, side, 0);
    if (m_faceContent && m_faceContent->layout())
        m_faceContent->layout()->setContentsMargins(side, 0, side, 24);
}

void PayPeriodsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePadding();
}

namespace {

// The created period is not used: the list reloads and keeps its choice.
QCoro::Task<> createCall(std::shared_ptr<HrRepository> repository, QString storeId, QString start, QString end)
{
    // PayPeriodCall needs a task without a value, so this wrapper awaits the one that yields a
    // period; an exception from it still reaches runPeriodAction.
    QCoro::Task<std::optional<PayrollPeriod>> created =
        createPayPeriod(std::move(repository), std::move(storeId), std::move(start), std::move(end));
    co_await std::move(created);
}

QCoro::Task<> createPeriodAction(QPointer<QWidget> page, ProviderContainer *container, std::weak_ptr<bool> alive,
                                 QString start, QString end)
{
    // Only the container is tested: unlike a confirmed delete or lock, the create request still
    // goes out when the page has closed.
    if (alive.expired())
        co_return;
    const PayPeriodCall call = [start, end](std::shared_ptr<HrRepository> repository, QString storeId) {
        return createCall(std::move(repository), std::move(storeId), start, end);
    };
    QCoro::Task<bool> ran = runPeriodAction(page, *container, call);
    co_await std::move(ran);
}

}  // namespace

QCoro::Task<void> showNewPayPeriodDialog(QWidget *context, ProviderContainer &container)
{
    const QPointer<QWidget> page(context);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    // The store's day: the month a period covers is the store's month.
    const QDate today = storeToday();
    const DialogBuilder builder = [c, texts, today](DialogRoute &route) -> QWidget * {
        auto *form = new NewPayPeriodDialog(texts, today);
        // The form follows the running state of period writes while it is open, so it also learns
        // of a write that starts or ends after the dialog appeared.
        watch(form, *c, payPeriodWriteRunningProvider, [form](bool running) { form->setWriteRunning(running); });
        auto *dialog = new AppDialog({.title = pickText(texts, QStringLiteral("Tạo kỳ lương"), QStringLiteral("New period")),
                                      .content = form,
                                      .actions = form->actions(route),
                                      .maxWidth = 420,
                                      .maxHeight = std::nullopt,
                                      .fit = AppDialogFit::auto_});
        dialog->setObjectName(QStringLiteral("newPayPeriodCard"));
        return dialog;
    };
    AppDialogOptions options;
    // A click outside the card does not close it, so dates being entered are not lost by accident.
    options.barrierDismissible = false;
    QCoro::Task<QVariant> shown = showAppDialog(context, builder, options);
    const QVariant answer = co_await std::move(shown);
    const QStringList dates = answer.toStringList();
    // Anything but exactly two strings means there is nothing to create; an invalid QVariant, for
    // instance, converts to an empty list of size 0.
    if (dates.size() != 2 || alive.expired())
        co_return;
    // The dialog is closed: the write reports through the result dialog.
    const QString start = dates.at(0);
    const QString end = dates.at(1);
    // Started detached, so this function's own task ends once the dialog has closed and does not
    // wait for the write. The values are copied into the coroutine's parameters, so they outlast
    // this frame.
    runDetached([page, c, alive, start, end] { return createPeriodAction(page, c, alive, start, end); },
                QStringLiteral("[payroll] tạo kỳ lương"));
}

}  // namespace quoven
