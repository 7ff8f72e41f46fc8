#include "core/state/Providers.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuTestKit.h"
#include "menu/ui/NewOptionDialogs.h"
#include "menu/ui/OptionConsumptionDialog.h"
#include "menu/ui/OptionGroupDialogs.h"
#include "menu/ui/OptionGroupsTab.h"
#include "menu/ui/PortioningTab.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "core/refresh/DetachedTask.h"
#include "ui/AppCheckbox.h"
#include "ui/AppTextField.h"
#include "ui/TypeAheadSelect.h"
#include <QCompleter>
#include "ui/Buttons.h"
#include "ui/theme/Motion.h"
#include "ui/IndexedSlideSwitcher.h"
#include "ui/MotionController.h"
#include "ui/ReorderableList.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

namespace {

// The search text the tabs read. They are handed its address, so it has to outlive them, while the
// value lives in the container and starts empty with each fixture.
const StateProvider<QString> groupsTestSearch("groupsTestSearch", [](Ref &) { return QString(); });

// Writes in the order they arrived, with real ids in the paths. An empty list says that nothing
// but loads was sent.
QStringList groupWritesOf(const standin::StandInServer &server)
{
    QStringList lines;
    for (const standin::RecordedRequest &r : server.requests())
        if (r.method != u"GET")
            lines.append(r.method + u' ' + r.path);
    return lines;
}

}  // namespace

// The option groups and portioning tabs driven with real events over the
// stand-in's sample menu: the cards and their search, the group editor's
// rule and status, and the portioning overview opening a recipe.
class OptionGroupsScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // The widgets use the fixture's container, so the window has to go before f. cleanup() does
    // that, and the order of the two members gives the same if it does not run.
    std::unique_ptr<QWidget> window;

    // The layout hands the body to the window, which then owns and deletes it. A second call in
    // one test would delete the earlier window with its contents.
    void showBody(QWidget *body, int width = 1200)
    {
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(body);
        if (!showWindow(*window, QSize(width, 800)))
            qWarning("window not exposed");
    }
    // Sets the provider directly, as there is no search field in these windows. One round of
    // events lets listeners run, but callers still have to wait for the result.
    void search(const QString &text)
    {
        f->container().notifier(groupsTestSearch).set(text);
        QCoreApplication::processEvents();
    }
    // Ids of the cards not hidden within the window. They are sorted, so this tells which cards
    // are shown and not in what order; expected lists have to be sorted too. The 18 is the length
    // of the prefix "option-group-card-".
    QStringList shownCards()
    {
        QStringList ids;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->objectName().startsWith(u"option-group-card-") && w->isVisibleTo(window.get()))
                ids.append(w->objectName().mid(18));
        ids.sort();
        return ids;
    }
    // Null when the window holds no option groups tab.
    OptionGroupsTab *groupsTab() { return window->findChild<OptionGroupsTab *>(); }

