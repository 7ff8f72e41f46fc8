/*
 * Drives the real SignatureDishesTab in a window, with the server's answers under the test's
 * control, and compares what the widgets show with the PUT bodies the server recorded. A typical
 * test calls serveSignature, then show, optionally enqueues a failing reply, acts through the tab
 * or a dialog, and polls until the expected request or widget appears. The settings handlers share
 * one JSON object, so a successful PUT changes what the next GET returns. Handlers and report data
 * must be in place before show, because showing the tab starts the loads. The dialog tests open
 * their dialogs directly on a bare window.
 */
#include "core/errors/FriendlyError.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuTestKit.h"
#include "menu/SignatureProviders.h"
#include "menu/SignatureSaveQueue.h"
#include "menu/ui/CustomersSeePanel.h"
#include "menu/ui/SignatureDialogs.h"
#include "menu/ui/SignatureDishesTab.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleMenuArea.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/StatusChip.h"
#include "ui/StatusMessagePanel.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Motion.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

const QString signatureRoute = QStringLiteral("/stores/{storeId}/signature");
const QString signatureReportRoute = QStringLiteral("/stores/{storeId}/reports/signature");

// Ids of the active sample dishes, in sample order. Tests index this list directly, up to
// dishes[10], so the sample menu has to keep at least eleven active dishes or those reads go out
// of range.
QStringList sellingDishIds()
{
    QStringList ids;
    for (const standin::SampleMenuDishEntry &dish : standin::sampleMenuDishes())
        if (dish.active)
            ids << dish.id;
    return ids;
}

QStringList bodyIds(const QJsonObject &body)
{
    return body.value(QStringLiteral("item_ids")).toVariant().toStringList();
}

}  // namespace

// The signature tab over the stand-in's sample menu, with the signature
// routes answered by the test: the save queue's order, bodies and failures,
// the re-read of the settings, the dialogs and the "what customers see"
// block.
class SignatureTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    std::unique_ptr<QWidget> window;
    // The window owns the tab through Qt parenting. QPointer turns null when the window is reset,
    // so the member does not dangle between tests.
    QPointer<SignatureDishesTab> tab;
    // Shared with the route handlers, which keep their own copy of the pointer. A test can assign
    // a new object to *stored after the tab has loaded, and the next GET returns it as if another
    // device had edited the settings.
    std::shared_ptr<QJsonObject> stored;
    std::shared_ptr<int> reportHits;
    QJsonObject report;

    void serveSignature(QJsonObject settings)
    {
        *stored = std::move(settings);
        auto held = stored;
        f->server().on(QStringLiteral("GET"), signatureRoute,
                       [held](const standin::RecordedRequest &) { return Reply::json(*held); });
        f->server().on(QStringLiteral("PUT"), signatureRoute, [held](const standin::RecordedRequest &request) {
            *held = request.json.toObject();
            return Reply::json(*held);
        });
        // The counter is captured as a shared pointer, but the report is read through self when
        // the request arrives. Assigning report after serveSignature therefore still works, as
        // long as it happens before the tab asks for it.
        auto hits = reportHits;
        auto *self = this;
        f->server().on(QStringLiteral("GET"), signatureReportRoute, [hits, self](const standin::RecordedRequest &) {
            ++*hits;
            return Reply::json(self->report);
        });
    }
    // Bodies of the recorded PUTs in the order they arrived. Requests answered with an error count
    // too: after one enqueued 500 and no retry the size is 1, and a successful retry makes it 2.
    QList<QJsonObject> puts() const
    {
        QList<QJsonObject> bodies;
        for (const standin::RecordedRequest &r : f->server().requestsTo(QStringLiteral("PUT"), signatureRoute))
            bodies << r.json.toObject();
        return bodies;
    }
    SignatureDishesTab *show(int width = 1000)
    {
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        tab = new SignatureDishesTab(f->container());
        box->addWidget(tab);
        if (!showWindow(*window, QSize(width, 900)))
            qWarning("window not exposed");
        // Waits for both the parsed picks and the built body, since tests dereference picks() and
        // look up child widgets right after this returns. A timeout only logs a warning, so the
        // test itself goes on and fails later at its own checks.
        if (!QTest::qWaitFor([this] { return tab->picks().has_value() && tab->findChild<QWidget *>("signature-body"); }, 20000))
            qWarning("signature tab never loaded");
        return tab;
    }
    QWidget *resultCard()
    {
        return inOpenDialogs(QStringLiteral("resultDialog"));
    }
    // Presses the first button of class B in the result dialog. The class selects the action:
    // SecondaryButton is Close and AccentButton is Try again. A failed QVERIFY in here returns
    // from this helper only, so the calling test carries on to its next line, although it is
    // already marked as failed.
    template<class B>
    void pressInResult()
    {
        QWidget *card = resultCard();
        QVERIFY(card);
        const QList<B *> buttons = card->findChildren<B *>();
        QVERIFY(!buttons.isEmpty());
        click(buttons.front());
    }

