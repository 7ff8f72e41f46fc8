/*
 * Drives the inventory page in a real window against a local test server and checks what it shows
 * and what it sends. Most tests begin with start(), which sets the server's list answer, signs in
 * and puts a screen into the window; they then wait for the items view, press keys and buttons,
 * and compare widgets with the requests the server recorded. The network fixture, the window and
 * the current screen are shared by the helpers and live for one test run. Server answers and holds
 * have to be in place before the action that triggers the request, and cleanup() takes everything
 * down in reverse order of dependence.
 */
#include "menu/MenuTestKit.h"
#include "core/texts/AppLocale.h"
#include "menu/InventoryProviders.h"
#include "menu/ui/InventoryItemCard.h"
#include "menu/ui/InventoryItemsView.h"
#include "menu/ui/InventoryList.h"
#include "menu/ui/InventoryScreen.h"
#include "menu/ui/StockQuantityField.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/EmptyState.h"
#include "ui/SearchField.h"
#include "ui/StatusChip.h"
#include "ui/StatusMessagePanel.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// The search text the screen is given through its settings. Tests also read and write it through
// the container, so it shows whether typing reached the shared state and whether a value set there
// reached the page.
const StateProvider<QString> inventoryTestSearch("inventoryTestSearch", [](Ref &) { return QString(); });
// Serves two purposes: a GET here loads the list, and a POST here adds a new ingredient, so the
// tests tell them apart by method.
const QString inventoryScreenItemsPath = QStringLiteral("/stores/s-1/inventory/items");

// Builds one row of the list answer. Without a level or days the keys are left out entirely
// instead of being sent as null, so "low-plain" (1 in stock, minimum 4, no level) makes the page
// work out for itself that it is low.
QJsonObject itemJson(const char *id, const char *name, double current, double minimum, const char *level = nullptr,
                     std::optional<double> days = std::nullopt)
{
    QJsonObject json{{QStringLiteral("id"), QString::fromUtf8(id)},
                     {QStringLiteral("name"), QString::fromUtf8(name)},
                     {QStringLiteral("unit"), QStringLiteral("kg")},
                     {QStringLiteral("current_quantity"), current},
                     {QStringLiteral("min_quantity"), minimum}};
    if (level)
        json.insert(QStringLiteral("level"), QString::fromUtf8(level));
    if (days)
        json.insert(QStringLiteral("days_left"), *days);
    return json;
}

Reply itemsReply(const QJsonArray &items)
{
    return Reply::json(QJsonObject{{QStringLiteral("items"), items}});
}

// Every case of the status column and the card's second line.
const QJsonArray mixedItems{
    itemJson("low-days", "Sữa tươi", 3, 5, "LOW", 3),
    itemJson("low-plain", "Đường", 1, 4),
    itemJson("out", "Trà đen", 0, 2, "OUT", 6),
    itemJson("over", "Ly giấy", 900, 50, "OVERSTOCK"),
    itemJson("fine", "Cà phê hạt", 1234.5, 200, "OK", 30),
};

QString textOf(QWidget *widget)
{
    if (auto *chip = qobject_cast<StatusChip *>(widget))
        return chip->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return QStringLiteral("<none>");
}

}  // namespace

