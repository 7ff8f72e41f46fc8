#include "SampleZnsHistory.h"

#include "SampleClock.h"
#include "SampleRandom.h"

#include <QHash>
#include <QString>
#include <map>
#include <optional>

namespace quoven::standin {

namespace {

constexpr quint64 kZnsSeed = 20261224;

// The reasons a message is skipped or fails for, and one code the app does
// not know. "HET_TIEN" is not among them: the wallet gives it.
const char16_t *const kReasons[] = {u"GIO_CAM",    u"QUA_HAN",  u"DON_DA_HUY", u"DON_KHONG_CON",
                                    u"SDT_KHONG_HOP_LE", u"NGUOI_NHAN", u"HAN_MUC", u"DU_LIEU",
                                    u"HET_LAN_THU", u"MA_LA_MOI"};

// A message of a sample month as the seed plans it, before the wallet and
// the present decide what became of it.
struct ZnsPlannedMessage
{
    int back = 0;  // months before the present one
    QDateTime created;
    QString type;
    std::optional<int> orderNumber;
    QString status;  // what it meets when it is due and the wallet can pay
    QString reason;
    std::optional<int> errorCode;
    int sendSeconds = 0;  // from queued to sent (or failed)
};

// The month's messages from its own seed, spread over the whole month with
// every status; the skipped and failed ones take the reasons in turn, so
// that each month shows them all. A month sends a little more than its
// free messages (the present one fewer), so the wallet pays the rest.
QList<ZnsPlannedMessage> plannedMonth(QDate first, int back)
{
    QList<ZnsPlannedMessage> planned;
    SampleRandom random(kZnsSeed + quint64(back) * 7919);
    const int lastDay = first.daysInMonth();
    const int count = back == 0 ? 24 + random.below(10) : 38 + random.below(13);
    int reasons = 0;
    for (int i = 0; i < count; ++i) {
        ZnsPlannedMessage message;
        message.back = back;
        const int day = std::max(1, lastDay - (i * lastDay) / count);
        int hour = 8 + random.below(13);
        const int minute = random.below(60);
        const int pick = (i < 14) ? i % 4 : random.below(10);
        if (pick == 0 || pick >= 4)
            message.status = QStringLiteral("SENT");
        else if (pick == 1)
            message.status = QStringLiteral("PENDING");
        else if (pick == 2)
            message.status = QStringLiteral("FAILED");
        else
            message.status = QStringLiteral("SKIPPED");
        if (message.status == u"FAILED" || message.status == u"SKIPPED")
            message.reason = QString::fromUtf16(kReasons[(back * 3 + reasons++) % std::size(kReasons)]);
        // Messages go out from 7:00 to 22:00 only: one queued outside it is
        // skipped.
        if (message.reason == u"GIO_CAM") {
            message.status = QStringLiteral("SKIPPED");
            hour = i % 2 ? 22 : 6;
        }
        message.created = QDateTime(QDate(first.year(), first.month(), day), QTime(hour, minute), sampleStoreZone());
        message.type = random.below(3) == 0 ? QStringLiteral("MON_SAN_SANG") : QStringLiteral("DA_NHAN_DON");
        if (i % 9 != 4)
            message.orderNumber = 1000 + (5 - back) * 200 + count - i;
        if (message.status == u"FAILED" && i % 3 != 1)
            message.errorCode = -(100 + random.below(40));
        message.sendSeconds = 20 + random.below(200);
        planned.append(message);
    }
    return planned;
}

QString feeNote(const ZnsPlannedMessage &message)
{
    const QString kind = message.type == u"MON_SAN_SANG" ? QStringLiteral("Tin món đã sẵn sàng")
                                                        : QStringLiteral("Tin xác nhận đơn");
    return message.orderNumber ? kind + QStringLiteral(" #%1").arg(*message.orderNumber) : kind;
}

// The timeline behind SampleZnsHistory, run oldest first up to the present.
class ZnsTimeline
{
public:
    ZnsTimeline(const QDateTime &now, const QList<SampleZnsCredit> &credits)
        : m_now(now.toTimeZone(sampleStoreZone()))
    {
        const QDate today = m_now.date();
        const QDate thisMonth(today.year(), today.month(), 1);
        m_history.months.resize(kSampleZnsMonths);
        for (int back = kSampleZnsMonths - 1; back >= 0; --back) {
            for (const ZnsPlannedMessage &message : plannedMonth(thisMonth.addMonths(-back), back))
                at(message.created, Step{Step::message, message, 0, {}, {}});
        }
        // The service's welcome credit opened the wallet before the first
        // message; a correction of the fees at the start of last month left
        // it two messages' worth, so it ran empty last month and the owner
        // topped it up (the seed's months make it so).
        const QDateTime opened(thisMonth.addMonths(1 - kSampleZnsMonths), QTime(7, 30), sampleStoreZone());
        at(opened, entry(10000, QStringLiteral("DIEU_CHINH"), QStringLiteral("Quoven tặng khi ra mắt")));
        const QDateTime corrected(thisMonth.addMonths(-1), QTime(9, 0), sampleStoreZone());
        at(corrected, entry(-1000, QStringLiteral("DIEU_CHINH"), QStringLiteral("Điều chỉnh phí tháng trước")));
        for (const SampleZnsCredit &credit : credits)
            at(credit.at, entry(credit.amount, QStringLiteral("NAP"), QStringLiteral("Nạp qua chuyển khoản")));
        run();
    }

