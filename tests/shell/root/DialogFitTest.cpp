/*
 * Opens dialogs of the application on a real window, at several sizes and in Vietnamese and
 * English, and judges whether each card settles at the height its content needs. The free
 * functions at the top turn a misfit into a sentence, an empty string meaning that all is well, so
 * a test can poll them and print the reason when time runs out. init builds a fake server with a
 * sample store and a signed-in owner for each data row, and cleanup takes it all down in the
 * reverse order. The test slots open a dialog, wait until its data or error line shows, gather the
 * widgets that must be in view, and pass them to dialogFitProblem. Two further tests hold the
 * employee profile to one size over its tabs and the sign-out question to showing without a scroll
 * bar.
 */
#include "LayoutChecks.h"

#include "attendance/ui/RosterFlows.h"
#include "auth/ui/ChangePasswordDialog.h"
#include "auth/ui/PersonalDetailsDialog.h"
#include "auth/ui/VerifyEmailScreen.h"
#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "core/texts/AppTexts.h"
#include "menu/ui/OptionConsumptionDialog.h"
#include "menu/ui/OptionGroupDialogs.h"
#include "menu/ui/SignatureDialogs.h"
#include "orders/ui/OrderDetailDialog.h"
#include "orders/ui/ReassignDeliveryButton.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/ui/PayslipDialogs.h"
#include "payroll/ui/ViolationCountsDialog.h"
#include "shell/home/AccountMenu.h"
#include "shell/home/ShellPopup.h"
#include "staff/ui/AccountPermissionsDialog.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/ui/PersonalProfileDialog.h"
#include "staff/ui/PositionPermissionsDialog.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/PasswordField.h"
#include "ui/SearchField.h"
#include "ui/select/MultiSelectDialog.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// What keeps `widget` from being seen whole inside `card`: outside the card,
// cut by a scroll view above it, or hidden.
QString notInView(const QWidget *widget, const QWidget *card)
{
    // A null widget is accepted, so a failed findChild can be passed straight in and comes back as
    // a readable failure. isVisible is also false when a parent is hidden, which covers widgets on
    // a tab or face that is not showing.
    if (!widget || !widget->isVisible())
        return QStringLiteral("%1 is not shown").arg(widget ? widget->objectName() : QStringLiteral("a widget"));
    const QRect r = rectIn(widget, card);
    // The whole rectangle must lie inside. In a card 400 px wide, a widget 30 px wide that starts
    // at x 380 ends past the edge and is reported.
    if (!card->rect().contains(r))
        return QStringLiteral("%1 lies outside the card (%2 in %3)")
            .arg(widget->objectName(), QVariant(r).toString(), QVariant(card->rect()).toString());
    // Both rectangles are in the card's coordinates and must be equal, so a widget cut by a single
    // pixel is reported just like one scrolled away completely.
    if (shownRectIn(widget, card) != r)
        return QStringLiteral("%1 is scrolled out of view").arg(widget->objectName());
    return {};
}

// The visible label in `root` showing `text`.
QLabel *labelShowing(const QWidget *root, const QString &text)
{
    // The search goes through all levels below root, and the text must match exactly. Null means
    // that no such label shows yet, which lets callers poll this until the line appears.
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return label;
    return nullptr;
}

// The shown widget in `root` named `name`, or a hidden one if none shows.
const QWidget *shownNamed(const QWidget *root, const QString &name)
{
    // Several widgets may share a name. Falling back to a hidden one rather than null lets
    // notInView name the widget in its message instead of saying only "a widget".
    const QList<QWidget *> named = root->findChildren<QWidget *>(name);
    for (const QWidget *widget : named)
        if (widget->isVisible())
            return widget;
    return named.isEmpty() ? nullptr : named.first();
}

// Room the dialog layer leaves above and below a card.
constexpr int dialogInsetY = 24;

// A scroll area inside the dialog's body whose own bar shows, when the body
// scrolls as well: two bars, one inside the other.
QString nestedScrollBars(const AppDialog *dialog)
{
    // The dialog must have a body layout, which kitDialogIn makes sure of before a dialog gets
    // here.
    const QScrollBar *outer = dialog->bodyLayout()->verticalScrollBar();
    // A bar can be visible with nothing to scroll, its maximum being 0. The outer bar must both
    // show and have a range before an inner list counts as nested.
    if (!outer->isVisible() || outer->maximum() == 0)
        return {};
    for (const QScrollArea *inner : dialog->bodyLayout()->body()->findChildren<QScrollArea *>()) {
        const QScrollBar *bar = inner->verticalScrollBar();
        // The same test applies to each inner area, so a list that fits whole, or one that is
        // hidden, raises no complaint inside a scrolling body.
        if (inner->isVisible() && bar->isVisible() && bar->maximum() > 0)
            return QStringLiteral("the body scrolls by %1 px around a list that scrolls by %2 px")
                .arg(outer->maximum())
                .arg(bar->maximum());
    }
    return {};
}

// The kit's dialog that is the card or sits in it, with its scrolling body;
// null when there is none.
const AppDialog *kitDialogIn(const QWidget *card)
{
    // qobject_cast gives null for a null card as well as for a card of another class, so the
    // search below has to ask about the card again.
    auto *dialog = qobject_cast<const AppDialog *>(card);
    if (!dialog && card)
        dialog = card->findChild<const AppDialog *>();
    // A dialog without a body layout counts as none, which spares callers a second null check
    // before they reach for the body or its bar.
    return dialog && dialog->bodyLayout() ? dialog : nullptr;
}

