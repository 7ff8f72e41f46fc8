/*
 * Builds the short texts shown for a dining table in the language of the given texts: its state,
 * payment, elapsed time, hourly rate and the file name of its QR picture. The functions keep no
 * state, and the current time is passed in, so a caller can use one moment for a whole list. The
 * compact and wide lines are put together from the smaller texts but test session and status in a
 * different order.
 */
#include "orders/TableTexts.h"

#include "core/texts/AppTexts.h"
#include "ui/Format.h"

namespace quoven {

QString elapsedSessionText(const QDateTime &startedAt, const QDateTime &now, const AppLocalizations &texts)
{
    // Whole minutes, seconds dropped; a start later than now, as with clocks that differ, counts
    // as 0.
    const qint64 minutes = std::max<qint64>(startedAt.secsTo(now) / 60, 0);
    if (minutes < 60)
        return QString::number(minutes) + pickText(texts, QStringLiteral(" phút"), QStringLiteral(" min"));
    // 3900 seconds are 65 minutes: 65 / 60 = 1 and 65 % 60 = 5, padded to "05", which gives
    // "1h05". Hours do not roll over into days, so 1500 minutes read "25h00".
    return QString::number(minutes / 60) + pickText(texts, QStringLiteral("g"), QStringLiteral("h"))
        + QStringLiteral("%1").arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString hourlySuffix(const DiningTable &table, const AppLocalizations &texts)
{
    if (!hourlyPricingActive(table))
        return {};
    return formatMoney(table.hourlyPrice) + pickText(texts, QStringLiteral("/giờ"), QStringLiteral("/hr"));
}

TableState tableStateOf(const DiningTable &table)
{
    // INACTIVE is tested first and wins over an open session.
    if (table.status == u"INACTIVE")
        return TableState::inactive;
    return table.hasActiveSession ? TableState::inUse : TableState::free;
}

QString tableStateLabel(TableState state, const AppLocalizations &texts)
{
    switch (state) {
    case TableState::inactive:
        return pickText(texts, QStringLiteral("Ngừng hoạt động"), QStringLiteral("Inactive"));
    case TableState::inUse:
        return pickText(texts, QStringLiteral("Đang dùng"), QStringLiteral("In use"));
    // Leaves the switch for the return below, which also gives a result for a value outside the
    // enumerators.
    case TableState::free:
        break;
    }
    return pickText(texts, QStringLiteral("Trống"), QStringLiteral("Free"));
}

QString tablePaymentLabel(const DiningTable &table, const AppLocalizations &texts)
{
    return tableSessionSettled(table) ? pickText(texts, QStringLiteral("Đã thu"), QStringLiteral("Paid"))
                                      : pickText(texts, QStringLiteral("Chưa thu"), QStringLiteral("Unpaid"));
}

QString compactTableStatusLine(const DiningTable &table, const QDateTime &now, const AppLocalizations &texts)
{
    const bool inactive = table.status == u"INACTIVE";
    QString line;
    if (inactive)
        line = tableStateLabel(TableState::inactive, texts);
    else if (!table.hasActiveSession)
        line = tableStateLabel(TableState::free, texts);
    else if (table.sessionStartedAt)
        line = elapsedSessionText(*table.sessionStartedAt, now, texts);
    else
        line = pickText(texts, QStringLiteral("Đang có khách"), QStringLiteral("Guests seated"));
    // Added to free tables as well as occupied ones, so guests' rate shows before they sit down;
    // an inactive table has none.
    if (hourlyPricingActive(table) && !inactive)
        line += QStringLiteral(" · ") + hourlySuffix(table, texts);
    return line;
}

QString wideTableSubtitle(const DiningTable &table, const QDateTime &now, const AppLocalizations &texts)
{
    // The session comes before the status here: an inactive table that still has an open session
    // shows its total.
    if (table.hasActiveSession) {
        QString line = formatMoney(table.sessionTotal);
        if (table.sessionStartedAt)
            line += QStringLiteral(" · ") + elapsedSessionText(*table.sessionStartedAt, now, texts);
        return line;
    }
    if (table.status == u"INACTIVE")
        return {};
    return pickText(texts, QStringLiteral("Sẵn sàng đón khách"), QStringLiteral("Ready for guests"));
}

QString tableQrFileName(const QString &tableNumber)
{
    return QStringLiteral("table-") + tableNumber + QStringLiteral("-qr.png");
}

}  // namespace quoven
