/*
 * Runs the home shell inside a real router window and checks how it behaves at different widths,
 * roles, pages and languages. start() builds the fixture, the router and its shell factory, signs
 * in and navigates; the tests then click real widgets and compare what is shown with the router's
 * location and the container's providers. Width classes change at 600 and 900 px, so a test's
 * width decides which header and which kind of navigation it gets. settle() lets queued work run,
 * and where a test leaves it out, the effect is expected at once or is polled for.
 */
#include "ShellTestSupport.h"

#include "shell/root/PageHeaderHolders.h"
#include "ui/router/AppRouter.h"
#include "shell/home/AccountMenu.h"
#include "ui/InitialsAvatar.h"
#include "shell/home/CompactNavBar.h"
#include "shell/home/CompactShellHeader.h"
#include "shell/home/Attention.h"
#include "shell/home/StoreOnboarding.h"
#include "shell/home/HomeShell.h"
#include "shell/home/ShellHeaderBar.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellSideRail.h"
#include "shell/home/ShellSources.h"
#include "shell/home/ShellWidgets.h"
#include "core/texts/AppTexts.h"
#include "store/StoreProfile.h"
#include "store/StoreProfileProvider.h"
#include "ui/PressScaleButton.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

QList<RouteDef> shellRoutes()
{
    QList<RouteDef> routes;
    const auto page = [](const RouteMatch &m) { return new QLabel(m.location); };
    for (const NavEntry &e : navEntries())
        routes << RouteDef{e.path + QStringLiteral("/*"), true, PageTransition::fade, page};
    routes << RouteDef{QStringLiteral("/splash"), false, PageTransition::fade, page}
           << RouteDef{QStringLiteral("/login"), false, PageTransition::fade, page};
    return routes;
}

LeaveRequest leaveRequestWithId(const QString &id)
{
    LeaveRequest request;
    request.id = id;
    return request;
}

// Two causes for attention: the leave request lights the rail's /hr/employees item, the unpaid
// order its /orders item. The leave source is keyed, and just the PENDING key is filled.
QList<ProviderOverride> pendingLeaveAndUnpaid()
{
    UnpaidOrdersSummary unpaid;
    unpaid.orders = {UnpaidOrder{QStringLiteral("o-1"), std::nullopt, 0, {}}};
    return {keyedSourceWith(leaveRequestsProvider, QStringLiteral("PENDING"),
                            QList<LeaveRequest>{leaveRequestWithId(QStringLiteral("l-1"))}),
            sourceWith(unpaidOrdersSummaryProvider, unpaid)};
}

// Notes which widget a real press lands on after the window's own hit test.
class PressReceiver : public QObject
{
public:
    QPointer<QWidget> first;

protected:
    // Installed on the application, so it sees events for objects throughout the program. The
    // press reaches the QWindow first, which isWidgetType() filters out; a press that a widget
    // ignores travels on to its parents, and the check on first keeps them from replacing the
    // widget that was hit. Returning false lets the event go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && !first && watched->isWidgetType())
            first = static_cast<QWidget *>(watched);
        return false;
    }
};

// A text in Vietnamese: a letter with a Vietnamese mark or "đ".
bool shellTextLooksVietnamese(const QString &text)
{
    // Form D splits a letter into its base and its marks: ế becomes e, U+0302 and U+0301, both
    // inside the tested range. The letter đ has no such decomposition and is compared by itself. A
    // Vietnamese word written without marks is not recognised, and accented letters of other
    // languages count too.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if ((c.unicode() >= 0x0300 && c.unicode() <= 0x036F) || c == u'đ' || c == u'Đ')
            return true;
    }
    return false;
}

// Every text and tooltip the shell shows now, from labels, buttons and
// fields and from its painted controls (their accessible labels).
QStringList shellTextsShown(const QWidget *top)
{
    QStringList texts;
    // top itself is not among its own children, so its texts are left out. Hidden widgets are
    // skipped because the header and navigation of the other width classes still exist.
    for (const QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        texts << w->toolTip() << w->accessibleName();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            texts << label->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            texts << edit->placeholderText();
        else if (const auto *button = qobject_cast<const PressScaleButton *>(w))
            texts << button->semanticLabel();
        // Asked apart from the chain above, so a rail item or tab adds its label even when an
        // earlier branch has already matched it.
        if (const auto *rail = qobject_cast<const RailItemButton *>(w))
            texts << rail->label();
        if (const auto *tab = qobject_cast<const CompactNavTab *>(w))
            texts << tab->label();
    }
    texts.removeAll(QString());
    return texts;
}

}  // namespace

class HomeShellTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    std::unique_ptr<AppRouter> router;
    // A QPointer, because the router's factory creates the shell and it can be deleted while the
    // test still runs; the pointer then reads as null, which nothingFiresAfterDestruction checks.
    QPointer<HomeShell> shell;

    // Brings the shell up for one user, page and width. The order matters: routes and factory are
    // in place before sign-in, and the window has its size before the navigation to the tested
    // page, so the shell is framed for the width under test. Overrides go in when the fixture is
    // made.
    void start(const QString &role, const QStringList &permissions, const QString &location, int width,
               QList<ProviderOverride> overrides = {})
    {
        f = std::make_unique<ShellFixture>(std::move(overrides));
        f->container->notifier(authStatusProvider).set(AuthStatus::unknown);
        router = std::make_unique<AppRouter>(*f->container);
        router->setRoutes(shellRoutes());
        ProviderContainer *c = f->container.get();
        AppRouter *r = router.get();
        // The factory runs later, when the router needs a shell, and stores the new shell in the
        // member for the tests. The container it captures outlives it, since cleanup drops the
        // router before the fixture.
        router->setShellFactory([this, c, r] {
            shell = new HomeShell(*c, r);
            return shell.data();
        });
        f->signIn(role, permissions);
        router->view()->resize(width, 720);
        router->view()->show();
        router->go(location);
        settle();
        QVERIFY(shell);
        // A minimum size could hold the window wider than asked, and the expectations for that
        // width would then be compared with another layout.
        QCOMPARE(shell->window()->width(), width);
    }

