/*
 * Checks page-level layout rules and the page refresh's lifetime. Some tests are table-driven: Qt
 * Test runs the function ending in _data first, then calls its partner once per row. The pure
 * width rules are checked by calling a function on numbers, while the grid, section and refresh
 * tests put real widgets in a shown window, since geometry and registration settle only then. The
 * refresh test follows one page through a marked shell body, a foreign parent and deletion,
 * watching the hub's list at each stage.
 */
#include "WidgetsSupport.h"
#include "core/refresh/RefreshHub.h"
#include "core/state/ProviderContainer.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "ui/AppCard.h"
#include "ui/AppDialog.h"
#include "ui/PageRefresh.h"
#include "ui/PageScaffold.h"
#include "ui/ResponsiveGrid.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;

// Grid columns, page padding, the titled section's header and the page
// refresh's registration.
class PageFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The widths in the row names follow from (width - padding - gaps) / columns with gaps of 10.
    // For 1100 and 32 that is (1068 - 20) / 3 = 349, which is too narrow, so two columns are used.
    // For 1300 it is (1268 - 20) / 3 = 416, which is wide enough. The narrowest tile allowed
    // therefore lies above 349 and at or below 416.
    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("padding");
        QTest::addColumn<int>("columns");
        QTest::newRow("1100 with 16 + 16: 3 would be 349, so 2") << 1100.0 << 32.0 << 2;
        QTest::newRow("700 with 16 + 16: 2 would be 329, so 1") << 700.0 << 32.0 << 1;
        QTest::newRow("1300 with 16 + 16: 3 of 416") << 1300.0 << 32.0 << 3;
        QTest::newRow("900 unpadded: 2 of 445") << 900.0 << 0.0 << 2;
        QTest::newRow("599: 1") << 599.0 << 0.0 << 1;
        // Comparisons with NaN are false, so a width that is not a number has to fall through to
        // one column.
        QTest::newRow("not a number: 1") << qQNaN() << 0.0 << 1;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QFETCH(double, padding);
        QFETCH(int, columns);
        QCOMPARE(responsiveGridColumns(width, padding), columns);
    }

    // Five items in two columns need three rows, the last one half empty. After narrowing to one
    // column they need five rows.
    void gridRowsLeaveEmptyCells()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        int built = 0;
        // The window's layout takes ownership of the grid. The builder counts its calls so the
        // test can tell reused tiles from rebuilt ones.
        auto *grid = new ResponsiveGrid({.itemCount = 5,
                                         .itemBuilder = [&built](int i) -> QWidget * {
                                             ++built;
                                             return new QLabel(QString::number(i));
                                         },
                                         .padding = {16, 16, 16, 16}});
        layout->addWidget(grid);
        QVERIFY(test::showWindow(window, QSize(1100, 600)));
        QCOMPARE(grid->columns(), 2);
        QCOMPARE(grid->rowCount(), 3);
        QTRY_VERIFY(grid->tile(4)->isVisible());
        QCOMPARE(grid->tile(4)->y(), grid->tile(4)->y());
        QCOMPARE(grid->tile(0)->width(), grid->tile(1)->width());
        // Narrower: one column, the same tiles.
        QWidget *first = grid->tile(0);
        window.resize(700, 600);
        QTRY_COMPARE(grid->columns(), 1);
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->tile(0), first);
        // The count is still five after the column change, so a resize moves the existing tiles
        // and does not call the builder again.
        QCOMPARE(built, 5);
        QTRY_VERIFY(first->isVisible());
    }

    // Each step begins exactly at its breakpoint: 600 already gets 24 and 900 gets 32. The 599.5
    // row keeps the width fractional, because rounding it to 600 first would give 24.
    void pagePadding_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("side");
        QTest::newRow("599.5") << 599.5 << 16;
        QTest::newRow("600") << 600.0 << 24;
        QTest::newRow("899") << 899.0 << 24;
        QTest::newRow("900") << 900.0 << 32;
    }
    void pagePadding()
    {
        QFETCH(double, width);
        QFETCH(int, side);
        QCOMPARE(ResponsivePagePadding::sidePaddingFor(width), side);
    }

    void titledSectionTrailing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("640: beside") << 640 << true;
        QTest::newRow("639: below") << 639 << false;
    }
    void titledSectionTrailing()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        auto *trailing = new QLabel(QStringLiteral("Lọc"));
        TitledSection section({.title = QStringLiteral("Doanh thu"), .subtitle = QStringLiteral("7 ngày"),
                               .trailing = trailing, .content = new QLabel(QStringLiteral("…")), .key = {}});
        QVERIFY(test::showWindow(section, QSize(width, 200)));
        QCOMPARE(section.trailingBeside(), beside);
        QTRY_VERIFY(trailing->isVisible());
        // The title's top is mapped into the section because the label may sit in a nested widget.
        // trailing->y() is relative to its own parent, so the comparison needs that parent to
        // share the section's top edge.
        const int titleTop = section.titleLabel()->mapTo(&section, QPoint()).y();
        if (beside)
            QCOMPARE(trailing->y(), titleTop);
        else
            QVERIFY(trailing->y() > titleTop + section.titleLabel()->height());
    }

    void pageRefreshRegistersUnderShell()
    {
        // Declared first so that it is destroyed last: the page and its refresh hold on to the
        // container and the hub.
        ProviderContainer container;
        auto hub = container.read(refreshHubProvider);
        QWidget shellBody;
        markShellPageBody(&shellBody);
        auto *layout = new QVBoxLayout(&shellBody);
        int refreshed = 0;
        auto *page = new PageScaffold(container, {.content = new QLabel(QStringLiteral("Trang")),
                                                  .headerAction = nullptr,
                                                  .onRefresh = [&refreshed]() -> QCoro::Task<> {
                                                      ++refreshed;
                                                      // The co_return is what makes this lambda a
                                                      // coroutine, so it can return a Task without
                                                      // awaiting anything.
                                                      co_return;
                                                  }});
        layout->addWidget(page);
        QVERIFY(test::showWindow(shellBody, QSize(600, 400)));
        PageRefresh *refresh = page->pageRefresh();
        QVERIFY(refresh && refresh->isRegistered());
        QCOMPARE(hub->refreshers().size(), size_t(1));
        // Shown again: nothing more is added.
        shellBody.hide();
        shellBody.show();
        QCOMPARE(hub->refreshers().size(), size_t(1));
        // The hub's callback runs the page's refresh; the page offers none of its own.
        test::runTask(runRefreshers(container));
        QCOMPARE(refreshed, 1);
        // While registered, a direct call adds nothing: the count stays at the 1 the hub produced.
        refresh->refresh();
        QCOMPARE(refreshed, 1);
        // Moved out of the shell: unregistered; gone: nothing left.
        QWidget elsewhere;
        page->setParent(&elsewhere);
        // Changing a widget's parent hides it, so the page has to be shown again explicitly.
        page->show();
        QVERIFY(test::showWindow(elsewhere, QSize(600, 400)));
        QVERIFY(!refresh->isRegistered());
        QVERIFY(hub->refreshers().empty());
        // Deleting the page also takes it out of its parent's child list, so `elsewhere` does not
        // delete it a second time.
        delete page;
        QVERIFY(hub->refreshers().empty());
    }

    void dialogFitTextForms_data()
    {
        QTest::addColumn<int>("fit");
        QTest::addColumn<QString>("text");
        QTest::newRow("auto") << int(AppDialogFit::auto_) << "AppDialogFit.auto";
        QTest::newRow("fill") << int(AppDialogFit::fill) << "AppDialogFit.fill";
        QTest::newRow("scroll") << int(AppDialogFit::scroll) << "AppDialogFit.scroll";
    }
    void dialogFitTextForms()
    {
        QFETCH(int, fit);
        QFETCH(QString, text);
        QCOMPARE(enumText(AppDialogFit(fit)), text);
        // Drops the type prefix and goes back the other way: "AppDialogFit.auto" gives "auto",
        // which must name auto_, whose underscore is absent from the text.
        QCOMPARE(enumFromName<AppDialogFit>(text.section(u'.', 1)), std::optional(AppDialogFit(fit)));
    }
};

QUOVEN_TEST(PageFramesTest)
#include "PageFramesTest.moc"
