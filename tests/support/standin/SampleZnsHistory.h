#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

namespace quoven::standin {

// The fee of one Zalo message once the month's free ones are used up, the
// free messages of a month, and the months the sample holds.
inline constexpr qint64 kSampleZnsUnitFee = 300;
inline constexpr qint64 kSampleZnsFreeQuota = 20;
inline constexpr int kSampleZnsMonths = 6;

// A top-up the owner paid while the stand-in ran.
struct SampleZnsCredit
{
    QDateTime at;
    qint64 amount = 0;
};

// The sample store's Zalo messages of the last six months and the wallet
// that paid for them, as they stand at a moment: both come from one
// timeline, so they agree. Each delivered message takes the month's free
// messages first, then the fee from the wallet; one that fails after being
// paid for is refunded; while the wallet cannot pay, messages are skipped
// as "HET_TIEN" (it never goes below zero) until the owner tops up. Nothing
// is dated after the moment: a message whose sending would come later is
// still pending.
struct SampleZnsHistory
{
    QList<QList<QJsonObject>> months;  // by months before the moment's, newest first
    QList<QJsonObject> entries;        // the wallet's transactions, newest first
    qint64 balance = 0;
    qint64 freeUsedThisMonth = 0;
};

SampleZnsHistory sampleZnsHistory(const QDateTime &now, const QList<SampleZnsCredit> &credits);

}  // namespace quoven::standin