private Q_SLOTS:
    void cleanup()
    {
        // The router goes first because it refers to the fixture's container. Settling in between
        // lets work that was queued by its destruction run while the container is still there.
        router.reset();
        settle();
        f.reset();
    }

    void framing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("widthClass");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<bool>("menuButton");
        QTest::addColumn<bool>("bottomBar");
        // The rows sit on both sides of the two limits: 599 and 600, 899 and 900. The rail, the
        // menu button and the bottom bar exclude each other, so exactly one of them leads to
        // navigation at each width.
        QTest::newRow("599 compact") << 599 << int(ShellWidth::compact) << false << false << true;
        QTest::newRow("600 medium") << 600 << int(ShellWidth::medium) << false << true << false;
        QTest::newRow("899 medium") << 899 << int(ShellWidth::medium) << false << true << false;
        QTest::newRow("900 wide") << 900 << int(ShellWidth::wide) << true << false << false;
    }

    void framing()
    {
        QFETCH(int, width);
        QFETCH(int, widthClass);
        QFETCH(bool, rail);
        QFETCH(bool, menuButton);
        QFETCH(bool, bottomBar);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), width);
        QCOMPARE(int(shell->widthClass()), widthClass);
        QCOMPARE(shell->rail()->isVisible(), rail);
        QCOMPARE(shell->railMenuButton()->isVisible(), menuButton);
        QCOMPARE(shell->navBar()->isVisible(), bottomBar);
        QCOMPARE(shell->header()->isVisible(), !bottomBar);
        QCOMPARE(shell->compactHeader()->isVisible(), bottomBar);
        QCOMPARE(shell->page()->isVisible(), true);

        // Crossing a boundary re-frames the same shell.
        router->view()->resize(width < 600 ? 900 : 599, 720);
        settle();
        // The row at 599 was widened to 900 and loses its bottom bar; the rows at 600, 899 and 900
        // were narrowed to 599 and gain it. The expected value is therefore the reverse of the
        // start.
        QCOMPARE(shell->navBar()->isVisible(), width >= 600);
    }

    void railTargetsAndSelection()
    {
        start(QStringLiteral("MANAGER"), {QStringLiteral("reports"), QStringLiteral("orders")},
              QStringLiteral("/reports"), 1200);
        // Items are found by their entry's path, which need not be where they lead: the
        // /hr/employees item takes this manager to /staff.
        RailItemButton *people = shell->rail()->itemFor(QStringLiteral("/hr/employees"));
        RailItemButton *reports = shell->rail()->itemFor(QStringLiteral("/reports"));
        QVERIFY(people && reports);
        QCOMPARE(people->target(), QStringLiteral("/staff"));
        QVERIFY(reports->isSelected());
        QVERIFY(!people->isSelected());
        QVERIFY(!shell->rail()->itemFor(QStringLiteral("/store-settings")));  // nothing of its area is open

        QTest::mouseClick(people, Qt::LeftButton);
        settle();
        QCOMPARE(router->location(), QStringLiteral("/staff"));
        people = shell->rail()->itemFor(QStringLiteral("/hr/employees"));
        QVERIFY(people->isSelected());
        // The selected item's own target does not navigate again.
        QWidget *pageBefore = shell->page();
        QTest::mouseClick(people, Qt::LeftButton);
        settle();
        QCOMPARE(router->location(), QStringLiteral("/staff"));
        // The location alone would not show a repeated navigation to the same address; the same
        // page widget shows that nothing was rebuilt.
        QCOMPARE(shell->page(), pageBefore);
    }

    void dotsAndBellAgree()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), 1200, pendingLeaveAndUnpaid());
        QVERIFY(shell->rail()->itemFor(QStringLiteral("/hr/employees"))->hasAttention());
        QVERIFY(shell->rail()->itemFor(QStringLiteral("/orders"))->hasAttention());
        QVERIFY(!shell->rail()->itemFor(QStringLiteral("/menu"))->hasAttention());
        auto *bell = static_cast<GlyphButton *>(shell->header()->bell());
        QVERIFY(bell->hasDot());

        QTest::mouseClick(bell, Qt::LeftButton);
        settle();
        QWidget *flyout = shell->window()->findChild<QWidget *>(QStringLiteral("attentionFlyout"));
        QVERIFY(flyout);
        QStringList rows;
        for (PressScaleButton *b : flyout->findChildren<PressScaleButton *>())
            rows << b->objectName();
        // The comparison covers the order as well: unpaid orders stand above pending leave.
        QCOMPARE(rows, (QStringList{"attentionRow-unpaidOrders", "attentionRow-pendingLeave"}));
        QTest::mouseClick(flyout->findChild<PressScaleButton *>(QStringLiteral("attentionRow-pendingLeave")),
                          Qt::LeftButton);
        settle();
        // The dot sits on the /hr/employees item, but the flyout's row leads straight to the page
        // of the leave requests.
        QCOMPARE(router->location(), QStringLiteral("/hr/leave"));
    }

    void noDotWhereTheUserMayNotGo()
    {
        // A manager without "hr.read": the pending leave shows neither dot nor item.
        start(QStringLiteral("MANAGER"), {QStringLiteral("reports")}, QStringLiteral("/reports"), 700,
              {keyedSourceWith(leaveRequestsProvider, QStringLiteral("PENDING"),
                               QList<LeaveRequest>{leaveRequestWithId(QStringLiteral("l-1"))})});
        // At 700 px the rail is hidden and its menu button carries the dot for it, so the button
        // is checked first and then the items inside the opened sheet.
        QVERIFY(!shell->railMenuButton()->hasDot());
        shell->openRailSheet();
        settle();
        auto *sheet = shell->window()->findChild<ShellSideRail *>(QStringLiteral("railSheet"));
        QVERIFY(sheet);
        for (RailItemButton *item : sheet->items())
            QVERIFY2(!item->hasAttention(), qPrintable(item->item().path));
        // The list of attention items is empty too, so the dots are missing because the cause was
        // filtered out for this user, not because they failed to draw.
        QVERIFY(f->container->read(attentionItemsProvider).isEmpty());
    }

    void railSheetClosesOnNavigation()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), 700, pendingLeaveAndUnpaid());
        QVERIFY(shell->railMenuButton()->hasDot());
        QTest::mouseClick(shell->railMenuButton(), Qt::LeftButton);
        settle();
        auto *sheet = shell->window()->findChild<ShellSideRail *>(QStringLiteral("railSheet"));
        QVERIFY(sheet && sheet->isVisible());
        QTest::mouseClick(sheet->itemFor(QStringLiteral("/menu")), Qt::LeftButton);
        settle();
        QCOMPARE(router->location(), QStringLiteral("/menu"));
        // Choosing an item has to close the sheet as well as navigate; a popup left open would
        // cover the new page.
        QVERIFY(ShellPopup::openOn(shell->window()).isEmpty());
    }

    void pageSearchReachesProviderTrimmed()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/orders"), 1200);
        f->container->notifier(pageSearchActiveProvider).set(true);  // the orders page uses the box
        QCOMPARE(shell->header()->searchBox(), HeaderSearchBox::page);
        QLineEdit *box = shell->header()->pageSearchField();
        QVERIFY(box->isVisible());
        QTest::keyClicks(box, QStringLiteral("  pho bo "));
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("pho bo"));

        // Leaving the search pages empties the box and, after the frame, the text.
        router->go(QStringLiteral("/reports"));
        QCOMPARE(box->text(), QString());
        settle();
        QCOMPARE(f->container->read(sharedSearchTextProvider), QString());
        QCOMPARE(shell->header()->searchBox(), HeaderSearchBox::quick);
    }

    // One search text, shown by whichever box the width puts on screen:
    // typed in one box, the other shows it after a resize across 600, and
    // emptying it there empties it everywhere.
    void pageSearchTextFollowsTheBoxOnScreen_data()
    {
        // 700 is not compact: the medium header uses the same field as the wide one, so that row
        // also goes from the normal box to the compact one.
        QTest::addColumn<int>("typedAt");
        QTest::addColumn<int>("shownAt");
        QTest::newRow("typed compact, shown wide") << 500 << 1200;
        QTest::newRow("typed wide, shown compact") << 1200 << 500;
        QTest::newRow("typed medium, shown compact") << 700 << 500;
    }
    void pageSearchTextFollowsTheBoxOnScreen()
    {
        QFETCH(int, typedAt);
        QFETCH(int, shownAt);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/orders"), typedAt);
        f->container->notifier(pageSearchActiveProvider).set(true);
        settle();
        CompactShellHeader *compact = shell->compactHeader();
        QLineEdit *wide = shell->header()->pageSearchField();
        const auto typeInto = [&](bool compactBox, const QString &text) {
            if (compactBox) {
                // A click on the end button of an open search would close it and empty the text,
                // so it is clicked only while the search is shut.
                if (!compact->isSearchOpen())
                    QTest::mouseClick(compact->searchEndButton(), Qt::LeftButton);
                settle();
                QTest::keyClicks(compact->searchField(), text);
            } else {
                QTest::keyClicks(wide, text);
            }
        };
        const auto shownBox = [&]() -> QLineEdit * {
            return shell->widthClass() == ShellWidth::compact ? compact->searchField() : wide;
        };

        // Typed with a space at the end, stored without it. The other box is filled from the
        // stored text and so shows bac xiu with no space.
        typeInto(typedAt < 600, QStringLiteral("bac xiu "));
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("bac xiu"));
        router->view()->resize(shownAt, 720);
        settle();
        QVERIFY(shownBox()->isVisible());
        QCOMPARE(shownBox()->text(), QStringLiteral("bac xiu"));
        // The compact search has to open by itself when it has a text to show; nobody clicked it
        // at this width.
        if (shownAt < 600)
            QVERIFY(compact->isSearchOpen());
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("bac xiu"));

        // Typing on in the box now shown keeps the one text (spaces too).
        QTest::keyClicks(shownBox(), QStringLiteral(" da"));
        // After the space is typed the box holds bac xiu and a space, while the trimmed provider
        // text is unchanged. If the box were rewritten from the provider at that moment, the space
        // would vanish and the result would be bac xiuda.
        QCOMPARE(shownBox()->text(), QStringLiteral("bac xiu da"));
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("bac xiu da"));

        // Emptied here, it is empty in the first box too.
        shownBox()->selectAll();
        QTest::keyClick(shownBox(), Qt::Key_Backspace);
        QCOMPARE(f->container->read(sharedSearchTextProvider), QString());
        router->view()->resize(typedAt, 720);
        settle();
        // Back at a compact width the search may have closed, as there is no text left to show; in
        // the other width classes the box must be visible.
        QVERIFY(shownBox()->isVisible() || (typedAt < 600 && !compact->isSearchOpen()));
        QCOMPARE(shownBox()->text(), QString());
    }

    // The header keeps its title and subtitle whole at 950 px: the search
    // box narrows and the store chip goes first; at full width nothing
    // yields.
    void headerTitleKeepsItsText_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // Three pages, two languages and two widths make 12 rows. Page and language change the
        // title's text, and 950 px is just above the limit where the rail appears.
        for (const char *location : {"/orders", "/reports", "/staff-activity"})
            for (const char *language : {"vi", "en"})
                for (int width : {950, 1600})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(location), QLatin1String(language)).arg(width)))
                        << QString::fromLatin1(location) << QString::fromLatin1(language) << width;
    }
    void headerTitleKeepsItsText()
    {
        QFETCH(QString, location);
        QFETCH(QString, language);
        QFETCH(int, width);
        StoreProfile profile;
        profile.storeName = QStringLiteral("Quán Cà Phê Mẫu");
        profile.acceptingOrders = true;
        start(QStringLiteral("OWNER"), {}, location, width, {sourceWith(storeProfileProvider, profile)});
        runTask(setAppLocale(*f->container, AppLocale(language)));
        f->container->notifier(pageSearchActiveProvider).set(true);
        settle();
        ShellHeaderBar *header = shell->header();
        QVERIFY(header->isVisible());
        auto *title = header->findChild<QLabel *>(QStringLiteral("headerTitle"));
        QVERIFY(title);
        const QString full = shell->values().title;
        QVERIFY(!full.isEmpty());
        // A shortened title would have a different text, and a whole title in a label that is too
        // narrow would be cut when painted. Comparing the text and then measuring it against the
        // label's width catches both.
        QTRY_COMPARE(title->text(), full);
        QVERIFY2(title->fontMetrics().horizontalAdvance(full) <= title->width(),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(full).arg(title->width())));
        auto *subtitle = header->findChild<QLabel *>(QStringLiteral("headerSubtitle"));
        QVERIFY(subtitle && subtitle->isVisible());
        QCOMPARE(subtitle->text(), shell->values().subtitle);
        QVERIFY(subtitle->fontMetrics().horizontalAdvance(subtitle->text()) <= subtitle->width());
        // Nothing else is pushed out of the header.
        for (QWidget *part : QList<QWidget *>{header->pageSearchField(), header->quickSearchField(), header->bell(),
                                              header->avatar()}) {
            if (part->isVisible())
                QVERIFY(part->geometry().right() <= header->width());
        }
        // At 950 px the chip may be hidden or not and the test leaves that open; at 1600 px there
        // is room for it.
        if (width == 1600)
            QVERIFY(header->storeChip()->isVisible());
    }

    // The header's search boxes draw the search icon in front of the text.
    void headerSearchBoxesShowTheSearchIcon_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("box");
        QTest::newRow("page search") << QStringLiteral("/orders") << QStringLiteral("pageSearchBox");
        QTest::newRow("quick search") << QStringLiteral("/reports") << QStringLiteral("quickSearchBox");
    }
    void headerSearchBoxesShowTheSearchIcon()
    {
        QFETCH(QString, location);
        QFETCH(QString, box);
        start(QStringLiteral("OWNER"), {}, location, 1200);
        f->container->notifier(pageSearchActiveProvider).set(true);
        settle();
        auto *field = shell->header()->findChild<QLineEdit *>(box);
        QVERIFY(field && field->isVisible());
        const QImage image = field->grab().toImage();
        // The icon's 15 px square, 14 px from the left edge, in the muted
        // colour; the rest of the box before the placeholder is white.
        const QRect icon(14, (field->height() - 15) / 2, 15, 15);
        int inked = 0;
        // The bottom() and right() of a QRect are the last pixels inside it, so the inclusive
        // loops cover 15 by 15 pixels, 225 in all. White has a grey value of 255; below 200 counts
        // as ink, and 10 such pixels are enough, since an icon of thin lines leaves much of its
        // square white.
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    ++inked;
        QVERIFY2(inked >= 10, qPrintable(QString::number(inked)));
    }

    void compactSearchReachesProviderTrimmed()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/orders"), 400);
        CompactShellHeader *header = shell->compactHeader();
        QVERIFY(!header->isSearchOpen());
        // The end button has two tasks: with the search closed it opens it, and with the search
        // open it shows the close glyph, empties the text and closes it again.
        QTest::mouseClick(header->searchEndButton(), Qt::LeftButton);
        settle();
        QVERIFY(header->isSearchOpen());
        QTest::keyClicks(header->searchField(), QStringLiteral(" ca phe  "));
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("ca phe"));
        QCOMPARE(header->searchEndButton()->glyph(), QStringLiteral("close"));
        QTest::mouseClick(header->searchEndButton(), Qt::LeftButton);
        QCOMPARE(f->container->read(sharedSearchTextProvider), QString());
        QVERIFY(!header->isSearchOpen());
    }

    void accountMenuFromTheAvatar_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("storeRows");
        QTest::newRow("owner") << "OWNER" << true;
        QTest::newRow("manager") << "MANAGER" << false;
    }

    void accountMenuFromTheAvatar()
    {
        QFETCH(QString, role);
        QFETCH(bool, storeRows);
        start(role, {QStringLiteral("reports")}, QStringLiteral("/reports"), 1200);
        QTest::mouseClick(shell->header()->avatar(), Qt::LeftButton);
        settle();
        auto *menu = shell->window()->findChild<AccountMenu *>(QStringLiteral("accountMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->rowKeys().contains(QStringLiteral("store")), storeRows);
        QCOMPARE(menu->rowKeys().contains(QStringLiteral("profile")), storeRows);
        QVERIFY(!menu->rowKeys().contains(QStringLiteral("sinh-trac")));
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("accountMenuName"))->text(), QStringLiteral("Nguyễn Văn An"));
        // The same initials as the header's avatar: "VA", not "AN".
        QCOMPARE(menu->findChild<InitialsAvatar *>(QStringLiteral("accountMenuAvatar"))->initials(), QStringLiteral("VA"));

        // A chosen row closes the flyout first, then runs its action.
        QTest::mouseClick(menu->findChild<PressScaleButton *>(QStringLiteral("accountMenu-locale")), Qt::LeftButton);
        settle();
        QVERIFY(ShellPopup::openOn(shell->window()).isEmpty());
        // The shell starts in Vietnamese, so the language row leads to en. The popup is gone after
        // settling, but the switch is polled because it may finish later.
        QTRY_COMPARE(currentLanguageCode(*f->container), QStringLiteral("en"));
    }

    void flyoutsStayInsideTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bell");
        // Four sizes give six rows: the account flyout is tried at each of them, the bell's just
        // at the two that are at least 900 wide. 750 by 380 is the size where the account menu has
        // to scroll.
        for (const QSize size : {QSize(1600, 900), QSize(1280, 720), QSize(750, 720), QSize(750, 380)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name + QStringLiteral(" account"))) << size.width() << size.height() << false;
            if (size.width() >= 900)
                QTest::newRow(qPrintable(name + QStringLiteral(" bell"))) << size.width() << size.height() << true;
        }
    }
    void flyoutsStayInsideTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, bell);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), width);
        router->view()->resize(width, height);
        settle();
        QWidget *anchor = bell ? shell->header()->bell() : shell->header()->avatar();
        QTest::mouseClick(anchor, Qt::LeftButton);
        settle();
        const QList<ShellPopup *> open = ShellPopup::openOn(shell->window());
        QCOMPARE(open.size(), 1);
        QScrollArea *frame = open.first()->frame();
        const QRect inWindow(frame->mapTo(shell->window(), QPoint(0, 0)), frame->size());
        QVERIFY2(shell->window()->rect().contains(inWindow), qPrintable(QStringLiteral("%1,%2 %3x%4")
                     .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())));
        // The whole panel is reachable: shown at full width, and scrolling
        // when the window is too short for every row.
        QWidget *content = open.first()->content();
        QVERIFY(frame->viewport()->width() >= content->minimumSizeHint().width());
        if (!bell) {
            auto *last = content->findChild<PressScaleButton *>(QStringLiteral("accountMenu-delete-account"));
            QVERIFY(last);
            // Scrolled to the end, the last row must lie completely inside the viewport. A window
            // too short for the menu must really have something to scroll, so at 380 px the scroll
            // bar's maximum is above 0.
            frame->verticalScrollBar()->setValue(frame->verticalScrollBar()->maximum());
            const QRect shown(last->mapTo(frame->viewport(), QPoint(0, 0)), last->size());
            QVERIFY(frame->viewport()->rect().contains(shown));
            if (height < 500)
                QVERIFY(frame->verticalScrollBar()->maximum() > 0);
        }
    }

    void compactSearchBoxWidthMovesUnlessMotionIsReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("animated") << false;
        QTest::newRow("reduced motion") << true;
    }
    void compactSearchBoxWidthMovesUnlessMotionIsReduced()
    {
        QFETCH(bool, reduced);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/orders"), 400);
        // Set after start(), so it covers just the click below, and it is lifted when the test's
        // scope ends.
        ScopedAnimationsDisabled motion(reduced);
        CompactShellHeader *header = shell->compactHeader();
        QCOMPARE(header->searchBoxWidth(), 46);
        QTest::mouseClick(header->findChild<QWidget *>(QStringLiteral("compactSearchEnd")), Qt::LeftButton);
        // No settle() follows the click. With motion reduced the box must have its full 260 px at
        // once; otherwise it is still on the way from 46 px and gets there while the macro polls.
        if (reduced) {
            QCOMPARE(header->searchBoxWidth(), 260);
        } else {
            QVERIFY(header->searchBoxWidth() < 260);
            QTRY_COMPARE(header->searchBoxWidth(), 260);
        }
    }

    void compactBarPillSlidesUnlessMotionIsReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("animated") << false;
        QTest::newRow("reduced motion") << true;
    }
    void compactBarPillSlidesUnlessMotionIsReduced()
    {
        QFETCH(bool, reduced);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/dashboard"), 400);
        CompactNavBar *bar = shell->navBar();
        // The position counts tabs from 0: /dashboard is the first tab, and /orders, the next,
        // puts the pill at 1.0.
        QCOMPARE(bar->pillPosition(), 0.0);
        QCOMPARE(bar->pillOpacity(), 1.0);
        ScopedAnimationsDisabled motion(reduced);
        QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("navTab-/orders")), Qt::LeftButton);
        settle();
        if (reduced) {
            QCOMPARE(bar->pillPosition(), 1.0);
        } else {
            // Still short of 1.0 after settle(), which shows that the pill is travelling and has
            // not jumped.
            QVERIFY(bar->pillPosition() < 1.0);
            QTRY_COMPARE(bar->pillPosition(), 1.0);
        }
        QCOMPARE(bar->pillOpacity(), 1.0);
    }

    void moreSheetSlidesInUnlessMotionIsReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("animated") << false;
        QTest::newRow("reduced motion") << true;
    }
    void moreSheetSlidesInUnlessMotionIsReduced()
    {
        QFETCH(bool, reduced);
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/dashboard"), 400);
        ScopedAnimationsDisabled motion(reduced);
        QTest::mouseClick(shell->navBar()->findChild<QWidget *>(QStringLiteral("navTabMore")), Qt::LeftButton);
        const QList<ShellPopup *> open = ShellPopup::openOn(shell->window());
        QCOMPARE(open.size(), 1);
        QScrollArea *frame = open.first()->frame();
        // The sheet rests on the popup's lower edge: in a popup 720 px high, a frame of 300 px
        // would rest at y 420. During the slide the frame's y is greater, so it comes up from
        // below.
        const int restingTop = open.first()->height() - frame->height();
        if (reduced) {
            QCOMPARE(frame->y(), restingTop);
        } else {
            QVERIFY(frame->y() > restingTop);
            QTRY_COMPARE(frame->y(), restingTop);
        }
    }

    void floatingHeaderOverlaysItsPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("floats");
        QTest::addColumn<int>("room");
        // room is the top margin that keeps a page's content clear of the header floating over it.
        // It is 78, 107 or 68 px in the floating rows, which differ in width and page, and 0 where
        // the header does not float.
        QTest::newRow("orders wide") << QStringLiteral("/orders") << 1000 << true << 78;
        QTest::newRow("orders detail medium") << QStringLiteral("/orders/o-1") << 700 << true << 107;
        QTest::newRow("dashboard compact") << QStringLiteral("/dashboard") << 500 << true << 68;
        QTest::newRow("tables wide") << QStringLiteral("/tables") << 1000 << true << 78;
        QTest::newRow("menu wide") << QStringLiteral("/menu") << 1000 << false << 0;
        QTest::newRow("menu compact") << QStringLiteral("/menu") << 500 << false << 0;
        QTest::newRow("reports medium") << QStringLiteral("/reports") << 700 << false << 0;
    }

    void floatingHeaderOverlaysItsPages()
    {
        QFETCH(QString, location);
        QFETCH(int, width);
        QFETCH(bool, floats);
        QFETCH(int, room);
        start(QStringLiteral("OWNER"), {}, location, width);
        QCOMPARE(shell->location(), location);
        QCOMPARE(shell->headerFloats(), floats);
        QWidget *header = width < 600 ? static_cast<QWidget *>(shell->compactHeader())
                                      : static_cast<QWidget *>(shell->header());
        QVERIFY(header->isVisible());
        const int headerBottom = header->mapTo(shell, QPoint(0, header->height())).y();
        const int bodyTop = shell->body()->mapTo(shell, QPoint(0, 0)).y();
        QCOMPARE(shell->body()->layout()->contentsMargins().top(), room);
        QCOMPARE(shell->headerBackdrop()->isVisible(), floats);
        if (!floats) {
            QVERIFY2(bodyTop >= headerBottom, "the page sits below its header");
            return;
        }
        QVERIFY2(bodyTop < headerBottom, "the page runs on under its header");
        // A floating header and the body start at the same height; the body's margin, not its
        // position, makes the room.
        QCOMPARE(bodyTop, header->mapTo(shell, QPoint(0, 0)).y());
        QWidget *backdrop = shell->headerBackdrop();
        QCOMPARE(backdrop->height(), room + 16);
        QVERIFY(backdrop->testAttribute(Qt::WA_TransparentForMouseEvents));

        // A press on the fade below the header reaches the page, not the fade.
        const int backdropBottom = backdrop->mapTo(shell, QPoint(0, backdrop->height())).y();
        // The click lands 4 px above the fade's lower edge. That point has to be below the header,
        // or the header would take the press and the test would say nothing about the fade.
        QVERIFY(headerBottom < backdropBottom - 4);
        QWidget *top = shell->window();
        const QPoint at = shell->mapTo(top, QPoint(shell->width() - 40, backdropBottom - 4));
        PressReceiver receiver;
        qApp->installEventFilter(&receiver);
        // Sent to the native window, not to a widget: QTest hands a widget's click straight to
        // that widget, which would skip the hit test this check is about. The filter is installed
        // just for this click.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        qApp->removeEventFilter(&receiver);
        QVERIFY(receiver.first);
        QVERIFY2(receiver.first != backdrop, "the fade took the click");
        QVERIFY2(shell->body()->isAncestorOf(receiver.first) || receiver.first == shell->body(),
                 qPrintable(receiver.first->metaObject()->className()));
        QVERIFY(receiver.first == shell->page() || shell->page()->isAncestorOf(receiver.first));
    }

    void menuPageWithoutAddActionLeavesNoGap()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/menu"), 400);
        QVERIFY(!shell->compactHeader()->isAddShown());
        ProviderContainer &c = *f->container;
        // An action set in this provider makes the compact header show its add button, with no
        // settle() needed in between.
        c.notifier(pageAddActionProvider).set(std::make_shared<const std::function<void()>>([] {}));
        QVERIFY(shell->compactHeader()->isAddShown());
    }

    void languageSwitchLeavesNoOldTextInTheShell_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("setUpDue");
        QTest::newRow("orders wide") << QStringLiteral("/orders") << 1200 << false;
        QTest::newRow("reports medium") << QStringLiteral("/reports") << 700 << false;
        QTest::newRow("orders compact") << QStringLiteral("/orders") << 500 << false;
        QTest::newRow("menu compact") << QStringLiteral("/menu") << 500 << false;
        QTest::newRow("set-up due medium") << QStringLiteral("/orders") << 700 << true;
    }
    void languageSwitchLeavesNoOldTextInTheShell()
    {
        QFETCH(QString, location);
        QFETCH(int, width);
        QFETCH(bool, setUpDue);
        QList<ProviderOverride> store;
        // An empty profile and an empty network status are what make the set-up wizard appear; its
        // texts are then part of the check.
        if (setUpDue)
            store = {sourceWith(storeProfileProvider, StoreProfile{}),
                     sourceWith(attendanceNetworksProvider, AttendanceNetworkStatus{})};
        start(QStringLiteral("OWNER"), {}, location, width, store);
        QCOMPARE(bool(shell->setupWizard()), setUpDue);
        QWidget *top = shell->window();
        // Proves that the search finds Vietnamese texts before the switch; without that, an empty
        // result afterwards would mean nothing.
        bool anyVietnamese = false;
        for (const QString &text : shellTextsShown(top))
            anyVietnamese = anyVietnamese || shellTextLooksVietnamese(text);
        QVERIFY(anyVietnamese);
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        settle();
        // The signed-in person's name is theirs, in any language.
        const QString name = shell->values().user->fullName;
        QStringList left;
        // Texts that contain the full name are let through whole, because the name keeps its
        // Vietnamese marks in English too.
        for (const QString &text : shellTextsShown(top)) {
            if (shellTextLooksVietnamese(text) && !text.contains(name))
                left << text;
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'|')));
    }

    void languageSwitchRenamesTheHeaderAtOnce()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), 1200);
        auto *quick = shell->header()->findChild<QLineEdit *>(QStringLiteral("quickSearchBox"));
        auto *page = shell->header()->findChild<QLineEdit *>(QStringLiteral("pageSearchBox"));
        // Found by type, without a name. The compact header is hidden at 1200 px, yet its field
        // has to change language too.
        auto *compact = shell->compactHeader()->findChild<QLineEdit *>();
        QVERIFY(quick && page && compact);
        QCOMPARE(quick->placeholderText(), QStringLiteral("Đi tới món, bàn, nhân viên…"));
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        // No settle() stands between the switch and the checks: the placeholders must change
        // together with the language, not a frame later.
        QCOMPARE(quick->placeholderText(), QStringLiteral("Go to a dish, table, staff…"));
        QCOMPARE(page->placeholderText(), QStringLiteral("Search..."));
        QCOMPARE(compact->placeholderText(), QStringLiteral("Search..."));
        QCOMPARE(shell->header()->findChild<QWidget *>(QStringLiteral("refreshAll"))->toolTip(), QStringLiteral("Refresh"));
    }

    // The dashboard's header names the shift the real summary reports.
    void dashboardHeaderNamesTheRunningShift()
    {
        DashboardSummary summary;
        summary.currentShiftName = QStringLiteral("Ca sáng");
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/dashboard"), 1200,
              {sourceWith(dashboardSummaryProvider, summary)});
        const auto namesShift = [this] {
            // Looks through the visible texts for the ending, so it does not depend on what stands
            // in front of the shift's name or on which label shows it.
            const QStringList texts = shellTextsShown(shell);
            return std::any_of(texts.cbegin(), texts.cend(),
                               [](const QString &t) { return t.endsWith(QStringLiteral(" · Ca sáng đang chạy")); });
        };
        QTRY_VERIFY(namesShift());
    }

    // The profile row opens the personal profile, no "coming soon" notice.
    void profileRowOpensThePersonalProfile()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/reports"), 1200);
        handleAccountMenuAction(ShellActionContext{f->container.get(), router.get(), shell.data()},
                                QStringLiteral("profile"));
        settle();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("personalProfileDialog")));
        QVERIFY(!shell->window()->findChild<QWidget *>(QStringLiteral("shellNotice")));
        click(inOpenDialogs(QStringLiteral("personal-profile-close")));
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("personalProfileDialog")));
    }

    void compactAccountButtonOnlyForFewEntries_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("button");
        // With "/staff" and "/staff-activity" by role and "orders": 4 entries, then 5.
        QTest::newRow("four entries") << QStringList{"orders", "menu", "tables"} << true;
        // The inventory permission is the one difference between the rows, and it alone tips the
        // bar into overflow mode.
        QTest::newRow("five entries") << QStringList{"orders", "menu", "tables", "inventory"} << false;
    }

    void compactAccountButtonOnlyForFewEntries()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, button);
        start(QStringLiteral("MANAGER"), permissions, QStringLiteral("/menu"), 400);
        QCOMPARE(shell->compactHeader()->accountButton()->isVisible(), button);
        // The account button and overflow mode exclude each other, so in both rows exactly one of
        // them is present.
        QCOMPARE(shell->navBar()->current().overflowMode, !button);
    }

    void nothingFiresAfterDestruction()
    {
        start(QStringLiteral("OWNER"), {}, QStringLiteral("/orders"), 1200, pendingLeaveAndUnpaid());
        f->container->notifier(pageSearchActiveProvider).set(true);
        QTest::keyClicks(shell->header()->pageSearchField(), QStringLiteral("x"));
        // Queue the shell's after-frame work, then drop the shell before it runs.
        router->go(QStringLiteral("/reports"));
        QTest::mouseClick(static_cast<QWidget *>(shell->header()->bell()), Qt::LeftButton);
        // This value shows whether the queued work still ran: leaving the search page clears the
        // text after the frame, so a late callback would turn kept into an empty string.
        f->container->notifier(sharedSearchTextProvider).set(QStringLiteral("kept"));
        delete shell.data();
        settle();
        QVERIFY(!shell);
        // Nothing of the shell listens any more, and changes reach no one.
        for (const ProviderId &id : {attentionRoutesProvider.id(), storeOnboardingProvider.id()}) {
            const ElementBase *element = f->container->find(id);
            QVERIFY(!element || !element->hasListeners());
        }
        f->container->notifier(menuTitleProvider).set(QStringLiteral("Sau"));
        f->container->invalidate(leaveRequestsProvider);
        f->container->notifier(pageSearchActiveProvider).set(false);
        settle();
        QCOMPARE(f->container->read(sharedSearchTextProvider), QStringLiteral("kept"));
    }
};

QUOVEN_TEST(HomeShellTest)

#include "HomeShellTest.moc"