// What keeps an open dialog from fitting: a body that scrolls while the
// window had room for it, or around a list that scrolls too, a card out of
// the window, wrapped text cut, or a widget the user needs out of view.
QString dialogFitProblem(const DialogRoute *route, const QList<const QWidget *> &needed)
{
    // The checks run from the coarse to the fine and stop at the first that fails: card shown,
    // inside the window, settled, body, actions, then the needed widgets. Later ones rely on
    // earlier ones, since a scroll range read from a card still growing would mean nothing.
    QWidget *card = route ? route->card() : nullptr;
    if (!card || !card->isVisible())
        return QStringLiteral("no dialog card shown");
    // The card's geometry is in its parent's coordinates and is compared with the route's own
    // rectangle without mapping, so this holds for a card placed directly in the route.
    if (!route->rect().contains(card->geometry()))
        return QStringLiteral("the card runs out of the window");
    // Judged once settled: a card still growing to content that has just
    // come holds it squeezed for a moment, which would fit anything.
    const int room = route->height() - 2 * dialogInsetY;
    // Works out the height the card should end at: what its content asks for, kept between its
    // minimum and maximum, neither of them above the room. With a route 720 px high the room is
    // 672, so content asking for 900 settles at 672 if the maximum allows it, and content asking
    // for 300 under a minimum of 320 settles at 320. heightForWidth comes first because wrapped
    // text needs more height in a narrower card.
    const int settled = std::clamp(card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height(),
                                   std::min(card->minimumHeight(), room), std::min(card->maximumHeight(), room));
    // One pixel of difference is allowed for rounding. A failure here is normal while the dialog
    // opens, which is why callers ask again until the time limit instead of once.
    if (std::abs(card->height() - settled) > 1)
        return QStringLiteral("the card stands %1 px high on its way to %2 px").arg(card->height()).arg(settled);
    // Without the kit's dialog there is no body, bar or action row to
    // judge: the row fails rather than passing unseen.
    const AppDialog *dialog = kitDialogIn(card);
    if (!dialog)
        return QStringLiteral("no AppDialog with a body in the card");
    const QScrollBar *bar = dialog->bodyLayout()->verticalScrollBar();
    // Scrolling is accepted only when the card already fills the room. With a route of 1000 px the
    // room is 952: a card of 600 px whose body scrolls by 40 is a misfit, while one of 951 or 952
    // px may scroll.
    if (bar->maximum() > 0 && card->height() < room - 1)
        return QStringLiteral("the body scrolls by %1 px in a card of %2 px with %3 px of room")
            .arg(bar->maximum())
            .arg(card->height())
            .arg(room);
    // Without a bar of its own, the body must be no taller than the
    // room the card gives it, or its end is cut off out of reach.
    const QWidget *body = dialog->bodyLayout()->body();
    // The difference is negative when the body is shorter than its viewport, so only a positive
    // value means lost content. A body of 500 px in a viewport of 460 px runs 40 px past.
    const int past = body ? body->height() - dialog->bodyLayout()->viewport()->height() : 0;
    if (!bar->isVisible() && past > 0)
        return QStringLiteral("the body runs %1 px past the card with no scroll bar").arg(past);
    if (const QString nested = nestedScrollBars(dialog); !nested.isEmpty())
        return nested;
    // The row is optional, and a dialog without one skips this check. When it exists it must be in
    // view whole, even if the test listed none of its buttons as needed.
    if (dialog->actionsRow()) {
        if (const QString cut = notInView(dialog->actionsRow(), card); !cut.isEmpty())
            return QStringLiteral("actions: ") + cut;
    }
    // A null entry is reported as a widget not shown, so a lookup that found nothing fails the row
    // instead of being skipped.
    for (const QWidget *widget : needed) {
        if (const QString cut = notInView(widget, card); !cut.isEmpty())
            return cut;
    }
    return {};
}

}  // namespace