private slots:
    void init()
    {
        overrideAnimationsDisabled(true);
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        stored = std::make_shared<QJsonObject>();
        reportHits = std::make_shared<int>(0);
        report = QJsonObject{};
    }
    // Dialogs and the window go before the fixture because the tab works on the fixture's
    // container. The animation override is global to the process and is lifted last, so it does
    // not leak into other test classes.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        f.reset();
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Two quick changes give two PUTs in order; the second waits for the
    // first's failure dialog, and after Close it carries "pin_until".
    void savesRunOneAfterAnother()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0], dishes[1]}}});
        show();
        f->server().enqueue(QStringLiteral("PUT"), signatureRoute, {Reply::error(500, QStringLiteral("BOOM"))});
        tab->chooseLimit(4);
        tab->removePick(0);
        // The pick disappears from the tab at once, although no save has succeeded yet. The tab's
        // state runs ahead of the server's.
        QCOMPARE(tab->picks()->size(), 1);
        QTRY_VERIFY(resultCard());
        // Letting requests settle gives a wrongly early second PUT time to show up. Without this
        // wait, a count of 1 could simply mean that the second one had not been sent yet.
        QVERIFY(settleRequests(f->server()));
        QCOMPARE(puts().size(), 1);
        QCOMPARE(puts()[0].value("limit").toInt(), 4);
        // removePick(0) has already run, yet the first body still lists both dishes. Each body is
        // a snapshot taken when its change was made, not when it is checked or sent.
        QCOMPARE(bodyIds(puts()[0]), (QStringList{dishes[0], dishes[1]}));
        QVERIFY(!puts()[0].contains("pin_until"));
        pressInResult<SecondaryButton>();  // Close
        QTRY_COMPARE(puts().size(), 2);
        QCOMPARE(bodyIds(puts()[1]), QStringList{dishes[1]});
        // Queued before the failure: its snapshot had no end dates touched.
        QVERIFY(!puts()[1].contains("pin_until"));
    }

    void afterAFailedSaveTheNextChangeSendsEndDates()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0], dishes[1]}}});
        show();
        f->server().enqueue(QStringLiteral("PUT"), signatureRoute, {Reply::error(500, QStringLiteral("BOOM"))});
        tab->chooseLimit(4);
        QTRY_VERIFY(resultCard());
        pressInResult<SecondaryButton>();  // Close
        QTRY_VERIFY(!resultCard());
        // Closing the failure leaves the end dates marked as touched, so a change made after that
        // point sends pin_until even though no date was edited. The body also repeats limit 4,
        // which the server refused earlier, so the lost change reaches the server with the next
        // save.
        QVERIFY(tab->pinsTouched());
        tab->removePick(0);
        QTRY_COMPARE(puts().size(), 2);
        QVERIFY(puts()[1].contains("pin_until"));
        QCOMPARE(puts()[1].value("limit").toInt(), 4);
    }

    void tryAgainResendsTheSameSnapshot()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0], dishes[1]}}});
        show();
        f->server().enqueue(QStringLiteral("PUT"), signatureRoute, {Reply::error(500, QStringLiteral("BOOM"))});
        tab->removePick(1);
        QTRY_VERIFY(resultCard());
        tab->chooseLimit(8);  // queued behind, sent after the retry
        pressInResult<AccentButton>();  // Try again
        // The three requests are the failed save, its retry and the queued limit change. Only one
        // 500 was enqueued, so the retry is answered by the normal handler.
        QTRY_COMPARE(puts().size(), 3);
        // The limit was set to 8 before Try again was pressed, but the retry must equal the first
        // body exactly. The new limit arrives only in the third request.
        QCOMPARE(puts()[1], puts()[0]);
        QCOMPARE(puts()[2].value("limit").toInt(), 8);
        QVERIFY(!resultCard());
    }

    void pinUntilOnlyOnceTouchedAndOnlyForPicks()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6},
                        {"item_ids", QJsonArray{dishes[0], dishes[1]}},
                        {"pin_until", QJsonObject{{dishes[1], "2099-01-01"}}}});
        show();
        tab->removePick(1);
        QTRY_COMPARE(puts().size(), 1);
        // Removing a dish that has an end date does not count as touching the dates, so the key is
        // left out of the body altogether rather than sent without that dish.
        QVERIFY(!puts()[0].contains("pin_until"));
        tab->editSignaturePin(dishes[0], QStringLiteral("x"));
        QTRY_VERIFY(inOpenDialogs("han-7"));
        click(inOpenDialogs("han-7"));
        click(inOpenDialogs("han-xac-nhan"));
        QTRY_COMPARE(puts().size(), 2);
        const QJsonObject pins = puts()[1].value("pin_until").toObject();
        // The 7-day pill counts today as the first day, so the end is today plus 6: chosen on 1
        // March, it ends on 7 March. The date 2099-01-01 of dishes[1] must not come back, because
        // that dish is no longer a pick and only picks may appear in this map.
        QCOMPARE(pins, (QJsonObject{{dishes[0], formatQueryDate(storeToday().addDays(6))}}));
    }

    void aLoweredLimitKeepsEveryPick()
    {
        const QStringList dishes = sellingDishIds();
        QJsonArray six;
        for (int i = 0; i < 6; ++i)
            six.append(dishes[i]);
        serveSignature({{"limit", 6}, {"item_ids", six}});
        show();
        // Six picks fill a limit of six, so the card for adding a dish is not built.
        QVERIFY(!tab->findChild<QWidget *>("signature-add-card"));
        tab->chooseLimit(4);
        QTRY_COMPARE(puts().size(), 1);
        QCOMPARE(puts()[0].value("limit").toInt(), 4);
        // Lowering the limit to 4 leaves the picks over the limit. Both the saved body and the
        // cards on screen keep all six, and nothing is cut off silently.
        QCOMPARE(bodyIds(puts()[0]).size(), 6);
        QTRY_COMPARE(tab->findChildren<QWidget *>(QRegularExpression("^the-dac-trung-")).size(), 6);
    }

    // A save queued under one sign-in is dropped once another user signs in.
    void noSaveGoesOutUnderTheNextUser()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0], dishes[1]}}});
        show();
        f->server().enqueue(QStringLiteral("PUT"), signatureRoute, {Reply::error(500, QStringLiteral("BOOM"))});
        tab->removePick(1);
        QTRY_VERIFY(resultCard());
        // At this moment one failed save waits in the dialog and another is queued behind it. Both
        // belong to the first user.
        tab->chooseLimit(8);
        f->net.signOut();
        resetSignatureSaveQueue(f->container());
        f->net.signIn(owner(QStringLiteral("someone-else"), SampleStore::storeId()));
        pressInResult<AccentButton>();  // Try again: the old user's snapshot
        QVERIFY(settleRequests(f->server()));
        // Still only the first, failed request: neither the retry pressed in the old dialog nor
        // the queued limit change went out after the queue was reset and the other user signed in.
        QCOMPARE(puts().size(), 1);
    }

    void editsFromElsewhereAreReadWhenIdle()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0]}}});
        show();
        *stored = QJsonObject{{"limit", 8}, {"item_ids", QJsonArray{dishes[2], dishes[3]}}};
        f->container().invalidate(signatureSettingsProvider);
        QTRY_COMPARE(*tab->picks(), (QStringList{dishes[2], dishes[3]}));
        QCOMPARE(tab->limit(), 8);
        // After a failed save the editor's state is newer: kept.
        f->server().enqueue(QStringLiteral("PUT"), signatureRoute, {Reply::error(500, QStringLiteral("BOOM"))});
        tab->removePick(0);
        QTRY_VERIFY(resultCard());
        pressInResult<SecondaryButton>();
        QTRY_VERIFY(!resultCard());
        *stored = QJsonObject{{"limit", 2}, {"item_ids", QJsonArray{dishes[4]}}};
        f->container().invalidate(signatureSettingsProvider);
        // The re-read has to finish before the next checks. Checked earlier, the old picks would
        // still be there simply because the server's new answer had not arrived.
        QVERIFY(settleLoads(f->net));
        QCOMPARE(*tab->picks(), QStringList{dishes[3]});
        QCOMPARE(tab->limit(), 8);
    }

    void cardChipsByTheStoreDate()
    {
        const QStringList dishes = sellingDishIds();
        const QDate today = storeToday();
        // The four picks cover the cases of an end date: yesterday is over, today is still valid
        // because the last day is included, five days ago belongs to a dish that is also off the
        // menu, and the fourth has no date at all.
        serveSignature({{"limit", 6},
                        {"item_ids", QJsonArray{dishes[0], dishes[1], dishes[2], dishes[3]}},
                        {"pin_until", QJsonObject{{dishes[0], formatQueryDate(today.addDays(-1))},
                                                  {dishes[1], formatQueryDate(today)},
                                                  {dishes[2], formatQueryDate(today.addDays(-5))}}}});
        report = QJsonObject{{"pins", QJsonArray{QJsonObject{{"menu_item_id", dishes[2]}, {"menu_active", false}}}}};
        show();
        // The off-sale chip depends on the report, which may arrive after the settings, hence the
        // polling. This dish is expired as well, and being off sale takes precedence over the
        // expired text.
        QTRY_VERIFY(tab->findChild<StatusChip *>("han-ghim-" + dishes[2])
                    && tab->findChild<StatusChip *>("han-ghim-" + dishes[2])->text() == QStringLiteral("Ngừng bán"));
        QCOMPARE(tab->findChild<StatusChip *>("han-ghim-" + dishes[0])->text(), QStringLiteral("Hết hạn"));
        QCOMPARE(tab->findChild<StatusChip *>("han-ghim-" + dishes[1])->text(),
                 QStringLiteral("tới hết ") + today.toString("dd/MM/yyyy"));
        QVERIFY(!tab->findChild<StatusChip *>("han-ghim-" + dishes[3]));
        // Expired and off-sale pins stay in the list of picks but are not current, which leaves
        // the one ending today and the one without a date.
        QCOMPARE(tab->currentPicks(), (QStringList{dishes[1], dishes[3]}));
    }

    // Each preset counts today as day one, so its offset is one less than its number of days: 6,
    // 13 and 29. Offset 10 matches no preset and must select the pill for a freely chosen date.
    void pinDialogPills_data()
    {
        QTest::addColumn<int>("offset");  // 999: no end date
        QTest::addColumn<QString>("selected");
        QTest::newRow("7 days") << 6 << "han-7";
        QTest::newRow("14 days") << 13 << "han-14";
        QTest::newRow("30 days") << 29 << "han-30";
        QTest::newRow("10 days") << 10 << "han-chon-ngay";
        QTest::newRow("no end") << 999 << "han-vo-han";
    }
    void pinDialogPills()
    {
        QFETCH(int, offset);
        QFETCH(QString, selected);
        window = std::make_unique<QWidget>();
        showWindow(*window);
        const QDate today = storeToday();
        const QString value = offset == 999 ? QString() : formatQueryDate(today.addDays(offset));
        Pending<std::optional<QString>> pending(
            showPinDialog(window.get(), appTextsOf(f->container()), QStringLiteral("Trà đào"), value));
        QTRY_VERIFY(inOpenDialogs<PinDishDialog>("pin-dish-dialog"));
        auto *dialog = inOpenDialogs<PinDishDialog>("pin-dish-dialog");
        // All five pills are checked, not just the expected one, so a row also fails when two
        // pills are selected together.
        for (const char *key : {"han-7", "han-14", "han-30", "han-vo-han", "han-chon-ngay"})
            QCOMPARE(inOpenDialogs<ChoicePill>(key)->isSelected(), selected == QLatin1String(key));
        QCOMPARE(dialog->firstDay(), today);
        QCOMPARE(dialog->lastDay(), today.addDays(366));
        // With no end date there is no day to start the calendar on, so it falls back to today
        // plus 6, the same day as the 7-day pill.
        QCOMPARE(dialog->calendarStartDay(), offset == 999 ? today.addDays(6) : today.addDays(offset));
        click(inOpenDialogs("han-vo-han"));
        QCOMPARE(inOpenDialogs<QLabel>("han-ket-qua")->text(), QStringLiteral("Không thời hạn"));
        click(inOpenDialogs("han-xac-nhan"));
        QTRY_VERIFY(pending.isDone());
        // Confirming without an end gives an optional that holds an empty string. That is
        // different from nullopt, so a caller must not treat an empty string as a missing answer.
        QCOMPARE(pending.value(), std::optional<QString>(QString()));
    }

    void pinDialogCalendarStaysInBounds()
    {
        window = std::make_unique<QWidget>();
        showWindow(*window);
        const QDate today = storeToday();
        Pending<std::optional<QString>> pending(
            showPinDialog(window.get(), appTextsOf(f->container()), QStringLiteral("Trà đào"), std::nullopt));
        QTRY_VERIFY(inOpenDialogs("han-chon-ngay"));
        click(inOpenDialogs("han-chon-ngay"));
        QDateEdit *picker = nullptr;
        // The calendar opens as a dialog of its own beside the pin dialog, so each poll goes
        // through the open routes until one contains a date edit. The assignment sits inside the
        // condition so that the pointer found by the last poll is kept for the checks below.
        QTRY_VERIFY((picker = [] {
            for (DialogRoute *route : openDialogRoutes())
                if (QDateEdit *e = datePickerOf(route))
                    return e;
            return static_cast<QDateEdit *>(nullptr);
        }()));
        QCOMPARE(picker->minimumDate(), today);
        QCOMPARE(picker->maximumDate(), today.addDays(366));
        QCOMPARE(picker->date(), today.addDays(6));
    }

    void pickerFiltersByDishAndCategory()
    {
        const auto dish = [](const char *id, const char *category, const QString &name) {
            MenuItem item;
            item.id = QString::fromUtf8(id);
            item.categoryId = QString::fromUtf8(category);
            item.name = name;
            return item;
        };
        const MenuItem tra = dish("m1", "c1", QStringLiteral("Trà đào cam sả"));
        const MenuItem ca = dish("m2", "c2", QStringLiteral("Cà phê sữa"));
        // The category "gone" is not in the map below, like a dish whose category no longer
        // exists. The dish must still be listed and found by name, and its row has no category
        // label.
        const MenuItem lost = dish("m3", "gone", QStringLiteral("Bánh flan"));
        const QHash<QString, QString> categories{{"c1", QStringLiteral("Trà trái cây")}, {"c2", QStringLiteral("Cà phê")}};
        window = std::make_unique<QWidget>();
        showWindow(*window);
        Pending<std::optional<QString>> pending(
            showSignatureItemPicker(window.get(), appTextsOf(f->container()), {tra, ca, lost}, categories));
        QTRY_VERIFY(inOpenDialogs<SignatureItemPicker>("signature-item-picker"));
        auto *picker = inOpenDialogs<SignatureItemPicker>("signature-item-picker");
        const auto shown = [picker] { return idsOf(picker->shownItems()); };
        QCOMPARE(shown(), (QStringList{"m1", "m2", "m3"}));
        // Matching ignores case, tone marks and the stroke of đ, so "tra dao" finds "Trà đào cam
        // sả". "trái cây" occurs only in a category name, which shows that categories are searched
        // too. A query of spaces filters nothing.
        for (const auto &[typed, ids] : {std::pair{QStringLiteral("tra dao"), QStringList{"m1"}},
                                         {QStringLiteral("CA PHE"), QStringList{"m2"}},
                                         {QStringLiteral("trái cây"), QStringList{"m1"}},
                                         {QStringLiteral("   "), QStringList{"m1", "m2", "m3"}},
                                         {QStringLiteral("flan"), QStringList{"m3"}},
                                         {QStringLiteral("zzz"), QStringList{}}}) {
            picker->setQueryText(typed);
            QCOMPARE(shown(), ids);
        }
        // Relies on "zzz" being the last query of the loop, which leaves the list empty. A new
        // case has to go before it.
        QVERIFY(inOpenDialogs("signature-picker-empty"));
        picker->setQueryText(QStringLiteral("flan"));
        QCoreApplication::processEvents();
        QTRY_VERIFY(inOpenDialogs("chon-mon-m3"));
        QVERIFY(!inOpenDialogs("chon-mon-m3")->findChild<QLabel *>("chon-mon-danh-muc"));
        click(inOpenDialogs("chon-mon-m3"));
        QTRY_VERIFY(pending.isDone());
        QCOMPARE(pending.value(), std::optional<QString>(QStringLiteral("m3")));
    }

    void addingAppendsTheChosenDish()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0]}}, {"pin_until", QJsonObject{}}});
        show();
        click(tab->findChild<QWidget *>("signature-add-card"));
        QTRY_VERIFY(inOpenDialogs<SignatureItemPicker>("signature-item-picker"));
        auto *picker = inOpenDialogs<SignatureItemPicker>("signature-item-picker");
        // A dish that is already a pick is not offered again, so the picker cannot add a
        // duplicate.
        QVERIFY(!idsOf(picker->shownItems()).contains(dishes[0]));
        QTRY_VERIFY(inOpenDialogs("chon-mon-" + dishes[1]));
        click(inOpenDialogs("chon-mon-" + dishes[1]));
        QTRY_COMPARE(puts().size(), 1);
        QCOMPARE(bodyIds(puts()[0]), (QStringList{dishes[0], dishes[1]}));
        // Adding a dish sends pin_until at once, unlike a plain removal, which leaves the key out
        // until the end dates have been touched.
        QVERIFY(puts()[0].contains("pin_until"));
    }

    void addingOverAListThatFailedShowsTheFailure()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0]}}});
        // The count is far above the number of category loads this test makes, so retries keep
        // failing as well. The signature routes are not matched by this path, and the tab itself
        // still loads.
        f->server().failNext(1000, Reply::error(500, QStringLiteral("BOOM")), QStringLiteral("/stores/{s}/menu/categories"));
        show();
        tab->addSignatureDish();
        // Each round lets pending loads and their retries advance. The loop stops as soon as the
        // dialog appears, and the bound of 40 keeps a broken build from hanging here.
        for (int i = 0; i < 40 && !resultCard(); ++i)
            f->settleLoads();
        QVERIFY(resultCard());
        QVERIFY(!inOpenDialogs("signature-item-picker"));
        // The failure's own sentence, with Retry.
        const std::exception_ptr error = f->container().read(menuCategoriesNotifierProvider).error;
        QVERIFY(error);
        QVERIFY(openDialogShows(friendlyError(error, AppLocalizationsVi())));
        bool retry = false;
        for (ContentButton *button : resultCard()->findChildren<ContentButton *>())
            retry = retry || button->text() == u"Thử lại";
        QVERIFY(retry);
    }

    void customersSeePanel()
    {
        const QStringList dishes = sellingDishIds();
        QJsonArray six;
        for (int i = 0; i < 6; ++i)
            six.append(dishes[i]);
        const QDate today = storeToday();
        serveSignature({{"limit", 6},
                        {"item_ids", six},
                        {"pin_until", QJsonObject{{dishes[1], formatQueryDate(today.addDays(-1))}}}});
        // The report mixes the cases the panel must tell apart: dishes[0] is displayed and pinned,
        // dishes[7] is displayed from the suggestions, and "deleted-1" has no name anywhere. The
        // suggestions are deliberately out of order, with scores 64, 71.5 and 60.5.
        report = QJsonObject{
            {"window_days", 28},
            {"display_ids", QJsonArray{dishes[0], dishes[7], "deleted-1"}},
            {"auto", QJsonArray{QJsonObject{{"menu_item_id", dishes[9]}, {"name", "Lower"}, {"score", 64.0}},
                                QJsonObject{{"menu_item_id", dishes[7]}, {"name", "Auto name"}, {"score", 71.5},
                                            {"components", QJsonObject{{"penetration", 12}, {"days_sold", 3}, {"open_days", 4}}}},
                                QJsonObject{{"menu_item_id", dishes[10]}, {"name", "Lowest"}, {"score", 60.5}}}},
            {"pins", QJsonArray{QJsonObject{{"menu_item_id", dishes[1]}, {"menu_active", true}},
                                QJsonObject{{"menu_item_id", dishes[2]}, {"menu_active", false}, {"name", "Pin name"}}}},
            {"clear_stock", QJsonArray{QJsonObject{{"menu_item_id", dishes[8]}, {"name", "Clear"}, {"price", 30000},
                                                   {"excess_portions", 1}, {"clearing_revenue", 30000}}}}};
        show();
        QTRY_VERIFY(tab->findChild<StatusChip *>("khach-thay-deleted-1"));
        QCOMPARE(tab->findChild<StatusChip *>("khach-thay-" + dishes[0])->text().endsWith(QStringLiteral(" · Ghim")), true);
        // The number is the position in display_ids, and the name comes from the report's
        // suggestion. The third id has no name to show, so a fixed text stands in for it while the
        // numbering goes on.
        QCOMPARE(tab->findChild<StatusChip *>("khach-thay-" + dishes[7])->text(), QStringLiteral("2. Auto name · Tự động"));
        QCOMPARE(tab->findChild<StatusChip *>("khach-thay-deleted-1")->text(), QStringLiteral("3. Món đã xoá · Tự động"));
        // Two picks are missing from display_ids for different reasons: dishes[1] ended yesterday,
        // and dishes[2] is marked inactive by the report. Each chip must give its own reason.
        QVERIFY(tab->findChild<StatusChip *>("ghim-khong-hien-" + dishes[1])->text().endsWith(QStringLiteral(" · Hết hạn")));
        QVERIFY(tab->findChild<StatusChip *>("ghim-khong-hien-" + dishes[2])->text().endsWith(QStringLiteral(" · Ngừng bán")));
        QCOMPARE(tab->findChild<QLabel *>("ly-do-" + dishes[7])->text(), QStringLiteral("Có trong 12% đơn · bán 3/4 ngày"));
        // Suggestions read best first, whatever the report's order.
        const auto rowY = [&](const QString &id) {
            // The position is mapped to the tab so that rows under different parents can be
            // compared. A missing row gives -1, which the first check below rejects before any
            // comparison.
            QWidget *row = tab->findChild<QWidget *>("tu-dong-" + id);
            return row ? row->mapTo(tab, QPoint(0, 0)).y() : -1;
        };
        // Rows take their places when the layout runs, which may be a turn
        // of the loop after they are built.
        QVERIFY(rowY(dishes[7]) >= 0);
        QTRY_VERIFY(rowY(dishes[7]) < rowY(dishes[9]));
        QVERIFY(rowY(dishes[9]) < rowY(dishes[10]));
        auto *pin = tab->findChild<SecondaryButton *>("ghim-" + dishes[7]);
        // The expired and off-sale picks still take up slots, so six picks at limit 6 disable
        // pinning even though customers do not see all of them.
        QVERIFY(pin && !pin->isEnabled());
        QCOMPARE(tab->findChild<QLabel *>("dac-trung-da-du")->text(), QStringLiteral("Đã đủ 6 món — bỏ bớt một món ghim trước."));
        QVERIFY(tab->findChild<QWidget *>("giai-toa-" + dishes[8]));
        // Removing one frees a slot: Pin works and appends with its end.
        tab->removePick(5);
        // The button is looked up again on each poll instead of using the earlier pointer, which
        // may be stale if the rows were rebuilt after the removal.
        QTRY_VERIFY(tab->findChild<SecondaryButton *>("ghim-" + dishes[7])
                    && tab->findChild<SecondaryButton *>("ghim-" + dishes[7])->isEnabled());
        // Waiting for the removal's save fixes the order, so the body of the later pin is certain
        // to be at index 1.
        QTRY_COMPARE(puts().size(), 1);
        click(tab->findChild<SecondaryButton *>("ghim-" + dishes[7]));
        QTRY_VERIFY(inOpenDialogs("han-30"));
        click(inOpenDialogs("han-30"));
        click(inOpenDialogs("han-xac-nhan"));
        QTRY_COMPARE(puts().size(), 2);
        QCOMPARE(bodyIds(puts()[1]).last(), dishes[7]);
        QCOMPARE(puts()[1].value("pin_until").toObject().value(dishes[7]).toString(),
                 formatQueryDate(today.addDays(29)));
    }

    void noReportWithoutThePermission()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0]}}});
        SignedInUser manager = owner(QStringLiteral("mgr"), SampleStore::storeId());
        manager.role = QStringLiteral("MANAGER");
        f->net.signIn(manager);
        // The role and the permission set are both changed before the tab is built, so it never
        // starts out with the owner's rights.
        f->container().notifier(permissionSetProvider).set({QStringLiteral("menu")});
        show();
        QVERIFY(settleLoads(f->net));
        QVERIFY(!tab->maySeeReports());
        QVERIFY(!tab->findChild<CustomersSeePanel *>());
        QVERIFY(tab->findChild<QWidget *>("signature-closing-line")->isVisible());
        // settleLoads has already run, so a report request sent late would have been counted. Zero
        // means the tab did not ask at all, rather than asking and hiding a refusal.
        QCOMPARE(*reportHits, 0);
    }

    void aRefusedReportShowsTheRefusalPanel()
    {
        const QStringList dishes = sellingDishIds();
        serveSignature({{"limit", 6}, {"item_ids", QJsonArray{dishes[0]}}});
        // Registered after serveSignature so that this 403 replaces the report handler set up
        // there.
        f->server().on(QStringLiteral("GET"), signatureReportRoute, Reply::error(403, QStringLiteral("FORBIDDEN")));
        show();
        QTRY_VERIFY(tab->findChild<QWidget *>("bao-cao-tu-choi"));
    }

    // Every answer to the settings' load fails (the load and its two
    // retries get 500): the tab shows the load's failure with its Retry, also
    // a tab built after a reload failed beside settings read before (the
    // menu page opened again or rebuilt by a language switch); Retry, once
    // the failures are over, shows the settings.
    void failedSettingsShowTheFailureWithRetry_data()
    {
        QTest::addColumn<bool>("readBefore");
        QTest::newRow("the first load") << false;
        QTest::newRow("a reload, in a tab built after it") << true;
    }
    void failedSettingsShowTheFailureWithRetry()
    {
        QFETCH(bool, readBefore);
        const QString path = QStringLiteral("/stores/") + SampleStore::storeId() + QStringLiteral("/signature");
        ProviderContainer &c = f->container();
        if (readBefore) {
            show();
            QVERIFY(tab->picks());
            // Three failures use up the load and its two automatic retries exactly. The fourth
            // request, sent by pressing Retry, then reaches the sample store's own answer.
            f->server().failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), path);
            c.invalidate(signatureSettingsProvider);
            QVERIFY(waitMovingShortTimers(f->net.clock, [&c] {
                const AsyncValue<QJsonObject> v = c.read(signatureSettingsProvider);
                // The reload must have ended with the old value and the error side by side. Only
                // then is the first window dropped, so that the new tab starts from a provider
                // already in that state.
                return v.hasValue() && v.hasError() && !v.isLoading;
            }));
            window.reset();
        } else {
            f->server().failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), path);
        }
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        tab = new SignatureDishesTab(c);
        box->addWidget(tab);
        QVERIFY(showWindow(*window, QSize(1000, 900)));
        // A panel with this name may exist while hidden, so only a visible one counts as the
        // failure being shown.
        const auto failedFace = [this]() -> StatusMessagePanel * {
            for (StatusMessagePanel *panel : tab->findChildren<StatusMessagePanel *>(QStringLiteral("failedFace")))
                if (panel->isVisible())
                    return panel;
            return nullptr;
        };
        QVERIFY(waitMovingShortTimers(f->net.clock, [&failedFace] { return failedFace() != nullptr; }));
        StatusMessagePanel *face = failedFace();
        QCOMPARE(face->messageLabel()->text(), QStringLiteral("Đã có lỗi xảy ra"));
        auto *retry = qobject_cast<ContentButton *>(face->actionButton());
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Thử lại"));
        // Holds in both rows: even when the provider still has settings from the earlier read, a
        // tab built after the failure does not take them over as picks.
        QVERIFY(!tab->picks());

        click(retry);
        QVERIFY(waitMovingShortTimers(f->net.clock, [this] {
            const QWidget *body = tab->findChild<QWidget *>(QStringLiteral("signature-body"));
            return tab->picks() && body && body->isVisible();
        }));
        // serveSignature is not called in this test, so these are the sample store's own four
        // picks.
        QCOMPARE(*tab->picks(), (QStringList{QStringLiteral("mon-01"), QStringLiteral("mon-02"), QStringLiteral("mon-03"),
                                             QStringLiteral("mon-05")}));
        QVERIFY(!failedFace());
    }

    void settingsFailureOffersRetry()
    {
        // This handler fails on every request, unlike failNext with a count, so automatic retries
        // cannot recover and the failure stays on screen.
        f->server().on(QStringLiteral("GET"), signatureRoute, Reply::error(500, QStringLiteral("BOOM")));
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        tab = new SignatureDishesTab(f->container());
        box->addWidget(tab);
        showWindow(*window);
        // Runs rounds of loading until the provider reports its error, because the failure appears
        // only after the retries are spent. The limit of 40 ends the loop if it never does.
        for (int i = 0; i < 40 && !f->container().read(signatureSettingsProvider).hasError(); ++i)
            f->settleLoads();
        QVERIFY(!tab->picks());
        const QList<QLabel *> labels = tab->findChildren<QLabel *>();
        const bool sentence = std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
            return l->isVisible() && l->text() == QStringLiteral("Đã có lỗi xảy ra");
        });
        QVERIFY(sentence);
    }
};

QUOVEN_TEST(SignatureTabTest)
#include "SignatureTabTest.moc"
