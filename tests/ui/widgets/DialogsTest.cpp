#include "WidgetsSupport.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

AppLocalizations vi() { return AppLocalizationsVi(); }

QList<ContentButton *> buttonsOf(QWidget *route)
{
    return route->findChildren<ContentButton *>();
}

ContentButton *buttonLabelled(QWidget *route, const QString &text)
{
    for (ContentButton *b : buttonsOf(route)) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A plain dialog with one "Lưu" button, whose submit the test runs.
DialogRoute *openFormDialog(QWidget *window)
{
    return openAppDialog(window, [](DialogRoute &) -> QWidget * {
        auto *body = new QLabel(QStringLiteral("Nội dung"));
        return new AppDialog({.title = QStringLiteral("Sửa"), .content = body, .actions = {new AccentButton(QStringLiteral("Lưu"))}});
    });
}

// A left click where the user would click: on the topmost window at that
// place on screen (the dialog's layer while it is up), through the
// application's own delivery, so a window blocked by a dialog gets nothing.
void clickOnScreen(QPoint global)
{
    QWidget *top = QApplication::topLevelAt(global);
    QVERIFY(top && top->windowHandle());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, top->windowHandle()->mapFromGlobal(global));
}

}  // namespace

// The modal dialogs: how they answer, close and run their submit.
class DialogsTest : public QObject
{
    Q_OBJECT

    test::VirtualClock m_clock;
    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void initTestCase() { m_clock.install(); }
    void init()
    {
        overrideAnimationsDisabled(true);
        m_window = std::make_unique<QWidget>();
        QVERIFY(test::showWindow(*m_window));
    }
    void cleanup()
    {
        m_window.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirm button") << "confirm" << true;
        QTest::newRow("cancel button") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
    }
    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        std::optional<bool> answer;
        auto task = test::captureInto(
            showConfirmDialog(m_window.get(), vi(), QStringLiteral("Xoá"), QStringLiteral("Xoá món này?")), answer);
        const auto routes = test::openRoutes(*m_window);
        QCOMPARE(routes.size(), 1);
        DialogRoute *route = routes.front();
        QVERIFY(QTest::qWaitForWindowExposed(route));
        // A destructive question without a message warns it cannot be undone.
        QCOMPARE(test::labelText(route, "confirmMessage"), QStringLiteral("Hành động không thể hoàn tác."));

        // The barrier never closes a question.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!route->isClosing());

