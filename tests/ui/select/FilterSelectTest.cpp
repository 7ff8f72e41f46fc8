/*
 * Clicks a filter pill and its menu with the mouse, then checks the label shown, the entry ticked
 * and the value reported. Host puts the pill in a window and gathers reported values in picked. A
 * test shows that window first, then calls open() to click the pill and get its menu. Animations
 * are overridden as disabled before each test, and the override is lifted afterwards.
 */
#include "ui/select/FilterSelect.h"

#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/dates/DateWidgetsSupport.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;

// The data table keeps its columns as QVariant values, so the option type has to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(quoven::FilterSelectOption)

namespace {

// The order counts: choosingAnEntryReportsItsValue takes ACTIVE as the action at index 1.
const QList<FilterSelectOption> statuses{
    {QString(), QStringLiteral("All")},
    {QStringLiteral("ACTIVE"), QStringLiteral("Active")},
    {QStringLiteral("ON_LEAVE"), QStringLiteral("On leave")},
};

struct Host
{
    QWidget window;
    // Adding the pill to the window's layout makes the window its parent, so it is destroyed with
    // the window and needs no delete here.
    FilterSelect *select;
    // The pill's callback holds this Host's address to append here, so a Host must stay where it
    // was built.
    QStringList picked;

    Host(QString value, QList<FilterSelectOption> options, std::optional<QString> note = std::nullopt)
    {
        select = new FilterSelect({std::move(value), std::move(options),
                                   [this](const QString &v) { picked << v; }, std::move(note)});
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(select, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    // Clicks the pill and returns the menu it then has, which may be null, so callers check it. An
    // empty menu is returned without waiting for it to appear; one that fails to appear gives only
    // a warning, and the test goes on.
    QMenu *open()
    {
        click(select);
        QMenu *menu = select->menu();
        if (menu && !menu->actions().isEmpty() && !QTest::qWaitForWindowExposed(menu))
            qWarning("the menu did not appear");
        return menu;
    }
};

// Collects every ticked entry in menu order, so a second tick would show up as a mismatch too.
QStringList checkedLabels(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (a->isChecked())
            out << a->text();
    }
    return out;
}

}  // namespace

// The filter pill and its menu of choices.
class FilterSelectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { overrideAnimationsDisabled(true); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void shownLabelAndCheckedEntry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<FilterSelectOption>>("options");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("value among the options") << QStringLiteral("ON_LEAVE") << statuses << QStringLiteral("On leave")
                                                 << QStringList{QStringLiteral("On leave")};
        QTest::newRow("all") << QString() << statuses << QStringLiteral("All") << QStringList{QStringLiteral("All")};
        // GONE is the value of no option: the label falls back to All, yet All is not ticked.
        QTest::newRow("unknown value") << QStringLiteral("GONE") << statuses << QStringLiteral("All") << QStringList{};
        QTest::newRow("no options") << QString() << QList<FilterSelectOption>{} << QString() << QStringList{};
    }
    void shownLabelAndCheckedEntry()
    {
        QFETCH(QString, value);
        QFETCH(QList<FilterSelectOption>, options);
        QFETCH(QString, label);
        QFETCH(QStringList, checked);
        Host host(value, options);
        QVERIFY(showWindow(host.window, QSize(400, 300)));
        QCOMPARE(host.select->shownLabel(), label);
        QMenu *menu = host.open();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), options.size());
        QCOMPARE(checkedLabels(menu), checked);
        // The tick is drawn as the entry's icon, so an entry must have an icon exactly when it is
        // checked.
        for (const QAction *a : menu->actions())
            QCOMPARE(a->icon().isNull(), !a->isChecked());
        menu->close();
    }

    void choosingAnEntryReportsItsValue()
    {
        Host host(QString(), statuses);
        QVERIFY(showWindow(host.window, QSize(400, 300)));
        QMenu *menu = host.open();
        QVERIFY(menu);
        QAction *active = menu->actions().at(1);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(active).center());
        QCOMPARE(host.picked, QStringList{QStringLiteral("ACTIVE")});
        // The menu is dropped some time after the click, hence the wait instead of a direct check.
        QVERIFY(QTest::qWaitFor([&host] { return !host.select->menu(); }));
        // The pill shows what its owner says, not what was picked.
        QCOMPARE(host.select->shownLabel(), QStringLiteral("All"));
        host.select->setValue(QStringLiteral("ACTIVE"));
        QCOMPARE(host.select->shownLabel(), QStringLiteral("Active"));
    }

    void noteIsALastLineThatCannotBeChosen()
    {
        Host host(QString(), statuses, QStringLiteral("Only this store's staff"));
        QVERIFY(showWindow(host.window, QSize(400, 300)));
        QMenu *menu = host.open();
        QVERIFY(menu);
        // Three options plus the note make four actions.
        QCOMPARE(menu->actions().size(), 4);
        QAction *note = menu->actions().last();
        QCOMPARE(note->text(), QStringLiteral("Only this store's staff"));
        QVERIFY(!note->isEnabled());
        // The click lands on the disabled line itself, so an empty picked shows that it reports
        // nothing.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(note).center());
        QVERIFY(host.picked.isEmpty());
        menu->close();
    }
};

QUOVEN_TEST(FilterSelectTest)
#include "FilterSelectTest.moc"
