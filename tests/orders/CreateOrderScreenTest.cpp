#include "core/net/NetTestKit.h"
#include "menu/MenuCacheKeys.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OfflineMenuCache.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderQueue.h"
#include "orders/OrderCart.h"
#include "orders/OrderSubmission.h"
#include "orders/ui/CounterOrderSubmit.h"
#include "orders/ui/CreateOrderScreen.h"
#include "orders/ui/ItemOptionsDialog.h"
#include "support/TestRegistry.h"
#include "ui/router/PageRetext.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleMenuArea.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/OptionChoiceRow.h"
#include "ui/QuantityStepper.h"
#include "ui/IconTextButton.h"
#include "ui/AppTextField.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

namespace {

void counterClick(QWidget *widget)
{
    // A failed QVERIFY leaves this helper but not the test that called it. A null widget is
    // therefore recorded as a failure instead of being dereferenced, and the calling test goes on
    // to its next line.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The message of the result dialog that is up, "" when none is.
QString counterResultMessage()
{
    if (QLabel *label = inOpenDialogs<QLabel>(QStringLiteral("resultMessage")))
        return label->text();
    // A null QString compares equal to an empty one, so a caller may check for "no result dialog"
    // against QString(). A dialog whose label is empty would look the same from here.
    return {};
}

// Closes the result dialog with its own button.
void counterCloseResult()
{
    QWidget *card = inOpenDialogs(QStringLiteral("resultDialog"));
    QVERIFY(card);
    // The click goes to the first ContentButton found under the card, so the helper suits result
    // dialogs where that button closes them.
    const QList<ContentButton *> buttons = card->findChildren<ContentButton *>();
    QVERIFY(!buttons.isEmpty());
    counterClick(buttons.first());
    // Waiting until the dialog is gone lets callers check at once what should follow the close,
    // such as the move to the order list.
    QTRY_VERIFY(!inOpenDialogs(QStringLiteral("resultDialog")));
}

// Finds the first active dish with or without option groups and returns null when the sample menu
// has none. The pointer refers to an entry of the list sampleMenuDishes() hands out, not to a
// copy.
const standin::SampleMenuDishEntry *counterDish(bool withGroups)
{
    for (const standin::SampleMenuDishEntry &dish : standin::sampleMenuDishes()) {
        // The != acts as a match test: for withGroups true, a dish with groups gives false != true
        // and is taken, and one without gives true != true and is passed over. For withGroups
        // false it is the other way round.
        if (dish.active && dish.groups.isEmpty() != withGroups)
            return &dish;
    }
    return nullptr;
}

// Different dishes without option groups, so none opens a dialog.
QList<const standin::SampleMenuDishEntry *> counterPlainDishes(qsizetype count = 2)
{
    // The result may be shorter than count when the menu has too few such dishes, which is why
    // callers compare its size before using at(). The first entry is the dish counterDish(false)
    // returns, since both walk the same list with the same conditions.
    QList<const standin::SampleMenuDishEntry *> dishes;
    for (const standin::SampleMenuDishEntry &dish : standin::sampleMenuDishes()) {
        if (dish.active && dish.groups.isEmpty() && dishes.size() < count)
            dishes.append(&dish);
    }
    return dishes;
}

// The line a plain dish makes: quantity as given, no options, no note.
CartLine counterPlainLine(const standin::SampleMenuDishEntry &dish, int quantity)
{
    // Tests compare whole lines against this one, so a wrong name, price, option or note fails
    // them as surely as a wrong quantity.
    return CartLine{dish.id, dish.name, dish.price, quantity, {}, QString()};
}

// Builds the full question of the offer to save on the device. The total must already be formatted
// by formatMoney, so a comparison with the dialog's label checks both the wording and the amount.
QString counterOfferText(const QString &total)
{
    return QStringLiteral("Lưu đơn này trên máy và thu TIỀN MẶT ") + total
        + QStringLiteral("? Đơn sẽ tự gửi về máy chủ khi có kết nối.");
}

// Makes one option group in the server's JSON form, with options o0 to o3. Their price deltas are
// 0, 1000.5, 2001 and 3001.5; the halves show up in a total if the sum is kept as a double, for
// example 30000 + 0 + 1000.5 + 2001 = 33001.5.
QJsonObject counterGroupJson(bool required, int minSelect, int maxSelect)
{
    QJsonArray options;
    for (int i = 0; i < 4; ++i)
        options.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("o%1").arg(i)},
                                   {QStringLiteral("name"), QStringLiteral("Tuỳ chọn %1").arg(i)},
                                   {QStringLiteral("price_delta"), i * 1000.5}});
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("g")},     {QStringLiteral("name"), QStringLiteral("Nhóm")},
                       {QStringLiteral("required"), required},          {QStringLiteral("min_select"), minSelect},
                       {QStringLiteral("max_select"), maxSelect},       {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                       {QStringLiteral("options"), options}};
}

}  // namespace

// The create-order page and its submission, driven with real events over
// the stand-in's sample store, with the device queue and menu copy in a
// temporary folder.
class CreateOrderScreenTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it has to be created after f and destroyed before it.
    std::unique_ptr<SampleStore> store;
    // Owns the page shown in it. Replacing or resetting it destroys the page, while the cart lives
    // on in the container.
    std::unique_ptr<QWidget> window;
    // Counts how often a page asked to move to the order list. The callback only adds to this
    // number, so the page itself stays in place in the tests.
    int ordersVisits = 0;

    // Shows a new page in a new window and returns a pointer that the window owns. The default
    // width gives the wide layout with the cart panel; 700 gives the narrow one with the bottom
    // bar. It needs init() to have run, because the page takes a reference to the container.
    CreateOrderScreen *showScreen(int width = 1200)
    {
        // Assigning here destroys the window of an earlier call together with its page, so
        // pointers from that call must not be used afterwards.
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        CreateOrderScreen::Settings settings;
        settings.goToOrders = [this] { ++ordersVisits; };
        // The page is created without a parent; adding it to the layout below makes the window its
        // parent and owner.
        auto *screen = new CreateOrderScreen(*f->container, settings);
        box->addWidget(screen);
        // A window that is not exposed only gives a warning, and the test goes on with the page it
        // has.
        if (!showWindow(*window, QSize(width, 800)))
            qWarning("window not exposed");
        return screen;
    }

    // Another counter page in the window the first one was shown in, as the
    // router builds one on each visit.
    CreateOrderScreen *openPageAgain()
    {
        CreateOrderScreen::Settings settings;
        settings.goToOrders = [this] { ++ordersVisits; };
        auto *screen = new CreateOrderScreen(*f->container, settings);
        window->layout()->addWidget(screen);
        // A widget added to a window that is already visible stays hidden until it is shown
        // explicitly.
        screen->show();
        return screen;
    }

    // Waits up to 20 seconds for the dish's card, since cards appear after the menu has loaded.
    // Null comes back after the warning, and counterClick() or the caller's QVERIFY turns that
    // into a failure.
    PressScaleButton *card(CreateOrderScreen *screen, const QString &itemId)
    {
        PressScaleButton *found = nullptr;
        // The lambda looks the card up anew on each poll and stores the result in found, so the
        // pointer returned is the one from the last lookup.
        if (!QTest::qWaitFor(
                [&] { return (found = screen->findChild<PressScaleButton *>(QStringLiteral("menu-item-") + itemId)); }, 20000))
            qWarning("no card for %s", qPrintable(itemId));
        return found;
    }

    // Returns the cart as a value, so a list kept before an action can be compared with the cart
    // after it.
    QList<CartLine> cart() { return f->container->read(orderCartProvider); }
    OfflineOrderQueue &queue() { return f->container->notifier(offlineOrderQueueProvider); }
    QString ordersPath() const { return QStringLiteral("/stores/") + SampleStore::storeId() + QStringLiteral("/orders"); }
    // Collects the bodies of the order POSTs recorded so far, in order. Attempts answered with an
    // error are included, as are those whose answer is held or lost, so the size counts attempts
    // and not orders made. Uploads from the device queue go to another path and are not among
    // them.
    QList<QJsonObject> sentBodies()
    {
        QList<QJsonObject> bodies;
        for (const standin::RecordedRequest &r : f->server.requestsTo(QStringLiteral("POST"), ordersPath()))
            bodies << r.jsonObject();
        return bodies;
    }
    // Counts the store's orders made under one client key: 1 means the sale exists once, 2 would
    // mean it was made twice. The key must not be empty, because an order without the field reads
    // as "" and would be counted.
    int ordersWithKey(const QString &key)
    {
        int count = 0;
        for (const QJsonObject &o : standin::sampleOrdersOf(*store)->orders)
            count += o.value(QStringLiteral("client_order_id")).toString() == key ? 1 : 0;
        return count;
    }

    // Waits until the page's warm-up has stored these dishes' options on
    // the device, so that their adds can be answered without the server.
    bool optionsStored(const QList<const standin::SampleMenuDishEntry *> &dishes)
    {
        // Polls the cache for each dish's own options entry and answers false if one is still
        // missing when the time runs out. Callers must wrap it in QVERIFY for that to stop the
        // test.
        const std::shared_ptr<OfflineMenuCache> cache = f->container->read(offlineMenuCacheProvider);
        return QTest::qWaitFor([&] {
            for (const standin::SampleMenuDishEntry *dish : dishes)
                if (!cache->hasOfflineMenuCache(SampleStore::storeId(), itemOptionsCacheKey(dish->id)))
                    return false;
            return true;
        }, settleTimeoutMs);
    }

    // The page with the first of two plain dishes in the cart, once both
    // dishes' options are on the device.
    void openWithOnePlainDish(CreateOrderScreen *&screen, QList<const standin::SampleMenuDishEntry *> &dishes)
    {
        // Results go out through the two references, since QCOMPARE and QVERIFY need a function
        // returning void. A failure returns from this helper alone and may leave screen null, so
        // callers check currentTestFailed() before going on.
        dishes = counterPlainDishes();
        QCOMPARE(dishes.size(), 2);
        screen = showScreen();
        QVERIFY(optionsStored(dishes));
        counterClick(card(screen, dishes.at(0)->id));
        QTRY_COMPARE(cart().size(), 1);
    }

    // A dish without options in the cart, added by a tap on its card.
    void addPlainDish(CreateOrderScreen *screen)
    {
        // Taps the same first plain dish as counterDish(false), so a test can look its price up
        // again through that call. Success is one more line in the cart than before the tap.
        const standin::SampleMenuDishEntry *dish = counterDish(false);
        QVERIFY(dish);
        const qsizetype before = cart().size();
        counterClick(card(screen, dish->id));
        QTRY_COMPARE(cart().size(), before + 1);
    }