// The inventory page driven by real events: its layouts by width, the
// status faces, the search, and the three stock dialogs against the
// stand-in with the requests they send.
class InventoryScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> net;
    std::unique_ptr<QWidget> window;
    // Becomes null by itself when the screen is deleted, whether directly or along with the window
    // that owns it, so items() can test it.
    QPointer<InventoryScreen> screen;

    // With `holdList`, the list's answer is held back from the start until
    // the test lets it go.
    void start(const Reply &list, QSize size = QSize(1100, 700), const QString &locale = QStringLiteral("en"),
               bool holdList = false)
    {
        // The locale is passed as an override while the fixture is built, so the screen reads the
        // wanted language from its first build.
        net = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideInitialLocale(AppLocale(locale))});
        // The answer, and the hold if asked for, are set before the screen exists, so even its
        // first request meets them.
        net->server.on(QStringLiteral("GET"), inventoryScreenItemsPath, list);
        if (holdList)
            net->server.holdAnswers(inventoryScreenItemsPath);
        net->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        // The store given here is the one named in the items path; with another id the list
        // request would go to a path that has no answer set.
        net->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        // Needs the window's layout made above, since openScreen() adds the screen to it.
        openScreen();
        QVERIFY(showWindow(*window, size));
    }
    // The page as the router builds it on each visit: a screen of its own
    // over the same container, in place of the one shown.
    void openScreen()
    {
        // Deletes nothing on the first call, when the pointer is still null. On later calls the
        // old screen is gone before the new one is built, so two screens never share the window.
        delete screen.data();
        InventoryScreen::Settings settings;
        settings.searchText = &inventoryTestSearch;
        // Empties the shared text through the container it is handed.
        // leavingClearsTheSharedSearch() deletes the screen and expects this to have run.
        settings.clearSearchText = [](ProviderContainer &c) { c.notifier(inventoryTestSearch).set(QString()); };
        screen = new InventoryScreen(*net->container, settings);
        // The layout makes the window the parent of the screen, so resetting the window deletes
        // the screen too.
        window->layout()->addWidget(screen);
    }
    // Lets the list load, moving the clock so the client's retries run.
    void settle() { QVERIFY(settleLoads(*net)); }
    // Null while there is no screen or while the list has no items view yet, for example during
    // loading or after a failed load. Tests call waitItems() or listed() before they rely on it.
    InventoryItemsView *items() { return screen ? screen->list()->itemsView() : nullptr; }
    bool waitItems()
    {
        return QTest::qWaitFor([this] { return items() != nullptr; });
    }
    // The widget named `name` in the list once it is there.
    QWidget *listed(const QString &name)
    {
        QWidget *found = nullptr;
        (void)QTest::qWaitFor([&] {
            // Looks the view up anew on each round of the wait, since it may not exist at the
            // start. On a timeout the result stays null, which is why the wait's own answer can be
            // ignored.
            found = items() ? items()->findChild<QWidget *>(name) : nullptr;
            return found != nullptr;
        });
        return found;
    }
    // Callers use the size to prove that no extra request was sent, and the index to compare one
    // attempt with the next.
    QList<standin::RecordedRequest> posts(const QString &path) { return net->server.requestsTo(QStringLiteral("POST"), path); }
    // Replaces the whole content with real key presses, so the field's own input rules apply:
    // typing "1,5" can end up as "15". An empty text leaves the field cleared.
    void typeInto(AppTextField *field, const QString &text)
    {
        QLineEdit *edit = field->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    DialogRoute *topDialog()
    {
        // The last route in the list is taken as the topmost; null means that no dialog is open.
        const QList<DialogRoute *> routes = openDialogRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }
    // The route of the failure result dialog, when one is up.
    DialogRoute *resultRoute()
    {
        for (DialogRoute *route : openDialogRoutes()) {
            // The failure dialog is known by its card's object name, so it is found even when a
            // stock dialog is open as well.
            if (route->card() && route->card()->objectName() == u"resultDialog")
                return route;
        }
        return nullptr;
    }
    // Closes the failure result dialog with its "Close" button.
    bool closeResultDialog()
    {
        // Waits for the dialog to come up, checks that it says "Failed", presses the button, then
        // waits until it is gone. If it never shows, or no button reads "Close", the wait runs out
        // and the result is false.
        if (!QTest::qWaitFor([this] { return resultRoute() != nullptr; }))
            return false;
        DialogRoute *result = resultRoute();
        if (!openDialogShows(QStringLiteral("Failed")))
            return false;
        for (auto *button : result->card()->findChildren<SecondaryButton *>()) {
            if (button->text() == u"Close")
                button->pressAndRun();
        }
        return QTest::qWaitFor([this] { return resultRoute() == nullptr; });
    }

private slots:
    void cleanup()
    {
        // Qt Test runs this after each test and each data row, failed ones included. Dialogs go
        // first and the window next, then pending events run while the fixture still exists. The
        // fixture goes last because the screen was built on a reference to its container.
        deleteDialogRoutes();
        window.reset();
        QCoreApplication::processEvents();
        net.reset();
    }

    // The list's own width decides its layout.
    void layoutByListWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layout");
        // The widths sit on both sides of each border, so moving a limit by one pixel fails a row:
        // 900 is still a table and 899 is not, 600 still has two columns and 599 has one.
        QTest::newRow("900: table") << 900 << int(InventoryItemsView::Layout::table);
        QTest::newRow("899: two columns") << 899 << int(InventoryItemsView::Layout::twoColumns);
        QTest::newRow("600: two columns") << 600 << int(InventoryItemsView::Layout::twoColumns);
        QTest::newRow("599: one column") << 599 << int(InventoryItemsView::Layout::oneColumn);
    }
    void layoutByListWidth()
    {
        QFETCH(int, width);
        QFETCH(int, layout);
        // No server is involved here: the rows go through the same parser type the list uses and
        // straight into a view of the wanted width.
        QList<InventoryItem> list;
        for (const QJsonValue &row : mixedItems)
            list.append(parseInventoryItem(row.toObject()));
        InventoryItemsView view(list, AppLocalizationsEn(), QString(), [](const InventoryItem &) {});
        QVERIFY(showWindow(view, QSize(width, 600)));
        QTRY_COMPARE(int(view.shownLayout()), layout);
        if (layout == int(InventoryItemsView::Layout::twoColumns)) {
            auto *first = view.findChild<InventoryItemCard *>(QStringLiteral("inventory-card-low-days"));
            auto *second = view.findChild<InventoryItemCard *>(QStringLiteral("inventory-card-low-plain"));
            // Equal heights within the view show that the first two items share a row instead of
            // being stacked.
            QTRY_VERIFY(first->mapTo(&view, QPoint()).y() == second->mapTo(&view, QPoint()).y());
            // Each card takes half of what is left after 14 pixels. For a view 899 wide that is
            // 885 / 2 = 442 in whole numbers, so 440 to 444 passes.
            QVERIFY(qAbs(first->width() - (view.width() - 14) / 2) <= 2);
        }
        if (layout != int(InventoryItemsView::Layout::table)) {
            // The stock and unit are shown whole; the name gives way.
            auto *stock = view.findChild<QLabel *>(QStringLiteral("stock-quantity-fine"));
            QTRY_VERIFY(stock->width() >= stock->sizeHint().width());
            // The 1234.5 of the "fine" item in English form, with the unit in the same label. In
            // the table the label of the same name holds the number alone.
            QCOMPARE(stock->text(), QStringLiteral("1,234.5 kg"));
        }
    }

    void ownSearchBoxBelow900WindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ownBox");
        // Here the width of the window decides, not that of the list, so the border is tested
        // through a full screen.
        QTest::newRow("899") << 899 << true;
        QTest::newRow("900") << 900 << false;
    }
    void ownSearchBoxBelow900WindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, ownBox);
        start(itemsReply(mixedItems), QSize(width, 700));
        QTRY_COMPARE(screen->list()->searchField()->isVisible(), ownBox);
    }

    // The page's own box and the header's share one text: what the header
    // box typed on a wide window shows in the own box once it narrows.
    void ownSearchBoxShowsTheSharedText()
    {
        start(itemsReply(mixedItems), QSize(1100, 700));
        QVERIFY(waitItems());
        // Sets the shared text directly, in place of typing into the header's box. The text has no
        // accents, yet it must leave exactly one item, "Cà phê hạt".
        net->container->notifier(inventoryTestSearch).set(QStringLiteral("ca phe"));
        QTRY_COMPARE(items()->shownItems().size(), 1);
        window->resize(800, 700);
        QTRY_VERIFY(screen->list()->searchField()->isVisible());
        QCOMPARE(screen->list()->searchField()->text(), QStringLiteral("ca phe"));
        // The filter must survive the resize, not just the text in the box.
        QCOMPARE(items()->shownItems().size(), 1);
    }

    // The chip and days line of the table, the second line of the cards.
    void statusFaces_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tableChip");
        QTest::addColumn<QString>("daysLine");
        QTest::addColumn<QString>("cardLine");
        // The one row with a days line: it is low and has days_left 3. The card joins the same two
        // facts in a single line.
        QTest::newRow("low with days") << "low-days" << "Low stock" << "~3 days left" << "Low stock · ~3 days left";
        // Low without a days value: the card falls back to the minimum quantity, the 4 kg of the
        // row.
        QTest::newRow("low without days") << "low-plain" << "Low stock" << "<none>" << "Low · threshold 4 kg";
        // This item has days_left 6 and the ordinary one has 30, yet neither shows days; the
        // estimate appears only for low stock.
        QTest::newRow("out") << "out" << "Out of stock" << "<none>" << "Out of stock";
        QTest::newRow("overstock") << "over" << "Overstocked" << "<none>" << "Overstocked";
        QTest::newRow("ordinary") << "fine" << "Stable" << "<none>" << "In good supply";
    }
    void statusFaces()
    {
        QFETCH(QString, id);
        QFETCH(QString, tableChip);
        QFETCH(QString, daysLine);
        QFETCH(QString, cardLine);
        start(itemsReply(mixedItems), QSize(1100, 700));
        QVERIFY(waitItems());
        QTRY_COMPARE(int(items()->shownLayout()), int(InventoryItemsView::Layout::table));
        QCOMPARE(textOf(items()->findChild<QWidget *>(QStringLiteral("stock-status-") + id)), tableChip);
        QCOMPARE(textOf(items()->findChild<QWidget *>(QStringLiteral("stock-days-") + id)), daysLine);
        // Narrowing the window swaps the table for cards. The status widget keeps its object name
        // but is a different widget, so it is looked up again after the change.
        window->resize(700, 700);
        QTRY_COMPARE(int(items()->shownLayout()), int(InventoryItemsView::Layout::twoColumns));
        QTRY_COMPARE(textOf(items()->findChild<QWidget *>(QStringLiteral("stock-status-") + id)), cardLine);
        auto *card = items()->findChild<InventoryItemCard *>(QStringLiteral("inventory-card-") + id);
        // Out of stock counts as low for the card's marking; overstocked and ordinary items must
        // not be marked.
        QCOMPARE(card->isMarkedLow(), tableChip == u"Low stock" || tableChip == u"Out of stock");
    }

    void quantitiesFollowTheLanguage()
    {
        start(itemsReply(mixedItems), QSize(1100, 700), QStringLiteral("vi"));
        QVERIFY(waitItems());
        // Vietnamese swaps the separators: a dot groups the thousands and a comma starts the
        // decimals, so 1234.5 reads "1.234,5".
        QTRY_COMPARE(textOf(items()->findChild<QWidget *>(QStringLiteral("stock-quantity-fine"))), QStringLiteral("1.234,5"));
        QCOMPARE(textOf(screen->lowChip()), QStringLiteral("3 sắp hết"));
    }

    void lowCountChip_data()
    {
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QString>("chip");
        // Three of the five items count: the two low ones and the one that is out. The overstocked
        // and ordinary ones do not.
        QTest::newRow("three low") << mixedItems << "3 low";
        // Nine in stock against a minimum of one, with no level sent, is not low, so there is no
        // chip at all instead of one that says zero.
        QTest::newRow("none low") << QJsonArray{itemJson("a", "A", 9, 1)} << "<none>";
        QTest::newRow("empty store") << QJsonArray{} << "<none>";
    }
    void lowCountChip()
    {
        QFETCH(QJsonArray, list);
        QFETCH(QString, chip);
        start(itemsReply(list));
        QVERIFY(waitItems());
        QTRY_COMPARE(textOf(screen->lowChip()), chip);
    }

    void searchFoldsAndHasItsOwnEmptyFace()
    {
        // At 800 the page shows its own search box, which the key presses below need.
        start(itemsReply(mixedItems), QSize(800, 700));
        QVERIFY(waitItems());
        QTest::keyClicks(screen->list()->searchField()->field()->lineEdit(), QStringLiteral("ca phe"));
        QTRY_COMPARE(net->container->read(inventoryTestSearch), QStringLiteral("ca phe"));
        QTRY_COMPARE(items()->shownItems().size(), 1);
        QCOMPARE(items()->shownItems().first().id, QStringLiteral("fine"));
        // These keys are added to the text already there, giving "ca phexyz", which matches
        // nothing.
        QTest::keyClicks(screen->list()->searchField()->field()->lineEdit(), QStringLiteral("xyz"));
        // A search without hits has its own layout, apart from the one for a store that has no
        // items.
        QTRY_COMPARE(int(items()->shownLayout()), int(InventoryItemsView::Layout::noResults));
        auto *empty = items()->findChild<EmptyState *>();
        QVERIFY(empty);
        QCOMPARE(empty->messageLabel()->text(), QStringLiteral("No results found"));
    }

    void emptyStoreFace()
    {
        start(itemsReply({}));
        QVERIFY(waitItems());
        QCOMPARE(int(items()->shownLayout()), int(InventoryItemsView::Layout::empty));
        QCOMPARE(items()->findChild<EmptyState *>()->messageLabel()->text(), QStringLiteral("No inventory items yet"));
        // Both buttons stay usable in an empty store; there, restocking leads to the new
        // ingredient dialog, as restockOnEmptyOrFailedList() checks.
        QVERIFY(static_cast<PressScaleButton *>(screen->addButton())->isPressEnabled());
        QVERIFY(static_cast<PressScaleButton *>(screen->restockButton())->isPressEnabled());
    }

    void failedLoadOffersRetry()
    {
        start(Reply::error(403, QStringLiteral("FORBIDDEN")));
        QTRY_VERIFY(screen->list()->view()->face() && screen->list()->view()->face()->objectName() == u"failedFace");
        auto *panel = qobject_cast<StatusMessagePanel *>(screen->list()->view()->face());
        QCOMPARE(panel->messageLabel()->text(), QStringLiteral("Something went wrong"));
        // The good answer has to replace the refusal before the button is pressed, or the retry
        // would fail as well.
        net->server.on(QStringLiteral("GET"), inventoryScreenItemsPath, itemsReply(mixedItems));
        click(panel->actionButton());
        QVERIFY(waitItems());
        // One request for the refused load and one for the button. A client that repeated a 403 by
        // itself would make this more than two.
        QCOMPARE(net->server.requestsTo(QStringLiteral("GET"), inventoryScreenItemsPath).size(), 2);
    }

    void narrowHeaderHasRoundButtons()
    {
        start(itemsReply(mixedItems), QSize(560, 700));
        QTRY_VERIFY(screen->showsRoundButtons());
        // The round buttons are known by their tooltips, so a narrow header still tells what each
        // one does.
        QCOMPARE(screen->restockButton()->toolTip(), QStringLiteral("Restock"));
        QCOMPARE(screen->addButton()->toolTip(), QStringLiteral("Add item"));
        window->resize(800, 700);
        QTRY_VERIFY(!screen->showsRoundButtons());
    }

    // A row opens the adjustment; a failure keeps the dialog and the id, a
    // second Apply sends the same id and its success closes the dialog.
    void adjustKeepsTheIdUntilSuccess()
    {
        start(itemsReply(mixedItems));
        QVERIFY(waitItems());
        const QString path = QStringLiteral("/inventory/items/fine/adjust");
        // The queued answer is used up by the first POST, and later ones get the standing answer
        // below. Closing the connection without an answer leaves the client unable to tell whether
        // the stock moved, which is why the id must be kept.
        net->server.enqueue(QStringLiteral("POST"), path, {Reply::failure(standin::Fault::closeWithoutAnswer)});
        net->server.on(QStringLiteral("POST"), path, Reply::json(QJsonObject{}));
        click(listed(QStringLiteral("inventory-row-fine")));
        QTRY_VERIFY(topDialog());
        QCOMPARE(qobject_cast<AppDialog *>(topDialog()->card())->titleLabel()->text(),
                 QStringLiteral("Adjust stock — Cà phê hạt (kg)"));
        auto *apply = inOpenDialogs<AccentButton>(QStringLiteral("stock-apply"));
        auto *quantity = inOpenDialogs<AppTextField>(QStringLiteral("stock-quantity"));
        QVERIFY(apply->isPressEnabled());
        // Zero is no valid movement, so Apply must be disabled until a positive quantity is typed.
        typeInto(quantity, QStringLiteral("0"));
        QVERIFY(!apply->isPressEnabled());
        typeInto(quantity, QStringLiteral("1,5"));
        // In English the comma is not accepted as a decimal sign: the key is dropped and the
        // digits close up to "15".
        QCOMPARE(quantity->text(), QStringLiteral("15"));
        typeInto(quantity, QStringLiteral("1.5"));
        QVERIFY(apply->isPressEnabled());
        auto *combo = inOpenDialogs<AppComboBox>(QStringLiteral("stock-type-select"));
        combo->comboBox()->setFocus();
        // One step down from the initial choice must land on the export type, which the sent body
        // is checked for below.
        QTest::keyClick(combo->comboBox(), Qt::Key_Down);
        QCOMPARE(combo->selected().toString(), stockMovementExport);
        click(apply);
        // The second click comes while the first request is under way and must send nothing; the
        // count of one below proves it.
        click(apply);
        QVERIFY(closeResultDialog());
        QCOMPARE(posts(path).size(), 1);
        // Closing the failure message must leave the stock dialog beneath it open, with Apply
        // enabled again for the second try.
        QVERIFY(inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        QTRY_VERIFY(apply->isPressEnabled());
        click(apply);
        QTRY_COMPARE(posts(path).size(), 2);
        QTRY_VERIFY(!inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        // The repeated request was answered as the first: the move was
        // recorded, and the owner is told so.
        const QString recorded = QStringLiteral("The stock move was recorded. The stock moved once.");
        QTRY_VERIFY(openDialogShows(recorded));
        // Moves the fixture's clock instead of waiting: two seconds must be enough for the message
        // to close by itself.
        net->clock.advance(std::chrono::seconds(2));
        QTRY_VERIFY(openDialogRoutes().isEmpty());
        const QJsonObject first = posts(path).at(0).json.toObject();
        const QJsonObject second = posts(path).at(1).json.toObject();
        QCOMPARE(first.value(QStringLiteral("type")).toString(), stockMovementExport);
        QCOMPARE(first.value(QStringLiteral("quantity")).toDouble(), 1.5);
        QVERIFY(!first.value(QStringLiteral("client_request_id")).toString().isEmpty());
        QCOMPARE(second.value(QStringLiteral("client_request_id")), first.value(QStringLiteral("client_request_id")));
        // A new opening has a new id.
        click(listed(QStringLiteral("inventory-row-fine")));
        QTRY_VERIFY(inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        // Nothing is typed this time, so the dialog's starting values must already be valid enough
        // to send.
        click(inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        QTRY_COMPARE(posts(path).size(), 3);
        QVERIFY(posts(path).at(2).json.toObject().value(QStringLiteral("client_request_id"))
                != first.value(QStringLiteral("client_request_id")));
        // A first answer is no repeat: the dialog just closes.
        QTRY_VERIFY(!inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        // Lets work that is still queued run first, so that a message arriving late would be
        // caught by the check below.
        runPostedWork();
        QVERIFY(!openDialogShows(recorded));
    }

    void restockWaitsAndSendsToTheChosenItem()
    {
        start(itemsReply(mixedItems), QSize(1100, 700), QStringLiteral("en"), true);
        // The list request has reached the server and its answer is held, so the click below
        // surely falls into the loading time.
        QTRY_COMPARE_WITH_TIMEOUT(net->server.answersHeld(), 1, settleTimeoutMs);
        click(screen->restockButton());
        runPostedWork();
        // The press is remembered, not lost: no dialog opens without items to choose from, and it
        // opens once the answer is let go.
        QVERIFY(!topDialog());
        net->server.releaseHeldAnswers();
        QTRY_VERIFY(topDialog());
        QCOMPARE(qobject_cast<AppDialog *>(topDialog()->card())->titleLabel()->text(), QStringLiteral("Restock"));
        auto *select = inOpenDialogs<AppComboBox>(QStringLiteral("stock-item-select"));
        QCOMPARE(select->selected().toString(), QStringLiteral("low-days"));
        select->comboBox()->setFocus();
        // The dialog starts on "low-days", and one step down selects "low-plain", the item named
        // in the path below.
        QTest::keyClick(select->comboBox(), Qt::Key_Down);
        const QString path = QStringLiteral("/inventory/items/low-plain/adjust");
        net->server.on(QStringLiteral("POST"), path, Reply::json(QJsonObject{}));
        // The first Apply's answer is held back: whatever a second Apply
        // sent is on the stand-in before it is let go.
        net->server.holdAnswers(path);
        auto *apply = inOpenDialogs<AccentButton>(QStringLiteral("stock-apply"));
        click(apply);
        click(apply);
        QTRY_COMPARE_WITH_TIMEOUT(net->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(roundTrip(*net));
        QCOMPARE(posts(path).size(), 1);
        net->server.releaseHeldAnswers();
        QTRY_VERIFY(!inOpenDialogs<AccentButton>(QStringLiteral("stock-apply")));
        QCOMPARE(posts(path).size(), 1);
        // Compares the raw body, so the order of the keys counts too. The cut after 32 characters
        // falls inside the key that follows the quantity, so nothing beyond it is checked.
        QCOMPARE(QString::fromUtf8(posts(path).first().body).left(32), QStringLiteral("{\"type\":\"IMPORT\",\"quantity\":1,\"n"));
    }

    // A stock write under way is the app's, not its dialog's: the dialog
    // closed while the write is out (and the page left and opened again)
    // leaves it running, and the next opening holds its button until it
    // has answered, so the stock moves once, and one ingredient is added.
    void aWriteOutHoldsTheNextOpening_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("leavePage");
        QTest::newRow("stock move, dialog cancelled") << QStringLiteral("move") << false;
        QTest::newRow("stock move, page left and opened again") << QStringLiteral("move") << true;
        QTest::newRow("restock, page left and opened again") << QStringLiteral("restock") << true;
        QTest::newRow("new ingredient, dialog cancelled") << QStringLiteral("ingredient") << false;
        QTest::newRow("new ingredient, page left and opened again") << QStringLiteral("ingredient") << true;
    }
    void aWriteOutHoldsTheNextOpening()
    {
        QFETCH(QString, write);
        QFETCH(bool, leavePage);
        start(itemsReply(mixedItems));
        QVERIFY(waitItems());
        const bool ingredient = write == u"ingredient";
        // A restock starts on "low-days", so it posts to the same path as a move opened from that
        // item's row.
        const QString path = ingredient ? inventoryScreenItemsPath : QStringLiteral("/inventory/items/low-days/adjust");
        const QString button = ingredient ? QStringLiteral("ingredient-add") : QStringLiteral("stock-apply");
        const QString cancel = ingredient ? QStringLiteral("ingredient-cancel") : QStringLiteral("stock-cancel");
        net->server.on(QStringLiteral("POST"), path, Reply::json(QJsonObject{}, ingredient ? 201 : 200));
        const auto openDialog = [&] {
            if (ingredient)
                click(screen->addButton());
            else if (write == u"restock")
                click(screen->restockButton());
            else
                click(listed(QStringLiteral("inventory-row-low-days")));
            QTRY_VERIFY(inOpenDialogs<AccentButton>(button));
            // A new ingredient without a name is refused before anything is sent, so each opening
            // needs one typed in.
            if (ingredient)
                typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-name")), QStringLiteral("Bot ngot"));
        };
        net->server.holdAnswers(path);
        openDialog();
        click(inOpenDialogs<AccentButton>(button));
        QTRY_COMPARE_WITH_TIMEOUT(net->server.answersHeld(), 1, settleTimeoutMs);
        // Cancels while the server still holds the answer, so the write outlives the dialog that
        // began it.
        click(inOpenDialogs<SecondaryButton>(cancel));
        QTRY_VERIFY(!inOpenDialogs(button));
        if (leavePage) {
            // Builds a new screen over the same container. What the page knows of the write under
            // way must therefore live outside the screen.
            openScreen();
            QVERIFY(waitItems());
        }
        openDialog();
        auto *again = inOpenDialogs<AccentButton>(button);
        click(again);
        click(again);
        // Gives a wrongly sent second request time to reach the server before the requests are
        // counted.
        QVERIFY(roundTrip(*net));
        QCOMPARE(posts(path).size(), 1);
        QVERIFY(!again->isPressEnabled());
        // The first write's answer frees the button of the opening shown.
        net->server.releaseHeldAnswers();
        QTRY_VERIFY(again->isPressEnabled());
        QCOMPARE(posts(path).size(), 1);
        // The closed dialog's write ended well, so no failure message may turn up over the new
        // opening.
        QVERIFY(!resultRoute());
    }

    void restockOnEmptyOrFailedList_data()
    {
        QTest::addColumn<Reply>("list");
        QTest::addColumn<QString>("shown");
        QTest::newRow("loaded empty: new ingredient") << itemsReply({}) << "New ingredient";
        QTest::newRow("failed: the failure with a retry") << Reply::error(400, QStringLiteral("BAD")) << "Failed";
    }
    void restockOnEmptyOrFailedList()
    {
        QFETCH(Reply, list);
        QFETCH(QString, shown);
        start(list);
        // The load must have ended, retries included, before the press, so that the button meets
        // an empty or failed list and not a loading one.
        settle();
        click(screen->restockButton());
        QTRY_VERIFY(topDialog());
        if (shown == u"Failed") {
            QTRY_VERIFY(resultRoute());
            QVERIFY(openDialogShows(QStringLiteral("Failed")));
            QVERIFY(!inOpenDialogs(QStringLiteral("new-ingredient-dialog")));
            // Retry reloads and, once the list is there, opens the restock.
            net->server.on(QStringLiteral("GET"), inventoryScreenItemsPath, itemsReply(mixedItems));
            QTRY_VERIFY(resultRoute());
            // The accent button of the failure dialog is its retry; "Close" is a secondary button
            // and is left alone.
            for (auto *button : resultRoute()->card()->findChildren<AccentButton *>())
                button->pressAndRun();
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("stock-item-select")));
        } else {
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("new-ingredient-dialog")));
        }
    }

    void newIngredientChecksAndSends()
    {
        start(itemsReply({}));
        QVERIFY(waitItems());
        net->server.on(QStringLiteral("POST"), inventoryScreenItemsPath, Reply::json(QJsonObject{}, 201));
        click(screen->addButton());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("ingredient-add")));
        auto *add = inOpenDialogs<AccentButton>(QStringLiteral("ingredient-add"));
        auto *error = inOpenDialogs<QLabel>(QStringLiteral("ingredient-error"));
        // Spaces alone count as no name, because the name is trimmed before it is checked.
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-name")), QStringLiteral("   "));
        click(add);
        QCOMPARE(error->text(), QStringLiteral("Name is required"));
        // One character more than the 255 allowed.
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-name")), QString(256, u'a'));
        click(add);
        QVERIFY(error->text().startsWith(QStringLiteral("Too long: at most 255")));
        // Both refusals happen in the dialog, so no request may have been made so far.
        QCOMPARE(posts(inventoryScreenItemsPath).size(), 0);
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-name")), QStringLiteral(" Bot ngot "));
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-unit")), QStringLiteral("  "));
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-current")), QString());
        typeInto(inOpenDialogs<AppTextField>(QStringLiteral("ingredient-minimum")), QStringLiteral("2.5"));
        click(add);
        QTRY_COMPARE(posts(inventoryScreenItemsPath).size(), 1);
        // Shows how each field is tidied: the name loses its outer spaces, a blank unit becomes an
        // empty string, an empty current quantity becomes 0, and 2.5 is sent as typed. The text
        // compare fixes the key order as well.
        QCOMPARE(QString::fromUtf8(posts(inventoryScreenItemsPath).first().body),
                 QStringLiteral(R"({"name":"Bot ngot","unit":"","current_quantity":0,"min_quantity":2.5})"));
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("ingredient-add")));
        // The list reloads after the write.
        QTRY_VERIFY(net->server.requestsTo(QStringLiteral("GET"), inventoryScreenItemsPath).size() >= 2);
    }

    void leavingClearsTheSharedSearch()
    {
        start(itemsReply(mixedItems));
        net->container->notifier(inventoryTestSearch).set(QStringLiteral("sữa"));
        // Deleting the screen stands for leaving the page. The container lives on, so the text
        // would otherwise still filter the next visit.
        delete screen.data();
        QTRY_COMPARE(net->container->read(inventoryTestSearch), QString());
    }
};

// Registers the class with the test runner. The moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QUOVEN_TEST(InventoryScreenTest)
#include "InventoryScreenTest.moc"
