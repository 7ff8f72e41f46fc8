/*
 * Opens the multi-select dialog over a fresh window for each test, works it with keys and clicks,
 * and compares the answer it gives. show() starts the dialog and hands back the pending answer,
 * body() finds the dialog inside the open route, and type() and press() act on it. Apply must
 * answer with the ticked ids, while Cancel and Escape must answer with no set at all. One route is
 * open at a time, so a test waits for the first to go before it opens a second.
 */
#include "ui/select/MultiSelectDialog.h"

#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/AppTextField.h"
#include "ui/SearchField.h"
#include "ui/DialogRoute.h"
#include "ui/dates/DateWidgetsSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

using Answer = std::optional<QSet<QString>>;

namespace {

// Ids 1 and 4 share the words "Cà phê", so one query finds two rows that are not neighbours, and
// the shown list must keep this order.
const QList<MultiSelectOption> drinks{
    {QStringLiteral("1"), QStringLiteral("Cà phê sữa")},
    {QStringLiteral("2"), QStringLiteral("Trà đào")},
    {QStringLiteral("3"), QStringLiteral("Bánh mì Đặc biệt")},
    {QStringLiteral("4"), QStringLiteral("Cà phê đen")},
};

QStringList namesOf(const QList<MultiSelectOption> &options)
{
    QStringList names;
    for (const auto &o : options)
        names << o.name;
    return names;
}

}  // namespace

// The multi-select dialog: search with Vietnamese folding and its answer.
class MultiSelectDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    // Returns while the dialog is still open; the answer is read through waitDone() and value()
    // once a button or key has closed it.
    Started<Answer> show(QSet<QString> selected)
    {
        return Started<Answer>(showMultiSelectDialog(
            window.get(), {QStringLiteral("Áp dụng cho món"), drinks, std::move(selected), AppLocalizationsEn()}));
    }
    static MultiSelectDialog *body()
    {
        return MultiSelectDialog::of(openRoute());
    }
    // Replaces the search text by real key events. Select-all and Backspace remove the old text
    // first, so an empty text simply clears the field.
    static void type(MultiSelectDialog *dialog, const QString &text)
    {
        QLineEdit *edit = dialog->searchField()->field()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Finds the button by object name within the open route, so the names used by the tests must
    // match those the dialog sets.
    static void press(const char *name)
    {
        QTest::mouseClick(openRoute()->findChild<PressScaleButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
    }
    // A failed check leaves its test at once, perhaps with the dialog open. The route is therefore
    // dismissed here and waited for before the window it was opened over is destroyed.
    void cleanup()
    {
        if (DialogRoute *route = openRoute())
            route->dismiss();
        if (!QTest::qWaitFor([] { return !openRoute(); }))
            qWarning("a dialog stayed open");
        window.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    void searchIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("without accents") << QStringLiteral("ca phe")
                                         << QStringList{QStringLiteral("Cà phê sữa"), QStringLiteral("Cà phê đen")};
        // Trimming and folding turn this query into "ca", which both coffee names contain once
        // folded; with the spaces kept, neither would match.
        QTest::newRow("upper case with spaces around") << QStringLiteral("  CÀ  ")
                                                       << QStringList{QStringLiteral("Cà phê sữa"),
                                                                      QStringLiteral("Cà phê đen")};
        // The letter đ has no Unicode decomposition into d and a mark, so stripping accents alone
        // would leave it as it is; it needs a mapping of its own.
        QTest::newRow("đ as d") << QStringLiteral("dac biet") << QStringList{QStringLiteral("Bánh mì Đặc biệt")};
        QTest::newRow("nothing matches") << QStringLiteral("pizza") << QStringList{};
    }
    void searchIgnoresCaseAndAccents()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        auto answer = show({});
        MultiSelectDialog *dialog = body();
        QVERIFY(dialog);
        type(dialog, query);
        QCOMPARE(namesOf(dialog->shownOptions()), shown);
        QCOMPARE(dialog->showsNoData(), shown.isEmpty());
        // Rows of options that do not match still exist and are only hidden, so rowFor() is asked
        // for every drink, not just the shown ones.
        for (const auto &option : drinks)
            QCOMPARE(dialog->rowFor(option.id)->isVisible(), shown.contains(option.name));
        if (shown.isEmpty())
            QCOMPARE(dialog->noDataLabel()->text(), QStringLiteral("No data"));
    }

    // Ticks hidden by the search stay; clearing the search shows them all.
    void ticksSurviveTheSearch()
    {
        auto answer = show({QStringLiteral("2")});
        MultiSelectDialog *dialog = body();
        QVERIFY(dialog);
        QVERIFY(dialog->rowFor(QStringLiteral("2"))->isTicked());
        // Id 2 is ticked from the start and hidden by this search, which leaves 1 and 4. Ticking 4
        // and then hiding everything with "xyz" must lose neither, so Apply gives 2 and 4.
        type(dialog, QStringLiteral("ca phe"));
        QTest::mouseClick(dialog->rowFor(QStringLiteral("4")), Qt::LeftButton);
        type(dialog, QStringLiteral("xyz"));
        QVERIFY(dialog->showsNoData());
        type(dialog, QString());
        // Compares the options in order as well, so clearing the search must bring back the
        // original sequence.
        QCOMPARE(dialog->shownOptions(), drinks);
        QVERIFY(dialog->rowFor(QStringLiteral("2"))->isTicked());
        QVERIFY(dialog->rowFor(QStringLiteral("4"))->isTicked());
        press("multiSelectApply");
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), Answer(QSet<QString>{QStringLiteral("2"), QStringLiteral("4")}));
    }

    void applyUnchangedGivesTheIdsPassedIn()
    {
        auto answer = show({QStringLiteral("1"), QStringLiteral("3")});
        QVERIFY(body());
        press("multiSelectApply");
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), Answer(QSet<QString>{QStringLiteral("1"), QStringLiteral("3")}));
    }

    void tapUnticksATickedRow()
    {
        auto answer = show({QStringLiteral("1"), QStringLiteral("3")});
        MultiSelectDialog *dialog = body();
        QVERIFY(dialog);
        // The ids start as 1 and 3; the tap takes 1 out, and Apply is left with 3 alone.
        QTest::mouseClick(dialog->rowFor(QStringLiteral("1")), Qt::LeftButton);
        QVERIFY(!dialog->rowFor(QStringLiteral("1"))->isTicked());
        press("multiSelectApply");
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), Answer(QSet<QString>{QStringLiteral("3")}));
    }

    void cancelAndEscapeGiveNone()
    {
        auto cancelled = show({QStringLiteral("1")});
        MultiSelectDialog *dialog = body();
        QVERIFY(dialog);
        // Ticks another row first, so that Cancel has a change to drop: the answer must be neither
        // the original set nor the changed one.
        QTest::mouseClick(dialog->rowFor(QStringLiteral("2")), Qt::LeftButton);
        press("multiSelectCancel");
        QVERIFY(cancelled.waitDone());
        // An empty optional means no answer was given, which differs from an optional holding an
        // empty set.
        QCOMPARE(cancelled.value(), Answer());

        // Until the first route has gone, openRoute() could still return it, and the Escape key
        // would be sent to the wrong dialog.
        QVERIFY(QTest::qWaitFor([] { return !openRoute(); }));
        auto escaped = show({});
        QVERIFY(body());
        QTest::keyClick(openRoute(), Qt::Key_Escape);
        QVERIFY(escaped.waitDone());
        QCOMPARE(escaped.value(), Answer());
    }
};

QUOVEN_TEST(MultiSelectDialogTest)
#include "MultiSelectDialogTest.moc"
