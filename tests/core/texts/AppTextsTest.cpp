/*
 * Checks how a locale is parsed, matched to a Vietnamese or English text table, switched while
 * running and kept in the secure store. The container tests build a ProviderContainer on fake
 * platform services, with the initial locale passed in as an override. A switch goes through
 * setAppLocale, which changes the provided texts and writes the store; a restart is played by
 * reading that store with loadStoredLocale and giving the result to a second container. Number
 * formatting and the choice between paired texts are checked directly on the two tables.
 */
#include "core/session/ServiceProviders.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakeSecureStore.h"

#include <QTest>

using namespace quoven;

// Lets QTest carry an optional string as a data column, where an empty optional stands for no
// table, no stored value or no locale.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Runs a task that finishes without waiting (the fake store never suspends).
template<class T>
T finished(QCoro::Task<T> task)
{
    std::optional<T> result;
    // A QCoro task starts running when it is called, so the inner coroutine has filled the result
    // by the time this statement ends, provided nothing suspends. The lambda captures nothing and
    // takes the task by value, which keeps it in the coroutine's own frame.
    [](QCoro::Task<T> t, std::optional<T> &out) -> QCoro::Task<> { out = co_await std::move(t); }(std::move(task),
                                                                                                    result);
    // A task that did suspend would leave the result empty, and the dereference below would then
    // be invalid.
    Q_ASSERT(result);
    return std::move(*result);
}

// The build function keeps a reference to the platform, so the platform must outlive each
// container made with these overrides. Leaving out the initial locale means that no choice was
// made.
QList<ProviderOverride> platformOverride(test::FakePlatform &platform, std::optional<AppLocale> initial = {})
{
    Provider<PlatformServices *>::BuildFn services = [&platform](Ref &) { return &platform.services; };
    return {overrideProvider(platformServicesProvider, std::move(services)), overrideInitialLocale(initial)};
}

}  // namespace

class AppTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void tableForLocale_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<std::optional<QString>>("table");
        QTest::newRow("vi") << QStringLiteral("vi") << std::optional<QString>("vi");
        QTest::newRow("vi_VN") << QStringLiteral("vi_VN") << std::optional<QString>("vi");
        QTest::newRow("en") << QStringLiteral("en") << std::optional<QString>("en");
        QTest::newRow("en-GB") << QStringLiteral("en-GB") << std::optional<QString>("en");
        // Parsing turns the old code into its replacement, id, which has no table either, so the
        // row expects a refusal.
        QTest::newRow("deprecated in is id") << QStringLiteral("in") << std::optional<QString>();
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << std::optional<QString>();
    }

    void tableForLocale()
    {
        QFETCH(QString, tag);
        QFETCH(std::optional<QString>, table);
        const AppLocale locale = AppLocale::fromTag(tag);
        QCOMPARE(isSupportedAppLocale(locale), table.has_value());
        if (table) {
            // A region does not matter here: both vi and vi_VN give a table whose own name is the
            // bare vi.
            QCOMPARE(loadAppLocalizations(locale).localeName(), *table);
            return;
        }
        try {
            loadAppLocalizations(locale);
            QFAIL("an unsupported locale loaded a table");
        } catch (const UnsupportedLocale &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith(u"AppLocalizations.delegate failed to load unsupported locale"),
                     qPrintable(message));
            // The message has to name the locale as parsed, which can differ from the tag in the
            // row.
            QVERIFY2(message.contains(locale.toString()), qPrintable(message));
        }
    }

    void deprecatedCodeIsReplaced()
    {
        QCOMPARE(AppLocale::fromTag(u"in_ID").toString(), QStringLiteral("id_ID"));
        QCOMPARE(AppLocale::fromTag(u"iw").languageCode(), QStringLiteral("he"));
    }

    void pairAndSharedTexts()
    {
        const AppLocalizationsVi vi;
        const AppLocalizationsEn en;
        QCOMPARE(pickText(vi, QStringLiteral("Thử lại"), QStringLiteral("Retry")), QStringLiteral("Thử lại"));
        QCOMPARE(pickText(en, QStringLiteral("Thử lại"), QStringLiteral("Retry")), QStringLiteral("Retry"));
        QCOMPARE(vi.unit(), QStringLiteral("Đơn vị"));
        QCOMPARE(en.unit(), QStringLiteral("Unit"));
    }

    void formatDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        // 1234.56 is rounded to 1234.6; Vietnamese groups with a dot and uses a decimal comma,
        // English the other way round.
        QTest::newRow("grouping and one decimal") << 1234.56 << QStringLiteral("1.234,6") << QStringLiteral("1,234.6");
        QTest::newRow("whole number") << 2500000.0 << QStringLiteral("2.500.000") << QStringLiteral("2,500,000");
        // 3.04 rounds to 3.0, and the zero decimal is then dropped.
        QTest::newRow("no trailing zero") << 3.04 << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("negative") << -12.34 << QStringLiteral("-12,3") << QStringLiteral("-12.3");
        // Rounding gives a zero that could still carry a minus sign; the text must not show it.
        QTest::newRow("tiny negative is zero") << -0.01 << QStringLiteral("0") << QStringLiteral("0");
    }

    void formatDecimal()
    {
        QFETCH(double, value);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(AppLocalizationsVi().formatDecimal(value), vi);
        QCOMPARE(AppLocalizationsEn().formatDecimal(value), en);
    }

    void noChoiceShowsVietnamese()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(platformOverride(platform));
        // The locale stays empty rather than being filled with a default; only the texts fall back
        // to Vietnamese.
        QCOMPARE(container.read(appLocaleProvider), std::nullopt);
        QVERIFY(appTextsOf(container).isVietnamese());
    }

    void switchAppliesAtOnceAndSurvivesRestart()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        {
            ProviderContainer container(platformOverride(platform, AppLocale(u"vi")));
            int tableChanges = 0;
            const Subscription screen = container.listen(
                appLocalizationsProvider, [&](const AppLocalizations &) { ++tableChanges; });
            auto pending = setAppLocale(container, AppLocale(u"en"));
            // Checked without awaiting the pending task: the switch has to be visible as soon as
            // the call returns, and listeners are told exactly once.
            QCOMPARE(tableChanges, 1);
            QCOMPARE(appTextsOf(container).localeName(), QStringLiteral("en"));
            QCOMPARE(platform.secureStore->stored(appLocaleKey), std::optional<QString>("en"));
        }
        // The next start reads the stored choice before the container exists.
        const std::optional<AppLocale> stored = finished(loadStoredLocale(*platform.secureStore));
        QCOMPARE(stored, std::optional(AppLocale(u"en")));
        // A fresh container shares nothing with the first except the fake platform, so English can
        // only have come through the store.
        ProviderContainer restarted(platformOverride(platform, stored));
        QCOMPARE(appTextsOf(restarted).localeName(), QStringLiteral("en"));
    }

    void failedWriteStillSwitchesThisRun()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        platform.secureStore->seed(appLocaleKey, QStringLiteral("vi"));
        platform.secureStore->setWritesFail(true);
        ProviderContainer container(platformOverride(platform));
        auto pending = setAppLocale(container, AppLocale(u"en"));
        QVERIFY(!appTextsOf(container).isVietnamese());
        // The old value is still stored, so the switch lasts for this run only and the next start
        // would read vi again.
        QCOMPARE(platform.secureStore->stored(appLocaleKey), std::optional<QString>("vi"));
    }

    void storedChoiceAtStart_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<std::optional<QString>>("locale");
        QTest::newRow("vi") << std::optional<QString>("vi") << false << std::optional<QString>("vi");
        QTest::newRow("en") << std::optional<QString>("en") << false << std::optional<QString>("en");
        // Reading the stored choice is stricter than loading a table: en-GB finds the English
        // table above, but a stored en_US counts as no choice.
        QTest::newRow("other value") << std::optional<QString>("en_US") << false << std::optional<QString>();
        QTest::newRow("nothing stored") << std::optional<QString>() << false << std::optional<QString>();
        // A good value is stored, yet a failing read must end as no choice and not as an
        // exception.
        QTest::newRow("read fails") << std::optional<QString>("en") << true << std::optional<QString>();
    }

    void storedChoiceAtStart()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, readFails);
        QFETCH(std::optional<QString>, locale);
        test::FakeSecureStore store;
        if (stored)
            store.seed(appLocaleKey, *stored);
        store.setReadsFail(readFails);
        const std::optional<AppLocale> loaded = finished(loadStoredLocale(store));
        QCOMPARE(loaded ? std::optional(loaded->toString()) : std::nullopt, locale);
    }
};

QUOVEN_TEST(AppTextsTest)
#include "AppTextsTest.moc"