// The dialogs people saw cut or scrolled for no reason, each opened on a
// real window by its own path, judged by the size it settles in once its
// data has come or its error line shows.
class DialogFitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside the fixture above, so it has to go first. Members are destroyed
    // in reverse order of declaration, which keeps that true even without cleanup.
    std::unique_ptr<SampleStore> store;
    // Each dialog is opened with this window as its context, so it must stay alive as long as any
    // of them is open.
    std::unique_ptr<QWidget> window;
    // Set only by the personal details rows. It holds the task of openProfile beyond the branch
    // that starts it, as the dialog is still open when the checks at the end run.
    std::unique_ptr<Pending<bool>> pending;

    // A coroutine that opens the profile dialog and passes in how to build the details form. It
    // takes the container by reference, so the container must outlive the task; cleanup therefore
    // drops the task before the fixture. The returned true only gives Pending a value to hold.
    static QCoro::Task<bool> openProfile(QWidget *context, ProviderContainer &container)
    {
        // The cast makes QWidget * the lambda's return type, as the form's own class would be
        // deduced otherwise.
        co_await showPersonalProfileDialog(context, container, [](ProviderContainer &c, const Employee &record) {
            return static_cast<QWidget *>(new PersonalDetailsDialog(c, record));
        });
        co_return true;
    }
    // The sample's orders follow the hour of the day, so the one taken is
    // the carried order with the fewest lines: one that fits a 720 px
    // window whatever the hour, rather than whichever is newest.
    QString carriedDeliveryOrder() const
    {
        // Stays empty when no order qualifies, and the caller checks for that before opening
        // anything.
        QString id;
        qsizetype fewest = std::numeric_limits<qsizetype>::max();
        for (const QJsonObject &o : standin::sampleOrdersOf(*store)->orders) {
            // Takes remote orders in preparation that have a carrier and are not delivered yet. A
            // missing or null delivery_staff_id reads as an empty string, so an order nobody
            // carries is passed over.
            if (o.value(QStringLiteral("is_remote")).toBool() && o.value(QStringLiteral("status")).toString() == u"PREPARING"
                && !o.contains(QStringLiteral("delivered_at")) && !o.value(QStringLiteral("delivery_staff_id")).toString().isEmpty()) {
                const qsizetype lines = o.value(QStringLiteral("items")).toArray().size();
                // Strictly fewer, so the first of equals stays: with orders of 3, 1 and 1 lines
                // the second is taken. Starting from the largest value lets the first order that
                // qualifies win whatever its size.
                if (lines < fewest) {
                    fewest = lines;
                    id = o.value(QStringLiteral("id")).toString();
                }
            }
        }
        return id;
    }
    // The sample's pay period of `status`: its closed months carry payslips,
    // its draft the counts of this month.
    PayrollPeriod samplePeriod(const char *status) const
    {
        // The first period with exactly this status is taken. When there is none, a default
        // PayrollPeriod comes back, which then shows up as a dialog that never gets its rows.
        for (const QJsonValue &period : standin::sampleTimePayOf(*store).payrollPeriods)
            if (period.toObject().value(QStringLiteral("status")).toString() == QLatin1String(status))
                return PayrollPeriod::fromJson(period.toObject());
        return {};
    }
    // Waits for the dialog holding `name` and returns its route.
    static DialogRoute *routeHolding(const QString &name)
    {
        // Polls for up to 20 seconds while running the event loop, which is what lets the replies
        // and the detached task move on. Callers must check for null, which they get when the time
        // runs out.
        if (!QTest::qWaitFor([&name] { return inOpenDialogs(name) != nullptr; }, 20000))
            return nullptr;
        return DialogRoute::enclosing(inOpenDialogs(name));
    }
    static void press(QWidget *widget)
    {
        // On null the check records a failure and returns before the click.
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

private Q_SLOTS:
    // Qt Test runs this before each data row, and cleanup after it even when the row failed, so
    // what one row changes in the sample does not reach the next.
    void init()
    {
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        // The fixture's clock follows the real time, the same source the roster rows take their
        // Monday from, so the sample data and the dates asked for belong to the same days.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // The password given here is the one the change password rows type as the current one, so
        // both must change together.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("mat-khau-mau-1"));
        store->installAll();
        // The tokens are issued for the same e-mail that the signed-in user gets below. User,
        // tokens and store id have to agree, since the server's sample data belongs to that one
        // store.
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner();
        user.email = SampleStore::ownerEmail();
        user.storeId = SampleStore::storeId();
        f->signIn(user);
    }
    void cleanup()
    {
        // Open dialogs go first, while the window, the store and the container they were opened
        // with still exist.
        deleteDialogRoutes();
        // Popups are windows of their own and may outlive the test window, so they are found by
        // name. The list is returned by value, and deleting from it does not disturb the loop.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u"shellPopup")
                delete top;
        // From here on, the reverse of the order they were built in: the task uses the window and
        // the container, and the store uses the fixture's server.
        pending.reset();
        window.reset();
        store.reset();
        f.reset();
        // Runs events still queued by the teardown now, so they do not fire in the middle of the
        // next row.
        QCoreApplication::processEvents();
        // An empty optional takes back the override made in init, instead of forcing animations on
        // or off for tests that follow.
        overrideAnimationsDisabled(std::nullopt);
    }

    // Builds one row for each dialog, size and language. The 19 dialogs at three sizes make 57,
    // the 11 with a list of their own add one size each and the two personal details rows one
    // each, giving 70, and two languages make 140.
    void dialogSettlesToFitItsContent_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        // These names are also the keys the test branches on. A name added here without a branch
        // leaves the route null and fails the row, so it cannot pass unnoticed.
        const QStringList dialogs{QStringLiteral("order detail"),         QStringLiteral("reassignment"),
                                  QStringLiteral("personal details"),     QStringLiteral("personal details error"),
                                  QStringLiteral("change password error"), QStringLiteral("forced change error"),
                                  QStringLiteral("e-mail code error"),     QStringLiteral("account permissions"),
                                  QStringLiteral("position permissions"),  QStringLiteral("bulk assign"),
                                  QStringLiteral("shift templates"),      QStringLiteral("multi-select"),
                                  QStringLiteral("violation counts"),     QStringLiteral("payslip list"),
                                  QStringLiteral("payslip"),              QStringLiteral("option consumption"),
                                  QStringLiteral("signature dish picker"), QStringLiteral("attach to dishes"),
                                  QStringLiteral("employee profile")};
        // A list of its own scrolls inside these: a short window must not
        // scroll the body around it too.
        const QStringList ownLists{QStringLiteral("account permissions"), QStringLiteral("position permissions"),
                                   QStringLiteral("bulk assign"),         QStringLiteral("shift templates"),
                                   QStringLiteral("multi-select"),        QStringLiteral("violation counts"),
                                   QStringLiteral("payslip list"),        QStringLiteral("option consumption"),
                                   QStringLiteral("signature dish picker"), QStringLiteral("attach to dishes"),
                                   QStringLiteral("employee profile")};
        for (const QString &dialog : dialogs) {
            QList<QSize> sizes{QSize(1600, 1000), QSize(1280, 720), QSize(900, 560)};
            // An exact match, so "payslip" does not get the extra size that "payslip list" does.
            // The prefix test below, in contrast, is meant to catch both personal details rows.
            if (ownLists.contains(dialog))
                sizes << QSize(1280, 600);
            // The profile form is long enough to scroll on a small window.
            if (dialog.startsWith(u"personal details"))
                sizes << QSize(800, 500);
            for (const QSize size : std::as_const(sizes)) {
                for (const char *language : {"vi", "en"}) {
                    const QString name = QStringLiteral("%1 %2x%3 %4")
                                             .arg(dialog)
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(QLatin1String(language));
                    // The row name reads like "payslip 1280x720 vi" and can be given on the
                    // command line to run that case alone.
                    QTest::newRow(qPrintable(name)) << dialog << size << QString::fromLatin1(language);
                }
            }
        }
    }
    // Each branch opens one dialog and leaves three things for the common end of the method: the
    // route to judge, the widgets that must be in view, and the names to look up afresh. When a
    // dialog opens another, the route moves on to the newer one. The branches wait for content
    // rather than for the card alone, because an empty or loading card would fit easily.
    void dialogSettlesToFitItsContent()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        // The language is set and waited for before the window and the dialog exist, so the dialog
        // is built and measured with the right wording from the start.
        runTask(setAppLocale(*f->container, AppLocale(language)));
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, size));
        const bool english = language == u"en";
        // Holds plain pointers, so only widgets that stay in place while the dialog is open belong
        // here. The others go by name.
        QList<const QWidget *> needed;
        // Looked up again on each try: a list that reloads (the permissions
        // arriving, say) rebuilds the widgets inside its dialog.
        QStringList neededNames;
        DialogRoute *route = nullptr;

        if (dialog == u"order detail" || dialog == u"reassignment") {
            const QString orderId = carriedDeliveryOrder();
            QVERIFY(!orderId.isEmpty());
            // The first opening: the order is not loaded yet.
            route = openOrderDetailDialog(window.get(), *f->container, orderId);
            // Two waits on purpose: the first makes sure the widget exists, so that the second can
            // call isVisible on it.
            QTRY_VERIFY(route->findChild<QWidget *>(QStringLiteral("order-total")));
            QTRY_VERIFY(route->findChild<QWidget *>(QStringLiteral("order-total"))->isVisible());
            needed << route->findChild<QWidget *>(QStringLiteral("order-number"));
            // At 720 px an order of several lines scrolls its total, as the
            // body is meant to; only a tall window must show it whole.
            if (size.height() >= 1000)
                needed << route->findChild<QWidget *>(QStringLiteral("order-total"));
            if (dialog == u"reassignment") {
                auto *button = route->findChild<ReassignDeliveryButton *>(QStringLiteral("reassign-delivery"));
                QVERIFY(button);
                // Opens a second dialog over the order. The row for acc-staff-4 shows that its
                // list of people has arrived, and that dialog is the one judged from here on.
                button->pressAndRun();
                QTRY_VERIFY(inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")));
                route = DialogRoute::enclosing(inOpenDialogs(QStringLiteral("reassign-to-acc-staff-4")));
                QVERIFY(route);
                // The entries so far belong to the order dialog underneath and would not be found
                // inside the new card.
                needed.clear();
                for (QWidget *w : route->findChildren<QWidget *>()) {
                    // The prefix picks the people only. The unassign and cancel buttons have other
                    // names and are added after the count, so they do not disturb it.
                    if (w->objectName().startsWith(u"reassign-to-"))
                        needed << w;
                }
                // The sample has five people who can carry it besides its carrier.
                QCOMPARE(needed.size(), 5);
                needed << route->findChild<QWidget *>(QStringLiteral("reassign-unassign"));
                needed << route->findChild<QWidget *>(QStringLiteral("reassign-cancel"));
            }
        } else if (dialog.startsWith(u"personal details")) {
            // The task is kept rather than waited for, so that the test can go on to work with the
            // dialog while it is open.
            pending = std::make_unique<Pending<bool>>(openProfile(window.get(), *f->container));
            QTRY_VERIFY(inOpenDialogs<PersonalDetailsDialog>(QStringLiteral("personalDetailsForm")));
            auto *form = inOpenDialogs<PersonalDetailsDialog>(QStringLiteral("personalDetailsForm"));
            route = DialogRoute::enclosing(form);
            QVERIFY(route);
            auto *close = route->findChild<QWidget *>(QStringLiteral("personal-profile-close"));
            // Save stands in the footer with Close, whatever the form's
            // fields need to scroll.
            needed << form->phoneField() << form->saveButton() << close;
            // Checked before the next line reads its parent. The list above may hold a null, but
            // this call may not meet one.
            QVERIFY(close);
            // Sharing a parent is how the test knows that Save stands in the footer next to Close.
            // It is tried repeatedly because the form can show before the button has its place
            // there.
            QTRY_COMPARE(form->saveButton()->parentWidget(), close->parentWidget());
            if (dialog == u"personal details error") {
                // Set only once the form is up, and for this path alone, so that the refusal meets
                // the save below.
                f->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")),
                                   QStringLiteral("/me/employee"));
                // The save button needs a change to act on, so something is added to the address
                // first, and the test waits for the button to become enabled.
                QTest::keyClicks(form->addressField()->lineEdit(), QStringLiteral(" 2"));
                QTRY_VERIFY(form->saveButton()->isEnabled());
                press(form->saveButton());
                // Once refused, the form is ready again with its Save in view.
                QTRY_VERIFY(!form->isSaving());
                QVERIFY(form->saveButton()->isEnabled());
            }
        } else if (dialog == u"change password error" || dialog == u"forced change error") {
            // The forced form is opened by the same call with a flag. Its rows do not ask for a
            // cancel button in view, while the ordinary ones do.
            const bool forced = dialog == u"forced change error";
            route = openChangePasswordDialog(window.get(), *f->container, forced);
            auto *form = route->findChild<ChangePasswordDialog *>();
            QVERIFY(form);
            // The new password and its confirmation differ in their last digit, so submitting
            // brings up the mismatch error and its extra line in the card.
            QTest::keyClicks(form->currentField()->lineEdit(), QStringLiteral("mat-khau-mau-1"));
            QTest::keyClicks(form->newField()->lineEdit(), QStringLiteral("mat-khau-moi-2"));
            QTest::keyClicks(form->confirmField()->lineEdit(), QStringLiteral("mat-khau-moi-3"));
            press(form->submitButton());
            // The expected text is spelled out for each language, so the row checks the wording as
            // well as the fit.
            const QString error = english ? QStringLiteral("Passwords don't match") : QStringLiteral("Mật khẩu xác nhận không khớp");
            QTRY_COMPARE(form->errorText().value_or(QString()), error);
            // The form can know its error before the label shows it. Waiting for the label ensures
            // that the card is measured with the line in it and that the pointer added below is
            // not null.
            QTRY_VERIFY(labelShowing(route, error));
            needed << labelShowing(route, error) << form->submitButton();
            if (!forced)
                needed << form->cancelButton();
        } else if (dialog == u"e-mail code error") {
            route = openVerifyEmailScreen(window.get(), *f->container, QStringLiteral("na@gio.vn"), 60);
            auto *screen = route->findChild<VerifyEmailScreen *>();
            QVERIFY(screen);
            QTest::keyClicks(screen->codeField()->lineEdit(), QStringLiteral("123456"));
            // Return submits the code from the keyboard, without pressing the verify button.
            QTest::keyClick(screen->codeField()->lineEdit(), Qt::Key_Return);
            QTRY_VERIFY(screen->errorText().has_value());
            QTRY_VERIFY(!screen->isBusy());
            // Read only after the screen is no longer busy, then used to find the label. The text
            // comes from the screen itself, so this row judges the fit and not the wording.
            const QString error = *screen->errorText();
            QTRY_VERIFY(labelShowing(route, error));
            needed << labelShowing(route, error) << screen->verifyButton() << screen->cancelButton();
        } else if (dialog.endsWith(u"permissions")) {
            const bool account = dialog == u"account permissions";
            QWidget *context = window.get();
            ProviderContainer *c = f->container.get();
            // Runs the dialog's task on its own and goes on at once, since the test has to act
            // while the dialog is open. The lambda captures the window and the container as plain
            // pointers, and both stay alive until cleanup has removed the dialogs.
            runDetached(
                [context, c, account]() {
                    return account ? showAccountPermissionsDialog(context, *c, QStringLiteral("MANAGER"),
                                                                  QStringLiteral("acc-manager-1"), QStringLiteral("Hà"),
                                                                  std::nullopt)
                                   : showPositionPermissionsDialog(context, *c, QStringLiteral("pos-phuc-vu"),
                                                                   QStringLiteral("Phục vụ"));
                },
                QStringLiteral("test"));
            // The row for orders appears only in the list of permissions, so finding it shows that
            // the right dialog is open and has its rows.
            const QString firstRow = account ? QStringLiteral("accountPermissionRow-orders") : QStringLiteral("permissionRow-orders");
            QTRY_VERIFY(inOpenDialogs(firstRow));
            route = DialogRoute::enclosing(inOpenDialogs(firstRow));
            QVERIFY(route);
            needed << route->findChild<QWidget *>(account ? QStringLiteral("accountPermissionsClose")
                                                          : QStringLiteral("positionPermissionsClose"));
            // Only the position dialog has this note. It must be in view together with the Close
            // button.
            if (!account)
                needed << route->findChild<QWidget *>(QStringLiteral("positionPermissionsOwnerNote"));
        } else if (dialog == u"bulk assign" || dialog == u"shift templates") {
            const RosterPlace place(window.get(), *f->container);
            const bool bulk = dialog == u"bulk assign";
            if (!bulk) {
                // More templates than the list shows at once.
                QJsonArray &shifts = standin::sampleTimePayOf(*store).shifts;
                // The count is taken once before the loop. Reading the size each time would never
                // end, as every pass appends one. Three templates become six.
                for (int i = 0, n = int(shifts.size()); i < n; ++i) {
                    QJsonObject copy = shifts.at(i).toObject();
                    // The copies get ids and names of their own, as in "x" and "x-b", so that the
                    // list has no duplicates. The array is a reference into the sample store and
                    // is changed before the dialog opens and loads it.
                    copy.insert(QStringLiteral("id"), copy.value(QStringLiteral("id")).toString() + QStringLiteral("-b"));
                    copy.insert(QStringLiteral("name"), copy.value(QStringLiteral("name")).toString() + QStringLiteral(" B"));
                    shifts.append(copy);
                }
            }
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so the shift is 0 on a Monday, -2
            // on a Wednesday and -6 on a Sunday. The result is the Monday of the current week,
            // never a coming one.
            const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
            runDetached(
                [place, bulk, monday]() { return bulk ? openBulkAssignDialog(place, monday) : openShiftTemplatesDialog(place); },
                QStringLiteral("test"));
            route = routeHolding(bulk ? QStringLiteral("bulk-staff") : QStringLiteral("templates-scroll"));
            QVERIFY(route);
            // Looked up by name on each try, as the dialog may rebuild its content after the route
            // was found.
            neededNames << (bulk ? QStringLiteral("bulk-heading") : QStringLiteral("template-add"));
        } else if (dialog == u"multi-select") {
            MultiSelectDialog::Settings settings;
            settings.title = english ? QStringLiteral("Items") : QStringLiteral("Món áp dụng");
            // Twenty-four options of similar length make a list long enough to need a scroll bar
            // of its own, which is the case the nested bar check is about.
            for (int i = 1; i <= 24; ++i)
                settings.options.append({QStringLiteral("mon-%1").arg(i), QStringLiteral("Cà phê sữa đá số %1").arg(i)});
            settings.texts = appTextsOf(*f->container);
            route = MultiSelectDialog::open(window.get(), settings);
            // Verified first, because the next line calls through the result.
            QVERIFY(MultiSelectDialog::of(route));
            needed << MultiSelectDialog::of(route)->searchField();
        } else if (dialog == u"violation counts") {
            openViolationCountsDialog(window.get(), *f->container, samplePeriod("DRAFT"));
            route = routeHolding(QStringLiteral("violationCountsScroll"));
            QVERIFY(route);
            // The period's counts shown, not only built behind their loading face.
            neededNames << QStringLiteral("violationCountsScroll");
            // The scroll area can exist before the counts do. An employee entry is the sign that
            // the period's data has been turned into rows.
            QTRY_VERIFY(route->findChild<QWidget *>(QStringLiteral("violationCountsEmployee")));
            neededNames << QStringLiteral("violationCountsBlock");
        } else if (dialog.startsWith(u"payslip")) {
            openPayslipListDialog(window.get(), *f->container, samplePeriod("LOCKED"));
            route = routeHolding(QStringLiteral("payslipListHeadEmployee"));
            QVERIFY(route);
            neededNames << QStringLiteral("payslipListHeadEmployee");
            if (dialog == u"payslip") {
                auto *name = route->findChild<QWidget *>(QStringLiteral("payslipListName"));
                QVERIFY(name);
                // The name label sits inside its row, so the click goes to the label's parent,
                // which opens the payslip of the first employee found.
                press(name->parentWidget());
                route = routeHolding(QStringLiteral("payslipDetail"));
                QVERIFY(route);
                // Replaces the names instead of adding to them: the list's heading belongs to the
                // dialog underneath and is not in the payslip's card.
                neededNames = {QStringLiteral("payslipSubtitle")};
            }
        } else if (dialog == u"option consumption" || dialog == u"attach to dishes") {
            // The option groups tab's dialogs: an option's ingredients, a
            // group's dishes.
            const bool consumption = dialog == u"option consumption";
            // Only the id and the name are filled in, the rest staying at its defaults. The id
            // must be one the sample store knows, because the wait below is for an ingredient line
            // belonging to it.
            MenuOption option;
            option.id = QStringLiteral("opt-top-pearl");
            option.name = QStringLiteral("Trân châu đen");
            OptionGroup group;
            group.id = QStringLiteral("og-size");
            group.name = QStringLiteral("Size");
            QWidget *context = window.get();
            ProviderContainer *c = f->container.get();
            runDetached(
                [context, c, consumption, option, group]() {
                    return consumption ? showOptionConsumptionDialog(context, *c, option)
                                       : showAttachToItemsSheet(context, *c, group);
                },
                QStringLiteral("test"));
            // Waiting for a known ingredient line proves that the option's data has loaded. For
            // the dishes sheet the body is enough to find the route.
            route = routeHolding(consumption ? QStringLiteral("consumption-line-cl-top-pearl") : QStringLiteral("attach-sheet-body"));
            QVERIFY(route);
            if (consumption)
                neededNames << QStringLiteral("consumption-add");
            else
                needed << route->findChild<QWidget *>(QStringLiteral("attach-sheet-body"))->findChild<QLabel *>();
        } else if (dialog == u"signature dish picker") {
            QList<MenuItem> items;
            // Fourteen dishes with long names in one category, whose id must match the key in the
            // hash below for the heading to be found.
            for (int i = 1; i <= 14; ++i) {
                MenuItem item;
                item.id = QStringLiteral("mon-%1").arg(i);
                item.name = QStringLiteral("Bánh mì chảo đặc biệt %1").arg(i);
                item.categoryId = QStringLiteral("dm-an");
                items.append(item);
            }
            const QHash<QString, QString> categories{{QStringLiteral("dm-an"), QStringLiteral("Đồ ăn")}};
            QWidget *context = window.get();
            const AppLocalizations texts = appTextsOf(*f->container);
            // This lambda waits for the picker and drops whatever it yields, which gives it the
            // plain task type it declares. The items and texts are captured by value, so they do
            // not depend on this branch's locals.
            runDetached(
                [context, texts, items, categories]() -> QCoro::Task<> {
                    co_await showSignatureItemPicker(context, texts, items, categories);
                },
                QStringLiteral("test"));
            route = routeHolding(QStringLiteral("signature-picker-list"));
            QVERIFY(route);
            // The first dish is needed as well as the search field, so a list squeezed to nothing
            // under its header would fail.
            neededNames << QStringLiteral("signature-picker-search") << QStringLiteral("chon-mon-mon-1");
        } else if (dialog == u"employee profile") {
            QWidget *context = window.get();
            ProviderContainer *c = f->container.get();
            runDetached([context, c]() { return showEmployeeDetailDialog(context, *c, QStringLiteral("emp-003"), {}); },
                        QStringLiteral("test"));
            route = routeHolding(QStringLiteral("employee-tab-stack"));
            QVERIFY(route);
            neededNames << QStringLiteral("employee-tab-0") << QStringLiteral("employee-profile-close");
        }
        // Catches a dialog name with no branch above, as well as any branch that ended without a
        // route.
        QVERIFY(route);
        // Looks at each visible label before the card is judged as a whole. A label whose text is
        // cut gets a while to recover, as layouts settle late, and the failure message is the one
        // from the first reading.
        for (const QLabel *label : route->card()->findChildren<QLabel *>()) {
            if (label->isVisible())
                if (const QString cut = labelCut(label); !cut.isEmpty())
                    QTRY_VERIFY2(labelCut(label).isEmpty(), qPrintable(cut));
        }
        // A dialog grows to its content through its own animation, which a
        // machine running other tests beside this one plays slowly.
        const auto problem = [route, &needed, &neededNames]() {
            QList<const QWidget *> all = needed;
            for (const QString &name : std::as_const(neededNames))
                all << shownNamed(route, name);
            return dialogFitProblem(route, all);
        };
        // The message argument calls the check again, so a failing row prints what is wrong at the
        // end of the 20 seconds and not at the first try.
        QTRY_VERIFY2_WITH_TIMEOUT(problem().isEmpty(), qPrintable(problem()), 20000);
    }

    // The profile keeps one size over its five tabs, its buttons where they
    // were: a short tab (no papers yet) must not pull the card up under the
    // pointer.
    void employeeProfileKeepsItsSizeOverTabs_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600") << QSize(1600, 1000);
        QTest::newRow("950") << QSize(950, 900);
        QTest::newRow("560") << QSize(560, 800);
    }
    // Records where the card and its Close button stand on the first tab, then visits the other
    // tabs and comes back, expecting the same two rectangles each time.
    void employeeProfileKeepsItsSizeOverTabs()
    {
        QFETCH(QSize, size);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, size));
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        runDetached([context, c]() { return showEmployeeDetailDialog(context, *c, QStringLiteral("emp-002"), {}); },
                    QStringLiteral("test"));
        DialogRoute *route = routeHolding(QStringLiteral("employee-tab-stack"));
        QVERIFY(route);
        // Looked up on every call, preferring a visible one, so the test follows the button shown
        // at that moment.
        const auto close = [route] { return shownNamed(route, QStringLiteral("employee-profile-close")); };
        QTRY_VERIFY_WITH_TIMEOUT(close() != nullptr, 20000);
        // Position and size are both taken in the coordinates of the top window. A card that keeps
        // its size but moves from y 100 to y 140 still counts as changed, and so does a button
        // that shifts within an unchanged card.
        const auto place = [route, &close]() {
            QWidget *top = route->card()->window();
            return QList<QRect>{QRect(route->card()->mapTo(top, QPoint()), route->card()->size()),
                                QRect(close()->mapTo(top, QPoint()), close()->size())};
        };
        // Settled first: the card grows to its content as it opens.
        QTRY_VERIFY_WITH_TIMEOUT(dialogFitProblem(route, {close()}).isEmpty(), 20000);
        // The measure for all later tabs, so it must not be taken before the wait above has
        // passed: a card still growing would give a rectangle that no tab could match afterwards.
        const QList<QRect> first = place();
        // The papers tab is judged once its list came (none: a short empty
        // face), not on its loading face.
        const auto settled = [route] {
            // The papers view may not exist, and then there is nothing to wait for. Ending in an
            // error or an empty face also counts as settled, as only the loading phase is ruled
            // out.
            const auto *papers = route->findChild<AsyncFaceView *>(QStringLiteral("documents-view"));
            return !papers || papers->phase() != AsyncPhase::loading;
        };
        // Tab 0 comes last, as it is the one open at the start. Going back to it also checks that
        // the card returns from the other tabs unchanged.
        for (int tab : {1, 2, 3, 4, 0}) {
            press(route->findChild<QWidget *>(QStringLiteral("employee-tab-%1").arg(tab)));
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
            // Delivers the layout requests posted by the change of tab. The comparison below
            // passes at its first match, so without this it could be satisfied by the geometry
            // from before the change.
            QCoreApplication::sendPostedEvents();
            QTRY_COMPARE_WITH_TIMEOUT(place(), first, 20000);
        }
    }

    // The question before signing out (the kit's confirm dialog), of this PC
    // or of every device, settles showing its whole message above its
    // buttons, without a scroll bar, in the longer English wording too.
    void signOutCardShowsItAll_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirmLabel");
        struct Question
        {
            // The key is passed on as the menu action, so it must be spelled as the account menu's
            // handler expects it.
            const char *key;
            const char *language;
            QString title;
            QString message;
            QString confirmLabel;
        };
        const QList<Question> questions{
            {"logout", "vi", QStringLiteral("Đăng xuất"), QStringLiteral("Đăng xuất khỏi tài khoản?"),
             QStringLiteral("Đăng xuất")},
            {"logout", "en", QStringLiteral("Sign out"), QStringLiteral("Sign out of your account?"),
             QStringLiteral("Sign out")},
            {"logout-all", "vi", QStringLiteral("Đăng xuất khỏi mọi thiết bị?"),
             QStringLiteral("Mọi máy đang đăng nhập tài khoản này — kể cả máy này — sẽ bị đăng xuất. Dùng khi bạn "
                            "nghi có người khác đang dùng tài khoản."),
             QStringLiteral("Đăng xuất tất cả")},
            {"logout-all", "en", QStringLiteral("Sign out of all devices?"),
             QStringLiteral("Every device signed in to this account — including this one — will be signed out. Use "
                            "this if you think someone else is using your account."),
             QStringLiteral("Sign out everywhere")},
        };
        for (const Question &q : questions) {
            // The smaller window leaves a room of 512 px if the route fills it, and the longest
            // message has to show whole there too.
            for (const QSize size : {QSize(1600, 1000), QSize(900, 560)}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3x%4")
                                             .arg(QLatin1String(q.key), QLatin1String(q.language))
                                             .arg(size.width())
                                             .arg(size.height())))
                    << QString::fromLatin1(q.key) << QString::fromLatin1(q.language) << size << q.title << q.message
                    << q.confirmLabel;
            }
        }
    }
    void signOutCardShowsItAll()
    {
        QFETCH(QString, key);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, confirmLabel);
        runTask(setAppLocale(*f->container, AppLocale(language)));
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, size));
        // Goes through the handler of the account menu rather than opening the confirm dialog
        // directly, so the texts judged are the ones that this action brings up.
        handleAccountMenuAction(ShellActionContext{f->container.get(), nullptr, window.get()}, key);
        DialogRoute *route = routeHolding(QStringLiteral("confirmMessage"));
        QVERIFY(route);
        auto *shownTitle = route->findChild<QLabel *>(QStringLiteral("confirmTitle"));
        auto *shownMessage = route->findChild<QLabel *>(QStringLiteral("confirmMessage"));
        auto *accept = route->findChild<ContentButton *>(QStringLiteral("confirmAccept"));
        // All three must exist before their texts are read. The cancel button is only needed in
        // view, so it is left to the check below.
        QVERIFY(shownTitle && shownMessage && accept);
        QCOMPARE(shownTitle->text(), title);
        QCOMPARE(shownMessage->text(), message);
        QCOMPARE(accept->text(), confirmLabel);
        // Returns the first thing wrong, or an empty string. The parts are looked up again on each
        // try, so none of the pointers has to last from one try to the next.
        const auto problem = [route]() -> QString {
            const QList<const QWidget *> needed{route->findChild<QWidget *>(QStringLiteral("confirmTitle")),
                                                route->findChild<QWidget *>(QStringLiteral("confirmMessage")),
                                                route->findChild<QWidget *>(QStringLiteral("confirmCancel")),
                                                route->findChild<QWidget *>(QStringLiteral("confirmAccept"))};
            for (const QWidget *widget : needed)
                if (!widget)
                    return QStringLiteral("a part of the question is missing");
            // Labels come before the card, so that a cut message is reported as such and not as a
            // matter of the card's height.
            for (const QLabel *label : route->card()->findChildren<QLabel *>()) {
                if (const QString cut = labelCut(label); !cut.isEmpty())
                    return cut;
            }
            if (const QString misfit = dialogFitProblem(route, needed); !misfit.isEmpty())
                return misfit;
            // dialogFitProblem has already refused a card without such a dialog. The lookup is
            // repeated because the pointer is needed for its scroll bar.
            const AppDialog *dialog = kitDialogIn(route->card());
            if (!dialog)
                return QStringLiteral("no AppDialog with a body in the question's card");
            // Stricter than the common check, which lets a body scroll once the card fills the
            // room. This question is short enough that no bar may show at either size.
            if (dialog->bodyLayout()->verticalScrollBar()->isVisible())
                return QStringLiteral("the question scrolls");
            return {};
        };
        QTRY_VERIFY2_WITH_TIMEOUT(problem().isEmpty(), qPrintable(problem()), 20000);
    }
};

// The class has Q_OBJECT and is declared in a source file rather than a header, so the moc output
// has to be included after it, at the end.
QUOVEN_TEST(DialogFitTest)
#include "DialogFitTest.moc"
