#include "core/refresh/AppResetList.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemSave.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuTestKit.h"
#include "menu/ui/MenuCategoriesTab.h"
#include "menu/ui/MenuItemDialog.h"
#include "menu/ui/MenuItemsTab.h"
#include "menu/ui/MenuItemsView.h"
#include "menu/ui/MenuScreen.h"
#include "menu/ui/MenuWidgets.h"
#include "menu/ui/OptionGroupSlots.h"
#include "core/upload/TestImages.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleMenuArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/DragHandle.h"
#include "ui/EmptyState.h"
#include "ui/HoverLiftMotion.h"
#include "ui/IndexedSlideSwitcher.h"
#include "ui/LabeledSwitch.h"
#include "ui/ReorderableList.h"
#include "ui/SearchField.h"
#include "ui/Skeletons.h"
#include "ui/StatusMessagePanel.h"
#include "ui/StatusChip.h"
#include "ui/StoreImageField.h"
#include "ui/VirtualTileGrid.h"
#include "ui/theme/Motion.h"

#include <QDrag>
#include <QDropEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Plays the shell's search box: the tests write it and the page reads it. The four providers after
// it run the other way, since the page writes them and the tests read them.
const StateProvider<QString> menuTestSearch("menuTestSearch", [](Ref &) { return QString(); });
const StateProvider<std::optional<QString>> menuTestTitle("menuTestTitle", [](Ref &) { return std::optional<QString>(); });
const StateProvider<std::optional<QString>> menuTestSubtitle("menuTestSubtitle",
                                                             [](Ref &) { return std::optional<QString>(); });
const StateProvider<MenuScreen::AddAction> menuTestAdd("menuTestAdd", [](Ref &) { return MenuScreen::AddAction(); });
// Starts as true, which is also the value the page has to put back when it goes away.
const StateProvider<bool> menuTestSearchActive("menuTestSearchActive", [](Ref &) { return true; });

QJsonObject dishJson(const char *id, const char *name, const char *status, bool lowStock, const char *category = "cat-tra")
{
    // Fixed values keep the dish simple: no picture, no groups, a price of 30000. The default
    // category is one the sample menu has, so the dish belongs to a known category.
    return {{"id", id}, {"category_id", category}, {"name", QString::fromUtf8(name)}, {"price", 30000},
            {"status", status}, {"low_stock", lowStock}, {"image_url", ""}, {"option_groups", QJsonArray{}},
            {"option_group_ids", QJsonArray{}}};
}

}  // namespace

// The menu page driven with real events over the stand-in's sample menu:
// the header lines and add button by tab and width, the dishes grid with
// its rail, search and chips, the categories' reorder, and the dish and
// category dialogs.
class MenuScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Declared after the fixture and therefore destroyed before it, because the page inside uses
    // the fixture's container.
    std::unique_ptr<QWidget> window;
    // Turns null when the window deletes the page, as the page is the window's child.
    QPointer<MenuScreen> screen;

    // `allTabs`: the option groups and portioning tabs as the app builds
    // them, instead of their coming-soon pages.
    MenuScreen *show(int width, bool allTabs = false)
    {
        // Replaces a window left from an earlier call, and with it the page inside.
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        MenuScreen::Settings s;
        // Search and header are handed over as pointers to the providers above; the page reaches
        // their state through the container it is given.
        s.searchText = &menuTestSearch;
        s.title = &menuTestTitle;
        s.subtitle = &menuTestSubtitle;
        s.addAction = &menuTestAdd;
        ProviderContainer *c = &f->container();
        // Holds a plain pointer to the container, so the page must be gone before the fixture is.
        // The teardown order in cleanup depends on that.
        s.setPageSearchActive = [c](bool on) { c->notifier(menuTestSearchActive).set(on); };
        if (allTabs) {
            s.groups = optionGroupsTabSlot(c, &menuTestSearch);
            s.recipes = portioningTabSlot(c, &menuTestSearch);
        }
        screen = new MenuScreen(f->container(), std::move(s));
        box->addWidget(screen);
        // A window that is not exposed brings a warning and no test failure here, since this
        // function has to return a page and QVERIFY cannot be used in it.
        if (!showWindow(*window, QSize(width, 800)))
            qWarning("window not exposed");
        return screen;
    }
    void loaded()
    {
        // Waits for a value, not merely for the end of loading: a list that fails on its first
        // load runs into the 20 second limit and the warning.
        const bool done = QTest::qWaitFor([this] {
            auto &c = f->container();
            return c.read(menuItemsNotifierProvider).hasValue() && c.read(menuCategoriesNotifierProvider).hasValue();
        }, 20000);
        if (!done)
            qWarning("menu lists never loaded");
        // The values are there, but the page may still have to build its widgets from them; the
        // queued events and posted work do that before a test looks.
        QCoreApplication::processEvents();
        runPostedWork();
    }
    void search(const QString &text)
    {
        // Sets the provider directly, as the shell's header field would, and lets the page react.
        // Typing into the tab's own field is covered by the test over the widths.
        f->container().notifier(menuTestSearch).set(text);
        QCoreApplication::processEvents();
    }
    template<class T = QWidget>
    T *named(const QString &name)
    {
        return window->findChild<T *>(name);
    }
    int openPickers()
    {
        int pickers = 0;
        // Counts cards by name, because the dish dialog is open at the same time and must not be
        // counted.
        for (QWidget *card : openDialogCards())
            pickers += card->objectName() == u"group-picker" ? 1 : 0;
        return pickers;
    }
    // The name, price and category of a new dish typed into the open dialog.
    void fillNewDish(const QString &name)
    {
        AppTextField *field = nullptr;
        QTRY_VERIFY((field = inOpenDialogs<AppTextField>(QStringLiteral("menu-item-name-field"))));
        field->setText(name);
        auto *price = inOpenDialogs<AppTextField>(QStringLiteral("menu-item-price-field"));
        // The price is typed key by key so that the field's own formatting runs; it needs the
        // focus first to receive the keys.
        price->lineEdit()->setFocus();
        QTest::keyClicks(price->lineEdit(), QStringLiteral("35000"));
        AppComboBox *category = nullptr;
        // The category box is waited for, as it may appear later than the text fields. The entry
        // is then chosen by its shown name.
        QTRY_VERIFY((category = inOpenDialogs<AppComboBox>(QStringLiteral("menu-item-category"))));
        category->comboBox()->setCurrentIndex(category->comboBox()->findText(QStringLiteral("Cà phê")));
    }
    QStringList shownDishIds()
    {
        QStringList ids;
        // Asked of the tab on each call. The grid may be missing, for example while the tab shows
        // another face, and the list is then empty.
        MenuItemsView *grid = screen->itemsTab()->grid();
        if (!grid)
            return ids;
        for (int i = 0; i < grid->count(); ++i)
            ids.append(grid->itemAt(i).id);
        return ids;
    }
    // Gives -1 for a dish that is not shown, which lets a caller wait with a check for >= 0.
    int shownIndexOf(const QString &id) { return int(shownDishIds().indexOf(id)); }
    // A real click on a dish's switch or Edit (a row's Edit is the row).
    void clickDish(int index, MenuItemsView::Part part, QPoint offset = {})
    {
        MenuItemsView *grid = screen->itemsTab()->grid();
        // Scrolling comes first, and the part's box is read after it, so that the click lands on
        // the dish where it now stands.
        grid->scrollTo(index);
        const QRect box = grid->partRect(index, part);
        // Without an offset the click goes to the centre of the part. An offset counts from its
        // top-left corner, and (0, 0) is the same as giving none.
        click(grid->viewport(), offset.isNull() ? box.center() : box.topLeft() + offset);
    }

