/*
 * Shows the performance view in a real window over a stubbed endpoint and checks what it asks for
 * and what it draws. The handler set up for each test reads the reply and failWith members
 * whenever a request arrives, so a test steers the view by changing them before the load it cares
 * about. After each step that may start a load, settleLoads runs, and only then are widgets looked
 * up by object name and requests counted. The score, coverage and label functions are checked on
 * their own, with neither a window nor a request.
 */
#include "core/net/NetTestKit.h"
#include "payroll/ui/PerformanceView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/EmptyState.h"
#include "ui/StatusChip.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;

namespace {

// The s-1 in the path has to match the store id of the user signed in by init, or the view's
// requests would miss the handler.
const QString performancePath = QStringLiteral("/stores/s-1/hr/performance");

// The lower-cased name serves as the id, so rows with different names have different ids. No
// metrics are included; a test that needs them inserts them afterwards.
QJsonObject performanceRowJson(const QString &name, double overall, double coverage)
{
    return {{QStringLiteral("employee_id"), name.toLower()},
            {QStringLiteral("employee_name"), name},
            {QStringLiteral("overall"), overall},
            {QStringLiteral("coverage"), coverage}};
}

// The weight is the same 0.2 for every metric built here, so nothing a test sees can come from
// differing weights.
QJsonObject metricJson(const QString &key, const QString &group, double score, bool available, const QString &detail)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("group"), group},
            {QStringLiteral("weight"), 0.2},
            {QStringLiteral("score"), score},
            {QStringLiteral("available"), available},
            {QStringLiteral("detail"), detail}};
}

// The label, detail and score texts of a group block's lines, in order.
QStringList linesOf(QWidget *block)
{
    QStringList lines;
    // The capitals in the pattern keep out the score label, whose name "performance-metric-score"
    // shares the prefix and which is a QWidget as well. Only the lines themselves match, such as
    // "performance-metric-PREP_TIME".
    for (QWidget *line : block->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^performance-metric-[A-Z_]+$")))) {
        // Each line becomes one string, for example "Đi làm đúng giờ|2 lần trễ|4.20", so a single
        // list comparison covers both texts and order. The three labels are dereferenced unchecked
        // and so must exist in every line.
        lines << line->findChild<ElidedLabel *>(QStringLiteral("performance-criterion"))->text() + u'|'
                     + line->findChild<ElidedLabel *>(QStringLiteral("performance-detail"))->text() + u'|'
                     + line->findChild<QLabel *>(QStringLiteral("performance-metric-score"))->text();
    }
    return lines;
}

}  // namespace