    SampleZnsHistory take()
    {
        std::reverse(m_history.entries.begin(), m_history.entries.end());
        return std::move(m_history);
    }

private:
    struct Step
    {
        enum Kind { message, entry } kind;
        ZnsPlannedMessage planned;
        qint64 amount;
        QString type;  // of a wallet entry
        QString note;
    };

    static Step entry(qint64 amount, const QString &type, const QString &note)
    {
        return Step{Step::entry, {}, amount, type, note};
    }

    // Steps at the same moment keep the order they were added in.
    void at(const QDateTime &moment, Step step) { m_steps.emplace(moment, std::move(step)); }

    void run()
    {
        while (!m_steps.empty() && m_steps.begin()->first <= m_now) {
            const auto [moment, step] = *m_steps.begin();
            m_steps.erase(m_steps.begin());
            if (step.kind == Step::entry)
                addEntry(moment, step.type, step.amount, step.note);
            else
                send(moment, step.planned);
        }
    }

    // An adjustment never takes more than the wallet holds.
    void addEntry(const QDateTime &moment, const QString &type, qint64 amount, const QString &note)
    {
        amount = std::max(amount, -m_history.balance);
        m_history.balance += amount;
        const QString by = type == u"NAP"          ? QStringLiteral("Chủ Quán Mẫu")
                           : type == u"DIEU_CHINH" ? QStringLiteral("Hỗ trợ Quoven")
                                                   : QString();
        m_history.entries.append(QJsonObject{{QStringLiteral("type"), type},
                                             {QStringLiteral("amount"), double(amount)},
                                             {QStringLiteral("balance_after"), double(m_history.balance)},
                                             {QStringLiteral("note"), note},
                                             {QStringLiteral("by_name"), by},
                                             {QStringLiteral("created_at"), sampleStoreIso(moment)}});
        if (m_history.balance >= kSampleZnsUnitFee)
            m_emptySkips = 0;
    }

    void send(const QDateTime &queued, ZnsPlannedMessage planned)
    {
        const QDateTime done = queued.addSecs(planned.sendSeconds);
        const bool due = planned.status == u"SENT" || planned.status == u"FAILED";
        if (due && done > m_now) {
            planned.status = QStringLiteral("PENDING");
            planned.reason.clear();
            planned.errorCode.reset();
        }
        qint64 fee = 0;
        if (planned.status == u"SENT" || planned.status == u"FAILED") {
            const bool free = m_freeUsed.value(planned.back) < kSampleZnsFreeQuota;
            if (!free && m_history.balance < kSampleZnsUnitFee) {
                planned.status = QStringLiteral("SKIPPED");
                planned.reason = QStringLiteral("HET_TIEN");
                planned.errorCode.reset();
                // The owner tops up after the second message the empty
                // wallet held back.
                if (++m_emptySkips == 2)
                    at(queued.addSecs(40 * 60), entry(20000, QStringLiteral("NAP"), QStringLiteral("Nạp qua chuyển khoản")));
            } else if (planned.status == u"SENT" && free) {
                m_freeUsed[planned.back] += 1;
            } else if (!free) {
                addEntry(queued, QStringLiteral("TRU"), -kSampleZnsUnitFee, feeNote(planned));
                if (planned.status == u"FAILED")  // not delivered: the fee comes back once it failed
                    at(done, entry(kSampleZnsUnitFee, QStringLiteral("HOAN"), QStringLiteral("Hoàn phí: ") + feeNote(planned)));
                else
                    fee = kSampleZnsUnitFee;
            }
        }
        QJsonObject json{{QStringLiteral("type"), planned.type},
                         {QStringLiteral("status"), planned.status},
                         {QStringLiteral("reason"), planned.reason},
                         {QStringLiteral("created_at"), sampleStoreIso(queued)},
                         {QStringLiteral("fee"), double(fee)}};
        if (planned.orderNumber)
            json.insert(QStringLiteral("order_number"), *planned.orderNumber);
        if (planned.errorCode)
            json.insert(QStringLiteral("error_code"), *planned.errorCode);
        if (planned.status == u"SENT")
            json.insert(QStringLiteral("sent_at"), sampleStoreIso(done));
        m_history.months[planned.back].prepend(json);
        if (planned.back == 0)
            m_history.freeUsedThisMonth = m_freeUsed.value(0);
    }

    QDateTime m_now;
    std::multimap<QDateTime, Step> m_steps;
    SampleZnsHistory m_history;  // entries oldest first until taken
    QHash<int, qint64> m_freeUsed;  // by months back
    int m_emptySkips = 0;
};

}  // namespace

SampleZnsHistory sampleZnsHistory(const QDateTime &now, const QList<SampleZnsCredit> &credits)
{
    return ZnsTimeline(now, credits).take();
}

}  // namespace quoven::standin
