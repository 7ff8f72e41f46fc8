/*
 * Loads the sample's data through the app's own providers and checks that each code in it gets a
 * label different from the code itself. Every case signs the owner in to a fresh sample store on
 * the fixture's server, then waits for a provider and walks what it returned. The checks rest on
 * the label functions handing back an unknown code as it is, or an unknown kind for rating tags.
 */
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "core/texts/AppTexts.h"
#include "payroll/CustomerRating.h"
#include "payroll/PerformanceSummary.h"
#include "payroll/ui/PerformanceView.h"
#include "reports/ActivityDescriptions.h"
#include "reports/StaffActivityProviders.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/RatingTagChip.h"

#include <QSet>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The demo shows labels: every code the stand-in's sample sends where the
// app names codes (activities' actions, resource types and detail keys,
// customer-rating tags, performance criteria) is one the app has a label
// for. A code without one would be shown as sent.
class SampleLabelsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    // The date at UTC+7, whatever zone the machine is in: at 18:00 UTC on 10 March it is already
    // 11 March. It follows the real clock, to which init sets the fixture's clock too.
    static QDate storeToday() { return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // The store was built on the fixture's server, so it is released first. Events still
        // queued after that are run here and do not spill into the next case.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void activityCodesHaveLabels()
    {
        // The log is capped per reply: ten days at a time cover the 90.
        QSet<QString> actions;
        // Each pass covers the ten days from to - 9 through to. The first ends today, the last
        // (end = 80) spans 89 to 80 days ago, so nine passes cover 90 days without gap or overlap.
        for (int end = 0; end < 90; end += 10) {
            const QDate to = storeToday().addDays(-end);
            const QString key = activityRangeKey(to.addDays(-9).toString(Qt::ISODate), to.toString(Qt::ISODate));
            const std::optional<StaffActivityLog> log = settle(awaitProviderData(*f->container, staffActivityLogProvider(key)));
            QVERIFY(log);
            // A shortened log could leave out the one entry whose code has no label, so a range
            // that hits the cap must fail and not pass on what is left.
            QVERIFY(!log->truncated);
            for (const StaffActivity &activity : log->activities) {
                actions << activity.action;
                for (const QString &language : {QStringLiteral("vi"), QStringLiteral("en")}) {
                    QVERIFY2(activityActionLabel(activity.action, language) != activity.action, qPrintable(activity.action));
                    if (!activity.resourceType.isEmpty())
                        QVERIFY2(resourceTypeLabel(activity.resourceType, language) != activity.resourceType,
                                 qPrintable(activity.resourceType));
                    const QString shown = describeActivityMetadata(activity.metadata, language);
                    for (const auto &[metadataKey, value] : activity.metadata) {
                        // A key without a label is shown as "Key_name: …" (the
                        // Vietnamese labels never read so; an English one may).
                        const QString asSent = metadataKey.left(1).toUpper() + metadataKey.mid(1) + QStringLiteral(": ");
                        // If the label is only the key with a capital, as "Order_id" for order_id,
                        // the key has no label. That is allowed as long as the description leaves
                        // the key out, so the check is on the shown text.
                        if (language == u"vi" && metadataKeyLabel(metadataKey, language) + QStringLiteral(": ") == asSent)
                            QVERIFY2(!shown.contains(asSent), qPrintable(activity.action + u' ' + shown));
                        // The value under this key is itself a code, the name of a setting, and
                        // needs a label of its own.
                        if (metadataKey == u"field")
                            QVERIFY2(settingFieldLabel(value.toString(), language) != value.toString(),
                                     qPrintable(value.toString()));
                    }
                }
            }
        }
        // The walk met the payment gateway's registration too.
        QVERIFY(actions.contains(QStringLiteral("REGISTER_PAYOS_WEBHOOK")));
    }

    void ratingTagsAndCriteriaHaveLabels()
    {
        const std::optional<QList<CustomerRating>> ratings = settle(awaitProviderData(*f->container, customerRatingsProvider));
        QVERIFY(ratings && !ratings->isEmpty());
        int tags = 0;
        for (const CustomerRating &rating : *ratings) {
            for (const QString &tag : rating.tags) {
                ++tags;
                // Tags are mapped to a kind and not to a text, so a tag the app does not know
                // shows up as unknown.
                QVERIFY2(ratingTagKindOf(tag) != RatingTagKind::unknown, qPrintable(tag));
            }
        }
        // Ratings may come without tags; this makes sure at least one was checked.
        QVERIFY(tags > 0);

        // Both ends count, so 29 days back through today makes a range of 30 days.
        const QString key = performanceRangeKey(storeToday().addDays(-29).toString(Qt::ISODate),
                                                storeToday().toString(Qt::ISODate));
        const std::optional<QList<PerformanceSummary>> scored = settle(awaitProviderData(*f->container, performanceProvider(key)));
        QVERIFY(scored && !scored->isEmpty());
        for (const PerformanceSummary &summary : *scored) {
            for (const PerformanceMetric &metric : summary.metrics) {
                // Both languages are checked, since a criterion may be missing from one set of
                // texts only.
                QVERIFY2(criterionLabel(AppLocalizationsVi(), metric.key) != metric.key, qPrintable(metric.key));
                QVERIFY2(criterionLabel(AppLocalizationsEn(), metric.key) != metric.key, qPrintable(metric.key));
            }
        }
    }
};

QUOVEN_TEST(SampleLabelsTest)
#include "SampleLabelsTest.moc"
