// quoven_attendance_bench: 62 days of a 40-person staff (about 2,500 worked
// shifts) from the bytes of one history reply to the painted shift history at
// 1200 × 800 (parse, records, filters, the rows in view, first paint),
// against QJsonDocument::fromJson of the same bytes measured in the same run;
// how long a search keystroke (the shell's box, "dung" typed and cleared) and
// a tap on the auto-closed filter take on that history through the tab
// itself (filtered and repainted); and how long the week grid of that staff
// takes from a step of the week bar to its painted grid (a week of about 300
// shifts, the link rights held).

#include "attendance/AttendanceHistory.h"
#include "attendance/AttendanceWeek.h"
#include "core/net/RecordList.h"
#include "attendance/ui/AttendanceWeekGrid.h"
#include "attendance/ui/ShiftHistoryList.h"
#include "attendance/ui/ShiftHistoryView.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

constexpr int attendanceBenchRuns = 15;
constexpr int attendanceBenchStaff = 40;
constexpr int attendanceBenchDays = 62;

// One staff member's name, family, middle and given as Vietnamese names go.
QByteArray attendanceBenchName(int staff)
{
    static const char *const family[] = {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Võ", "Đặng", "Bùi"};
    static const char *const middle[] = {"Văn", "Thị", "Minh", "Ngọc", "Quốc"};
    static const char *const given[] = {"An", "Bình", "Dũng", "Hoa", "Lan", "Phúc", "Quân", "Thảo", "Tú", "Yến"};
    return QByteArray(family[staff % 8]) + ' ' + middle[staff % 5] + ' ' + given[(staff * 3) % 10];
}

QByteArray attendanceBenchMoment(const QDate &day, int minutes)
{
    const QDateTime at(day, QTime(0, 0).addSecs(minutes * 60), QTimeZone(7 * 3600));
    return at.toUTC().toString(Qt::ISODate).toUtf8();
}

// The history reply, newest day first as the server sends it: most people
// work one shift a day, some two; a few late, flagged, refused, closed by
// the system (some with a claim), one in a few hundred capped or accepted
// with a note.
QByteArray attendanceBenchReply(const QDate &today)
{
    static const char *const positions[] = {"Pha chế", "Phục vụ", "Thu ngân", "Bếp"};
    QByteArray body = "[";
    int id = 0;
    for (int back = 0; back < attendanceBenchDays; ++back) {
        const QDate day = today.addDays(-back);
        const QByteArray date = day.toString(Qt::ISODate).toUtf8();
        for (int staff = 0; staff < attendanceBenchStaff; ++staff) {
            if ((staff + back) % 17 == 0)
                continue;
            const int shifts = (staff * 7 + back) % 11 == 0 ? 2 : 1;
            for (int s = 0; s < shifts; ++s) {
                const int n = id++;
                const int start = s == 0 ? 6 * 60 + (staff % 3) * 4 * 60 : 18 * 60;
                const bool late = n % 13 == 0;
                const int lateMinutes = late ? 5 + n % 20 : 0;
                const int in = start + (late ? lateMinutes : -(n % 9));
                const int out = start + 8 * 60 + n % 14;
                const bool open = back == 0 && staff % 4 == 0;
                const bool autoClosed = !open && n % 37 == 0;
                QByteArray row = "{\"id\":\"att-" + QByteArray::number(n) + "\",\"staff_id\":\"emp-"
                                 + QByteArray::number(staff) + "\",\"staff_name\":\"" + attendanceBenchName(staff)
                                 + "\",\"work_date\":\"" + date + "\",\"clock_in_at\":\""
                                 + attendanceBenchMoment(day, in) + "\",\"position_name\":\"" + positions[staff % 4]
                                 + "\",\"verify_method\":\"GPS\",\"late\":" + (late ? "true" : "false")
                                 + ",\"late_minutes\":" + QByteArray::number(lateMinutes) + ",\"minutes_worked\":"
                                 + QByteArray::number(open ? 120 : out - in - 30);
                if (!open)
                    row += ",\"clock_out_at\":\"" + attendanceBenchMoment(day, out) + '"';
                if (n % 41 == 0)
                    row += ",\"flagged\":true,\"distance_m\":320";
                if (n % 97 == 0)
                    row += ",\"rejected\":true,\"review_reason\":\"Chấm công hộ, không có mặt tại quán\","
                           "\"review_by_name\":\"Chủ quán\"";
                if (autoClosed) {
                    row += ",\"auto_closed\":true";
                    if (n % 3 == 0)
                        row += ",\"claim_state\":\"PENDING\"";
                    if (n % 5 == 0)
                        row += ",\"auto_closed_reason\":\"CAP\"";
                }
                if (n % 211 == 0)
                    row += ",\"review_decision\":\"ACCEPTED\",\"review_reason\":\"Quên chấm công, quản lý ca xác "
                           "nhận có làm\",\"review_by_name\":\"Chủ quán\"";
                if (body.size() > 1)
                    body += ',';
                body += row + '}';
            }
        }
    }
    return body + ']';
}

double attendanceBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double attendanceBenchMax(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double attendanceBenchTimed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double attendanceBenchParseOnly(const QByteArray &bytes)
{
    return attendanceBenchTimed([&] {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (!doc.isArray())
            std::printf("reply does not parse\n");
    });
}

// Bytes to the painted history; the window is kept in `keep` when given.
double attendanceBytesToPaint(const QByteArray &bytes, int expected, std::unique_ptr<QWidget> *keep = nullptr)
{
    std::unique_ptr<QWidget> window;
    ShiftHistoryBody *body = nullptr;
    const double ms = attendanceBenchTimed([&] {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        QList<AttendanceRecord> records = recordListOf<AttendanceRecord>(doc.array(), "attendance history");
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        body = new ShiftHistoryBody(AppLocalizationsVi(), std::move(records), QString(), false);
        box->addWidget(body);
        window->resize(1200, 800);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
    });
    if (!body->list() || body->list()->rowCount() != expected)
        std::printf("rows shown: %d of %d\n", body->list() ? body->list()->rowCount() : 0, expected);
    if (keep)
        *keep = std::move(window);
    return ms;
}

// The records of the bench's history, by week key, for the grid's list.
QHash<QString, QList<AttendanceRecord>> *attendanceBenchWeeks = nullptr;
QList<AttendanceRecord> *attendanceBenchAll = nullptr;  // under the key of the 62 days
QString *attendanceBenchAllKey = nullptr;

QCoro::Task<QList<AttendanceRecord>> attendanceBenchLoad(Ref &, const QString &key)
{
    if (key == *attendanceBenchAllKey)
        co_return *attendanceBenchAll;
    co_return attendanceBenchWeeks->value(key);
}

const StateProvider<QString> attendanceBenchSearch("attendanceBenchSearch", [](Ref &) { return QString(); });

// Runs the event loop until `done` holds (at most two seconds).
void attendanceBenchUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    overrideAnimationsDisabled(true);
    const QDate today = storeToday();
    const QByteArray bytes = attendanceBenchReply(today);
    const QList<AttendanceRecord> all =
        recordListOf<AttendanceRecord>(QJsonDocument::fromJson(bytes).array(), "attendance history");
    const int shifts = int(all.size());

    // Warm-up: fonts, the style and the chips.
    attendanceBenchParseOnly(bytes);
    attendanceBytesToPaint(bytes, shifts);
    std::vector<double> parseMs;
    std::vector<double> historyMs;
    for (int run = 0; run < attendanceBenchRuns; ++run) {
        parseMs.push_back(attendanceBenchParseOnly(bytes));
        historyMs.push_back(attendanceBytesToPaint(bytes, shifts));
        QCoreApplication::processEvents();
    }

    // The tab itself over the same list: the shell's search text and the
    // filter pill, each filtered and repainted.
    QHash<QString, QList<AttendanceRecord>> weeks;
    for (const AttendanceRecord &record : all)
        weeks[attendanceRangeKey(weekStartOf(QDate::fromString(record.workDate, Qt::ISODate)))].append(record);
    QList<AttendanceRecord> allRecords = all;
    attendanceBenchWeeks = &weeks;
    attendanceBenchAll = &allRecords;
    const QString from = formatQueryDate(today.addDays(1 - attendanceBenchDays));
    QString allKey = from + u'|' + formatQueryDate(today);
    attendanceBenchAllKey = &allKey;
    ProviderContainer container({overrideProvider(attendanceHistoryProvider, attendanceBenchLoad)});
    container.notifier(permissionSetProvider).set(QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.operate")});

    std::vector<double> keyMs;
    std::vector<double> tapMs;
    {
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *history = new ShiftHistoryView(container, &attendanceBenchSearch);
        box->addWidget(history);
        window.resize(1200, 800);
        window.show();
        history->setRange(from, formatQueryDate(today));
        attendanceBenchUntil([history] { return history->body() && history->body()->list(); });
        window.repaint();
        const QString typed = QStringLiteral("dung");
        const auto step = [&](const std::function<void()> &change) {
            return attendanceBenchTimed([&] {
                change();
                window.repaint();
            });
        };
        for (int round = 0; round < 10; ++round) {
            for (qsizetype n = 1; n <= typed.size(); ++n)
                keyMs.push_back(step([&] { container.notifier(attendanceBenchSearch).set(typed.left(n)); }));
            for (qsizetype n = typed.size() - 1; n >= 0; --n)
                keyMs.push_back(step([&] { container.notifier(attendanceBenchSearch).set(typed.left(n)); }));
        }
        for (int round = 0; round < 20; ++round)
            tapMs.push_back(step([&] { history->setAutoClosedOnly(!history->autoClosedOnly()); }));
        if (!history->body() || !history->body()->list() || history->body()->list()->rowCount() != shifts)
            std::printf("the history did not come back to all its rows\n");
    }

    // The week grid: steps back over the eight full weeks and forward again,
    // each from the step to the painted grid of the next week.
    std::vector<double> gridMs;
    int gridRows = 0;
    {
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *grid = new AttendanceWeekGrid(container);
        box->addWidget(grid);
        window.resize(1200, 800);
        window.show();
        // The week left behind stays hidden until it is deleted.
        const auto shownBody = [grid]() -> QWidget * {
            for (QWidget *body : grid->findChildren<QWidget *>(QStringLiteral("weekGridBody")))
                if (body->isVisible())
                    return body;
            return nullptr;
        };
        attendanceBenchUntil([&] { return shownBody() != nullptr; });
        const auto stepTo = [&](const std::function<void()> &move) {
            QWidget *before = shownBody();
            return attendanceBenchTimed([&] {
                move();
                attendanceBenchUntil([&] { return shownBody() && shownBody() != before; });
                window.repaint();
                // The week left behind goes on the event loop's next turn,
                // which is part of the step.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
        };
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 8; ++i)
                gridMs.push_back(stepTo([grid] { grid->previousWeek(); }));
            for (int i = 0; i < 8; ++i)
                gridMs.push_back(stepTo([grid] { grid->nextWeek(); }));
        }
        gridRows = int(grid->findChildren<QWidget *>(QStringLiteral("weekGridName")).size());
    }

    const double parse = attendanceBenchMedian(parseMs);
    const double history = attendanceBenchMedian(historyMs);
    std::printf("%d shifts of %d people over %d days, %lld bytes, median of %d runs\n", shifts,
                attendanceBenchStaff, attendanceBenchDays, qlonglong(bytes.size()), attendanceBenchRuns);
    std::printf("  QJsonDocument::fromJson:    %.1f ms\n", parse);
    std::printf("  bytes to painted history:   %.1f ms\n", history);
    std::printf("  ratio:                      %.2f x (target at most 5 x and under 100 ms)\n",
                parse > 0 ? history / parse : 0.0);
    std::printf("search keystroke:  median %.2f ms, max %.2f ms (target under 16 ms)\n", attendanceBenchMedian(keyMs),
                attendanceBenchMax(keyMs));
    std::printf("filter tap:        median %.2f ms, max %.2f ms (target under 16 ms)\n", attendanceBenchMedian(tapMs),
                attendanceBenchMax(tapMs));
    std::printf("grid after a week step (%d rows): median %.2f ms, max %.2f ms (target under 50 ms)\n", gridRows,
                attendanceBenchMedian(gridMs), attendanceBenchMax(gridMs));
    bench::printRatioRow("attendance", "2,500 shifts, bytes to painted history", history, parse, "ms", 5.0, 100);
    bench::printLimitRow("attendance", "search keystroke, median", attendanceBenchMedian(keyMs), "ms", 16);
    bench::printLimitRow("attendance", "filter tap, median", attendanceBenchMedian(tapMs), "ms", 16);
    bench::printLimitRow("attendance", "grid after a week step, median", attendanceBenchMedian(gridMs), "ms", 50);
    return 0;
}
