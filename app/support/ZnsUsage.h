#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// One Zalo message of a month's log.
struct ZnsMessageRecord
{
    QString type;    // DA_NHAN_DON, MON_SAN_SANG
    std::optional<qint64> orderNumber;
    QString status;  // SENT, PENDING, FAILED; anything else was skipped
    QString reason;  // reason code, "" for none
    std::optional<qint64> errorCode;
    qint64 fee = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> sentAt;

    static ZnsMessageRecord fromJson(const QJsonObject &json);
    bool operator==(const ZnsMessageRecord &) const = default;
};

// One calendar month's counters and its latest messages (at most 50).
struct ZnsUsageMonth
{
    qint64 sent = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    qint64 pending = 0;
    qint64 feeTotal = 0;
    QList<ZnsMessageRecord> recent;

    // Fails with RecordParseFailure when `month` or another text is not
    // text, or `recent` is not a list of objects.
    static ZnsUsageMonth fromJson(const QJsonObject &json);
    bool operator==(const ZnsUsageMonth &) const = default;
};

// "2025-03" for any day of March 2025: the year padded to four digits.
QString znsMonthKey(QDate month);
// The first of the month before / after the month of `month`.
QDate znsPreviousMonth(QDate month);
QDate znsNextMonth(QDate month);
// The first of the PC's current month on the app clock.
QDate znsCurrentMonth();

}  // namespace quoven
