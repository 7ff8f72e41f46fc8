/*
 * Exercises the small input controls through simulated keys and clicks, with one virtual clock
 * standing in for real waiting. Callbacks append what they receive to local lists, so the tests
 * can check both what was reported and how often. Time moves only when a test advances the clock
 * and it carries on from one test to the next, so the checks rely on elapsed time and not on
 * absolute time. The copy button reaches the clipboard through a provider that is overridden with
 * a fake.
 */
#include "WidgetsSupport.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakeClipboard.h"
#include "support/fakes/FakePlatformServices.h"
#include "ui/AppTextField.h"
#include "ui/ChipTone.h"
#include "ui/CopyChip.h"
#include "ui/OptionChoiceRow.h"
#include "ui/QuantityStepper.h"
#include "ui/SearchField.h"

#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// Overrides the platform services with those inside `platform`. The builder keeps a reference and
// hands out a pointer into it, so `platform` has to outlive the container given these overrides.
QList<ProviderOverride> fakeServices(test::FakePlatform &platform)
{
    Provider<PlatformServices *>::BuildFn services = [&platform](Ref &) { return &platform.services; };
    return {overrideProvider(platformServicesProvider, std::move(services))};
}

}  // namespace

// The search box's delay, the option row's price, the stepper and the copy
// button.
class SmallControlsTest : public QObject
{
    Q_OBJECT

    test::VirtualClock m_clock;

private Q_SLOTS:
    void initTestCase() { m_clock.install(); }

