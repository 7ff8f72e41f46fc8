/*
 * Works out the times, limits and wording of the support chat as free functions that keep no
 * state. Message times and history days depend on the current clock, so the same input can give
 * another result later. Text length is counted in one place, and the composer's error line and its
 * send check hold that count to the same limit, so they agree.
 */
#include "support/SupportChatFormat.h"

#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

#include <algorithm>
#include <cmath>

namespace quoven {

namespace {
constexpr int historyDays = 7;
constexpr int maxChars = 4000;
}  // namespace

QString supportMessageTime(const QDateTime &createdAt)
{
    // Both dates are taken on the store's clock; otherwise a message near midnight could land on
    // the wrong day.
    const QDateTime local = toStoreTime(createdAt);
    const QDate today = storeToday();
    if (local.date() == today)
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("HH:mm dd/MM"));
}

int supportHistoryDaysLeft(const SupportSession &session)
{
    if (!session.resolvedAt)
        return historyDays;
    const qint64 minutes = session.resolvedAt->secsTo(appClock().now()) / 60;
    // Rounding up keeps a started day: closed 1500 minutes ago gives 7 - 1.04 = 5.96, so 6; from
    // 10080 minutes on it is 0.
    const double left = std::ceil(historyDays - double(minutes) / 1440.0);
    return std::max(0, int(left));
}

int supportBubbleMaxWidth(int available)
{
    const int wanted = available >= 480 ? int(std::floor(available * 0.74)) : available - 84;
    // The space is applied last and beats the minimum: 150 px gives 120, 100 px gives 100, a
    // negative width 0.
    return std::min(std::max(wanted, 120), std::max(available, 0));
}

int supportTextLength(const QString &text)
{
    return int(text.toUcs4().size());
}

std::optional<QString> supportComposerLengthError(const QString &text, const AppLocalizations &texts)
{
    const int count = supportTextLength(text);
    if (count <= maxChars)
        return std::nullopt;
    return pickText(texts, QStringLiteral("Tối đa %1 ký tự (đang %2).").arg(maxChars).arg(count),
                    QStringLiteral("At most %1 characters (currently %2).").arg(maxChars).arg(count));
}

bool supportComposerCanSend(const QString &text, const QString &pendingImageUrl, bool sending, bool uploading)
{
    if (sending || uploading || supportTextLength(text) > maxChars)
        return false;
    // Blank text needs an image to go with it.
    return !text.trimmed().isEmpty() || !pendingImageUrl.isEmpty();
}

QString supportSessionLabel(const SupportSession &session, const AppLocalizations &texts)
{
    if (session.isResolved())
        return supportSessionClosedText(session.seq, texts);
    return pickText(texts, QStringLiteral("Phiên #%1 (đang mở)").arg(session.seq),
                    QStringLiteral("Session #%1 (open)").arg(session.seq));
}

QString supportSessionClosedText(int seq, const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Phiên #%1 đã kết thúc").arg(seq),
                    QStringLiteral("Session #%1 closed").arg(seq));
}

}  // namespace quoven