// The performance body of the ratings page: its request per range, the
// order of the employees, the score chip, the empty and failure faces.
class PerformanceViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    QJsonArray reply;
    // An HTTP status to fail with, where 0 means that the rows are sent normally.
    int failWith = 0;

    void settleLoads() { QVERIFY(stepClock(*f, 10)); }
    QList<RecordedRequest> sent() const { return f->server.requestsTo(QStringLiteral("GET"), performancePath); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // A fixed moment instead of the real time, on the day that ends the ranges used below, so
        // the tests do not depend on the day they run.
        f->clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC));
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        f->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        failWith = 0;
        // The rows arrive in an order that is not the order by score, so the view has to sort
        // them. The highest score, 4.9, has the lowest coverage, 0.29, which shows that coverage
        // plays no part in the sorting.
        reply = {performanceRowJson(QStringLiteral("Hà"), 3.62, 1.0), performanceRowJson(QStringLiteral("An"), 4.38, 1.0),
                 performanceRowJson(QStringLiteral("Bảo"), 4.9, 0.29), performanceRowJson(QStringLiteral("Khoa"), 2.71, 0.86)};
        // Capturing this lets the handler see the members as they are at the time of the request.
        // A test can therefore change the answer without registering a handler again.
        f->server.on(QStringLiteral("GET"), performancePath, [this](const RecordedRequest &) {
            if (failWith)
                return Reply::error(failWith, QStringLiteral("SERVER_ERROR"), QStringLiteral("boom"));
            return Reply::json(reply);
        });
    }
    void cleanup()
    {
        // The windows are locals of the tests and are gone by now, so no view outlives the
        // container it was built on.
        f.reset();
        QCoreApplication::processEvents();
    }

    // The tone follows the exact score and the text the rounded one: 3.96 is written 4.0 but stays
    // a warning because it is below 4, and 2.99 is written 3.0 but is destructive. Zero coverage
    // replaces the score with a sentence. A coverage of 0.004 is written 0% and still shows the
    // score, since it is above zero.
    void scoreChip_data()
    {
        QTest::addColumn<double>("overall");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("coverageLine");
        QTest::newRow("3.96 is written 4.0 but toned by its value") << 3.96 << 1.0 << "4.0/5" << int(ChipTone::warning) << "100% coverage";
        QTest::newRow("exactly 4") << 4.0 << 0.5 << "4.0/5" << int(ChipTone::success) << "50% coverage";
        QTest::newRow("4.26") << 4.26 << 0.9 << "4.3/5" << int(ChipTone::success) << "90% coverage";
        QTest::newRow("below 3") << 2.99 << 0.75 << "3.0/5" << int(ChipTone::destructive) << "75% coverage";
        QTest::newRow("no coverage whatever the score") << 4.8 << 0.0 << "Not enough data" << int(ChipTone::neutral) << "0% coverage";
        QTest::newRow("a trace of coverage") << 3.1 << 0.006 << "3.1/5" << int(ChipTone::warning) << "1% coverage";
        QTest::newRow("less than half a percent") << 3.1 << 0.004 << "3.1/5" << int(ChipTone::warning) << "0% coverage";
    }
    void scoreChip()
    {
        QFETCH(double, overall);
        QFETCH(double, coverage);
        QFETCH(QString, text);
        QFETCH(int, tone);
        QFETCH(QString, coverageLine);
        const AppLocalizationsEn en;
        const OverallScoreFace face = overallScoreFace(en, overall, coverage);
        QCOMPARE(face.text, text);
        QCOMPARE(int(face.tone), tone);
        QCOMPARE(coverageText(en, coverage), coverageLine);
        // The point stays a point in Vietnamese.
        const AppLocalizationsVi vi;
        // With zero coverage the text is a translated sentence rather than a number, so the two
        // languages agree only when there is some coverage.
        if (coverage > 0)
            QCOMPARE(overallScoreFace(vi, overall, coverage).text, text);
        // The number is taken from the English line up to its percent sign: "50% coverage" gives
        // "50", and the expected text becomes "Độ phủ 50%".
        QCOMPARE(coverageText(vi, coverage), QStringLiteral("Độ phủ ") + coverageLine.section(u'%', 0, 0) + u'%');
    }

    // A key outside the list is shown as it was sent in both languages, so a new criterion from
    // the server still gets a label. The match is exact, which makes "prep_time" an unlisted key.
    void criterionLabels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("PREP_TIME") << "PREP_TIME" << "Tốc độ ra món" << "Prep speed";
        QTest::newRow("ACCURACY") << "ACCURACY" << "Độ chính xác đơn" << "Order accuracy";
        QTest::newRow("THROUGHPUT") << "THROUGHPUT" << "Số đơn mỗi giờ" << "Orders per hour";
        QTest::newRow("REVENUE") << "REVENUE" << "Doanh số mỗi giờ" << "Revenue per hour";
        QTest::newRow("CUSTOMER") << "CUSTOMER" << "Đánh giá của khách" << "Customer rating";
        QTest::newRow("PUNCTUAL") << "PUNCTUAL" << "Đi làm đúng giờ" << "Punctuality";
        QTest::newRow("ATTENDANCE") << "ATTENDANCE" << "Đi làm đầy đủ" << "Attendance";
        QTest::newRow("unlisted, as sent") << "UPSELL" << "UPSELL" << "UPSELL";
        QTest::newRow("matched case-sensitively") << "prep_time" << "prep_time" << "prep_time";
    }
    void criterionLabels()
    {
        QFETCH(QString, key);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(criterionLabel(AppLocalizationsVi(), key), vi);
        QCOMPARE(criterionLabel(AppLocalizationsEn(), key), en);
    }

    void groupBlocksListTheirCriteria()
    {
        QJsonObject an = performanceRowJson(QStringLiteral("An"), 4.38, 1.0);
        // The attitude metric is sent first, so the order of the blocks cannot come from the order
        // of arrival. ACCURACY carries a score and a detail although it is not available, which
        // gives the view something it must hide.
        an.insert(QStringLiteral("metrics"),
                  QJsonArray{metricJson(QStringLiteral("PUNCTUAL"), QStringLiteral("ATTITUDE"), 4.2, true, QStringLiteral("2 lần trễ")),
                             metricJson(QStringLiteral("PREP_TIME"), QStringLiteral("WORK"), 4.5, true, QStringLiteral("6 phút mỗi món")),
                             metricJson(QStringLiteral("UPSELL"), QStringLiteral("WORK"), 3.0, true, QStringLiteral("12% đơn")),
                             metricJson(QStringLiteral("ACCURACY"), QStringLiteral("WORK"), 4.9, false, QStringLiteral("bỏ qua")),
                             metricJson(QStringLiteral("BONUS"), QStringLiteral("EXTRA"), 5.0, true, QStringLiteral("khác"))});
        // A score of 2.0 against 4.38 places this employee second, which is why the card is looked
        // up as row 1 below.
        QJsonObject other = performanceRowJson(QStringLiteral("Khoa"), 2.0, 0.5);
        other.insert(QStringLiteral("metrics"),
                     QJsonArray{metricJson(QStringLiteral("CUSTOMER"), QStringLiteral("SERVICE"), 2.0, true, QStringLiteral("x"))});
        // Set before the view exists, because the handler answers with whatever the member holds
        // when the request comes.
        reply = {an, other};
        QWidget window;
        auto *view = new PerformanceView(*f->container, QStringLiteral("2026-11-17"), QStringLiteral("2026-12-16"), &window);
        QVERIFY(showWindow(window, {800, 600}));
        settleLoads();
        auto *first = view->findChild<QWidget *>(QStringLiteral("performance-row-0"));
        QVERIFY(first);
        auto *work = first->findChild<QWidget *>(QStringLiteral("performance-group-WORK"));
        auto *attitude = first->findChild<QWidget *>(QStringLiteral("performance-group-ATTITUDE"));
        QCOMPARE(work->findChild<QLabel *>(QStringLiteral("performance-group-title"))->text(),
                 QStringLiteral("Hiệu suất công việc (60%)"));
        // The shares in the titles are not sums of the weights sent: the only attitude metric
        // carries 0.2, yet the block says 40%.
        QCOMPARE(attitude->findChild<QLabel *>(QStringLiteral("performance-group-title"))->text(),
                 QStringLiteral("Thái độ & kỷ luật (40%)"));
        // Work before attitude, in the list's order; no data shows neither
        // its detail nor its score; another group is left out.
        QCOMPARE(linesOf(work), (QStringList{QStringLiteral("Tốc độ ra món|6 phút mỗi món|4.50"),
                                             QStringLiteral("UPSELL|12% đơn|3.00"),
                                             QStringLiteral("Độ chính xác đơn|Chưa đủ dữ liệu|—")}));
        QCOMPARE(linesOf(attitude), QStringList{QStringLiteral("Đi làm đúng giờ|2 lần trễ|4.20")});
        QVERIFY(work->y() < attitude->y());
        QVERIFY(!first->findChild<QWidget *>(QStringLiteral("performance-metric-BONUS")));
        // A card whose criteria are all of other groups shows both titles alone.
        auto *second = view->findChild<QWidget *>(QStringLiteral("performance-row-1"));
        QVERIFY(linesOf(second->findChild<QWidget *>(QStringLiteral("performance-group-WORK"))).isEmpty());
        QVERIFY(linesOf(second->findChild<QWidget *>(QStringLiteral("performance-group-ATTITUDE"))).isEmpty());
        QVERIFY(second->findChild<QWidget *>(QStringLiteral("performance-group-ATTITUDE"))
                    ->findChild<QLabel *>(QStringLiteral("performance-group-title")));
    }

    void listsHighestScoreFirstUnderTheNote()
    {
        QWidget window;
        auto *view = new PerformanceView(*f->container, QStringLiteral("2026-11-17"), QStringLiteral("2026-12-16"), &window);
        view->resize(800, 600);
        QVERIFY(showWindow(window, {800, 600}));
        settleLoads();
        // The first load sends a single request, and this count is the base for the cache checks
        // at the end of the test.
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().queryValue(QStringLiteral("from")), QStringLiteral("2026-11-17"));
        QCOMPARE(sent().first().queryValue(QStringLiteral("to")), QStringLiteral("2026-12-16"));
        auto *note = view->findChild<QLabel *>(QStringLiteral("performance-note"));
        QVERIFY(note);
        QVERIFY(note->text().startsWith(QStringLiteral("Độ phủ là phần trăm tiêu chí có đủ dữ liệu.")));
        QStringList names;
        // The number in the object name is the position on screen, not the position in the reply:
        // Hà is sent first but ends up as row 2.
        for (int i = 0; i < 4; ++i) {
            auto *row = view->findChild<QWidget *>(QStringLiteral("performance-row-%1").arg(i));
            QVERIFY(row);
            names << row->findChild<ElidedLabel *>(QStringLiteral("performance-name"))->text();
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Bảo"), QStringLiteral("An"), QStringLiteral("Hà"), QStringLiteral("Khoa")}));
        auto *low = view->findChild<QWidget *>(QStringLiteral("performance-row-0"));
        // In floating point 0.29 * 100 comes out just under 29, so cutting off the fraction would
        // show 28%. The text depends on rounding.
        QCOMPARE(low->findChild<QLabel *>(QStringLiteral("performance-coverage"))->text(), QStringLiteral("Độ phủ 29%"));

        // Another range asks again; the first one comes back from its cache.
        view->setRange(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"));
        settleLoads();
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent().last().queryValue(QStringLiteral("from")), QStringLiteral("2026-12-01"));
        view->setRange(QStringLiteral("2026-11-17"), QStringLiteral("2026-12-16"));
        settleLoads();
        // The count stays at 2 although the range has changed back, so the rows checked next were
        // drawn without a new request.
        QCOMPARE(sent().size(), 2);
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("performance-row-3")));
    }

    // An empty array is a successful reply, so the view shows its empty face rather than the
    // failure one, and the note on coverage is left out because there is nothing for it to
    // explain.
    void anEmptyListHasNoNote()
    {
        reply = {};
        QWidget window;
        auto *view = new PerformanceView(*f->container, QStringLiteral("2026-11-17"), QStringLiteral("2026-12-16"), &window);
        QVERIFY(showWindow(window, {800, 600}));
        settleLoads();
        auto *empty = view->findChild<EmptyState *>(QStringLiteral("performance-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->messageLabel()->text(), QStringLiteral("Chưa đủ dữ liệu"));
        QVERIFY(!view->findChild<QLabel *>(QStringLiteral("performance-note")));
    }

    void aFailureOffersRetryForItsRange()
    {
        failWith = 500;
        QWidget window;
        auto *view = new PerformanceView(*f->container, QStringLiteral("2026-11-17"), QStringLiteral("2026-12-16"), &window);
        QVERIFY(showWindow(window, {800, 600}));
        // Each poll moves the fixture's clock on by five seconds, so delays timed by that clock
        // pass without real waiting until the failure face appears.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::seconds(5));
            return view->findChild<QWidget *>(QStringLiteral("failedFace")) != nullptr;
        }));
        auto *face = view->findChild<QWidget *>(QStringLiteral("failedFace"));
        auto *retry = face->findChild<SecondaryButton *>();
        QVERIFY(retry);
        // The failed load may have sent more than one request, so the count is taken here and the
        // check below measures only what the button adds.
        const qsizetype before = sent().size();
        // Cleared before the click, because the handler reads it when the retried request arrives.
        failWith = 0;
        click(retry);
        settleLoads();
        QCOMPARE(sent().size(), before + 1);
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("performance-row-0")));
    }
};

// As Q_OBJECT is used in a .cpp file, the moc output is included at the end, where the class is
// already complete.
QUOVEN_TEST(PerformanceViewTest)
#include "PerformanceViewTest.moc"