    void searchFieldDelay_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("300 ms: once, the final text") << 300 << QStringList{"pho"};
        QTest::newRow("no delay: every keystroke") << 0 << QStringList{"p", "ph", "pho"};
    }
    // With a delay, each keystroke restarts the wait. The keys fall at 0, 100 and 200 ms, so a 300
    // ms delay reports once at 500 ms. If the wait ran from the first key, a report would come at
    // 300 ms and the check just before the last millisecond would fail. Without a delay each key
    // reports at once, so the list is complete before time moves again.
    void searchFieldDelay()
    {
        QFETCH(int, delayMs);
        QFETCH(QStringList, reports);
        QStringList received;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *search = new SearchField({.placeholder = QStringLiteral("Tìm"),
                                        .onChanged = [&received](const QString &t) { received << t; },
                                        .padding = {},
                                        .delay = std::chrono::milliseconds(delayMs),
                                        .text = {}});
        layout->addWidget(search);
        QVERIFY(test::showWindow(window, QSize(400, 120)));
        QLineEdit *edit = search->field()->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        // Three keystrokes 100 ms apart.
        QTest::keyClicks(edit, QStringLiteral("p"));
        m_clock.advance(100ms);
        QTest::keyClicks(edit, QStringLiteral("h"));
        m_clock.advance(100ms);
        QTest::keyClicks(edit, QStringLiteral("o"));
        if (delayMs > 0) {
            QVERIFY(received.isEmpty());
            m_clock.advance(299ms);
            QVERIFY(received.isEmpty());
            m_clock.advance(1ms);
        }
        QCOMPARE(received, reports);
        // A further second shows that no late or repeated report is still pending.
        m_clock.advance(1s);
        QCOMPARE(received, reports);
    }

    // The kit's search box draws the search icon in front of its text.
    void searchFieldShowsTheSearchIcon()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *search = new SearchField({.placeholder = QStringLiteral("Tìm kiếm..."), .onChanged = {}, .padding = {},
                                        .delay = {}, .text = {}});
        layout->addWidget(search);
        QVERIFY(test::showWindow(window, QSize(400, 120)));
        const QImage image = search->grab().toImage();
        // The edit may be nested, so its corner is mapped into the search box, whose coordinates
        // the grabbed image uses. Using them as pixel indexes needs a device pixel ratio of 1.
        const QPoint editAt = search->field()->lineEdit()->mapTo(search, QPoint(0, 0));
        // Ink in front of the text box, on its middle line.
        int inked = 0;
        // Counts dark pixels over the full height of the edit, from the box's left edge up to
        // where the edit begins. The text itself is outside this strip, so it cannot count as ink.
        for (int y = editAt.y(); y < editAt.y() + search->field()->lineEdit()->height(); ++y)
            for (int x = 0; x < editAt.x(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    ++inked;
        QVERIFY2(inked >= 10, qPrintable(QString::number(inked)));
    }

    void searchFieldGoneReportsNothing()
    {
        QStringList received;
        auto search = std::make_unique<SearchField>(SearchField::Settings{
            .placeholder = {}, .onChanged = [&received](const QString &t) { received << t; }, .padding = {},
            .delay = 300ms, .text = {}});
        QTest::keyClicks(search->field()->lineEdit(), QStringLiteral("a"));
        // Confirms that a report is really pending; without it the empty list at the end would
        // prove nothing.
        QVERIFY(search->isWaiting());
        // Destroys the box in mid-wait. The clock then passes the 300 ms, and a callback still
        // armed would reach a deleted object or add to the list.
        search.reset();
        m_clock.advance(1s);
        QVERIFY(received.isEmpty());
    }

    // Thousands are grouped with dots and the sign comes once, in front: 1234567 gives
    // +1.234.567đ. A zero difference gives an empty text, not +0đ.
    void choiceRowPrice_data()
    {
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero shows nothing") << qint64(0) << "";
        QTest::newRow("positive") << qint64(5000) << "+5.000đ";
        QTest::newRow("negative, signed once") << qint64(-5000) << "-5.000đ";
        QTest::newRow("large") << qint64(1234567) << "+1.234.567đ";
    }
    void choiceRowPrice()
    {
        QFETCH(qint64, delta);
        QFETCH(QString, text);
        QCOMPARE(priceDeltaText(delta), text);
        int taps = 0;
        OptionChoiceRow row({.label = QStringLiteral("Thêm trân châu"), .priceDelta = delta, .single = true,
                             .selected = false, .onTap = [&taps] { ++taps; }});
        QCOMPARE(row.priceText(), text);
        QVERIFY(test::showWindow(row, QSize(320, 48)));
        test::click(&row);
        QCOMPARE(taps, 1);
    }

    // The stepper does not clamp: 0 minus reports -1 and 99 plus reports 100. Limits are for the
    // caller to apply when it receives the report.
    void stepperReportsWithoutBounds_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<int>("reported");
        QTest::newRow("1 minus reports 0") << 1 << true << 0;
        QTest::newRow("0 minus reports -1") << 0 << true << -1;
        QTest::newRow("1 plus reports 2") << 1 << false << 2;
        QTest::newRow("99 plus reports 100") << 99 << false << 100;
    }
    void stepperReportsWithoutBounds()
    {
        QFETCH(int, value);
        QFETCH(bool, minus);
        QFETCH(int, reported);
        QList<int> got;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *stepper = new QuantityStepper(value, [&got](int v) { got << v; });
        layout->addWidget(stepper);
        QVERIFY(test::showWindow(window, QSize(200, 80)));
        QCOMPARE(stepper->valueLabel()->text(), QString::number(value));
        QVERIFY(stepper->minusButton()->isPressEnabled() && stepper->plusButton()->isPressEnabled());
        test::click(minus ? static_cast<QWidget *>(stepper->minusButton()) : stepper->plusButton());
        QCOMPARE(got, QList<int>{reported});
        // The value shown is the caller's, not the report.
        QCOMPARE(stepper->value(), value);
    }

    void copyChipKeepsCopiedAfterSecondPress()
    {
        // Declared before the container, which refers to it, so that it is destroyed afterwards.
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(fakeServices(platform));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *chip = new CopyChip(container, QStringLiteral("0901234567"));
        layout->addWidget(chip);
        QVERIFY(test::showWindow(window, QSize(120, 80)));
        QCOMPARE(chip->toolTip(), QStringLiteral("Sao chép"));
        QCOMPARE(chip->width(), 44);
        test::click(chip);
        QCOMPARE(platform.clipboard->content, QStringLiteral("0901234567"));
        QVERIFY(chip->isCopied());
        QCOMPARE(chip->toolTip(), QStringLiteral("Đã sao chép"));
        m_clock.advance(1000ms);
        test::click(chip);
        // This is 2400 ms after the first press and 1400 ms after the second. The copied state
        // lasts 1500 ms, so it is still on only because the second press restarted the wait.
        m_clock.advance(1400ms);  // 1500 ms after the first press
        QVERIFY(chip->isCopied());
        m_clock.advance(100ms);  // 1500 ms after the second
        QVERIFY(!chip->isCopied());
        QCOMPARE(chip->toolTip(), QStringLiteral("Sao chép"));
        // The second press writes to the clipboard again even though the chip already shows as
        // copied.
        QCOMPARE(platform.clipboard->setCount, 2);
    }

    void chipToneTints_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        QTest::newRow("primary") << int(ChipTone::primary) << QColor(0x0B5C61) << QColor(0x067A82);
        QTest::newRow("destructive") << int(ChipTone::destructive) << QColor(0xB23325) << QColor(0xDD6B52);
        QTest::newRow("info") << int(ChipTone::info) << QColor(0x2460E5) << QColor(0x2563EB);
    }
    void chipToneTints()
    {
        QFETCH(int, tone);
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        const auto t = ChipTone(tone);
        // The text colour is a value of its own and not the base colour: for primary it is
        // 0x0B5C61 against a base of 0x067A82.
        QCOMPARE(chipToneText(t), text);
        // 12 % of the base over white, opaque.
        const QColor tint = chipToneTint(t);
        QCOMPARE(tint.alpha(), 255);
        // For primary, red 6 gives 255 - 249 * 0.12 = 225.12 and blue 130 gives 255 - 125 * 0.12 =
        // 240. One step of difference is allowed for rounding to whole channel values.
        QVERIFY(std::abs(tint.red() - (255 + (base.red() - 255) * 0.12)) <= 1);
        QVERIFY(std::abs(tint.blue() - (255 + (base.blue() - 255) * 0.12)) <= 1);
        QCOMPARE(enumText(t).section(u'.', 0, 0), QStringLiteral("ChipTone"));
    }
};

QUOVEN_TEST(SmallControlsTest)
#include "SmallControlsTest.moc"