        if (how == u"confirm")
            test::click(route->findChild<QWidget *>(QStringLiteral("confirmAccept")));
        else if (how == u"cancel")
            test::click(route->findChild<QWidget *>(QStringLiteral("confirmCancel")));
        else
            QTest::keyClick(route, Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, expected);
        QTRY_VERIFY(m_window->findChildren<DialogRoute *>().isEmpty());  // deleted after its motion
    }

    void resultDialogAutoClose_data()
    {
        QTest::addColumn<bool>("fromSuccessHelper");
        QTest::newRow("showSuccessDialog closes itself") << true;
        QTest::newRow("showResultDialog stays") << false;
    }
    void resultDialogAutoClose()
    {
        QFETCH(bool, fromSuccessHelper);
        bool done = false;
        auto task = test::captureDone(fromSuccessHelper ? showSuccessDialog(m_window.get(), vi())
                                                        : showResultDialog(m_window.get(), vi(), true),
                                      done);
        DialogRoute *route = test::openRoutes(*m_window).value(0);
        QVERIFY(route);
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QCOMPARE(test::labelText(route, "resultTitle"), QStringLiteral("Thành công"));
        QCOMPARE(test::labelText(route, "resultMessage"), QStringLiteral("Thao tác đã hoàn tất thành công."));
        m_clock.advance(1599ms);
        QVERIFY(!route->isClosing());
        m_clock.advance(1ms);
        QCOMPARE(route->isClosing(), fromSuccessHelper);
        if (!fromSuccessHelper) {
            m_clock.advance(10s);
            QVERIFY(!route->isClosing());
            // A click outside closes a result dialog.
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
            QVERIFY(route->isClosing());
        }
        QTRY_VERIFY(done);
    }

    void failureButtons_data()
    {
        QTest::addColumn<bool>("withRetry");
        QTest::newRow("no retry: one full-width Close") << false;
        QTest::newRow("retry: Close and Try again") << true;
    }
    void failureButtons()
    {
        QFETCH(bool, withRetry);
        int retries = 0;
        std::function<void()> onRetry;
        if (withRetry)
            onRetry = [&retries] { ++retries; };
        DialogRoute *route = openResultDialog(m_window.get(), AppLocalizationsEn(), false, std::nullopt, onRetry, false);
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QCOMPARE(test::labelText(route, "resultTitle"), QStringLiteral("Failed"));
        QCOMPARE(test::labelText(route, "resultMessage"), QStringLiteral("Something went wrong. Please try again."));
        const auto buttons = buttonsOf(route);
        QCOMPARE(buttons.size(), withRetry ? 2 : 1);
        ContentButton *close = buttonLabelled(route, QStringLiteral("Close"));
        QVERIFY(close);
        if (!withRetry) {
            // Spans the card but for its padding.
            QVERIFY(close->width() >= route->card()->width() - 2 * 24 - 1);
            return;
        }
        ContentButton *retry = buttonLabelled(route, QStringLiteral("Try again"));
        QVERIFY(retry);
        QCOMPARE(retry->y(), close->y());
        QVERIFY(retry->x() > close->x());
        test::click(retry);
        QVERIFY(route->isClosing());
        QCOMPARE(retries, 1);
    }

    // A result dialog keeps the second click of a quick double click that
    // opened it; Return closes it from wherever the focus was; and the click
    // that follows a close reaches the page even while the dialog fades.
    void resultDialogPressesAndTheNextClick_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("failure") << false;
        QTest::newRow("success") << true;
    }
    void resultDialogPressesAndTheNextClick()
    {
        QFETCH(bool, success);
        overrideAnimationsDisabled(false);
        int presses = 0;
        auto *layout = new QVBoxLayout(m_window.get());
        QWidget *focusHolder = new QLineEdit;
        layout->addWidget(focusHolder);
        QWidget *window = m_window.get();
        auto *approve = new AccentButton(QStringLiteral("Duyệt"), [&presses, window, success] {
            ++presses;
            openResultDialog(window, vi(), success, std::nullopt, {}, false);
        });
        layout->addWidget(approve);
        layout->addStretch();
        QTRY_VERIFY(approve->isVisible() && approve->width() > 0);
        focusHolder->setFocus();
        const QPoint onButton = approve->mapToGlobal(approve->rect().center());

        clickOnScreen(onButton);
        QCOMPARE(presses, 1);
        DialogRoute *route = test::openRoutes(*m_window).value(0);
        QVERIFY(route);
        QVERIFY(QTest::qWaitForWindowExposed(route));
        // The second click of a double click lands on the barrier now.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 50;
        clickOnScreen(onButton);
        QVERIFY(!route->isClosing());
        QCOMPARE(presses, 1);

        // Return, as the user types it: to the window that has the keyboard.
        QTRY_VERIFY(QGuiApplication::focusWindow() == route->windowHandle());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        QVERIFY(route->isClosing());
        // The next click, at once, is the page's.
        clickOnScreen(onButton);
        QCOMPARE(presses, 2);
        QTRY_COMPARE(test::openRoutes(*m_window).size(), 1);
        for (DialogRoute *open : test::openRoutes(*m_window))
            open->dismiss();
    }

    void actionRunsOnceAndCloses()
    {
        DialogRoute *route = openFormDialog(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QWidget *save = buttonLabelled(route, QStringLiteral("Lưu"));
        int runs = 0;
        QList<bool> busy;
        int finallyCalls = 0;
        auto action = [&runs]() -> QCoro::Task<> {
            ++runs;
            co_await appClock().delay(500ms);
        };
        DialogActionOptions options{.onFinally = [&] { ++finallyCalls; }, .closeOnFailure = true,
                                    .onBusy = [&busy](bool b) { busy << b; }};
        bool firstDone = false, secondDone = false;
        auto first = test::captureDone(runDialogAction(save, vi(), action, options), firstDone);
        auto second = test::captureDone(runDialogAction(save, vi(), action, options), secondDone);
        QTRY_VERIFY(secondDone);  // the second press returns at once
        QVERIFY(!firstDone);
        QVERIFY(isDialogActionRunning(save));
        m_clock.advance(500ms);
        QTRY_VERIFY(firstDone);
        QCOMPARE(runs, 1);
        QCOMPARE(finallyCalls, 1);
        QCOMPARE(busy, QList<bool>({true}));
        QVERIFY(route->isClosing());
        QVERIFY(test::openRoutes(*m_window).isEmpty());  // no failure dialog
    }

    void actionFailureShowsSentence_data()
    {
        QTest::addColumn<bool>("closeOnFailure");
        QTest::newRow("closes, then the failure") << true;
        QTest::newRow("stays open under the failure") << false;
    }
    void actionFailureShowsSentence()
    {
        QFETCH(bool, closeOnFailure);
        DialogRoute *route = openFormDialog(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QWidget *save = buttonLabelled(route, QStringLiteral("Lưu"));
        HttpFailure failure;
        failure.kind = HttpFailureKind::connectionError;
        failure.method = QStringLiteral("POST");
        const QString sentence = friendlyError(std::make_exception_ptr(failure), vi());
        QList<bool> busy;
        bool done = false;
        auto task = test::captureDone(
            runDialogAction(save, vi(), [failure]() -> QCoro::Task<> {
                co_await appClock().delay(100ms);
                throw failure;
            }, {.onFinally = {}, .closeOnFailure = closeOnFailure, .onBusy = [&busy](bool b) { busy << b; }}),
            done);
        m_clock.advance(100ms);
        QTRY_VERIFY(done);
        QVERIFY(!isDialogActionRunning(save));
        QCOMPARE(route->isClosing(), closeOnFailure);
        QCOMPARE(busy, closeOnFailure ? QList<bool>({true}) : QList<bool>({true, false}));
        const auto routes = test::openRoutes(*m_window);
        QCOMPARE(routes.size(), closeOnFailure ? 1 : 2);
        QCOMPARE(test::labelText(routes.back(), "resultTitle"), QStringLiteral("Thất bại"));
        QCOMPARE(test::labelText(routes.back(), "resultMessage"), sentence);
    }

    void typedDialogValue()
    {
        // With full motion: grows from 0.96 while fading in, then answers.
        overrideAnimationsDisabled(false);
        std::optional<std::optional<int>> answer;
        auto task = test::captureInto(showAppDialogAs<int>(m_window.get(), [](DialogRoute &route) -> QWidget * {
            QPointer<DialogRoute> guard(&route);
            auto *pick = new AccentButton(QStringLiteral("7"), [guard] { guard->closeWith(7); });
            return new AppDialog({.title = std::nullopt, .content = new QLabel(QStringLiteral("?")), .actions = {pick}});
        }), answer);
        DialogRoute *route = test::openRoutes(*m_window).value(0);
        QVERIFY(route);
        QVERIFY(route->cardScale() < 0.97);
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QTRY_COMPARE(route->transitionValue(), 1.0);
        QCOMPARE(route->cardScale(), 1.0);
        QPointer<DialogRoute> closing(route);
        test::click(buttonLabelled(route, QStringLiteral("7")));
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(answer->value_or(-1), 7);
        if (closing)
            QCOMPARE(closing->cardScale(), 1.0);  // closing only fades
        QTRY_VERIFY(m_window->findChildren<DialogRoute *>().isEmpty());
    }

    // A dialog whose content grows after it opened (its data arrived, an
    // error line appeared) follows it, up to the window's height; then its
    // body scrolls and its actions stay in view.
    void cardFollowsItsContent()
    {
        m_window->resize(900, 700);
        QWidget *content = nullptr;
        DialogRoute *route = openAppDialog(m_window.get(), [&content](DialogRoute &) -> QWidget * {
            content = new QWidget;
            auto *column = new QVBoxLayout(content);
            column->addWidget(new QLabel(QStringLiteral("Đơn #1001")));
            return new AppDialog({.title = QStringLiteral("Chi tiết"), .content = content,
                                  .actions = {new AccentButton(QStringLiteral("Đóng"))}});
        });
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QWidget *card = route->card();
        const int first = card->height();
        for (int i = 0; i < 8; ++i) {
            auto *line = new QLabel(QStringLiteral("Dòng %1").arg(i));
            line->setMinimumHeight(30);
            content->layout()->addWidget(line);
        }
        QTRY_VERIFY(card->height() >= first + 8 * 30);
        QVERIFY(card->geometry().bottom() < route->height());

        for (int i = 0; i < 40; ++i) {
            auto *line = new QLabel(QStringLiteral("Thêm %1").arg(i));
            line->setMinimumHeight(30);
            content->layout()->addWidget(line);
        }
        QTRY_VERIFY(card->height() >= route->height() - 2 * 24 - 1);
        QVERIFY(card->geometry().bottom() <= route->height());
        QWidget *actions = static_cast<AppDialog *>(card)->actionsRow();
        QVERIFY(actions->isVisible());
        QVERIFY(actions->geometry().bottom() <= card->height());
    }

    // A form's own Save moves into the footer of the card it is shown in, and
    // goes with the form when the form's view rebuilds it; outside a card it
    // stays in the form.
    void formOffersItsSaveToTheCardFooter()
    {
        const auto makeForm = [](QPointer<QWidget> &save, QPointer<QWidget> &ownRow) {
            auto *form = new QWidget;
            auto *column = new QVBoxLayout(form);
            column->addWidget(new QLabel(QStringLiteral("Số điện thoại")));
            ownRow = new QWidget(form);
            auto *row = new QHBoxLayout(ownRow);
            save = new AccentButton(QStringLiteral("Lưu"), {}, ownRow);
            row->addWidget(save);
            column->addWidget(ownRow);
            offerDialogActions(form, {save.data()}, ownRow);
            return form;
        };
        QPointer<QWidget> save;
        QPointer<QWidget> ownRow;
        QWidget plain;
        (new QVBoxLayout(&plain))->addWidget(makeForm(save, ownRow));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(save->isVisible() && ownRow->isVisible());
        QCOMPARE(save->parentWidget(), ownRow.data());

        m_window->resize(900, 700);
        auto *holder = new QWidget;
        auto *holderColumn = new QVBoxLayout(holder);
        QPointer<QWidget> form = makeForm(save, ownRow);
        holderColumn->addWidget(form);
        QWidget *close = new AccentButton(QStringLiteral("Đóng"));
        DialogRoute *route = openAppDialog(m_window.get(), [holder, close](DialogRoute &) -> QWidget * {
            return new AppDialog({.title = QStringLiteral("Hồ sơ"), .content = holder, .actions = {close}});
        });
        QVERIFY(QTest::qWaitForWindowExposed(route));
        auto *card = static_cast<AppDialog *>(route->card());
        QTRY_COMPARE(save->parentWidget(), card->actionsRow());
        QVERIFY(save->isVisible());
        QVERIFY(!ownRow->isVisible());
        // Close first, Save at the end of the row.
        QVERIFY(close->geometry().right() < save->geometry().left());

        // The view rebuilds the form: the old Save leaves with it, the new
        // one takes its place.
        QPointer<QWidget> oldSave = save;
        delete form;
        QVERIFY(!oldSave);
        form = makeForm(save, ownRow);
        holderColumn->addWidget(form);
        QTRY_COMPARE(save->parentWidget(), card->actionsRow());
        QTRY_VERIFY(save->isVisible());
    }

    // A result opened from a form that is closing (its save succeeded)
    // stands over the page's window, not over the fading form: over the
    // form it would keep the form's picture as its backdrop after the form
    // had gone.
    void aResultOverAClosingFormStandsOverTheWindow()
    {
        overrideAnimationsDisabled(false);
        DialogRoute *form = openFormDialog(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QWidget *inForm = form->findChild<QLabel *>();
        QVERIFY(inForm);
        // Open over the open form, a dialog stands over the form.
        DialogRoute *question = openFormDialog(inForm);
        QCOMPARE(question->parentWidget(), form);
        question->dismiss();
        QTRY_VERIFY(question->isClosing());

        form->dismiss();
        QVERIFY(form->isClosing());
        DialogRoute *result = openResultDialog(inForm, vi(), true, std::nullopt, {}, false);
        QCOMPARE(result->parentWidget(), m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(result));
        const QPointer<DialogRoute> resultGone(result);
        const QPointer<DialogRoute> formGone(form);
        result->dismiss();
        QTRY_VERIFY(!resultGone && !formGone);
    }

    // The barrier is painted over a picture of the window, not through a
    // translucent window, which paints black without a compositor.
    void barrierIsOpaqueOverAPictureOfTheWindow()
    {
        QPalette green = m_window->palette();
        green.setColor(QPalette::Window, QColor(0, 200, 0));
        m_window->setPalette(green);
        m_window->setAutoFillBackground(true);
        DialogRoute *route = openFormDialog(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QTRY_COMPARE(route->transitionValue(), 1.0);
        QVERIFY(!route->testAttribute(Qt::WA_TranslucentBackground));
        const QImage shot = route->grab().toImage();
        const QColor corner = shot.pixelColor(2, 2);
        // 200 green dimmed by 54 % black: about 92.
        QVERIFY2(corner.green() > 70 && corner.green() < 110 && corner.red() < 10, qPrintable(corner.name()));
    }

    // The picture under the barrier is the window as it is: what the window
    // paints after the dialog opened (a badge that appears, a list that
    // loads) shows through, compared pixel by pixel with a render of the
    // window dimmed by the barrier.
    void backdropFollowsTheWindowAfterItPainted()
    {
        QPalette green = m_window->palette();
        green.setColor(QPalette::Window, QColor(0, 200, 0));
        m_window->setPalette(green);
        m_window->setAutoFillBackground(true);
        auto *badge = new QWidget(m_window.get());
        QPalette red = badge->palette();
        red.setColor(QPalette::Window, QColor(220, 0, 0));
        badge->setPalette(red);
        badge->setAutoFillBackground(true);
        badge->setGeometry(10, 10, 30, 30);
        badge->hide();
        DialogRoute *route = openFormDialog(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(route));
        QTRY_COMPARE(route->transitionValue(), 1.0);
        const auto matchesTheWindow = [&] {
            const QImage window = m_window->grab().toImage();
            const QImage shown = route->grab().toImage();
            const double keep = 1.0 - 0x8A / 255.0;
            for (const QPoint at : {QPoint(20, 20), QPoint(2, 2), QPoint(60, 25)}) {
                const QColor expected = window.pixelColor(at);
                const QColor actual = shown.pixelColor(at);
                if (std::abs(actual.red() - expected.red() * keep) > 3 || std::abs(actual.green() - expected.green() * keep) > 3
                    || std::abs(actual.blue() - expected.blue() * keep) > 3)
                    return false;
            }
            return true;
        };
        QVERIFY(matchesTheWindow());
        badge->show();
        QVERIFY(QTest::qWaitFor([&] {
            m_clock.advance(50ms);
            return matchesTheWindow();
        }));
        QVERIFY(route->grab().toImage().pixelColor(20, 20).red() > 80);  // the badge shows through, dimmed
    }
};

QUOVEN_TEST(DialogsTest)
#include "DialogsTest.moc"