private Q_SLOTS:
    void init()
    {
        // Keeps dialogs and page changes from taking animation time, so a test need not wait for
        // them to play.
        overrideAnimationsDisabled(true);
        const QString folder = dir.path();
        // One file object is captured by the override and handed out each time the provider is
        // built. The queue sits under "queue" and the menu copy under "menu", so a test can damage
        // or remove one without touching the other.
        auto file = std::make_shared<OfflineOrderFile>(folder + QStringLiteral("/queue"));
        f = std::make_unique<NetFixture>(QList<ProviderOverride>{
            overrideProvider(offlineMenuCacheProvider,
                             [folder](Ref &) {
                                 return std::make_shared<OfflineMenuCache>([folder] { return folder + QStringLiteral("/menu"); });
                             }),
            overrideProvider(offlineQueueStorageProvider, [file](Ref &) { return file; })});
        // The sample store checks sale times against the real clock.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // The password is of no consequence to the flow here: the tokens are issued directly by
        // the store below instead of going through a sign-in page.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner(QStringLiteral("acc-owner-1"), SampleStore::storeId());
        // This name comes back as sellerName in the record of a sale saved on the device, which
        // unreachableOffersTheDeviceSave() checks.
        user.fullName = QStringLiteral("Chủ Quán Mẫu");
        f->signIn(user);
        ordersVisits = 0;
    }
    void cleanup()
    {
        // Dialogs go first, then the window with its page, then the store, then the fixture.
        // Destroying f earlier would leave pages and the store holding references to a container
        // and a server that no longer exist.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        // The QTemporaryDir object is shared by the tests of the class, so its folder is emptied
        // by removing it and making it again under the same path. Left in place, a queue or menu
        // copy from one test would be read by the next.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        // Lets events still queued by the teardown run now, before the next test starts.
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Takes one sale from an empty cart to the order list. A plain dish and a dish with options go
    // in, the plain one is taken out again, and the request is checked to carry just the remaining
    // line with its options, note and key.
    void buildsTheCartAndSendsOneOrder()
    {
        // At 1200 wide the cart panel is shown and the bottom bar is not;
        // narrowPageShowsTheBarOnly() checks the reverse. Sending is disabled while the cart is
        // empty.
        CreateOrderScreen *screen = showScreen();
        QVERIFY(screen->isWide());
        QVERIFY(screen->cartPanel()->isVisible());
        QVERIFY(!screen->bottomBar()->isVisible());
        QVERIFY(!screen->submitButton()->isPressEnabled());
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("cart-empty")));

        // A dish without groups goes straight in, no dialog.
        addPlainDish(screen);
        QVERIFY(!inOpenDialogs(QStringLiteral("item-options-dialog")));
        QCOMPARE(cart().at(0).quantity, 1);

        // A coffee asks for its required groups.
        const standin::SampleMenuDishEntry *coffee = counterDish(true);
        QVERIFY(coffee);
        counterClick(card(screen, coffee->id));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("item-options-dialog")));
        auto *add = inOpenDialogs<AccentButton>(QStringLiteral("item-options-add"));
        QVERIFY(add);
        QVERIFY(!add->isPressEnabled());
        double delta = 0;
        QStringList chosen;
        // Chooses the last option of each required group and leaves the others alone, which is
        // enough to enable the add button. The deltas and ids are collected for the price and the
        // options compared further down.
        for (const standin::SampleMenuGroupEntry &group : coffee->groups) {
            if (!group.required)
                continue;
            const standin::SampleMenuOptionEntry &option = group.options.last();
            counterClick(inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-") + option.id));
            delta += option.priceDelta;
            chosen << option.id;
        }
        QVERIFY(add->isPressEnabled());
        auto *stepper = inOpenDialogs<QuantityStepper>(QStringLiteral("item-options-quantity"));
        QVERIFY(stepper);
        counterClick(stepper->minusButton());
        QCOMPARE(stepper->value(), 1);  // never below 1
        counterClick(stepper->plusButton());
        QCOMPARE(stepper->value(), 2);
        // The quantity multiplies the dish and its options together. With a base price of 30000
        // and deltas adding up to 5000, two portions come to (30000 + 5000) * 2 = 70000.
        const double linePrice = (double(coffee->price) + delta) * 2;
        QCOMPARE(add->text(), QStringLiteral("Thêm · ") + formatMoney(linePrice));
        auto *note = inOpenDialogs<AppTextField>(QStringLiteral("item-options-note"));
        QVERIFY(note && note->lineEdit());
        // The note is typed with spaces around it; the cart line and the request below must both
        // hold "no sugar" without them.
        QTest::keyClicks(note->lineEdit(), QStringLiteral("  no sugar "));
        counterClick(add);
        QTRY_COMPARE(cart().size(), 2);
        QCOMPARE(cart().at(1).quantity, 2);
        QCOMPARE(cart().at(1).note, QStringLiteral("no sugar"));
        QCOMPARE(cart().at(1).options.size(), chosen.size());
        // The number on the button counts portions, not lines: one plain dish and two coffees give
        // 3 from two lines.
        QTRY_COMPARE(screen->submitButton()->text(), QStringLiteral("Tạo đơn · 3"));
        auto *total = screen->findChild<QLabel *>(QStringLiteral("cart-total"));
        QCOMPARE(total->text(), formatMoney(double(counterDish(false)->price) + linePrice));

        // The first line's minus at quantity 1 takes it out.
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("cart-line-1")));
        auto *firstStepper = screen->findChild<QWidget *>(QStringLiteral("cart-line-0"))
                                 ->findChild<QuantityStepper *>(QStringLiteral("cart-line-stepper"));
        counterClick(firstStepper->minusButton());
        QTRY_COMPARE(cart().size(), 1);

        counterClick(screen->submitButton());
        // The result dialog opens after the answer has come back, so the checks on the request and
        // on the store below see a finished exchange.
        QTRY_VERIFY(!counterResultMessage().isEmpty());
        QCOMPARE(counterResultMessage(), QStringLiteral("Đã tạo đơn"));
        const QList<QJsonObject> bodies = sentBodies();
        QCOMPARE(bodies.size(), 1);
        // The key must not be empty before it goes to ordersWithKey(), where an empty one would
        // match orders that carry no key.
        const QString key = bodies.at(0).value(QStringLiteral("client_order_id")).toString();
        QVERIFY(!key.isEmpty());
        const QJsonObject item = bodies.at(0).value(QStringLiteral("items")).toArray().at(0).toObject();
        QCOMPARE(item.value(QStringLiteral("menu_item_id")).toString(), coffee->id);
        QCOMPARE(item.value(QStringLiteral("note")).toString(), QStringLiteral("no sugar"));
        QCOMPARE(item.value(QStringLiteral("options")).toArray().size(), chosen.size());
        QCOMPARE(ordersWithKey(key), 1);
        // The cart is emptied as soon as the order is made, while the result is still on view. The
        // move to the order list waits until the cashier closes that dialog.
        QVERIFY(cart().isEmpty());
        QCOMPARE(ordersVisits, 0);
        counterCloseResult();
        QTRY_COMPARE(ordersVisits, 1);
        QVERIFY(!screen->isBusy());
    }

    // taps lists option numbers in the order they are clicked, chosen those expected to be
    // selected at the end, and canAdd whether the add button is enabled then. The order in chosen
    // counts too, because the finished line's options are compared with it by position.
    void optionsDialogRules_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<int>("minSelect");
        QTest::addColumn<int>("maxSelect");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<bool>("canAdd");
        // With a maximum of 1, a tap on o2 replaces o0, and the second tap on o2 leaves it
        // selected instead of clearing it.
        QTest::newRow("max 1 is a radio; a re-tap keeps it") << false << 0 << 1 << QList<int>{0, 2, 2} << QList<int>{2} << true;
        // The tap on o3 comes when three are already selected, so it is ignored and does not push
        // an earlier choice out.
        QTest::newRow("max 3 caps the fourth") << false << 0 << 3 << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2} << true;
        QTest::newRow("a chosen one is removed") << false << 0 << 3 << QList<int>{0, 1, 2, 1} << QList<int>{0, 2} << true;
        QTest::newRow("max 0 has no cap") << false << 0 << 0 << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << true;
        // The required flag alone asks for one choice, even though min_select is 0. The next row
        // adds a single choice and the button is enabled.
        QTest::newRow("required with min 0 needs one") << true << 0 << 0 << QList<int>{} << QList<int>{} << false;
        QTest::newRow("required with min 0, one chosen") << true << 0 << 0 << QList<int>{3} << QList<int>{3} << true;
        QTest::newRow("required with min 2 needs two") << true << 2 << 0 << QList<int>{1} << QList<int>{1} << false;
        // A minimum counts only for a required group: with required false, a minimum of 2 still
        // lets the dish in with nothing chosen.
        QTest::newRow("not required with min 2 never blocks") << false << 2 << 0 << QList<int>{} << QList<int>{} << true;
    }
    // Opens the options dialog on its own over a bare window, without the order page, and plays
    // the row's taps. The selection, the price on the button and the returned line are each
    // compared with the expected choices.
    void optionsDialogRules()
    {
        QFETCH(bool, required);
        QFETCH(int, minSelect);
        QFETCH(int, maxSelect);
        QFETCH(QList<int>, taps);
        QFETCH(QList<int>, chosen);
        QFETCH(bool, canAdd);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
        MenuItem item;
        item.id = QStringLiteral("mon-x");
        item.name = QStringLiteral("Trà sữa");
        item.price = 30000;
        const QList<OptionGroup> groups{parseOptionGroup(counterGroupJson(required, minSelect, maxSelect))};
        // Pending holds the dialog's answer, which arrives when the dialog is closed, so the test
        // can go on clicking in the meantime.
        Pending<std::optional<CartLine>> dialog(showItemOptionsDialog(window.get(), *f->container, item, groups));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("item-options-dialog")));
        for (int tap : taps)
            counterClick(inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-o%1").arg(tap)));
        // The expected price is worked out from the expected choices, not from what the dialog
        // selected. For the row that removes a choice, o0 and o2 remain, so the button must show
        // 30000 + 0 + 2001 = 32001.
        double delta = 0;
        for (int i = 0; i < 4; ++i) {
            auto *row = inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-o%1").arg(i));
            QCOMPARE(row->isSelected(), chosen.contains(i));
            delta += chosen.contains(i) ? i * 1000.5 : 0;
        }
        auto *add = inOpenDialogs<AccentButton>(QStringLiteral("item-options-add"));
        QCOMPARE(add->isPressEnabled(), canAdd);
        QCOMPARE(add->text(), QStringLiteral("Thêm · ") + formatMoney(30000 + delta));
        // When adding is blocked, cancel is the way out, and the dialog must then answer with no
        // line at all instead of an empty one.
        if (!canAdd) {
            counterClick(inOpenDialogs<SecondaryButton>(QStringLiteral("item-options-cancel")));
            QVERIFY(dialog.waitDone());
            QVERIFY(!dialog.value());
            return;
        }
        counterClick(add);
        QVERIFY(dialog.waitDone());
        const std::optional<CartLine> line = dialog.value();
        QVERIFY(line);
        QCOMPARE(line->options.size(), chosen.size());
        for (int i = 0; i < chosen.size(); ++i)
            QCOMPARE(line->options.at(i).optionId, QStringLiteral("o%1").arg(chosen.at(i)));
    }

    // A flaky connection cuts the options warm-up short; it takes up again
    // when the connection returns, or after its back-off, and ends with
    // every dish stored for offline sale.
    void theOptionsWarmUpResumes_data()
    {
        QTest::addColumn<bool>("queueBackOnline");
        QTest::newRow("the connection returns") << true;
        QTest::newRow("after the back-off") << false;
    }
    // Cuts the first options read and its retries, checks that the warm-up stops there without
    // marking itself complete, and then lets it go on by one of two ways. At the end the device
    // must hold an options entry for each active dish.
    void theOptionsWarmUpResumes()
    {
        QFETCH(bool, queueBackOnline);
        // The warm-up has work to do only if no options are stored. The removal also counts as
        // successful when the folder is not there.
        QVERIFY(QDir(dir.filePath(QStringLiteral("menu"))).removeRecursively());
        const QString optionsPath = QStringLiteral("/menu/items/{id}/options");
        // The first dish's request and both of the client's own retries.
        f->server.failNext(3, Reply::failure(standin::Fault::refuse), optionsPath);
        showScreen();
        const std::shared_ptr<OfflineMenuCache> cache = f->container->read(offlineMenuCacheProvider);
        // Counts option reads for the whole menu, because the path is matched with {id} as a
        // placeholder.
        const auto asked = [&] { return int(f->server.requestsTo(QStringLiteral("GET"), optionsPath).size()); };
        QTRY_COMPARE(asked(), 1);
        // The retry's timer has to be set before the clock moves; time advanced earlier would not
        // count towards it. The first retry is due after 300 ms and the second after a further 900
        // ms.
        QVERIFY(waitForNextDue(f->clock, 300));
        f->clock.advance(std::chrono::milliseconds(300));
        QTRY_COMPARE(asked(), 2);
        QVERIFY(waitForNextDue(f->clock, 900));
        f->clock.advance(std::chrono::milliseconds(900));
        QTRY_COMPARE(asked(), 3);
        // A warm-up that was cut short must not be recorded as complete, or the dishes it left out
        // would not be fetched later.
        QTRY_VERIFY(!cache->hasWarmedOptions(SampleStore::storeId()));
        // After the requests have settled the count is still 3, so the warm-up stopped at the dish
        // that failed and did not go on to ask for the others.
        QVERIFY(settleRequests(f->server));
        QCOMPARE(asked(), 3);

        if (queueBackOnline) {
            // Going offline first makes the second call a real change back to online, and that
            // change is what starts the warm-up again.
            queue().markOffline();
            queue().markOnline();
        } else {
            // Here nothing reports a connection; moving the clock past the wait of 30 seconds is
            // what makes the warm-up try again.
            f->clock.advance(std::chrono::seconds(30));
        }
        // Every dish on sale can now be sold offline, the one first cut off too.
        const std::optional<QList<MenuItem>> items = f->container->read(menuItemsNotifierProvider).value;
        QVERIFY(items && !items->isEmpty());
        // Dishes that are not active are passed over, since the page does not offer them for sale.
        const auto allStored = [&] {
            for (const MenuItem &item : *items)
                if (item.isActive() && !cache->hasOfflineMenuCache(SampleStore::storeId(), itemOptionsCacheKey(item.id)))
                    return false;
            return true;
        };
        QTRY_VERIFY(allStored());
        QVERIFY(cache->hasWarmedOptions(SampleStore::storeId()));
        // More than the three failed reads shows that the entries were fetched after the
        // resumption and were not there beforehand.
        QVERIFY(asked() > 3);
    }

    // A dish whose option groups cannot be read is sold as it is: one, no
    // options, no dialog and no failure in the way of the sale.
    void aDishWhoseOptionsCannotBeReadGoesInWithoutThem_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("not found") << 404 << QStringLiteral("NOT_FOUND");
        QTest::newRow("server error") << 500 << QStringLiteral("INTERNAL");
    }
    // Sets a lasting error on one dish's options, so the warm-up, the tap's own read and its
    // retries all meet it. The dish must then go in at its base price without the options dialog
    // opening.
    void aDishWhoseOptionsCannotBeReadGoesInWithoutThem()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        const standin::SampleMenuDishEntry *coffee = counterDish(true);
        // A route set with on() keeps answering this way, unlike failNext(), which is used up
        // after a given number of requests.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/menu/items/") + coffee->id + QStringLiteral("/options"),
                     Reply::error(status, code));
        CreateOrderScreen *screen = showScreen();
        counterClick(card(screen, coffee->id));
        // The client's own retries of the read pass on the virtual clock.
        QVERIFY(waitMovingShortTimers(f->clock, [&] { return !cart().isEmpty(); }));
        // Comparing the complete cart shows that the dish went in once, at quantity 1 and its base
        // price, without options.
        QCOMPARE(cart(), QList<CartLine>{counterPlainLine(*coffee, 1)});
        QVERIFY(!inOpenDialogs(QStringLiteral("item-options-dialog")));
        QCOMPARE(counterResultMessage(), QString());
        QTRY_COMPARE(screen->submitButton()->text(), QStringLiteral("Tạo đơn · 1"));
    }

    // The server goes away with one dish in the cart; a second dish is
    // tapped and its options read is still waiting on the client's retries
    // when the send is pressed. The order is made of both: the offer names
    // the total the page shows, the device queue holds both dishes and the
    // sale leaves nothing behind in the cart.
    void aDishStillBeingAddedGoesIntoTheOrder()
    {
        CreateOrderScreen *screen = nullptr;
        QList<const standin::SampleMenuDishEntry *> dishes;
        openWithOnePlainDish(screen, dishes);
        // The checks in the helper return from the helper alone, so after a failure there the test
        // has to stop itself; dishes may be too short to index.
        if (QTest::currentTestFailed())
            return;
        const standin::SampleMenuDishEntry *first = dishes.at(0);
        const standin::SampleMenuDishEntry *second = dishes.at(1);
        // The warm-up of the other dishes is over before the server goes.
        QVERIFY(settleLoads(*f));

        // Out of reach from here on, as the client meets it: every
        // connection is reset before an answer (the options read with both
        // of the client's retries, and the order).
        const QString secondOptions = QStringLiteral("/menu/items/") + second->id + QStringLiteral("/options");
        const auto secondReads = [&] { return f->server.requestsTo(QStringLiteral("GET"), secondOptions).size(); };
        // The warm-up has already read this dish's options, so the count is taken as a starting
        // point and the tap's own read is looked for relative to it.
        const qsizetype warmed = secondReads();
        // Three failures use up the first read and both retries, so the dish ends up being added
        // without an answer from the server. The single failure on the order path then turns the
        // send into the offer to save on the device.
        f->server.failNext(3, Reply::failure(standin::Fault::refuse), secondOptions);
        f->server.failNext(1, Reply::failure(standin::Fault::refuse), ordersPath());
        counterClick(card(screen, second->id));
        // The read met the reset; the client's retries wait on the clock.
        QTRY_COMPARE_WITH_TIMEOUT(secondReads(), warmed + 1, settleTimeoutMs);
        // The tapped dish is not in the cart yet, so the send below starts with one line stored
        // and one still being added.
        QCOMPARE(cart().size(), 1);
        counterClick(screen->submitButton());
        QVERIFY(screen->isBusy());
        // Moving the short timers lets the retries run out. That completes the add, then the order
        // goes out, is refused, and the offer comes up.
        QVERIFY(waitMovingShortTimers(f->clock, [] { return inOpenDialogs(QStringLiteral("confirmDialog")) != nullptr; }));

        const QString total = formatMoney(first->price + second->price);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("cart-total"))->text(), total);
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text(), counterOfferText(total));
        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy. Mã tạm báo cho khách: ")));
        const OfflineQueueState state = f->container->read(offlineOrderQueueProvider);
        QCOMPARE(state.records.size(), 1);
        // The two lines are expected in the order in which the dishes were tapped, although the
        // second was still being read when the send was pressed.
        QCOMPARE(state.records.at(0).lines.size(), 2);
        QCOMPARE(state.records.at(0).lines.at(0).menuItemId, first->id);
        QCOMPARE(state.records.at(0).lines.at(1).menuItemId, second->id);
        QVERIFY(cart().isEmpty());
        counterCloseResult();
        QTRY_VERIFY(!screen->isBusy());
        // Checked again once the page is idle, so that a dish put into the cart late, after its
        // sale was saved, would be noticed.
        QVERIFY(cart().isEmpty());
    }

    // While an order is out, a step on a line and a tap on a dish wait for
    // its outcome: the order, the offer and the page show the cart as it was
    // pressed. Declined, both apply; saved, the dish goes into the next cart
    // and the step, whose line was sold, has nothing left to change.
    void tapsAndStepsDuringASendWaitForItsOutcome_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved on the device") << true;
        QTest::newRow("the offer declined") << false;
    }
    // Keeps an order waiting on a lost answer, steps the sold line up and taps another dish, and
    // then answers the offer in either way. Until the offer is answered, the cart, the total and
    // the request must all show one portion of the first dish.
    void tapsAndStepsDuringASendWaitForItsOutcome()
    {
        QFETCH(bool, saved);
        CreateOrderScreen *screen = nullptr;
        QList<const standin::SampleMenuDishEntry *> dishes;
        openWithOnePlainDish(screen, dishes);
        if (QTest::currentTestFailed())
            return;
        const standin::SampleMenuDishEntry *sold = dishes.at(0);
        const standin::SampleMenuDishEntry *later = dishes.at(1);

        // The store makes the order but its answer does not come back, so the send stays open
        // until the clock passes the receive timeout.
        standin::sampleOrdersOf(*store)->loseCounterAnswers = 1;
        counterClick(screen->submitButton());
        QTRY_COMPARE(sentBodies().size(), 1);
        QVERIFY(screen->isBusy());
        QWidget *line = screen->findChild<QWidget *>(QStringLiteral("cart-line-0"));
        QVERIFY(line);
        counterClick(line->findChild<QuantityStepper *>(QStringLiteral("cart-line-stepper"))->plusButton());
        counterClick(card(screen, later->id));

        // Ends the wait for the answer. The client then treats the server as out of reach and
        // offers to save the sale on the device.
        f->clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(createOrderReceiveTimeout));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        const QString total = formatMoney(sold->price);
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text(), counterOfferText(total));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("cart-total"))->text(), total);
        QCOMPARE(cart(), QList<CartLine>{counterPlainLine(*sold, 1)});
        const QJsonArray sent = sentBodies().at(0).value(QStringLiteral("items")).toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).toObject().value(QStringLiteral("quantity")).toInt(), 1);

        if (saved) {
            counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
            QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy.")));
            counterCloseResult();
            QTRY_VERIFY(!screen->isBusy());
            // The sold line left the cart with the sale, so the held step finds no line to change,
            // and the tapped dish starts the next cart alone.
            QTRY_COMPARE(cart(), QList<CartLine>{counterPlainLine(*later, 1)});
            const OfflineQueueState state = f->container->read(offlineOrderQueueProvider);
            QCOMPARE(state.records.size(), 1);
            QCOMPARE(state.records.at(0).lines.size(), 1);
            QCOMPARE(state.records.at(0).lines.at(0).menuItemId, sold->id);
            QCOMPARE(state.records.at(0).lines.at(0).quantity, 1);
        } else {
            counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmCancel")));
            QTRY_VERIFY(!screen->isBusy());
            // After declining, the held step raises the first line from 1 to 2 and the tapped dish
            // follows it as a second line.
            QTRY_COMPARE(cart(), (QList<CartLine>{counterPlainLine(*sold, 2), counterPlainLine(*later, 1)}));
            QVERIFY(f->container->read(offlineOrderQueueProvider).records.isEmpty());
        }
        // With prices of 25000 and 30000, the saved case shows 30000 and the declined one 2 *
        // 25000 + 30000 = 80000.
        QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("cart-total"))->text(),
                     formatMoney(saved ? later->price : 2 * sold->price + later->price));
    }

    // A dish tapped while the order is out on the server begins the next
    // sale: once the order is made, the page stays with that dish instead of
    // moving to the order list and leaving it behind. Nothing tapped, the
    // page moves on as usual.
    void aDishTappedDuringACreatedOrderKeepsThePage_data()
    {
        QTest::addColumn<bool>("tapped");
        QTest::newRow("a dish tapped meanwhile") << true;
        QTest::newRow("nothing tapped") << false;
    }
    // Holds the store's answer so that a tap can fall between the sending of the order and its
    // result. Afterwards either the tapped dish or the move to the order list must be found, not
    // both.
    void aDishTappedDuringACreatedOrderKeepsThePage()
    {
        QFETCH(bool, tapped);
        CreateOrderScreen *screen = nullptr;
        QList<const standin::SampleMenuDishEntry *> dishes;
        openWithOnePlainDish(screen, dishes);
        if (QTest::currentTestFailed())
            return;
        const standin::SampleMenuDishEntry *sold = dishes.at(0);
        const standin::SampleMenuDishEntry *later = dishes.at(1);

        f->server.holdAnswers(ordersPath());
        counterClick(screen->submitButton());
        // Once an answer is held, the request has reached the server, so the tap that follows
        // surely falls while the order is out.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(screen->isBusy());
        if (tapped)
            counterClick(card(screen, later->id));
        f->server.releaseHeldAnswers();

        QTRY_COMPARE_WITH_TIMEOUT(counterResultMessage(), QStringLiteral("Đã tạo đơn"), settleTimeoutMs);
        QCOMPARE(sentBodies().size(), 1);
        const QJsonArray sent = sentBodies().at(0).value(QStringLiteral("items")).toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).toObject().value(QStringLiteral("menu_item_id")).toString(), sold->id);
        counterCloseResult();
        QTRY_VERIFY(!screen->isBusy());
        if (tapped) {
            QTRY_COMPARE(cart(), QList<CartLine>{counterPlainLine(*later, 1)});
            // A move to the order list could come a little after the dialog closes. Letting the
            // requests settle first gives it time to happen, so the zero below means something.
            QVERIFY(settleRequests(*f));
            QCOMPARE(ordersVisits, 0);
            QCOMPARE(cart(), QList<CartLine>{counterPlainLine(*later, 1)});
        } else {
            QTRY_COMPARE(ordersVisits, 1);
            QVERIFY(cart().isEmpty());
        }
    }


    // The counter page is left while its order is out, as the side rail or
    // "←" does, and another one is opened over the same app (or none). The
    // sale is the app's: the new page is busy and holds its taps, the
    // outcome comes over the window, the first page's held tap is not lost,
    // and a step held on the line being sold has nothing left to change.
    // Each dish is sold once or left in the cart, never both, never twice.
    void aSaleOutlivesThePageThatStartedIt_data()
    {
        // reachable chooses between a created order and a refused connection; anotherPage chooses
        // whether a second page is open when the outcome arrives.
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("anotherPage");
        QTest::newRow("created, another page open") << true << true;
        QTest::newRow("created, no page open") << true << false;
        QTest::newRow("saved on the device, another page open") << false << true;
        QTest::newRow("saved on the device, no page open") << false << false;
    }
    // Deletes the page in the middle of a sale and follows the sale to its end, then makes a
    // second sale of the held dishes. At the end it adds up what the store or the device queue
    // holds and compares that with one portion of each tapped dish.
    void aSaleOutlivesThePageThatStartedIt()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, anotherPage);
        const QList<const standin::SampleMenuDishEntry *> dishes = counterPlainDishes(3);
        QCOMPARE(dishes.size(), 3);
        const standin::SampleMenuDishEntry *sold = dishes.at(0);
        const standin::SampleMenuDishEntry *tappedFirst = dishes.at(1);
        const standin::SampleMenuDishEntry *tappedAfter = dishes.at(2);
        QPointer<CreateOrderScreen> first = showScreen();
        // With the options on the device, a tap needs no answer from the server, so the held order
        // is the only request the test has to steer.
        QVERIFY(optionsStored(dishes));
        QVERIFY(settleLoads(*f));
        counterClick(card(first, sold->id));
        QTRY_COMPARE(cart().size(), 1);

        // The order's answer waits at the stand-in: a 201, or a reset
        // connection (the server out of reach).
        if (!reachable)
            f->server.failNext(1, Reply::failure(standin::Fault::refuse), ordersPath());
        // Holding covers the refused case as well: the reset is kept back until release, so both
        // outcomes arrive after the page has gone.
        f->server.holdAnswers(ordersPath());
        counterClick(first->submitButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(first->isBusy());
        QWidget *line = first->findChild<QWidget *>(QStringLiteral("cart-line-0"));
        QVERIFY(line);
        // The step and the tap are both held by the page's sale and have not reached the cart when
        // the page is destroyed.
        counterClick(line->findChild<QuantityStepper *>(QStringLiteral("cart-line-stepper"))->plusButton());
        counterClick(card(first, tappedFirst->id));
        // Deleting at once, not through the event loop, ensures that nothing of the first page is
        // left to receive the outcome. The sale and its held taps must therefore be kept outside
        // the page.
        delete first.data();

        QPointer<CreateOrderScreen> second;
        if (anotherPage) {
            second = openPageAgain();
            // The new page takes over the busy state of the sale in progress, so the click on its
            // disabled submit button must not send a second order. The count of one request below
            // confirms it.
            QVERIFY(second->isBusy());
            QVERIFY(!second->submitButton()->isPressEnabled());
            counterClick(card(second, tappedAfter->id));
            counterClick(second->submitButton());
        }
        QCOMPARE(cart(), QList<CartLine>{counterPlainLine(*sold, 1)});
        QCOMPARE(sentBodies().size(), 1);

        // The outcome comes over the window, whichever page is shown.
        QStringList offers;
        f->server.releaseHeldAnswers();
        if (reachable) {
            QTRY_COMPARE_WITH_TIMEOUT(counterResultMessage(), QStringLiteral("Đã tạo đơn"), settleTimeoutMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("confirmDialog")), settleTimeoutMs);
            offers << inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text();
            // The offer names the price of the first dish alone; neither the step nor the held
            // taps may change the amount the cashier collects.
            QCOMPARE(offers.last(), counterOfferText(formatMoney(sold->price)));
            counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
            QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy.")));
        }
        counterCloseResult();

        // The held taps of both pages begin the next cart; the step on the
        // sold line is dropped.
        QList<CartLine> next{counterPlainLine(*tappedFirst, 1)};
        if (anotherPage)
            next << counterPlainLine(*tappedAfter, 1);
        // Held taps are applied in the order they were made, the first page's before the second
        // page's.
        QTRY_COMPARE(cart(), next);
        // With no page open until now, this one is built after the outcome, and it must find the
        // cart already holding the first page's tap.
        if (!anotherPage)
            second = openPageAgain();
        QTRY_VERIFY(!second->isBusy());
        QCOMPARE(ordersVisits, 0);

        // The next sale is of what was held, once.
        QTRY_VERIFY(second->submitButton()->isPressEnabled());
        counterClick(second->submitButton());
        if (reachable) {
            QTRY_COMPARE_WITH_TIMEOUT(counterResultMessage(), QStringLiteral("Đã tạo đơn"), settleTimeoutMs);
        } else {
            // The refused first sale left the app in offline mode, so this sale brings the offer
            // without another order request.
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
            offers << inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text();
            // The amount is kept as a whole number, and the second page's dish is part of it only
            // when that page was open to take the tap.
            qint64 total = tappedFirst->price;
            if (anotherPage)
                total += tappedAfter->price;
            QCOMPARE(offers.last(), counterOfferText(formatMoney(total)));
            counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
            QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy.")));
        }
        counterCloseResult();
        QTRY_VERIFY(cart().isEmpty());
        QVERIFY(!inOpenDialogs(QStringLiteral("confirmDialog")));

        // Every dish sold once: in the store's orders, or on the device.
        QHash<QString, int> soldCount;
        if (reachable) {
            // A request sent again under the same key stands for the same order, so its items are
            // counted once per key. Two sales must leave two different keys.
            QSet<QString> keys;
            for (const QJsonObject &body : sentBodies()) {
                const QString key = body.value(QStringLiteral("client_order_id")).toString();
                if (keys.contains(key))
                    continue;
                keys.insert(key);
                QCOMPARE(ordersWithKey(key), 1);
                for (const QJsonValue &item : body.value(QStringLiteral("items")).toArray())
                    soldCount[item.toObject().value(QStringLiteral("menu_item_id")).toString()] +=
                        item.toObject().value(QStringLiteral("quantity")).toInt();
            }
            QCOMPARE(keys.size(), 2);
            QVERIFY(f->container->read(offlineOrderQueueProvider).records.isEmpty());
        } else {
            QCOMPARE(sentBodies().size(), 1);  // offline mode: the next sale goes straight to the device
            const QList<OfflineOrder> records = f->container->read(offlineOrderQueueProvider).records;
            // Offers and records are matched by position: the first offer belongs to the first
            // record. The loop works out each record's total from its lines and compares it with
            // the amount the cashier was asked to collect.
            QCOMPARE(records.size(), offers.size());
            for (int r = 0; r < records.size(); ++r) {
                qint64 total = 0;
                for (const OfflineOrderLine &l : records.at(r).lines) {
                    const standin::SampleMenuDishEntry *dish = standin::sampleMenuDish(l.menuItemId);
                    QVERIFY(dish);
                    QCOMPARE(l.basePrice, dish->price);
                    total += dish->price * l.quantity;
                    soldCount[l.menuItemId] += int(l.quantity);
                }
                QCOMPARE(offers.at(r), counterOfferText(formatMoney(total)));
            }
        }
        // Comparing the whole table finds a dish that is missing, one that was sold twice and one
        // that should not be there.
        QHash<QString, int> expected{{sold->id, 1}, {tappedFirst->id, 1}};
        if (anotherPage)
            expected.insert(tappedAfter->id, 1);
        QCOMPARE(soldCount, expected);
    }

    // A dish's options dialog is open when the order's answer times out and
    // the offer to save on the device comes: the offer stands over it, so
    // the dialog stays in view beneath, and the cashier's choices are there
    // once the offer is answered.
    void anOptionsDialogKeepsItsChoicesUnderTheOffer()
    {
        // Opens the options dialog while an order is waiting, lets the offer come up over it, and
        // checks both the state of the option rows and the pixels on view. The dialog is then
        // completed to show that its choices survived.
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        const standin::SampleMenuDishEntry *sold = counterDish(false);
        const standin::SampleMenuDishEntry *coffee = counterDish(true);
        QVERIFY(optionsStored({coffee}));
        // The groups are fetched before the order is sent and passed to the dialog directly,
        // because a tap on a card during a send would be held and open nothing.
        const QList<OptionGroup> groups = settle(fetchItemOptionGroupsCached(
            f->container->read(offlineMenuCacheProvider), f->container->read(menuRepositoryProvider),
            SampleStore::storeId(), coffee->id));
        QCOMPARE(groups.size(), coffee->groups.size());

        standin::sampleOrdersOf(*store)->loseCounterAnswers = 1;
        counterClick(screen->submitButton());
        QTRY_COMPARE(sentBodies().size(), 1);
        MenuItem item;
        item.id = coffee->id;
        item.name = coffee->name;
        item.price = coffee->price;
        // The test opens this dialog itself, so the resulting line comes back through Pending and
        // is not put into the cart by the page.
        Pending<std::optional<CartLine>> dialog(showItemOptionsDialog(screen, *f->container, item, groups));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("item-options-dialog")));
        // QPointer turns null if the route is destroyed, so the later checks can tell a dialog
        // that was closed from one that stayed open.
        QPointer<DialogRoute> options = DialogRoute::enclosing(inOpenDialogs(QStringLiteral("item-options-dialog")));
        QStringList chosen;
        for (const standin::SampleMenuGroupEntry &group : coffee->groups) {
            const standin::SampleMenuOptionEntry &option = group.options.last();
            counterClick(inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-") + option.id));
            chosen << option.id;
        }
        // Checks each row of each group, selected or not. A row that cannot be found counts as a
        // mismatch, so a dialog that has gone fails here too.
        const auto choicesShown = [&] {
            for (const standin::SampleMenuGroupEntry &group : coffee->groups)
                for (const standin::SampleMenuOptionEntry &option : group.options) {
                    auto *row = inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-") + option.id);
                    if (!row || row->isSelected() != chosen.contains(option.id))
                        return false;
                }
            return true;
        };
        QVERIFY(choicesShown());
        // The picture is the reference for the comparison further down, so the route has to have
        // reached its final state before it is taken.
        QTRY_COMPARE(options->transitionValue(), 1.0);
        const QImage underBarrier = options->grab().toImage();

        f->clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(createOrderReceiveTimeout));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        QPointer<DialogRoute> offer = DialogRoute::enclosing(inOpenDialogs(QStringLiteral("confirmDialog")));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text(), counterOfferText(formatMoney(sold->price)));
        QVERIFY(options && options->isVisible() && !options->isClosing());
        QVERIFY(choicesShown());
        // Under the offer's barrier the options card is in view as it was,
        // dimmed once more: the part of it above the offer's card.
        QRect visible = options->card()->geometry();
        // QRect::bottom() is the last row inside the rectangle, so top() - 1 stops just above the
        // offer's card. The height check makes sure enough of the options card remains to compare.
        visible.setBottom(offer->card()->geometry().top() - 1);
        QVERIFY(visible.height() > 20);
        QTRY_COMPARE(offer->transitionValue(), 1.0);
        const QImage shown = offer->grab().toImage();
        // Works out a colour channel after black with an alpha of 0x8A (138) is laid over it: c *
        // 117 / 255 in whole numbers, so 255 becomes 117 and 200 becomes 91.
        const auto dimmed = [](int c) { return c * (255 - 0x8A) / 255; };
        int same = 0;
        int all = 0;
        // Samples every second pixel in both directions, about a quarter of the area. The same
        // coordinates are read from both pictures, which relies on the two routes covering the
        // same area.
        for (int y = visible.top(); y <= visible.bottom(); y += 2)
            for (int x = visible.left(); x <= visible.right(); x += 2) {
                const QColor before = underBarrier.pixelColor(x, y);
                const QColor now = shown.pixelColor(x, y);
                ++all;
                // A difference of up to 3 per channel allows for rounding in the blending, and all
                // three channels have to be within it.
                if (std::abs(now.red() - dimmed(before.red())) <= 3 && std::abs(now.green() - dimmed(before.green())) <= 3
                    && std::abs(now.blue() - dimmed(before.blue())) <= 3)
                    ++same;
            }
        // Compares in whole numbers without dividing: with 5000 points sampled, at least 4900 must
        // match. The remaining 2% leaves room for small differences in drawing.
        QVERIFY2(same * 100 >= all * 98, qPrintable(QStringLiteral("%1 of %2 points as the options dialog").arg(same).arg(all)));

        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy.")));
        counterCloseResult();
        // The offer and the result must have finished closing before the options dialog is looked
        // at and clicked again.
        QTRY_VERIFY(!dialogClosing());
        QVERIFY(options && options->isVisible() && !options->isClosing());
        QVERIFY(choicesShown());
        counterClick(inOpenDialogs<AccentButton>(QStringLiteral("item-options-add")));
        QVERIFY(dialog.waitDone());
        const std::optional<CartLine> line = dialog.value();
        QVERIFY(line);
        QStringList added;
        for (const CartOption &option : line->options)
            added << option.optionId;
        QCOMPARE(added, chosen);
        // The device holds just the sale that was under way; the line completed in the dialog has
        // not been sold.
        QCOMPARE(f->container->read(offlineOrderQueueProvider).records.size(), 1);
    }

    // Sends the same cart three times: the first attempt fails, the second is refused as a
    // conflict and the third succeeds. The recorded keys show when a key is kept and when a new
    // one is made.
    void theKeyHoldsForTheSameCartAndEndsOnAConflict()
    {
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        // A 500 is still an answer from the server, so it ends in a result dialog and not in the
        // offer to save on the device. The cart stays as it was.
        f->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), ordersPath());
        counterClick(screen->submitButton());
        QTRY_VERIFY(!counterResultMessage().isEmpty());
        counterCloseResult();
        // The button has to be enabled again before the next click, since a click while the page
        // is still busy would send nothing.
        QTRY_VERIFY(screen->submitButton()->isPressEnabled());
        QCOMPARE(cart().size(), 1);

        // The conflict tells that the key already belongs to a different cart. Sending again under
        // it could not succeed, so the next attempt needs a new key.
        f->server.failNext(1, Reply::error(409, QStringLiteral("ORDER_KEY_CONFLICT")), ordersPath());
        counterClick(screen->submitButton());
        QTRY_VERIFY(!counterResultMessage().isEmpty());
        QVERIFY(counterResultMessage().startsWith(QStringLiteral("Giỏ đã đổi so với lần gửi trước.")));
        counterCloseResult();
        QTRY_VERIFY(screen->submitButton()->isPressEnabled());

        counterClick(screen->submitButton());
        QTRY_COMPARE(counterResultMessage(), QStringLiteral("Đã tạo đơn"));
        const QList<QJsonObject> bodies = sentBodies();
        QCOMPARE(bodies.size(), 3);
        const auto keyOf = [&bodies](int i) { return bodies.at(i).value(QStringLiteral("client_order_id")).toString(); };
        QCOMPARE(keyOf(1), keyOf(0));  // the failed attempt is resent under its key
        QVERIFY(keyOf(2) != keyOf(1));  // the conflict ends it
        QCOMPARE(ordersWithKey(keyOf(2)), 1);
    }

    // Each row is the body of a successful answer. A replayed answer refers to an order from an
    // earlier attempt, and its status decides the message. In the last row replayed is the text
    // "true", not a JSON boolean, so the answer is taken as a newly created order.
    void repliesOfAnEarlierAttempt_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QJsonObject{{QStringLiteral("replayed"), true}, {QStringLiteral("status"), QStringLiteral("CANCELLED")}}
                                   << QStringLiteral("Đơn ở lần gửi trước đã bị huỷ — không có đơn nào được tạo thêm. "
                                                     "Muốn đặt lại thì tạo giỏ mới.");
        QTest::newRow("made before") << QJsonObject{{QStringLiteral("replayed"), true}, {QStringLiteral("status"), QStringLiteral("PENDING")}}
                                     << QStringLiteral("Đơn này đã được tạo ở lần gửi trước (mạng chập chờn) — không tạo "
                                                       "đơn thứ hai.");
        QTest::newRow("replayed as text") << QJsonObject{{QStringLiteral("replayed"), QStringLiteral("true")}}
                                          << QStringLiteral("Đã tạo đơn");
    }
    // Gives the row's body as the answer to one order and checks the message. The cart is emptied
    // in all three cases, the cancelled order included.
    void repliesOfAnEarlierAttempt()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        f->server.failNext(1, Reply::json(reply), ordersPath());
        counterClick(screen->submitButton());
        QTRY_COMPARE(counterResultMessage(), message);
        QVERIFY(cart().isEmpty());
    }

    // Follows a sale without a server: declined once, accepted on the second try, and uploaded
    // when the server is back. The key noted after the first attempt must be the one found in the
    // device record and in the store.
    void unreachableOffersTheDeviceSave()
    {
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        const QList<CartLine> before = cart();
        f->server.stopListening();
        counterClick(screen->submitButton());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->submitButton()->isPressEnabled());
        const QString total = formatMoney(before.at(0).unitPrice);
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("Lưu đơn này trên máy và thu TIỀN MẶT ") + total
                     + QStringLiteral("? Đơn sẽ tự gửi về máy chủ khi có kết nối."));
        // The failed attempt also puts the queue into offline mode, which is why the second press
        // further down goes straight to the offer.
        QVERIFY(f->container->read(offlineOrderQueueProvider).offline);
        // Read while the offer is up, so it is the key of the attempt that just failed. Saving or
        // sending under another key could make the sale twice if that attempt had in fact arrived.
        const std::optional<QString> key = f->container->notifier(orderCartProvider).keyHolder().rememberedKey();
        QVERIFY(key);

        // Declined: cart and key stay.
        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmCancel")));
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(cart(), before);
        QCOMPARE(f->container->notifier(orderCartProvider).keyHolder().rememberedKey(), key);

        // Offline mode goes straight to the offer; accepted, the sale is on
        // the device under the same key.
        counterClick(screen->submitButton());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy. Mã tạm báo cho khách: ")));
        // Takes what follows the first ": " in the message, which is the code told to the
        // customer.
        const QString code = counterResultMessage().section(QStringLiteral(": "), 1);
        // The code is N, four digits, a hyphen and two characters from a set without I, L, O, 0
        // and 1. N0042-K7 fits; N0042-O1 does not.
        QVERIFY2(QRegularExpression(QStringLiteral("^N\\d{4}-[ABCDEFGHJKMNPQRSTUVWXYZ23456789]{2}$")).match(code).hasMatch(),
                 qPrintable(code));
        QVERIFY(cart().isEmpty());
        const OfflineQueueState state = f->container->read(offlineOrderQueueProvider);
        QCOMPARE(state.records.size(), 1);
        QCOMPARE(state.records.at(0).key, *key);
        QCOMPARE(state.records.at(0).tempCode, code);
        QCOMPARE(state.records.at(0).sellerName, QStringLiteral("Chủ Quán Mẫu"));
        counterCloseResult();
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(ordersVisits, 0);  // the page stays for the next sale

        // Back online, the queue's upload makes the order in the store's list.
        QVERIFY(f->server.resumeListening());
        // settle() waits for the upload to finish, so the counts and the store's order list below
        // show its result.
        const OfflineSyncResult result = settle(queue().replayOfflineOrders());
        QCOMPARE(result.sent, 1);
        QCOMPARE(ordersWithKey(*key), 1);
        // The stored order is marked as coming from a device and carries the code the customer was
        // given. No price mismatch is expected, since the menu did not change between the sale and
        // the upload.
        const QJsonObject synced = standin::sampleOrdersOf(*store)->orders.first();
        QCOMPARE(synced.value(QStringLiteral("source")).toString(), QStringLiteral("OFFLINE"));
        QCOMPARE(synced.value(QStringLiteral("offline_temp_code")).toString(), code);
        QCOMPARE(synced.value(QStringLiteral("price_mismatch")).toBool(), false);
    }

    // Makes the save fail after the cashier has accepted the offer. The message must say that no
    // money was taken, and cart and key must be left ready for another try.
    void aFailedDeviceSaveTakesNoPayment()
    {
        // The queue's folder cannot be made: a file stands in its place.
        QFile blocker(dir.path() + QStringLiteral("/queue"));
        // Opening for writing creates the file. A folder cannot be made at a path where a file
        // already stands, so the queue has nowhere to write.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        const QList<CartLine> before = cart();
        f->server.stopListening();
        counterClick(screen->submitButton());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        const std::optional<QString> key = f->container->notifier(orderCartProvider).keyHolder().rememberedKey();
        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_COMPARE(counterResultMessage(),
                     QStringLiteral("Không lưu được đơn trên máy. CHƯA thu tiền — thử lại."));
        QCOMPARE(cart(), before);
        QCOMPARE(f->container->notifier(orderCartProvider).keyHolder().rememberedKey(), key);
        // A record that could not be written must not stay in memory either, or the queue would
        // show a sale that is lost on restart.
        QVERIFY(f->container->read(offlineOrderQueueProvider).records.isEmpty());
    }

    // Calls the device save directly after signing out. Without a signed-in user there is no store
    // to save for, so it must finish with no value and without asking the cashier anything.
    void noStoreNoDeviceSave()
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
        f->signOut();
        const QList<CartLine> lines{CartLine{QStringLiteral("mon-01"), QStringLiteral("Cà phê"), 25000, 1, {}, {}}};
        Pending<std::optional<QString>> saved(saveOrderOffline(window.get(), f->container.get(), lines, {}, QStringLiteral("k")));
        QVERIFY(saved.waitDone());
        QVERIFY(!saved.value());
        QVERIFY(!inOpenDialogs(QStringLiteral("confirmDialog")));
    }

    // The store makes the order but its answer is lost, so the cashier saves the same sale on the
    // device. The shared key is what lets the later upload find the existing order instead of
    // making a second one.
    void aLostAnswerIsNotSoldTwice()
    {
        CreateOrderScreen *screen = showScreen();
        addPlainDish(screen);
        standin::sampleOrdersOf(*store)->loseCounterAnswers = 1;
        counterClick(screen->submitButton());
        QTRY_COMPARE(sentBodies().size(), 1);
        const QString key = sentBodies().at(0).value(QStringLiteral("client_order_id")).toString();
        QCOMPARE(ordersWithKey(key), 1);  // stored, but the answer never comes
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->submitButton()->isPressEnabled());

        // The server is still listening; it is the passing of the receive timeout that leads to
        // the offer here.
        f->clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(createOrderReceiveTimeout));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        counterClick(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(counterResultMessage().startsWith(QStringLiteral("Đã lưu đơn trên máy.")));
        QCOMPARE(f->container->read(offlineOrderQueueProvider).records.at(0).key, key);

        // The queue's upload carries the same key: the store answers it from
        // the order it already made.
        const OfflineSyncResult result = settle(queue().replayOfflineOrders());
        // An upload answered from an existing order counts as sent, not as rejected, so the record
        // leaves the device queue.
        QCOMPARE(result.sent, 1);
        QCOMPARE(result.rejected, 0);
        QVERIFY(f->container->read(offlineOrderQueueProvider).records.isEmpty());
        const auto uploads = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/") + SampleStore::storeId()
                                                                             + QStringLiteral("/offline-orders"));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.at(0).jsonObject().value(QStringLiteral("client_order_id")).toString(), key);
        // Still one order under the key, after one order request and one upload of the same sale.
        QCOMPARE(ordersWithKey(key), 1);
    }

    // Shows both sides of selling offline: with the options on the device a tap opens the usual
    // dialog, and without them the dish goes in plain.
    void offlineTheDeviceCopyAnswers()
    {
        const standin::SampleMenuDishEntry *coffee = counterDish(true);
        const standin::SampleMenuDishEntry *plain = counterDish(false);
        CreateOrderScreen *screen = showScreen();
        QVERIFY(card(screen, coffee->id));
        // Opening the page keeps every dish's options on the device.
        const std::shared_ptr<OfflineMenuCache> cache = f->container->read(offlineMenuCacheProvider);
        const QString storeId = SampleStore::storeId();
        QTRY_VERIFY_WITH_TIMEOUT(cache->hasOfflineMenuCache(storeId, itemOptionsCacheKey(coffee->id)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(cache->hasOfflineMenuCache(storeId, itemOptionsCacheKey(plain->id)), 10000);

        // Stopping the server and marking the queue offline together leave the stored copy as the
        // only source for the options.
        f->server.stopListening();
        queue().markOffline();
        counterClick(card(screen, coffee->id));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("item-options-dialog")));
        // The option row is on view although the server no longer answers, so it was built from
        // the device copy.
        QVERIFY(inOpenDialogs<OptionChoiceRow>(QStringLiteral("option-row-") + coffee->groups.first().options.first().id));
        counterClick(inOpenDialogs<SecondaryButton>(QStringLiteral("item-options-cancel")));
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("item-options-dialog")));
        QVERIFY(cart().isEmpty());

        // A dish whose options never reached the device is still sold, as it
        // is.
        QDir(dir.path() + QStringLiteral("/menu")).removeRecursively();
        // The same card now finds no stored options and no server, so the dish goes in as one
        // plain line without a dialog or an error.
        counterClick(card(screen, coffee->id));
        QTRY_COMPARE(cart(), QList<CartLine>{counterPlainLine(*coffee, 1)});
        QVERIFY(!inOpenDialogs(QStringLiteral("item-options-dialog")));
        QCOMPARE(counterResultMessage(), QString());
    }

    // At 700 wide the cart panel is hidden and the bottom bar carries the total and the submit
    // button.
    void narrowPageShowsTheBarOnly()
    {
        CreateOrderScreen *screen = showScreen(700);
        QVERIFY(!screen->isWide());
        QVERIFY(!screen->cartPanel()->isVisible());
        QVERIFY(screen->bottomBar()->isVisible());
        QVERIFY(!screen->submitButton()->isPressEnabled());
        addPlainDish(screen);
        // The quantity is set through the cart's notifier because the panel with the line steppers
        // is not on view at this width. The bar has to follow a change made outside the page.
        f->container->notifier(orderCartProvider).setQuantity(0, 3);
        QTRY_COMPARE(screen->submitButton()->text(), QStringLiteral("Tạo đơn · 3"));
        QVERIFY(screen->submitButton()->isPressEnabled());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("cart-bar-total"))->text(),
                 formatMoney(3.0 * double(counterDish(false)->price)));

        // The cart outlives the page; a sign-out's reset empties it.
        window.reset();
        // The new page belongs to the same container, so it starts with the line the first page
        // put in.
        screen = showScreen(700);
        QCOMPARE(cart().size(), 1);
        resetOrderCart(*f->container);
        QTRY_VERIFY(!screen->submitButton()->isPressEnabled());
        QVERIFY(cart().isEmpty());
    }

    // A language switch re-texts the counter page where it stands: the cart,
    // its quantities and the chosen category stay as they were.
    void languageSwitchKeepsTheCart()
    {
        CreateOrderScreen *screen = showScreen(1200);
        // Checked first, because the rest depends on the page changing its texts in place; a page
        // built anew could lose its chosen category.
        QVERIFY(pageRetextsItself(screen));
        addPlainDish(screen);
        f->container->notifier(orderCartProvider).setQuantity(0, 2);
        // Category chips appear once the categories have loaded, so the test waits for this one
        // before clicking it.
        QTRY_VERIFY(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-cat-ca-phe")));
        counterClick(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-cat-ca-phe")));
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("cat-ca-phe"));
        const QList<CartLine> before = cart();
        QTRY_COMPARE(screen->submitButton()->text(), QStringLiteral("Tạo đơn · 2"));

        // settle() waits until the locale change has completed, so the texts below are those after
        // the switch.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        QTRY_COMPARE(screen->submitButton()->text(), QStringLiteral("Create order · 2"));
        QCOMPARE(cart(), before);
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("cat-ca-phe"));
        QTRY_COMPARE(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-all"))->label(), QStringLiteral("All"));
        // The chip is looked up again by name instead of through an old pointer, so the check
        // holds even if the switch replaced the widget.
        QVERIFY(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-cat-ca-phe"))->isSelected());
        QCOMPARE(screen->findChild<StatusChip *>(QStringLiteral("create-order-takeaway"))->text(), QStringLiteral("Takeaway"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("cart-line-0")));
        QVERIFY(screen->submitButton()->isPressEnabled());
    }

    // Replaces the menu with three dishes, two active in one category and an inactive one in
    // another, and checks that cards appear for active dishes of the chosen category only.
    void categoriesNarrowTheGrid()
    {
        const QJsonObject base{{QStringLiteral("price"), 30000}, {QStringLiteral("status"), QStringLiteral("ACTIVE")}};
        // Starts from the shared price and status and then overwrites the status, so each dish
        // states its own. The id also serves as the name.
        auto dish = [&base](const char *id, const char *category, const char *status) {
            QJsonObject o = base;
            o.insert(QStringLiteral("id"), QString::fromLatin1(id));
            o.insert(QStringLiteral("name"), QString::fromLatin1(id));
            o.insert(QStringLiteral("category_id"), QString::fromLatin1(category));
            o.insert(QStringLiteral("status"), QString::fromLatin1(status));
            return o;
        };
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/items"),
                     Reply::json(QJsonObject{{QStringLiteral("items"),
                                              QJsonArray{dish("d-1", "cat-ca-phe", "ACTIVE"), dish("d-2", "cat-tra", "INACTIVE"),
                                                         dish("d-3", "cat-ca-phe", "ACTIVE")}}}));
        CreateOrderScreen *screen = showScreen();
        QVERIFY(card(screen, QStringLiteral("d-1")));
        QVERIFY(card(screen, QStringLiteral("d-3")));
        // Looked up after both active cards have appeared, so a missing card means the inactive
        // dish was left out and not that the menu is still loading.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("menu-item-d-2")));
        QTRY_VERIFY(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-cat-tra")));
        counterClick(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-cat-tra")));
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("cat-tra"));
        // The only dish in this category is inactive, so choosing it leaves the grid empty and the
        // hint is shown in place of the cards.
        QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("menu-items-empty")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("menu-items-empty"))->text(), QStringLiteral("Chọn món"));
        counterClick(screen->findChild<ChoicePill *>(QStringLiteral("category-chip-all")));
        QVERIFY(card(screen, QStringLiteral("d-1")));
    }
};

// A class with Q_OBJECT defined in a .cpp file needs the code moc generates for it included in
// that same file, after the class definition.
QUOVEN_TEST(CreateOrderScreenTest)
#include "CreateOrderScreenTest.moc"