private slots:
    void init()
    {
        // Motion is off before the page is built, so the tests need not wait for transitions.
        // Those that are about motion set the override again themselves.
        overrideAnimationsDisabled(true);
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
    }
    void cleanup()
    {
        // The drag runner is static and would outlive the test that set it, along with what its
        // lambda captured.
        ReorderableList::setDragRunner({});
        // Dialogs go first, then the window they belong to, then the fixture whose container both
        // use. The animation override is lifted at the very end.
        deleteDialogRoutes();
        window.reset();
        f.reset();
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    void headerAndAddButtonByTabAndWidth_data()
    {
        // The number is the tab's index: 0 categories, 1 dishes, 2 option groups, 4 signature
        // dishes. The portioning tab, 3, has no row here.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");     // "" for none
        QTest::addColumn<QString>("subtitle");  // "" for none
        QTest::addColumn<QString>("button");    // "", "circle" or the labelled button's text
        QTest::addColumn<bool>("shellAdd");
        QTest::addColumn<bool>("searchOn");
        QTest::newRow("dishes wide") << 1 << 1280 << "" << "60 món · 8 danh mục · 8 nhóm tuỳ chọn"
                                     << "Thêm món" << false << true;
        QTest::newRow("dishes at 900") << 1 << 900 << "" << "60 món · 8 danh mục · 8 nhóm tuỳ chọn" << "Thêm món"
                                       << false << true;
        // The narrowest width at which the page has an add button of its own, here the round one.
        // One pixel less, in the next row, and the subtitle and button are gone while the shell
        // receives the add action.
        QTest::newRow("dishes at 600") << 1 << 600 << "" << "60 món · 8 danh mục · 8 nhóm tuỳ chọn" << "circle"
                                       << false << true;
        QTest::newRow("dishes at 599") << 1 << 599 << "" << "" << "" << true << true;
        QTest::newRow("categories") << 0 << 1280 << "Thực đơn · Danh mục" << "8 danh mục · kéo thả để sắp thứ tự"
                                    << "Thêm danh mục" << false << true;
        // A narrow page drops the subtitle but keeps the title, unlike the dishes tab, which has
        // no title at either width.
        QTest::newRow("categories narrow") << 0 << 500 << "Thực đơn · Danh mục" << "" << "" << true << true;
        QTest::newRow("groups") << 2 << 1280 << "Thực đơn · Nhóm tuỳ chọn" << "8 nhóm dùng chung · gắn vào món" << ""
                                << false << true;
        // The one tab in this table that switches the shell's search off.
        QTest::newRow("signature") << 4 << 1280 << "Thực đơn · Món đặc trưng" << "Khung nổi bật trên app khách (Zalo)"
                                   << "" << false << false;
    }
    void headerAndAddButtonByTabAndWidth()
    {
        QFETCH(int, tab);
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, button);
        QFETCH(bool, shellAdd);
        QFETCH(bool, searchOn);
        show(width);
        loaded();
        // The page opens on the dishes tab, so its pill needs no click; the selected pill does not
        // accept one anyway, as checked below.
        if (tab != 1)
            click(screen->tabPills().at(tab));
        // The cast relies on the order of the MenuTab values being the order of the pills and of
        // the stacked pages.
        QCOMPARE(screen->currentTab(), MenuTab(tab));
        QCOMPARE(screen->tabStack()->index(), tab);
        // An unset title and an empty one both compare as "", which is how the table writes none.
        QTRY_COMPARE(f->container().read(menuTestTitle).value_or(QString()), title);
        QTRY_COMPARE(f->container().read(menuTestSubtitle).value_or(QString()), subtitle);
        QCOMPARE(screen->tabPills().size(), 5);
        QVERIFY(!screen->tabPills().at(tab)->isPressEnabled());
        QWidget *add = screen->addButton();
        if (button.isEmpty())
            QVERIFY(!add);
        else if (button == u"circle")
            QVERIFY(add && add->toolTip() == u"Thêm món" && add->width() == 40);
        else {
            QVERIFY(add && static_cast<PrimaryButton *>(add)->text() == button);
            // The plus is the kit's icon beside the label, not a character
            // of it: the button is wider than its label alone.
            PrimaryButton labelOnly(button);
            // The bare label is given the same body height, 40, so that the two size hints differ
            // by the icon and not by the height.
            labelOnly.setBodyHeight(40);
            QVERIFY(add->sizeHint().width() > labelOnly.sizeHint().width());
        }
        // With a shell action set, the shell is the one to offer adding. In this table it goes
        // together with a missing button, but a missing button alone does not imply it, as the
        // groups row shows.
        QTRY_COMPARE(bool(f->container().read(menuTestAdd)), shellAdd);
        QTRY_COMPARE(f->container().read(menuTestSearchActive), searchOn);
    }

    // The tab row keeps its height on every tab, with an add button or
    // without: the chips and the tab below them stay on the same lines.
    void tabRowKeepsItsHeightOnEveryTab_data()
    {
        QTest::addColumn<int>("width");
        // Lies on both sides of the 600 limit: at 560 the dishes tab has no add button, so the row
        // must keep its height without one.
        for (const int width : {1280, 700, 560})
            QTest::addRow("%d", width) << width;
    }
    void tabRowKeepsItsHeightOnEveryTab()
    {
        QFETCH(int, width);
        show(width);
        loaded();
        // Collects the heights of five tabs in a set. Equal positions fall together, so a steady
        // row leaves exactly one entry, while a jump from 64 to 72 would leave two.
        QSet<int> tops;
        QSet<int> chipTops;
        for (int tab = 0; tab < 5; ++tab) {
            if (tab > 0) {
                click(screen->tabPills().at(tab));
                // A pill that no longer accepts a press is the selected one, so this waits for the
                // switch to be done before positions are read.
                QTRY_VERIFY(!screen->tabPills().at(tab)->isPressEnabled());
            }
            QTRY_VERIFY(screen->tabStack()->isVisible());
            QCoreApplication::processEvents();
            // Measured against the page, not the direct parent, so that a shift anywhere above the
            // tabs is noticed too.
            tops.insert(screen->tabStack()->mapTo(screen, QPoint()).y());
            chipTops.insert(screen->tabPills().at(tab)->mapTo(screen, QPoint()).y());
        }
        QStringList seen;
        for (const int top : std::as_const(tops))
            seen << QString::number(top);
        // The message lists the differing positions, which a bare count would hide.
        QVERIFY2(tops.size() == 1, qPrintable(seen.join(u',')));
        QCOMPARE(chipTops.size(), 1);
    }

    void theShellAddActionOpensTheTabsDialog()
    {
        // Below 600 the page has no add button, so the action handed to the shell is the way to
        // the dialog.
        show(500);
        loaded();
        // The action must be set before it is dereferenced and called on the next line.
        QTRY_VERIFY(f->container().read(menuTestAdd));
        (*f->container().read(menuTestAdd))();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("menu-item-dialog")));
    }

    void leavingResetsTheShell()
    {
        show(1280);
        loaded();
        // The signature tab leaves a title, a subtitle and a switched-off search behind. Without
        // such values the checks after the window is gone would hold even if nothing were reset.
        click(screen->tabPills().at(4));
        QTRY_VERIFY(!f->container().read(menuTestSearchActive));
        QVERIFY(f->container().read(menuTestTitle));
        window.reset();
        // Destroying the window destroys the page. The flag is waited for, since the reset may
        // arrive a turn of the event loop later.
        QTRY_VERIFY(f->container().read(menuTestSearchActive));
        QVERIFY(!f->container().read(menuTestTitle));
        QVERIFY(!f->container().read(menuTestSubtitle));
        QVERIFY(!f->container().read(menuTestAdd));
    }

    void dishesRailCountsAndSearch()
    {
        show(1280);
        loaded();
        QTRY_VERIFY(screen->itemsTab()->grid());
        const QList<ChoicePill *> pills = screen->itemsTab()->railPills();
        // Eight categories and the leading pill for the whole menu make nine.
        QCOMPARE(pills.size(), 9);
        QCOMPARE(pills.first()->label(), QStringLiteral("Tất cả · 60"));
        QCOMPARE(pills.at(1)->label(), QStringLiteral("Cà phê · 9"));
        QVERIFY(pills.first()->isSelected());
        click(pills.at(2));  // Trà
        QTRY_COMPARE(screen->itemsTab()->selectedCategoryId(), QStringLiteral("cat-tra"));
        // The filter narrows the grid to the 8 teas, while the pill of the whole menu must go on
        // saying 60.
        QCOMPARE(screen->itemsTab()->grid()->count(), 8);
        // The rail keeps counting the whole list.
        QCOMPARE(screen->itemsTab()->railPills().first()->label(), QStringLiteral("Tất cả · 60"));
        // Accents and case do not matter; blanks around the text neither.
        search(QStringLiteral("  TRA DAO "));
        QTRY_COMPARE(shownDishIds().size(), 1);
        QCOMPARE(screen->itemsTab()->grid()->faceAt(0).name, QStringLiteral("Trà đào cam sả"));
        // A category name matches too.
        click(screen->itemsTab()->railPills().first());
        // Typed without accents and with the whole menu selected again; under the tea filter this
        // category name could not bring up its 7 cakes.
        search(QStringLiteral("banh ngot"));
        QTRY_COMPARE(screen->itemsTab()->grid()->count(), 7);
        search(QStringLiteral("khong co mon nay"));
        // The face for a search without hits has its own name, different from the one of a menu
        // without dishes.
        QTRY_VERIFY(named(QStringLiteral("menu-items-no-results")));
        QVERIFY(named<EmptyState>(QStringLiteral("menu-items-no-results"))->messageLabel()->text()
                == QStringLiteral("Không tìm thấy kết quả"));
    }

    // Narrowing by category and search hands the same view another list: it
    // shows exactly the dishes of that category, in the menu's order, and
    // the whole menu again, face for face, once the narrowing is undone.
    void narrowingShowsTheSameDishesAsBefore()
    {
        show(1280);
        loaded();
        QTRY_VERIFY(screen->itemsTab()->grid() && screen->itemsTab()->grid()->count() == 60);
        // Kept so that the later comparison can tell a filtered view from one that was built
        // again.
        MenuItemsView *grid = screen->itemsTab()->grid();
        const QStringList before = shownDishIds();
        QList<QString> facesBefore;
        // Joins name, category and price into one text, so that a face which kept its name but
        // took over another dish's price is caught.
        for (int i = 0; i < grid->count(); ++i)
            facesBefore.append(grid->faceAt(i).name + u'|' + grid->faceAt(i).category + u'|' + grid->faceAt(i).price);
        const QList<MenuItem> all = f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>{});
        // The expected ids come from the records and not from the grid, in the order the menu
        // lists them. That makes the comparison below one of order as well as of content.
        QStringList teas;
        for (const MenuItem &item : all)
            if (item.categoryId == u"cat-tra")
                teas.append(item.id);
        QCOMPARE(teas.size(), 8);
        click(screen->itemsTab()->railPills().at(2));
        QTRY_COMPARE(shownDishIds(), teas);
        QCOMPARE(screen->itemsTab()->grid(), grid);  // filtered, not rebuilt
        // Typed on top of the tea filter, so both narrowings are in force and one dish is left.
        search(QStringLiteral("dao"));
        QTRY_COMPARE(shownDishIds().size(), 1);
        QCOMPARE(grid->faceAt(0).name, QStringLiteral("Trà đào cam sả"));
        // Both narrowings have to be undone, the text and the category, before the full list can
        // return.
        search(QString());
        click(screen->itemsTab()->railPills().first());
        QTRY_COMPARE(shownDishIds(), before);
        for (int i = 0; i < grid->count(); ++i)
            QCOMPARE(grid->faceAt(i).name + u'|' + grid->faceAt(i).category + u'|' + grid->faceAt(i).price,
                     facesBefore.at(i));
    }

    // The painted dishes answer the keyboard: Tab reaches the first dish's
    // switch, then its Edit; Space and Enter run them; the arrows move on.
    void dishesAnswerTheKeyboard()
    {
        show(1280);
        loaded();
        QTRY_VERIFY(screen->itemsTab()->grid() && screen->itemsTab()->grid()->count() == 60);
        MenuItemsView *grid = screen->itemsTab()->grid();
        const MenuItem first = grid->itemAt(0);
        // A widget reports focus only in an active window, so activation comes before the focus
        // checks.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Coming in by Tab places the focus on the first dish, at its switch.
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->focusIndex(), 0);
        QCOMPARE(grid->focusPart(), MenuItemsView::Part::selling);
        // An arrow moves from dish to dish, and the Left below returns to dish 0. Tab, in
        // contrast, moves between the parts of one dish.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->focusIndex(), 1);
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->focusIndex(), 0);
        QCOMPARE(grid->focusPart(), MenuItemsView::Part::edit);
        // Return on the Edit part has to open the dialog, just as a click on it would.
        QTest::keyClick(grid, Qt::Key_Return);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("menu-item-dialog")));
        deleteDialogRoutes();
        // Focus comes back to the dish it left.
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->focusIndex(), 0);
        // Shift+Tab leads from Edit back to the switch. That also shows that the view had
        // remembered the part as well as the dish.
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(grid->focusPart(), MenuItemsView::Part::selling);
        // Drops the earlier requests, so the count of one below belongs to the Space key alone.
        f->server().clearRequests();
        QTest::keyClick(grid, Qt::Key_Space);
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status")).size(), 1);
        // The id was taken before the keys were pressed, so this shows that the focused dish was
        // switched and not a neighbour.
        QCOMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status")).first().path,
                 QStringLiteral("/menu/items/%1/status").arg(first.id));
    }

    void dishChipsAndSwitches_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("lowStock");
        QTest::addColumn<QString>("chip");  // "" for none
        QTest::addColumn<bool>("switchOn");
        QTest::newRow("selling") << "ACTIVE" << false << "" << true;
        // Low stock gets its warning chip while the dish is on sale; the next row shows that being
        // off sale takes precedence over it.
        QTest::newRow("selling, low stock") << "ACTIVE" << true << "Sắp hết NL" << true;
        QTest::newRow("off sale, low stock") << "INACTIVE" << true << "Ngừng bán" << false;
        // A status other than ACTIVE counts as off sale, including one the app does not know.
        QTest::newRow("unknown status") << "PAUSED" << false << "Ngừng bán" << false;
    }
    void dishChipsAndSwitches()
    {
        QFETCH(QString, status);
        QFETCH(bool, lowStock);
        QFETCH(QString, chip);
        QFETCH(bool, switchOn);
        // Set before the page is shown, so that its first load already gets this single dish in
        // place of the sample menu.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/items"),
                       Reply::json(QJsonObject{{"items", QJsonArray{dishJson("d-1", "Trà", qPrintable(status), lowStock)}}}));
        show(1280);
        loaded();
        QTRY_COMPARE(shownDishIds(), QStringList{QStringLiteral("d-1")});
        MenuItemsView *grid = screen->itemsTab()->grid();
        QCOMPARE(grid->faceAt(0).chip ? grid->faceAt(0).chip->text : QString(), chip);
        // The two chips differ in tone as well as in text: low stock on a selling dish is a
        // warning, off sale is not.
        if (grid->faceAt(0).chip)
            QCOMPARE(grid->faceAt(0).chip->warning, lowStock && status == u"ACTIVE");
        QCOMPARE(grid->faceAt(0).selling, switchOn);
        f->server().clearRequests();
        // The next check does not wait, on purpose: the switch must have moved before the server
        // has answered.
        clickDish(0, MenuItemsView::Part::selling);
        // The switch shows what it asked for at once.
        QCOMPARE(grid->faceAt(0).selling, !switchOn);
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status")).size(), 1);
        // The stand-in does not know this dish: the switch goes back.
        QTRY_COMPARE(screen->itemsTab()->grid()->faceAt(0).selling, switchOn);
        // The request asks for the opposite of what was shown. For ACTIVE that is INACTIVE, and
        // for the unknown PAUSED, shown as off, it is ACTIVE.
        QCOMPARE(f->server()
                     .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status"))
                     .first()
                     .jsonObject()
                     .value(QStringLiteral("status"))
                     .toString(),
                 switchOn ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE"));
    }

    // A card under the pointer rises and casts its shadow, painted by the
    // dishes view itself; moving on lowers it again. Rows and reduced
    // motion do not lift.
    void aCardUnderThePointerLifts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("lifts");
        QTest::newRow("wide cards") << 1280 << false << true;
        QTest::newRow("compact cards") << 800 << false << true;
        // At this width the dishes are rows, which stay flat even with motion allowed.
        QTest::newRow("rows") << 560 << false << false;
        QTest::newRow("reduced motion") << 1280 << true << false;
    }
    void aCardUnderThePointerLifts()
    {
        QFETCH(int, width);
        QFETCH(bool, reduced);
        QFETCH(bool, lifts);
        // Replaces the override from init, which has motion off; a row with reduced set to false
        // needs the lift to be able to run.
        overrideAnimationsDisabled(reduced);
        show(width);
        loaded();
        QTRY_VERIFY(shownIndexOf(QStringLiteral("mon-01")) >= 0);
        MenuItemsView *grid = screen->itemsTab()->grid();
        const int index = shownIndexOf(QStringLiteral("mon-01"));
        grid->scrollTo(index);
        // The cell's rectangle counts from the top of the whole list, so the scroll position is
        // taken off to get viewport coordinates. With a cell at 900 and the list scrolled by 700,
        // it lies at 200.
        const QRect cell = grid->cellRect(index).translated(0, -grid->verticalScrollBar()->value());
        // One pixel above the resting card shows the background. Once the card has risen it covers
        // this point, so its colour tells the two states apart.
        const QPoint aboveTheCard(cell.center().x(), cell.top() - 1);
        const QRgb atRest = grid->viewport()->grab().toImage().pixel(aboveTheCard);
        QTest::mouseMove(grid->viewport(), cell.center() + QPoint(0, 20));
        if (!lifts) {
            // The move is handled as it arrives: a lift would have started.
            QVERIFY(!grid->liftMotionOf(index));
            QCOMPARE(grid->liftOf(index), 0.0);
            QCOMPARE(grid->viewport()->grab().toImage().pixel(aboveTheCard), atRest);
            return;
        }
        HoverLiftMotion *motion = nullptr;
        QTRY_VERIFY((motion = grid->liftMotionOf(index)) && motion->isHovered());
        // Jumps the animation to its end instead of waiting for it. There may be none left by now,
        // hence the check.
        if (motion->animation())
            motion->animation()->setCurrentTime(HoverLiftMotion::durationMs);
        QCOMPARE(grid->liftOf(index), 1.0);
        // The card's top edge now lies above where it rests.
        QTRY_VERIFY(grid->viewport()->grab().toImage().pixel(aboveTheCard) != atRest);

        // On to the next dish: this one goes back down and is forgotten.
        const int next = index + 1 < grid->count() ? index + 1 : index - 1;
        QTest::mouseMove(grid->viewport(), grid->cellRect(next).translated(0, -grid->verticalScrollBar()->value()).center());
        QTRY_VERIFY(grid->liftMotionOf(next) && grid->liftMotionOf(next)->isHovered());
        // A guarded pointer, because the view deletes the motion once the card is down; the wait
        // below looks for it to turn null.
        QPointer<HoverLiftMotion> lowering = grid->liftMotionOf(index);
        QVERIFY(lowering && !lowering->isHovered());
        // The way down is cut short like the way up. After it, both the lift value and the painted
        // pixel must be back at rest.
        if (lowering->animation())
            lowering->animation()->setCurrentTime(HoverLiftMotion::durationMs);
        QTRY_VERIFY(!lowering);
        QCOMPARE(grid->liftOf(index), 0.0);
        QTRY_COMPARE(grid->viewport()->grab().toImage().pixel(aboveTheCard), atRest);
    }

    void narrowDishesAreRows()
    {
        show(560);
        loaded();
        QTRY_VERIFY(shownIndexOf(QStringLiteral("mon-01")) >= 0);
        MenuItemsView *grid = screen->itemsTab()->grid();
        QCOMPARE(grid->look(), MenuItemsView::Look::rows);
        const int row = shownIndexOf(QStringLiteral("mon-01"));
        // A row has one line under the name, with the category first and the price, ending in the
        // currency sign, last.
        QVERIFY(grid->faceAt(row).subtitle.startsWith(QStringLiteral("Cà phê · ")));
        QVERIFY(grid->faceAt(row).subtitle.endsWith(u'đ'));
        // The whole row acts as Edit, so the click is placed 30 pixels in from its top-left corner
        // and not at the centre.
        clickDish(row, MenuItemsView::Part::edit, QPoint(30, 30));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("menu-item-dialog")));
    }

    // The category chips and a search reach the dishes at every width: the
    // chips scroll sideways where they do not fit; below 600, where the
    // shell's header has no search, the tab shows its own field.
    void dishesNarrowByCategoryAndSearchAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        // Three widths above the 600 limit use the shell's search and two below it use the tab's
        // own field.
        for (const int width : {1280, 850, 700, 560, 420})
            QTest::addRow("%d", width) << width;
    }
    void dishesNarrowByCategoryAndSearchAtEveryWidth()
    {
        QFETCH(int, width);
        show(width);
        loaded();
        QTRY_VERIFY(screen->itemsTab()->grid() && screen->itemsTab()->grid()->count() == 60);
        QTRY_COMPARE(screen->itemsTab()->railPills().size(), 9);
        ChoicePill *tea = screen->itemsTab()->railPills().at(2);
        QCOMPARE(tea->label(), QStringLiteral("Trà · 8"));
        auto *rail = named<ChipBar>(QStringLiteral("menu-category-rail"));
        QVERIFY(rail && rail->isVisible());
        QVERIFY(QRect(rail->mapTo(screen, QPoint()), rail->size()).intersects(screen->rect()));
        // On a narrow page the chip can lie outside the scrolled part of the bar, where a real
        // click could not reach it.
        rail->scrollView()->ensureWidgetVisible(tea);
        QTRY_VERIFY(!tea->visibleRegion().isEmpty());
        click(tea);
        QTRY_COMPARE(screen->itemsTab()->selectedCategoryId(), QStringLiteral("cat-tra"));
        QTRY_COMPARE(shownDishIds().size(), 8);
        // Back to the whole menu before the search, so that the single hit is due to the text and
        // not to the tea filter.
        click(screen->itemsTab()->railPills().first());
        QTRY_COMPARE(shownDishIds().size(), 60);

        SearchField *own = screen->itemsTab()->ownSearch();
        QVERIFY(own);
        // The field exists at each of these widths; what changes at 600 is whether it is shown.
        QTRY_COMPARE(own->isVisible(), width < 600);
        if (width < 600) {
            // Typed into the tab's own field with real keys, because a write to the shell's
            // provider would not show that this field works.
            own->field()->lineEdit()->setFocus();
            QTest::keyClicks(own->field()->lineEdit(), QStringLiteral("tra dao"));
            // Not hidden under the chips or the list.
            const QRect box(own->mapTo(screen, QPoint()), own->size());
            // Both boxes are mapped to the page, as their widgets may have different parents and
            // their own coordinates could not be compared.
            const QRect railBox(rail->mapTo(screen, QPoint()), rail->size());
            QVERIFY(!box.intersects(railBox));
            QVERIFY(screen->rect().contains(box));
        } else {
            search(QStringLiteral("tra dao"));
        }
        QTRY_COMPARE(shownDishIds().size(), 1);
        QCOMPARE(screen->itemsTab()->grid()->faceAt(0).name, QStringLiteral("Trà đào cam sả"));
    }

    // A dish list that cannot load shows its failure face alone once the
    // loading face has gone, with Retry just under the sentence, at every
    // width and with the fade running.
    void aFailedLoadShowsItsFailureAlone_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("motion");
        QTest::newRow("wide") << 1280 << true;
        QTest::newRow("medium") << 800 << true;
        QTest::newRow("narrow") << 500 << true;
        QTest::newRow("wide, reduced motion") << 1280 << false;
    }
    void aFailedLoadShowsItsFailureAlone()
    {
        QFETCH(int, width);
        QFETCH(bool, motion);
        // The motion rows need the animations that init turned off, so that the fade between the
        // two faces really runs.
        overrideAnimationsDisabled(!motion);
        // Three failures are queued before the page is shown, so that the first load and its
        // repeats meet them. loaded() is left out of this test, since it waits for a dish list
        // that will not come.
        f->server().failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/stores/{id}/menu/items"));
        show(width);
        StatusMessagePanel *face = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll moves the fixture's clock on by half a second, so the pauses between
            // repeated tries pass without real waiting.
            f->net.clock.advance(std::chrono::milliseconds(500));
            face = screen->itemsTab()->findChild<StatusMessagePanel *>(QStringLiteral("failedFace"));
            return face && face->isVisible();
        }, 10000));
        // The loading face can be a grid of cards or a list, depending on the width, so both kinds
        // are looked for.
        const auto skeletonShown = [&] {
            for (QWidget *w : screen->itemsTab()->findChildren<QWidget *>()) {
                if ((qobject_cast<SkeletonCardGrid *>(w) || qobject_cast<SkeletonCardList *>(w)) && w->isVisible())
                    return true;
            }
            return false;
        };
        // The fade keeps the loading face visible for a moment after the failure face appears, so
        // its going is waited for.
        QTRY_VERIFY(!skeletonShown());
        QLabel *sentence = face->messageLabel();
        QWidget *retry = face->actionButton();
        QVERIFY(sentence && retry);
        QCOMPARE(sentence->text(), QStringLiteral("Đã có lỗi xảy ra"));
        QVERIFY(sentence->isVisible() && retry->isVisible());
        // Laid out as it settles: the sentence as tall as its lines, the
        // button right under it.
        QTRY_VERIFY_WITH_TIMEOUT(sentence->height() <= sentence->heightForWidth(sentence->width()) + 4
                                     && retry->mapTo(face, QPoint(0, 0)).y()
                                            >= sentence->mapTo(face, QPoint(0, 0)).y() + sentence->height(),
                                 20000);
        // Repeats the settled condition so that a failure prints the height. heightForWidth gives
        // what the wrapped text needs, and four pixels of slack are allowed.
        QVERIFY2(sentence->height() <= sentence->heightForWidth(sentence->width()) + 4,
                 qPrintable(QString::number(sentence->height())));
        // The space between the bottom of the sentence and the top of the button: a sentence at
        // 100 that is 40 high, with a button at 148, leaves 8. A negative value would mean that
        // they overlap.
        const int gap = retry->mapTo(face, QPoint(0, 0)).y() - (sentence->mapTo(face, QPoint(0, 0)).y() + sentence->height());
        QVERIFY2(gap >= 0 && gap <= 16, qPrintable(QString::number(gap)));
        // The button's middle must meet the middle of the face, with two pixels allowed for the
        // halves of odd widths.
        QVERIFY(std::abs(retry->mapTo(face, QPoint(retry->width() / 2, 0)).x() - face->width() / 2) <= 2);
    }

    // Each list the page shows stays on screen when the app-wide reload
    // after a write (or a return to the foreground) fails: neither the
    // loading face nor the failure face takes its place, and the list still
    // holds its data beside the reload's error.
    void aFailedAppWideReloadKeepsEachListShown_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");  // a widget of the list's data face
        // No widget is named for the dishes, since the grid paints them itself; the empty text
        // makes the check below ask the grid for a dish id.
        QTest::newRow("dishes") << 1 << "/stores/{id}/menu/items" << "";
        QTest::newRow("categories") << 0 << "/stores/{id}/menu/categories" << "category-row-cat-ca-phe";
        QTest::newRow("option groups") << 2 << "/stores/{id}/option-groups" << "option-group-card-og-size";
        QTest::newRow("recipes overview") << 3 << "/stores/{id}/menu/recipes-overview" << "recipe-row-mon-01";
    }
    void aFailedAppWideReloadKeepsEachListShown()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        show(1280, true);
        loaded();
        click(screen->tabPills().at(tab));
        QWidget *page = screen->tabStack()->page(tab);
        QVERIFY(page);
        const auto dataShown = [&] {
            if (shown.isEmpty())
                return shownDishIds().contains(QStringLiteral("mon-01"));
            QWidget *w = page->findChild<QWidget *>(shown);
            return w && w->isVisible();
        };
        // Names the first visible loading or failure face, or gives an empty text if there is
        // none. The class name is looked at as well, because a skeleton may have no object name.
        const auto otherFace = [&]() -> QString {
            for (QWidget *w : page->findChildren<QWidget *>()) {
                const QString name = w->objectName();
                const QString cls = QString::fromLatin1(w->metaObject()->className());
                if (w->isVisible() && (name == u"failedFace" || name == u"retryingFace" || name == u"loadingFace"
                                       || cls.contains(u"Skeleton")))
                    return name.isEmpty() ? cls : name;
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(dataShown(), 20000);
        // Loads still under way have to end first, or they could use up the failures queued below
        // and blur which load failed.
        f->settleLoads();

        ProviderContainer &c = f->container();
        const QString store = SampleStore::storeId();
        // Settled beside the reload's failure, its list still held.
        const auto keptBesideFailure = [](const auto &v) { return v.hasValue() && v.error && !v.isLoading; };
        // Asks the provider behind the tab in question; tab 3, the recipes overview, is the
        // default case.
        const auto reloadFailed = [&] {
            switch (tab) {
            case 0: return keptBesideFailure(c.read(menuCategoriesNotifierProvider));
            case 1: return keptBesideFailure(c.read(menuItemsNotifierProvider));
            case 2: return keptBesideFailure(c.read(optionGroupsProvider(store)));
            default: return keptBesideFailure(c.read(recipesOverviewProvider));
            }
        };
        // Every try of every list under the path fails (the categories have
        // two lists), past the client's retries.
        f->server().failNext(20, Reply::error(500, QStringLiteral("INTERNAL")), path);
        // Marks the data providers as outdated, which is how the app-wide reload starts.
        invalidateAllDataProviders(c);
        // While the reload runs the list stays (a data face built again is
        // shown on the next turn of the loop).
        runPostedWork();
        QVERIFY(dataShown());
        QVERIFY2(otherFace().isEmpty(), qPrintable(otherFace()));
        // The tries are spaced by timers on the fixture's clock, so the wait is given that clock
        // along with the condition.
        QVERIFY(waitMovingShortTimers(f->net.clock, reloadFailed));
        // Lets the page react to the failure before it is looked at; otherwise the last checks
        // could still see the state from before the error.
        runPostedWork();
        QVERIFY(dataShown());
        QVERIFY2(otherFace().isEmpty(), qPrintable(otherFace()));
    }

    void anEmptyMenuSaysSo()
    {
        // An empty array is a successful answer, so the page has to show its empty face and not
        // the failure face.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/items"),
                       Reply::json(QJsonObject{{"items", QJsonArray{}}}));
        show(1280);
        QTRY_VERIFY(named(QStringLiteral("menu-items-empty")));
        // With no dishes there is nothing to narrow, so the rail has no pills, not even the one
        // for the whole menu.
        QVERIFY(screen->itemsTab()->railPills().isEmpty());
        QCOMPARE(named<EmptyState>(QStringLiteral("menu-items-empty"))->messageLabel()->text(),
                 QStringLiteral("Chưa có món nào"));
    }

    // A drag by the grip saves the new order; a failed save says why and
    // the list shows the server's order again.
    void reorderByTheGrip_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void reorderByTheGrip()
    {
        QFETCH(bool, fails);
        show(1280);
        loaded();
        click(screen->tabPills().at(0));
        ReorderableList *list = nullptr;
        // The list is part of the tab's data face, so it is waited for together with its eight
        // rows.
        QTRY_VERIFY((list = screen->categoriesTab()->list()) && list->rowCount() == 8);
        QVERIFY(list->isReorderEnabled());
        // The drag, once started, drops the last row above the first.
        QPointer<ReorderableList> target(list);
        // Takes the place of the system's drag loop, which a test could not steer. It sends the
        // enter, move and drop events itself, in the order a real drag would bring them.
        ReorderableList::setDragRunner([target](QDrag *drag) {
            if (!target)
                return;
            // A point five pixels below the top of the first row, in its upper part, so the drop
            // goes before that row.
            const QPoint at = target->row(0)->geometry().topLeft() + QPoint(20, 5);
            QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &move);
            QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &drop);
            // The runner has taken over the drag, so it also disposes of it, but later: the code
            // that started the drag is still on the stack.
            drag->deleteLater();
        });
        // Queued after the list has loaded and limited to the reorder path, so the failure meets
        // the save and not a load.
        if (fails)
            f->server().failNext(1, Reply::error(409, QStringLiteral("CONFLICT")),
                                 QStringLiteral("/stores/{s}/menu/categories/reorder"));
        f->server().clearRequests();
        auto *handle = list->row(7)->findChild<DragHandle *>(QStringLiteral("category-handle"));
        QVERIFY(handle);
        // Press and release are at the same point on the grip; the movement of the drag comes from
        // the runner's events.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{s}/menu/categories/reorder")).size(),
                     1);
        // The save sends the full order and not just the moved row: eight ids, with the category
        // of the former last row in front.
        const QJsonArray sent = f->server()
                                    .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{s}/menu/categories/reorder"))
                                    .first()
                                    .jsonObject()
                                    .value(QStringLiteral("category_ids"))
                                    .toArray();
        QCOMPARE(sent.first().toString(), QStringLiteral("cat-mon-chinh"));
        QCOMPARE(sent.size(), 8);
        if (!fails) {
            // The list is fetched from the tab again, because a reload can replace it and the
            // earlier pointer would be stale.
            QTRY_VERIFY(screen->categoriesTab()->list()
                        && screen->categoriesTab()->list()->row(0)->objectName() == u"category-row-cat-mon-chinh");
            QVERIFY(openDialogRoutes().isEmpty());
            return;
        }
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("result-dialog")) || !openDialogRoutes().isEmpty());
        const AppLocalizations vi = AppLocalizationsVi();
        // The failure text is looked for in the open dialog, so the user is told, and the rows
        // below must then be back in the server's order.
        QVERIFY(openDialogShows(QStringLiteral("Thất bại")));
        QTRY_VERIFY(screen->categoriesTab()->list()
                    && screen->categoriesTab()->list()->row(0)->objectName() == u"category-row-cat-ca-phe");
    }

    void aRefusedSwitchSaysWhy()
    {
        show(1280);
        loaded();
        click(screen->tabPills().at(0));
        QTRY_VERIFY(screen->categoriesTab()->list() && screen->categoriesTab()->list()->rowCount() == 8);
        // One failure on the status path, queued after loading, so that it is the switch's own
        // request that is refused.
        f->server().failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/menu/categories/{c}/status"));
        auto *toggle = screen->categoriesTab()->list()->row(1)->findChild<LabeledSwitch *>(QStringLiteral("category-switch"));
        // The starting position matters for the request checked at the end: from on, the switch
        // has to ask for INACTIVE.
        QVERIFY(toggle && toggle->value());
        click(toggle);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Thất bại")));
        // The switch follows the record, which did not change.
        QTRY_VERIFY(screen->categoriesTab()->list()->row(1)->findChild<LabeledSwitch *>(QStringLiteral("category-switch"))->value());
        QCOMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/{c}/status")).first()
                     .jsonObject().value(QStringLiteral("status")).toString(),
                 QStringLiteral("INACTIVE"));
    }

    // A hidden category sells none of its dishes, whatever their own switch.
    void aHiddenCategoryDoesNotCountAsSelling()
    {
        show(1280);
        loaded();
        click(screen->tabPills().at(0));
        QTRY_VERIFY(screen->categoriesTab()->list() && screen->categoriesTab()->list()->rowCount() == 8);
        // Looked up each time: a reload rebuilds the rows.
        const auto countLine = [this] {
            // Gives an empty text while the list or the row is missing, so a waiting check simply
            // tries again during a rebuild.
            auto *list = screen->categoriesTab()->list();
            QWidget *row = list && list->rowCount() > 1 ? list->row(1) : nullptr;
            auto *label = row ? row->findChild<QLabel *>(QStringLiteral("category-count")) : nullptr;
            return label ? label->text() : QString();
        };
        QVERIFY(countLine().endsWith(QStringLiteral(" món đang bán")));
        // Takes the first word, which is the number: "7 món đang bán" gives "7", and after hiding
        // the line must read "Đã ẩn · 7 món".
        const QString dishes = countLine().section(u' ', 0, 0);
        click(screen->categoriesTab()->list()->row(1)->findChild<LabeledSwitch *>(QStringLiteral("category-switch")));
        QTRY_COMPARE(countLine(), QStringLiteral("Đã ẩn · ") + dishes + QStringLiteral(" món"));
    }

    void aFilteredListCannotBeReordered()
    {
        show(1280);
        loaded();
        click(screen->tabPills().at(0));
        search(QStringLiteral("tra"));
        // The text matches two of the eight category names. A new order of these two would say
        // nothing about the place of the six hidden ones.
        QTRY_VERIFY(screen->categoriesTab()->list() && screen->categoriesTab()->list()->rowCount() == 2);
        QVERIFY(!screen->categoriesTab()->list()->isReorderEnabled());
        bool started = false;
        // Set in place of a real drag, which would block the test if one did start; the flag then
        // shows it.
        ReorderableList::setDragRunner([&started](QDrag *drag) {
            started = true;
            drag->deleteLater();
        });
        auto *handle = screen->categoriesTab()->list()->row(1)->findChild<DragHandle *>();
        // The grip is still there in a filtered list, so the press is made on it and must lead
        // nowhere.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!started);
    }

    void categoryDialogChecksAndSaves()
    {
        show(1280);
        loaded();
        click(screen->tabPills().at(0));
        QTRY_VERIFY(screen->addButton());
        click(screen->addButton());
        AppTextField *name = nullptr;
        QTRY_VERIFY((name = inOpenDialogs<AppTextField>(QStringLiteral("category-name-field"))));
        auto *save = inOpenDialogs<PrimaryButton>(QStringLiteral("category-save"));
        // Blanks alone count as no name, which shows that the text is trimmed before it is
        // checked.
        name->setText(QStringLiteral("   "));
        click(save);
        QCOMPARE(name->shownError().value_or(QString()), QStringLiteral("Vui lòng nhập tên"));
        // One character over the limit of 255. The message is read right after the click, so the
        // check does not wait for the server.
        name->setText(QString(256, u'a'));
        click(save);
        QCOMPARE(name->shownError().value_or(QString()), QStringLiteral("Quá dài: tối đa 255 ký tự (đang có 256)."));
        f->server().clearRequests();
        // The blanks around the name must not reach the server, where exactly "Kem" is expected.
        name->setText(QStringLiteral("  Kem  "));
        click(save);
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/categories")).size(), 1);
        // The new category goes to the end: with eight in the list, its sort order is 9.
        QCOMPARE(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/categories")).first().jsonObject(),
                 (QJsonObject{{"name", "Kem"}, {"sort_order", 9}}));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Thành công")));
    }

    void dishDialogAddsADish()
    {
        show(1280);
        loaded();
        click(screen->addButton());
        AppTextField *name = nullptr;
        QTRY_VERIFY((name = inOpenDialogs<AppTextField>(QStringLiteral("menu-item-name-field"))));
        auto *save = inOpenDialogs<PrimaryButton>(QStringLiteral("menu-item-save"));
        // The label tells the two uses of the dialog apart: "Lưu món" for a new dish, and "Lưu"
        // for an existing one in the next test.
        QCOMPARE(save->text(), QStringLiteral("Lưu món"));
        // Save is pressed with the form still empty and again after each correction, so that the
        // messages appear one after the other: first the name, then the category.
        click(save);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Vui lòng nhập tên")));
        name->setText(QStringLiteral("Bạc xỉu nóng"));
        auto *price = inOpenDialogs<AppTextField>(QStringLiteral("menu-item-price-field"));
        price->lineEdit()->setFocus();
        QTest::keyClicks(price->lineEdit(), QStringLiteral("35000"));
        // The field groups the digits while they are typed, so 35000 is shown as 35.000.
        QCOMPARE(price->text(), QStringLiteral("35.000"));
        click(save);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Chọn danh mục")));
        AppComboBox *category = nullptr;
        QTRY_VERIFY((category = inOpenDialogs<AppComboBox>(QStringLiteral("menu-item-category"))));
        category->comboBox()->setCurrentIndex(category->comboBox()->findText(QStringLiteral("Cà phê")));
        f->server().clearRequests();
        click(save);
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/items")).size(), 1);
        const QJsonObject body =
            f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/items")).first().jsonObject();
        // The grouping stays in the field: the body carries the number 35000. The category
        // likewise travels as its id and not as the name picked in the box.
        QCOMPARE(body.value(QStringLiteral("price")).toInteger(), 35000);
        QCOMPARE(body.value(QStringLiteral("category_id")).toString(), QStringLiteral("cat-ca-phe"));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Thành công")));
    }

    void dishDialogSaysWhenSaveFails()
    {
        show(1280);
        loaded();
        MenuItem item = f->container().read(menuItemsNotifierProvider).value->first();
        // Opened with a record, which makes it an edit; the fields are filled, so Save can be
        // pressed without typing.
        openMenuItemDialog(screen, f->container(), item);
        PrimaryButton *save = nullptr;
        QTRY_VERIFY((save = inOpenDialogs<PrimaryButton>(QStringLiteral("menu-item-save"))));
        QCOMPARE(save->text(), QStringLiteral("Lưu"));
        f->server().failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")), QStringLiteral("/menu/items/{i}"));
        click(save);
        QTRY_VERIFY(openDialogShows(QStringLiteral("Đã có lỗi xảy ra")));
        // A failed save keeps the dialog open, so the input is not lost, and Save must become
        // usable again for another try.
        QVERIFY(inOpenDialogs(QStringLiteral("menu-item-dialog")));
        QTRY_VERIFY(save->isPressEnabled());
    }

    // On an existing dish a group goes to the server as soon as it is
    // picked; nothing else may start while that request runs.
    void groupPickerOnAnExistingDish()
    {
        show(1280);
        loaded();
        MenuItem item;
        // Held in a local: a range-for over a part of a temporary outlives it.
        const QList<MenuItem> all = f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>{});
        for (const MenuItem &i : all)
            if (i.id == u"mon-41")  // a cake: no groups
                item = i;
        QVERIFY(item.optionGroupIds.isEmpty());
        // Opened directly with the record, which spares the test from finding the dish in the
        // scrolled grid.
        openMenuItemDialog(screen, f->container(), item);
        GroupChip *add = nullptr;
        QTRY_VERIFY((add = inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))));
        const QString attach = QStringLiteral("/menu/items/{itemId}/option-groups/{groupId}");
        // Gives the attach a plain success, so the test depends on how the dialog behaves and not
        // on what the server stores.
        f->server().on(QStringLiteral("POST"), attach, Reply::json(QJsonObject{{"ok", true}}));
        click(add);
        PickerRow *row = nullptr;
        QTRY_VERIFY((row = inOpenDialogs<PickerRow>(QStringLiteral("group-picker-og-topping"))));
        f->server().clearRequests();
        // The attach's answer is held back while the pills are looked at.
        f->server().holdAnswers(attach);
        // The hold is set before this press. The other way round, the answer might arrive before
        // the pills could be looked at.
        click(row);
        // One held answer proves that the request has reached the server and is still open from
        // the dialog's point of view.
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        // While the attach runs, the pills do nothing.
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))
                    && !inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))->isPressEnabled());
        f->server().releaseHeldAnswers();
        // The chip of the picked group appears after the answer is let go. The add chip is looked
        // up again each time, since the chips may have been rebuilt.
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-group-og-topping")));
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))->isPressEnabled());
        const auto attaches = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/items/{i}/option-groups/{g}"));
        QCOMPARE(attaches.size(), 1);
        // The path names both the dish and the group, so this shows that the right pair was
        // joined.
        QCOMPARE(attaches.first().path, QStringLiteral("/menu/items/mon-41/option-groups/og-topping"));
    }

    // One press of "add group" holds the whole pick: a second press while
    // the store's groups still load opens no second picker, and the group
    // goes to the dish once.
    void aSecondPressWhileGroupsLoadOpensNoSecondPicker()
    {
        show(1280);
        loaded();
        MenuItem item;
        const QList<MenuItem> all = f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>{});
        for (const MenuItem &i : all)
            if (i.id == u"mon-41")  // a cake: no groups
                item = i;
        const QString groups = QStringLiteral("/stores/{storeId}/option-groups");
        f->server().on(QStringLiteral("GET"), groups,
                       Reply::json(QJsonObject{{"option_groups", QJsonArray{QJsonObject{{"id", "og-topping"}, {"name", "Topping"}}}}}));
        // The groups' answer is held back until the second press is made.
        f->server().holdAnswers(groups);
        // The groups have already been loaded for the page, so they are made outdated here.
        // Without that the picker could open at once, and there would be no loading time for the
        // second press.
        f->container().invalidate(optionGroupsProvider(SampleStore::storeId()));
        openMenuItemDialog(screen, f->container(), item);
        GroupChip *add = nullptr;
        QTRY_VERIFY((add = inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))));
        click(add);
        // Makes sure the groups' request is waiting at the server, so that the second press really
        // falls into the loading time.
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QCoreApplication::processEvents();
        // The chip is looked up anew, because the first press may have replaced it.
        click(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group")));
        f->server().releaseHeldAnswers();
        PickerRow *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = inOpenDialogs<PickerRow>(QStringLiteral("group-picker-og-topping"))), 20000);
        // Gives a wrongly started second picker the chance to appear before the pickers are
        // counted.
        runPostedWork();
        QCOMPARE(openPickers(), 1);
        f->server().clearRequests();
        click(row);
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-group-og-topping")));
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))->isPressEnabled());
        // The picker has closed after the pick. A second one hidden behind it would still be
        // counted here.
        QCOMPARE(openPickers(), 0);
        QCOMPARE(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/items/{i}/option-groups/{g}")).size(), 1);
    }

    // A create answered without the dish's id, with a group still to send:
    // the dish exists, so the dialog says so and closes instead of letting
    // the next Save make a second dish.
    void aCreateAnsweredWithoutAnIdIsNotMadeTwice()
    {
        show(1280);
        loaded();
        click(screen->addButton());
        fillNewDish(QStringLiteral("Bạc xỉu đá"));
        // The dish has no id yet, so the picked group stays in the dialog and can go to the server
        // only after the create.
        click(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group")));
        PickerRow *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = inOpenDialogs<PickerRow>(QStringLiteral("group-picker-og-topping"))), 20000);
        click(row);
        QTRY_VERIFY(inOpenDialogs<GroupChip>(QStringLiteral("menu-item-group-og-topping")));
        // Set just before Save. Without an id in the answer, the dialog has no dish to attach the
        // group to, although the dish was made.
        standin::answerNextDishCreatesWithoutId(*f->sample);
        f->server().clearRequests();
        auto *save = inOpenDialogs<PrimaryButton>(QStringLiteral("menu-item-save"));
        click(save);
        const QString creates = QStringLiteral("/stores/{s}/menu/items");
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("POST"), creates).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(openDialogShows(QStringLiteral("Đã tạo món, nhưng chưa gắn được nhóm tuỳ chọn và trạng thái bán. "
                                                                "Hãy mở món trong danh sách để hoàn tất.")),
                                 5000);
        // A Save pressed again, had the dialog stayed, would create again.
        if (auto *again = inOpenDialogs<PrimaryButton>(QStringLiteral("menu-item-save"))) {
            QTRY_VERIFY(again->isPressEnabled());
            click(again);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!inOpenDialogs(QStringLiteral("menu-item-dialog")), 20000);
        // Lets the requests under way come to an end, so that a second create would be on record
        // before the count below.
        QVERIFY(settleRequests(f->server()));
        QVERIFY(!inOpenDialogs(QStringLiteral("menu-item-dialog")));
        QCOMPARE(f->server().requestsTo(QStringLiteral("POST"), creates).size(), 1);
        // The list reloaded with the new dish.
        QTRY_VERIFY([this] {
            const QList<MenuItem> items = f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>{});
            return std::any_of(items.cbegin(), items.cend(), [](const MenuItem &i) { return i.name == u"Bạc xỉu đá"; });
        }());
    }

    // Closing the dish dialog while its picture uploads: the upload still
    // ends, and its answer finds no dialog to write into.
    void closingTheDishDialogWhileItsPictureUploads()
    {
        show(1280);
        loaded();
        // Deletes the picture's folder when it goes out of scope, so it has to live as long as the
        // upload may read the file.
        QTemporaryDir dir;
        const QString path = savedTestPicture(dir, QStringLiteral("dish.png"));
        QVERIFY(!path.isEmpty());
        // Begins to record before the upload starts, so that the end of the request can be found
        // in it later.
        TrafficCapture traffic;
        const QString uploads = QStringLiteral("/stores/{s}/uploads/menu");
        // Despite its name, the call is used here to queue a successful answer: the next upload
        // gets this reply with an image address.
        f->server().failNext(1,
                             Reply::json(QJsonObject{{QStringLiteral("image_url"), QStringLiteral("https://cdn.example/d.png")}}),
                             uploads);
        // The upload's answer is held back until the dialog is gone.
        f->server().holdAnswers(uploads);
        // The fake file dialog answers with this path, so the press on the choose button opens no
        // system window.
        f->net.platform->fileSelector->openAnswer = path;
        openMenuItemDialog(screen, f->container(), f->container().read(menuItemsNotifierProvider).value->first());
        StoreImageField *image = nullptr;
        QTRY_VERIFY((image = inOpenDialogs<StoreImageField>(QStringLiteral("menu-item-image"))));
        click(image->chooseButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QVERIFY(image->isBusy());
        // The dialog goes while its upload is open, and the image field with it; the pointer must
        // not be used from here on.
        deleteDialogRoutes();
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("POST"), uploads).size(), 1);
        // Let go only now, so the answer is certain to come after the dialog. The test passes if
        // handling it touches nothing that was deleted.
        f->server().releaseHeldAnswers();
        // The late answer reaches the client after its dialog went.
        QTRY_VERIFY_WITH_TIMEOUT(endsSeenByClient(QStringLiteral("/uploads/menu")) >= 1, 20000);
        runPostedWork();
    }

    // The picture's buttons show their whole text in the dish dialog's
    // narrow picture column and in the full-width one below 600 px, with
    // and without a picture to remove, in both languages.
    void pictureButtonsShowTheirWholeText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("withPicture");
        // Two widths, two languages and two picture states give eight rows, with names such as
        // "560 en none".
        for (const int width : {1280, 560})
            for (const bool english : {false, true})
                for (const bool withPicture : {false, true})
                    QTest::addRow("%d %s %s", width, english ? "en" : "vi", withPicture ? "picture" : "none")
                        << width << english << withPicture;
    }
    void pictureButtonsShowTheirWholeText()
    {
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(bool, withPicture);
        // The language is set before the page is built, so the dialog's texts are in it from the
        // start.
        if (english)
            runTask(setAppLocale(f->container(), AppLocale(u"en")));
        show(width);
        loaded();
        // Stays empty for the rows without a picture, and the dialog then opens for a new dish,
        // which has none.
        std::optional<MenuItem> item;
        if (withPicture) {
            const QList<MenuItem> dishes = *f->container().read(menuItemsNotifierProvider).value;
            for (const MenuItem &dish : dishes)
                if (!dish.imageUrl.isEmpty()) {
                    item = dish;
                    break;
                }
            QVERIFY(item);
        }
        openMenuItemDialog(screen, f->container(), item);
        StoreImageField *image = nullptr;
        QTRY_VERIFY((image = inOpenDialogs<StoreImageField>(QStringLiteral("menu-item-image"))));
        QTRY_VERIFY(image->chooseButton()->isVisible());
        // Asks whether the button would be visible within the field, so the answer does not depend
        // on the state of the window around it.
        QCOMPARE(image->removeButton()->isVisibleTo(image), withPicture);
        QList<ContentButton *> buttons{image->chooseButton()};
        if (withPicture)
            buttons.append(image->removeButton());
        for (ContentButton *button : buttons) {
            // Its full text and padding fit the width it was given, inside
            // the field.
            QTRY_VERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width())
                                        .arg(button->sizeHint().width())));
            // Width alone is not enough: a button may be wide enough for its text and still stick
            // out of the field.
            const QRect box(button->mapTo(image, QPoint()), button->size());
            QVERIFY2(image->rect().contains(box), qPrintable(button->text()));
        }
        if (withPicture) {
            // The two buttons must not share space either, which the check of each against the
            // field would not notice.
            const QRect choose(image->chooseButton()->mapTo(image, QPoint()), image->chooseButton()->size());
            const QRect remove(image->removeButton()->mapTo(image, QPoint()), image->removeButton()->size());
            QVERIFY(!choose.intersects(remove));
        }
    }

    void thePickerSaysWhenEveryGroupIsAttached()
    {
        // Reduces the store's groups to one that the dish already has, so nothing is left to
        // offer.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/option-groups"),
                       Reply::json(QJsonObject{{"option_groups", QJsonArray{QJsonObject{{"id", "og-size"}, {"name", "Cỡ"}}}}}));
        show(1280);
        loaded();
        MenuItem item = f->container().read(menuItemsNotifierProvider).value->first();
        // Guards the assumption the test rests on: the first sample dish does carry this group.
        QVERIFY(item.optionGroupIds.contains(QStringLiteral("og-size")));
        openMenuItemDialog(screen, f->container(), item);
        GroupChip *add = nullptr;
        QTRY_VERIFY((add = inOpenDialogs<GroupChip>(QStringLiteral("menu-item-add-group"))));
        click(add);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("group-picker-none")));
        // The picker still opens and can be left by its cancel button, instead of the press
        // seeming to do nothing.
        QVERIFY(inOpenDialogs(QStringLiteral("group-picker-cancel")));
    }

    void dishFormChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("descriptionLength");
        // Two ways of having no category: "-" stands for an unset value and "" for a set but empty
        // one.
        QTest::addColumn<QString>("category");  // "-" for none
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");   // "" passes
        // Several things are wrong at once, and the name is the one reported, which fixes the
        // order of the checks.
        QTest::newRow("empty name and price") << "" << "" << 0 << "-" << true << "Name is required";
        QTest::newRow("no digit in the price") << "Tea" << "abc" << 0 << "-" << true << "Enter a valid price";
        QTest::newRow("name of 256") << QString(256, u'n') << "1" << 0 << "c" << true
                                     << "Too long: at most 255 characters (you have 256).";
        // Together with the row above this marks the limit exactly: 255 characters pass and 256 do
        // not.
        QTest::newRow("name of 255") << QString(255, u'n') << "1" << 0 << "c" << true << "";
        QTest::newRow("description of 2001") << "Tea" << "1" << 2001 << "c" << true
                                             << "Too long: at most 2000 characters (you have 2001).";
        // The dots are thousands separators, so this is one billion, the highest price allowed.
        // One more, in the next row, is refused.
        QTest::newRow("top price") << "Tea" << "1.000.000.000" << 0 << "c" << true << "";
        QTest::newRow("above the top price") << "Tea" << "1.000.000.001" << 0 << "c" << true
                                             << "Price can be at most 1.000.000.000đ.";
        // Zero is a valid price; what is refused is a text without a digit.
        QTest::newRow("free") << "Tea" << "0" << 0 << "c" << true << "";
        QTest::newRow("no category when adding") << "Tea" << "1" << 0 << "-" << true << "Select a category";
        QTest::newRow("empty category when adding") << "Tea" << "1" << 0 << "" << true << "Select a category";
        // An empty category stops a new dish but not an edit, so an existing dish without one can
        // still be saved.
        QTest::newRow("no category when editing") << "Tea" << "1" << 0 << "" << false << "";
    }
    void dishFormChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(int, descriptionLength);
        QFETCH(QString, category);
        QFETCH(bool, adding);
        QFETCH(QString, message);
        // Translates the table's "-" into an unset value, while "" stays a set value that happens
        // to be empty.
        const std::optional<QString> categoryId = category == u"-" ? std::nullopt : std::optional<QString>(category);
        // Calls the check directly, without page or dialog. The English texts are passed in, so
        // the expected messages do not depend on the app's language.
        const auto problem = menuItemFormError(AppLocalizationsEn(), name, price, QString(descriptionLength, u'd'),
                                               categoryId, adding);
        QCOMPARE(problem.value_or(QString()), message);
    }
};

QUOVEN_TEST(MenuScreenTest)
#include "MenuScreenTest.moc"