private slots:
    void init()
    {
        // Switched off before any widget is built, so nothing that opens or changes during the
        // test waits for an animation.
        overrideAnimationsDisabled(true);
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
    }
    void cleanup()
    {
        // Dialogs were opened with a host widget in the window and a reference to the container,
        // so they are deleted before both.
        deleteDialogRoutes();
        window.reset();
        f.reset();
        QCoreApplication::processEvents();
        // Takes the override away entirely, so that it does not reach into other test classes.
        overrideAnimationsDisabled(std::nullopt);
    }

    // The cards slid in as a tab from either side, then scrolled: what the
    // window shows of the list is what a fresh render shows, not the
    // slide's last frame a few px aside.
    void cardsPaintInPlaceAfterSlideAndScroll_data()
    {
        // The page shown before the slide. The cards are page 1, so coming from page 0 they enter
        // from the right and from page 2 from the left.
        QTest::addColumn<int>("from");
        QTest::newRow("from the right") << 0;
        QTest::newRow("from the left") << 2;
    }
    void cardsPaintInPlaceAfterSlideAndScroll()
    {
        QFETCH(int, from);
        auto *stack = new IndexedSlideSwitcher({new QWidget, new OptionGroupsPage(f->container(), &groupsTestSearch), new QWidget});
        // The cards page is opened once while animations are off, so its list is loaded before the
        // slide under test begins.
        stack->setIndex(1);
        showBody(stack);
        // Low enough that the list is taller than its view, which the scrolling part needs.
        window->resize(1200, 500);
        QTRY_VERIFY_WITH_TIMEOUT(!shownCards().isEmpty(), 20000);
        // Leaves the cards page without a slide, as animations are still off.
        stack->setIndex(from);
        QCoreApplication::processEvents();
        // On for the one change that follows, so setIndex(1) starts a real slide.
        overrideAnimationsDisabled(false);
        stack->setIndex(1);
        // Steps the slide by hand, so the frames are the same in every run. The last, at 0.95,
        // draws the cards just short of their place, which is the frame that must not stay on
        // screen.
        for (const double v : {0.1, 0.5, 0.8, 0.95}) {
            stack->controller()->setValue(v);
            stack->applyLayers();
            QCoreApplication::processEvents();
        }
        // Ends the slide at its resting place before animations go off again.
        stack->controller()->setValue(1.0);
        stack->applyLayers();
        overrideAnimationsDisabled(true);
        // The pixels now on the screen, including parts that were not repainted. They are brought
        // to the same format as the fresh picture so that only colours are compared.
        const auto shown = [this] {
            return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Makes the widgets draw themselves anew, which gives the picture the screen should show.
        const auto fresh = [this] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // Antialiased edges cut by the scroll view may round one step apart;
        // a frame drawn aside differs by whole borders.
        const auto sameWithinRounding = [](const QImage &a, const QImage &b) {
            // Also guards the loops, which read both images by the size of the first.
            if (a.size() != b.size())
                return false;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    // Up to 8 steps apart per colour channel passes: 200 against 208 is the same,
                    // 200 against 209 is not.
                    if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8
                        || std::abs(qBlue(p) - qBlue(q)) > 8)
                        return false;
                }
            }
            return true;
        };
        // Both pictures are taken again on every try, as the screen may lag behind the last
        // repaint.
        QTRY_VERIFY2(sameWithinRounding(shown(), fresh()), "the window shows the slide's last frame");
        QVERIFY(groupsTab()->list());
        QScrollArea *scroll = nullptr;
        // Climbs from the list towards the window and stops at the nearest scroll area, or with
        // null at the top.
        for (QWidget *up = groupsTab()->list()->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroll);
        // With a shorter range the scroll to 120 would be cut off, and the check after it would
        // test less than it says.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 120);
        scroll->verticalScrollBar()->setValue(120);
        // Scrolling can move old pixels along and repaint just the uncovered strip, so a stale
        // part would show here.
        QTRY_VERIFY2(sameWithinRounding(shown(), fresh()), "the scrolled list keeps a stale part");
    }

    // Blank, accented and capital searches give the same cards; a search
    // stops the dragging.
    void searchFiltersCards_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("reorder");
        // The sample's groups in sorted order, as shownCards() returns them.
        const QStringList all{"og-extra", "og-ice", "og-milk", "og-sauce", "og-size", "og-spicy", "og-sugar", "og-topping"};
        // Blanks alone are no search: the cards stay and can still be dragged.
        QTest::newRow("blank") << "   " << all << true;
        QTest::newRow("accented") << "Lượng" << QStringList{"og-ice", "og-sugar"} << false;
        QTest::newRow("plain") << "luong" << QStringList{"og-ice", "og-sugar"} << false;
        // Capitals and the letter Đ are folded as well, and the second word narrows the two
        // "Lượng" groups down to the sugar one.
        QTest::newRow("capitals") << "LƯỢNG ĐƯỜNG" << QStringList{"og-sugar"} << false;
    }
    void searchFiltersCards()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, cards);
        QFETCH(bool, reorder);
        showBody(new OptionGroupsPage(f->container(), &groupsTestSearch));
        // Waits for the first load, so the search works on cards that are there.
        QTRY_VERIFY_WITH_TIMEOUT(!shownCards().isEmpty(), 20000);
        search(query);
        QTRY_COMPARE(shownCards(), cards);
        QVERIFY(groupsTab()->list());
        // A filtered list shows part of the groups, while a reorder has to send every group id, so
        // dragging is off until the search is blank again.
        QCOMPARE(groupsTab()->list()->isReorderEnabled(), reorder);
    }

    void cardShowsRuleAndStatus()
    {
        showBody(new OptionGroupsPage(f->container(), &groupsTestSearch));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWidget *>(QStringLiteral("option-group-card-og-sauce")), 20000);
        QWidget *sauce = window->findChild<QWidget *>(QStringLiteral("option-group-card-og-sauce"));
        // The sample's sauce group is inactive and optional, the size group further down active
        // and required, so both states of the chip and of the rule text are seen.
        QVERIFY(sauce->findChild<StatusChip *>(QStringLiteral("group-disabled")));
        // The pill joins two texts: whether a choice is required, and the rule as optionGroupRule
        // words it.
        QCOMPARE(sauce->findChild<QLabel *>(QStringLiteral("group-rule-pill"))->text(), QStringLiteral("Tuỳ chọn · tối đa 2"));
        QVERIFY(sauce->findChild<QWidget *>(QStringLiteral("option-chip-opt-sauce-soy")));
        QWidget *size = window->findChild<QWidget *>(QStringLiteral("option-group-card-og-size"));
        QVERIFY(!size->findChild<StatusChip *>(QStringLiteral("group-disabled")));
        QCOMPARE(size->findChild<QLabel *>(QStringLiteral("group-rule-pill"))->text(), QStringLiteral("Bắt buộc · chọn đúng 1"));
        // The dish count lands later and rebuilds the cards: the card is
        // looked up again on every try, as the one found above may be gone.
        const auto itemsLink = [this] {
            QWidget *card = window->findChild<QWidget *>(QStringLiteral("option-group-card-og-size"));
            return card ? card->findChild<TextLinkButton *>(QStringLiteral("group-items-link")) : nullptr;
        };
        // The link ends in " món" once the count has arrived; until then the lookup is repeated.
        QTRY_VERIFY(itemsLink() && itemsLink()->text().endsWith(QStringLiteral(" món")));
    }

    // The editor: a touched rule must hold; the status goes only when
    // toggled, after the group's own update.
    void editorRuleAndStatus_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QStringList>("writes");
        // The minimum is above the maximum, so nothing may be sent, not even a part of the form.
        QTest::newRow("refused rule") << "3" << "1" << false << QStringList{};
        // Emptied fields are accepted and sent as 0 and 1. The switch is not touched, so no status
        // request follows.
        QTest::newRow("emptied fields") << "" << "" << false << QStringList{"PATCH /menu/option-groups/og-topping"};
        // Two requests in this order: the group's own fields, then the status on its own route.
        QTest::newRow("toggled")
            << "0" << "3" << true
            << QStringList{"PATCH /menu/option-groups/og-topping", "PATCH /menu/option-groups/og-topping/status"};
    }
    void editorRuleAndStatus()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, toggle);
        QFETCH(QStringList, writes);
        showBody(new OptionGroupsPage(f->container(), &groupsTestSearch));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWidget *>(QStringLiteral("option-group-card-og-topping")), 20000);
        // From here on only what the editor sends is counted.
        f->server().clearRequests();
        QWidget *card = window->findChild<QWidget *>(QStringLiteral("option-group-card-og-topping"));
        click(card->findChild<TextLinkButton *>(QStringLiteral("group-edit")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("edit-group-dialog")));
        // The title names the group being edited.
        QVERIFY(openDialogShows(QStringLiteral("Sửa nhóm · Topping")));
        auto *minField = inOpenDialogs<AppTextField>(QStringLiteral("group-min-field"));
        auto *maxField = inOpenDialogs<AppTextField>(QStringLiteral("group-max-field"));
        minField->setText(min);
        maxField->setText(max);
        if (toggle)
            click(inOpenDialogs(QStringLiteral("group-active-switch")));
        click(inOpenDialogs(QStringLiteral("group-save")));
        if (writes.isEmpty()) {
            QTRY_VERIFY(openDialogShows(QStringLiteral("Chọn tối thiểu không được lớn hơn chọn tối đa.")));
            // Gives a request sent by mistake time to arrive; without this the empty list could
            // simply have been read too early.
            QVERIFY(settleRequests(f->server()));
            QCOMPARE(groupWritesOf(f->server()), QStringList{});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(groupWritesOf(f->server()), writes, 20000);
        const auto sent = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/option-groups/{groupId}"));
        const QJsonObject body = sent.first().jsonObject();
        // An emptied minimum goes out as 0, an emptied maximum in the next line as 1.
        QCOMPARE(body.value(QStringLiteral("min_select")).toInt(), min.isEmpty() ? 0 : min.toInt());
        QCOMPARE(body.value(QStringLiteral("max_select")).toInt(), max.isEmpty() ? 1 : max.toInt());
        // The sample's topping group starts active, so a single press of the switch asks for
        // INACTIVE.
        if (toggle)
            QCOMPARE(f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/option-groups/{groupId}/status"))
                         .first().jsonObject().value(QStringLiteral("status")).toString(),
                     QStringLiteral("INACTIVE"));
    }

    void portioningOpensRecipe()
    {
        std::optional<QString> selected;
        // The starting value of selected is the same nullopt that going back reports, so a
        // separate flag records that the tab reported at all.
        bool reported = false;
        auto *tab = new PortioningTab(f->container(), &groupsTestSearch, [&](std::optional<QString> id) {
            selected = id;
            reported = true;
        });
        showBody(tab);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-01")), 20000);
        // The sample's first dish has no recipe yet.
        QCOMPARE(window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-01"))->findChild<StatusChip *>(QStringLiteral("recipe-status"))->text(),
                 QStringLiteral("Thiếu công thức"));
        // Matches no dish, so the overview must say that the search found nothing.
        search(QStringLiteral("zzz"));
        QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("recipes-no-results")));
        // An empty search brings the rows back without leaving the tab.
        search(QString());
        QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-01")));
        click(window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-01")));
        // Opening a row reports the dish's id to the owner of the tab, and the recipe view comes
        // up in the same tab.
        QTRY_COMPARE(selected, std::optional<QString>(QStringLiteral("mon-01")));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel *>(QStringLiteral("item-recipe-title")), 20000);
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("item-recipe-title"))->text().startsWith(QStringLiteral("Công thức: ")));
        QTRY_VERIFY(window->findChild<QLabel *>(QStringLiteral("item-recipe-empty")));
        // The open recipe uses the same words as the overview's chip for a dish with no
        // ingredients.
        QCOMPARE(window->findChild<StatusChip *>(QStringLiteral("item-recipe-count"))->text(), QStringLiteral("Thiếu công thức"));
        click(window->findChild<QWidget *>(QStringLiteral("item-recipe-back")));
        // Going back reports nullopt, meaning no dish is open.
        QTRY_COMPARE(selected, std::nullopt);
        QVERIFY(reported);
    }

    // The same search text over another store shows that store's groups.
    void storeSwitchKeepsTheSearch()
    {
        // A plain store "s-1" instead of the sample; one fixture at a time.
        f.reset();
        f = std::make_unique<MenuFixture>();
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/option-groups"), [](const standin::RecordedRequest &r) {
            // The store id goes into the group ids, as in "s-1-Đường", so a card tells which
            // store's reply it came from.
            const QString store = r.param(QStringLiteral("storeId"));
            QJsonArray rows;
            for (const char *name : {"Đường", "Đá"})
                rows.append(QJsonObject{{QStringLiteral("id"), store + u'-' + QString::fromUtf8(name)},
                                        {QStringLiteral("name"), QString::fromUtf8(name)}});
            return standin::Reply::json(QJsonObject{{QStringLiteral("option_groups"), rows}});
        });
        // Set before the page exists, so even its first list has to be filtered.
        search(QStringLiteral("DUONG"));
        showBody(new OptionGroupsPage(f->container(), &groupsTestSearch));
        QTRY_COMPARE_WITH_TIMEOUT(shownCards(), QStringList{QString::fromUtf8("s-1-Đường")}, 20000);
        // The same user signs in with another store. Nothing touches the search text, so the new
        // store's list must come up filtered by it.
        f->net.signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-2")));
        QTRY_COMPARE_WITH_TIMEOUT(shownCards(), QStringList{QString::fromUtf8("s-2-Đường")}, 20000);
        search(QString());
        // With the search cleared both groups of s-2 show, and no card of s-1 is left over.
        QTRY_COMPARE(shownCards(), (QStringList{QString::fromUtf8("s-2-Đá"), QString::fromUtf8("s-2-Đường")}));
    }

    // A list that failed to load is not an empty one: the attach sheet and
    // "Thêm định lượng" say why and offer Retry, which loads again and then
    // opens what was asked for.
    void failedLoadsOfferRetry_data()
    {
        QTest::addColumn<QString>("flow");
        // The one route made to fail. The portioning dialog needs dishes and ingredients, so
        // either failing has to hold it back.
        QTest::addColumn<QString>("failing");
        // Object name of what should open after the retry; it must not be there before.
        QTest::addColumn<QString>("opened");
        QTest::newRow("attach sheet") << "attach" << "/stores/{storeId}/menu/items" << "attach-sheet";
        QTest::newRow("portioning, dishes") << "portioning" << "/stores/{storeId}/menu/items" << "add-portioning-dialog";
        QTest::newRow("portioning, ingredients") << "portioning" << "/stores/{storeId}/inventory/items" << "add-portioning-dialog";
    }
    void failedLoadsOfferRetry()
    {
        QFETCH(QString, flow);
        QFETCH(QString, failing);
        QFETCH(QString, opened);
        auto *host = new QWidget;
        showBody(host);
        // The first load and both of its retries fail.
        f->server().failNext(3, standin::Reply::error(500, QStringLiteral("INTERNAL")), failing);
        OptionGroup group;
        group.id = QStringLiteral("og-size");
        group.name = QStringLiteral("Size");
        // The coroutine runs until its dialog is closed, so it is started detached and the test
        // goes on to press things. The flow and the group are captured by value, the container by
        // pointer.
        runDetached([c = &f->container(), host, flow, group]() -> QCoro::Task<> {
            if (flow == u"attach")
                co_await showAttachToItemsSheet(host, *c, group);
            else
                co_await openAddPortioningDialog(host, *c, std::nullopt, QString());
        }, QStringLiteral("test"));
        // Searches every open dialog for the button by its text and gives null until it is there.
        auto retryButton = [] {
            for (QWidget *card : openDialogCards())
                for (AccentButton *b : card->findChildren<AccentButton *>())
                    if (b->text() == u"Thử lại")
                        return b;
            // The cast gives both returns one type, which a lambda with no stated return type
            // needs.
            return static_cast<AccentButton *>(nullptr);
        };
        // The button comes only after the load and its retries have failed, so the wait works
        // through the fixture's clock.
        QVERIFY(waitMovingShortTimers(f->net.clock, [&] { return retryButton() != nullptr; }));
        QVERIFY(retryButton());
        // The texts for an empty list must not show, as the list is unknown and not empty.
        QVERIFY(!openDialogShows(QStringLiteral("Chưa có món nào")));
        QVERIFY(!openDialogShows(QStringLiteral("Chưa có nguyên liệu")));
        QVERIFY(!inOpenDialogs(opened));
        // The three failures are used up by now, so the load started here succeeds.
        click(retryButton());
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(opened), 20000);
    }

    // A tick of the attach sheet waits for its answer with the box off: a
    // second press meanwhile sends nothing more.
    void anAttachTickWaitsForItsAnswer()
    {
        auto *host = new QWidget;
        showBody(host);
        const QString attach = QStringLiteral("/menu/items/{itemId}/option-groups/{groupId}");
        f->server().on(QStringLiteral("POST"), attach, standin::Reply::json(QJsonObject{{"ok", true}}));
        OptionGroup group;
        group.id = QStringLiteral("og-size");
        group.name = QStringLiteral("Size");
        runDetached([c = &f->container(), host, group]() -> QCoro::Task<> { co_await showAttachToItemsSheet(host, *c, group); },
                    QStringLiteral("test"));
        AppCheckbox *box = nullptr;
        // The box is assigned within the condition, which is tried again until the sheet has
        // loaded its dishes and the box exists.
        QTRY_VERIFY_WITH_TIMEOUT((box = inOpenDialogs<AppCheckbox>(QStringLiteral("attach-mon-41"))), 20000);
        // The dish starts without the group, so the first press is an attach and goes out as a
        // POST.
        QVERIFY(!box->value());
        f->server().clearRequests();
        // The tick's answer is held back while the box is pressed again.
        f->server().holdAnswers(attach);
        click(box);
        // The request has reached the server and its answer is waiting there, which holds the
        // sheet in its in-between state for the checks below.
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QVERIFY(!box->isEnabled());
        click(box);
        // Whatever the second press sent is on the stand-in behind this.
        QVERIFY(roundTrip(f->server()));
        // One write although the box was pressed twice.
        QCOMPARE(groupWritesOf(f->server()), QStringList{QStringLiteral("POST /menu/items/mon-41/option-groups/og-size")});
        f->server().releaseHeldAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled(), 20000);
        // The box is ticked once the answer is a success.
        QVERIFY(box->value());
        // Looked at again after the release, in case the second press had been kept back and sent
        // later.
        QCOMPARE(groupWritesOf(f->server()), QStringList{QStringLiteral("POST /menu/items/mon-41/option-groups/og-size")});
    }

    // "Thêm nhóm" while its save runs: both buttons off, a ring in place of
    // Save's label; a failure gives the label back and keeps what was typed.
    void addGroupBusyThenKeepsValues()
    {
        auto *host = new QWidget;
        showBody(host);
        runDetached([c = &f->container(), host]() -> QCoro::Task<> {
            co_await showAddOptionGroupDialog(host, *c, SampleStore::storeId());
        }, QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("add-group-dialog")), 20000);
        auto *name = inOpenDialogs<AppTextField>(QStringLiteral("new-group-name"));
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Topping 2"));
        // An impossible rule is refused before anything is sent.
        auto *min = inOpenDialogs<AppTextField>(QStringLiteral("new-group-min"));
        // Selects the old text so that the typed digit replaces it and is not added to it.
        min->lineEdit()->selectAll();
        // 3 is above the maximum the dialog opens with, so the rule cannot hold.
        QTest::keyClicks(min->lineEdit(), QStringLiteral("3"));
        f->server().clearRequests();
        click(inOpenDialogs<PrimaryButton>(QStringLiteral("new-group-save")));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Chọn tối thiểu không được lớn hơn chọn tối đa.")));
        // Read after the message has appeared, when the press has been dealt with.
        QVERIFY(groupWritesOf(f->server()).isEmpty());
        min->lineEdit()->selectAll();
        // Puts the minimum back to 0, which makes the rule valid again and lets the next Save
        // send.
        QTest::keyClicks(min->lineEdit(), QStringLiteral("0"));
        const QString groups = QStringLiteral("/stores/{storeId}/option-groups");
        // The failure is set up before the answers are held, so the answer being held is already
        // the refusal.
        f->server().failNext(1, standin::Reply::error(500, QStringLiteral("INTERNAL")), groups);
        // The save's refusal is held back while the dialog is looked at.
        f->server().holdAnswers(groups);
        auto *save = inOpenDialogs<PrimaryButton>(QStringLiteral("new-group-save"));
        click(save);
        // From here until the release the save is surely running, so the busy look can be checked
        // without racing it.
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("add-group-saving")) && inOpenDialogs(QStringLiteral("add-group-saving"))->isVisible());
        QVERIFY(!save->isEnabled());
        // The label is taken away while the ring shows; the button itself stays.
        QVERIFY(save->text().isEmpty());
        f->server().releaseHeldAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
        // The ring stays in the dialog and is merely hidden, so it is asked for its visibility and
        // not for being gone.
        QVERIFY(!inOpenDialogs(QStringLiteral("add-group-saving"))->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Lưu"));
        // A failed save leaves the dialog open with the typed name, ready for another try.
        QCOMPARE(name->text(), QStringLiteral("Topping 2"));
        // The failure says so on top of the refusal shown before.
        auto resultCards = [] {
            // The object name may sit on the card itself or on a widget inside it; either way the
            // card counts once.
            int n = 0;
            for (QWidget *card : openDialogCards())
                n += card->objectName() == u"resultDialog" || card->findChild<QWidget *>(QStringLiteral("resultDialog")) ? 1 : 0;
            return n;
        };
        // One is the refused rule from before, which was not closed, and the other is the failed
        // save.
        QTRY_COMPARE(resultCards(), 2);
    }

    // An option's action list by its place in the group: no "Move up" for
    // the first, no "Move down" for the last; a move sends every option id
    // in the new order.
    void optionActionsByPlace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("sent");
        // The order is s, m, l. Moving s down gives m, s, l, and there is no "up" entry for the
        // first place.
        QTest::newRow("first, down") << 0 << QStringList{"edit", "ingredients", "down", "delete"} << "down"
                                     << QStringList{"opt-size-m", "opt-size-s", "opt-size-l"};
        // Moving m up from the middle gives the same order as the row above; both directions are
        // offered.
        QTest::newRow("middle, up") << 1 << QStringList{"edit", "ingredients", "up", "down", "delete"} << "up"
                                    << QStringList{"opt-size-m", "opt-size-s", "opt-size-l"};
        // Moving l up gives s, l, m, and "down" is missing for the last place.
        QTest::newRow("last, up") << 2 << QStringList{"edit", "ingredients", "up", "delete"} << "up"
                                  << QStringList{"opt-size-s", "opt-size-l", "opt-size-m"};
    }
    void optionActionsByPlace()
    {
        QFETCH(int, index);
        QFETCH(QStringList, entries);
        QFETCH(QString, press);
        QFETCH(QStringList, sent);
        auto *host = new QWidget;
        showBody(host);
        OptionGroup group;
        group.id = QStringLiteral("og-size");
        group.name = QStringLiteral("Size");
        // The group is built by hand in this order, so the index in each row points at a known
        // option.
        for (const char *id : {"opt-size-s", "opt-size-m", "opt-size-l"}) {
            MenuOption option;
            option.id = QString::fromUtf8(id);
            option.name = option.id;
            group.options.append(option);
        }
        runDetached([c = &f->container(), host, group, index]() -> QCoro::Task<> {
            co_await showOptionActions(host, *c, SampleStore::storeId(), group, index);
        }, QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("option-actions-body")), 20000);
        QWidget *body = inOpenDialogs(QStringLiteral("option-actions-body"));
        QStringList shown;
        // Direct children alone are taken, so widgets inside an entry are not counted as entries,
        // and they come in the order they were added.
        for (QWidget *w : body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->objectName().startsWith(u"option-action-")) {
                // The 14 is the length of "option-action-", which leaves names such as "edit" or
                // "down".
                shown.append(w->objectName().mid(14));
                QCOMPARE(w->width(), body->width());  // full width
            }
        QCOMPARE(shown, entries);
        f->server().clearRequests();
        click(inOpenDialogs(QStringLiteral("option-action-") + press));
        const QString route = QStringLiteral("/menu/option-groups/{groupId}/options/reorder");
        QTRY_COMPARE_WITH_TIMEOUT(f->server().requestsTo(QStringLiteral("PATCH"), route).size(), 1, 20000);
        // Three ids go out although just two options changed places.
        QCOMPARE(f->server().requestsTo(QStringLiteral("PATCH"), route).first().jsonObject().value(QStringLiteral("option_ids")).toArray(),
                 QJsonArray::fromStringList(sent));
    }

    // The overview's columns keep their widths: the can-make cell ends
    // before the status cell begins, in the rows and in the header, wide and
    // narrow.
    void overviewColumnsDoNotOverlap_data()
    {
        QTest::addColumn<int>("width");
        // The two widths lie on either side of 900, where the can-make column changes its width.
        QTest::newRow("wide") << 1300;
        QTest::newRow("narrow") << 700;
    }
    void overviewColumnsDoNotOverlap()
    {
        QFETCH(int, width);
        auto *tab = new PortioningTab(f->container(), &groupsTestSearch, [](std::optional<QString>) {});
        showBody(tab, width);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-02")), 20000);
        // Found afresh at each look: the list may be rebuilt meanwhile.
        auto cellsApart = [this] {
            // Any part that is not there yet makes the answer false, so the check is simply tried
            // again.
            QWidget *row = window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-02"));
            QWidget *canMake = row ? row->findChild<QLabel *>(QStringLiteral("recipe-can-make")) : nullptr;
            QWidget *chip = row ? row->findChild<QWidget *>(QStringLiteral("recipe-status")) : nullptr;
            // The chip sits inside a cell, and it is the cell that must start to the right of the
            // can-make text. A left edge of 0 means the row has not been laid out yet and does not
            // count as apart.
            return canMake && chip && chip->parentWidget()->geometry().left() > 0
                   && canMake->geometry().right() < chip->parentWidget()->geometry().left();
        };
        QTRY_VERIFY(cellsApart());
        QWidget *row = window->findChild<QWidget *>(QStringLiteral("recipe-row-mon-02"));
        QWidget *canMake = row->findChild<QLabel *>(QStringLiteral("recipe-can-make"));
        QWidget *status = row->findChild<QWidget *>(QStringLiteral("recipe-status"))->parentWidget();
        // 150 px at a width of 1300 and 100 px at 700.
        QCOMPARE(canMake->width(), width >= 900 ? 150 : 100);
        // The cell's right edge, brought into the row's coordinates, must not stick out of the
        // row.
        QVERIFY(status->mapTo(row, QPoint(status->width(), 0)).x() <= row->width());
        QWidget *card = window->findChild<QWidget *>(QStringLiteral("portioning-card"));
        QLabel *header = nullptr;
        // The header label is found by its text.
        for (QLabel *label : card->findChildren<QLabel *>())
            if (label->text() == u"Trạng thái")
                header = label;
        QVERIFY(header);
        // The header's last column is held to the card's edge in the same way as the cell to the
        // row's.
        QVERIFY(header->mapTo(card, QPoint(header->width(), 0)).x() <= card->width());
    }

    // A dish's recipe and an option's consumption lines show each quantity
    // as the server wrote it: 18, 18.0, 0.25 and 1e2.
    void quantitiesShownAsReceived()
    {
        // Written as raw text, because a reply built from a QJsonObject would turn 18.0 into 18
        // and 1e2 into 100 before it was sent.
        const QByteArray lines = "{\"recipes\":[\n"
            "{\"id\":\"r1\",\"inventory_item_id\":\"a\",\"inventory_item_name\":\"A\",\"inventory_item_unit\":\"g\",\"quantity_required\":18},\n"
            "{\"id\":\"r2\",\"inventory_item_id\":\"b\",\"inventory_item_name\":\"B\",\"inventory_item_unit\":\"g\",\"quantity_required\":18.0},\n"
            "{\"id\":\"r3\",\"inventory_item_id\":\"c\",\"inventory_item_name\":\"C\",\"inventory_item_unit\":\"kg\",\"quantity_required\":0.25},\n"
            "{\"id\":\"r4\",\"inventory_item_name\":\"\",\"quantity_required\":1e2,\"consume_mode\":\"PERCENT\"}]}";
        const standin::Reply reply = standin::Reply::raw(lines, "application/json");
        // Both routes give the same bytes, so a difference between the two views comes from the
        // views.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/menu/items/{itemId}/recipes"), reply);
        f->server().on(QStringLiteral("GET"), QStringLiteral("/menu/options/{optionId}/recipes"), reply);
        // 1e2 counts as a real and shows as "100.0". The fourth line has no unit, so its text ends
        // in a blank.
        const QStringList expected{"18 g", "18.0 g", "0.25 kg", "100.0 "};

        auto *tab = new PortioningTab(f->container(), &groupsTestSearch, [](std::optional<QString>) {});
        showBody(tab);
        // Opens the recipe directly, without a press on the overview's row.
        tab->setOpenItem(QStringLiteral("mon-01"));
        // Waits for all four lines, so that a half-built list is not read.
        QTRY_COMPARE_WITH_TIMEOUT(window->findChildren<QLabel *>(QStringLiteral("item-recipe-line-amount")).size(), 4, 20000);
        QStringList shown;
        for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("item-recipe-line-amount")))
            shown.append(label->text());
        QCOMPARE(shown, expected);

        MenuOption option;
        option.id = QStringLiteral("opt-x");
        option.name = QStringLiteral("X");
        // Opens an option's consumption lines over the same window, with the recipe still behind
        // it.
        runDetached([c = &f->container(), host = window.get(), option]() -> QCoro::Task<> {
            co_await showOptionConsumptionDialog(host, *c, option);
        }, QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs<QLabel>(QStringLiteral("consumption-amount")), 20000);
        QStringList amounts;
        // Looks in the dialogs alone, so the amounts of the recipe behind are not mixed in.
        for (QWidget *card : openDialogCards())
            for (QLabel *label : card->findChildren<QLabel *>(QStringLiteral("consumption-amount")))
                amounts.append(label->text());
        // The same amounts as in the recipe, but here the percent line ends in its sign instead of
        // a blank.
        QCOMPARE(amounts, (QStringList{"18 g", "18.0 g", "0.25 kg", "100.0%"}));
    }

    // "Thêm định lượng" from the overview opens on the first dish and the
    // first ingredient with its unit, so "Thêm nguyên liệu" sends at once.
    void addPortioningStartsOnTheFirstEntries()
    {
        auto *host = new QWidget;
        showBody(host);
        runDetached([c = &f->container(), host]() -> QCoro::Task<> {
            // Without a dish id the dialog has to offer the dish select; addPortioningFromRecipe
            // covers the case with one.
            co_await openAddPortioningDialog(host, *c, std::nullopt, QString());
        }, QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("add-portioning-dialog")), 20000);
        QVERIFY(openDialogShows(QStringLiteral("Thêm định lượng")));
        // The expected dish and ingredient are read from the providers once the dialog is open, so
        // the test names no sample entry and follows the lists' own order.
        const QList<MenuItem> dishes = f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>());
        const QList<InventoryItem> stock = f->container().read(inventoryItemsProvider).value.value_or(QList<InventoryItem>());
        // first() must not be called on an empty list, and an empty one would prove nothing.
        QVERIFY(!dishes.isEmpty() && !stock.isEmpty());
        auto *dish = inOpenDialogs<TypeAheadSelect>(QStringLiteral("portioning-item-select"));
        auto *ingredient = inOpenDialogs<TypeAheadSelect>(QStringLiteral("portioning-ingredient-select"));
        // The select holds the id and shows the name, so both are checked.
        QCOMPARE(dish->selected().toString(), dishes.first().id);
        QCOMPARE(dish->lineEdit()->text(), dishes.first().name);
        QCOMPARE(ingredient->selected().toString(), stock.first().id);
        // The unit field's object name carries the ingredient's id, so finding it shows that it
        // belongs to the chosen ingredient.
        auto *unit = inOpenDialogs<AppTextField>(QStringLiteral("unit-") + stock.first().id);
        QVERIFY(unit);
        QCOMPARE(unit->text(), stock.first().unit);
        f->server().clearRequests();
        // Pressed without typing anything: the amount the dialog opens with must already be enough
        // to send.
        click(inOpenDialogs<PrimaryButton>(QStringLiteral("portioning-add")));
        const QString route = QStringLiteral("/menu/items/{itemId}/recipes");
        QTRY_COMPARE_WITH_TIMEOUT(f->server().requestsTo(QStringLiteral("POST"), route).size(), 1, 20000);
        const standin::RecordedRequest sent = f->server().requestsTo(QStringLiteral("POST"), route).first();
        // The dish goes in the path and the ingredient in the body.
        QCOMPARE(sent.param(QStringLiteral("itemId")), dishes.first().id);
        QCOMPARE(sent.jsonObject().value(QStringLiteral("inventory_item_id")).toString(), stock.first().id);
    }

    // "Thêm định lượng" from an open recipe: no dish select, the amount
    // keeps digits and points only, Add only above 0, one request for a
    // double press, the amount sent as typed.
    void addPortioningFromRecipe()
    {
        auto *host = new QWidget;
        showBody(host);
        runDetached([c = &f->container(), host]() -> QCoro::Task<> {
            co_await openAddPortioningDialog(host, *c, QStringLiteral("mon-01"), QStringLiteral("Cà phê đen đá"));
        }, QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("add-portioning-dialog")), 20000);
        // The dish is given, so there is nothing to choose, and the title names it instead.
        QVERIFY(!inOpenDialogs(QStringLiteral("portioning-item-select")));
        QVERIFY(openDialogShows(QStringLiteral("Thêm nguyên liệu cho Cà phê đen đá")));
        auto *amount = inOpenDialogs<AppTextField>(QStringLiteral("portioning-amount"));
        auto *add = inOpenDialogs<PrimaryButton>(QStringLiteral("portioning-add"));
        QLineEdit *edit = amount->lineEdit();
        edit->selectAll();
        // The comma and the letter are dropped as they are typed, which leaves "02". The comma is
        // not turned into a point here.
        QTest::keyClicks(edit, QStringLiteral("0,a2"));
        QCOMPARE(amount->text(), QStringLiteral("02"));
        edit->selectAll();
        // A readable amount of 0 still keeps Add off.
        QTest::keyClicks(edit, QStringLiteral("0"));
        QVERIFY(!add->isEnabled());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0.25"));
        QVERIFY(add->isEnabled());
        auto *ingredient = inOpenDialogs<TypeAheadSelect>(QStringLiteral("portioning-ingredient-select"));
        QVERIFY(ingredient);
        QVERIFY(ingredient->completer());
        ingredient->lineEdit()->setFocus();
        // Typed without marks, as in the other searches, and must still find an ingredient.
        QTest::keyClicks(ingredient->lineEdit(), QStringLiteral("duong"));
        QTRY_VERIFY(ingredient->completer()->completionModel()->rowCount() > 0);
        // Emits what the completer sends when an entry is picked, here for the first match, so the
        // popup itself need not be pressed.
        emit ingredient->completer()->activated(ingredient->completer()->completionModel()->index(0, 0));
        QTRY_VERIFY(ingredient->selected().isValid());
        // The unit field for the new ingredient shows that the dialog has taken the choice over,
        // so Add is pressed on the finished form.
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("unit-") + ingredient->selected().toString()));
        f->server().clearRequests();
        click(add);
        // Follows at once, with the first request still unanswered.
        click(add);
        QTRY_COMPARE_WITH_TIMEOUT(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/items/{itemId}/recipes")).size(), 1, 20000);
        // The wait above ends at the first request; this one gives a second time to arrive before
        // the count is taken as final.
        QVERIFY(settleRequests(f->server()));
        const auto sent = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/items/{itemId}/recipes"));
        QCOMPARE(sent.size(), 1);
        // Checked on the raw body, to see the amount written as it was typed.
        QVERIFY2(sent.first().body.contains("\"quantity_required\":0.25"), sent.first().body.constData());
    }
};

// As this .cpp declares the Q_OBJECT class itself, its moc output is included after this.
QUOVEN_TEST(OptionGroupsScreenTest)
#include "OptionGroupsScreenTest.moc"
