#pragma once

#include "support/SupportChatRecords.h"

#include <QDateTime>
#include <QString>

namespace quoven {

class AppLocalizations;

// A message's time on the store's clock: "HH:mm" today, else
// "HH:mm dd/MM".
QString supportMessageTime(const QDateTime &createdAt);

// Whole days of history left after the session was closed: 7 while open,
// then counting down with the minutes elapsed, never below 0.
int supportHistoryDaysLeft(const SupportSession &session);

// How wide a bubble may be in `available` px: 0.74 of it from 480 px on,
// 84 px less below, at least 120 px and never more than the space.
int supportBubbleMaxWidth(int available);

// Code points as typed (a character outside the basic plane counts once).
int supportTextLength(const QString &text);

// The composer's error line over the limit; none within it.
std::optional<QString> supportComposerLengthError(const QString &text, const AppLocalizations &texts);

// Whether the composer may send now.
bool supportComposerCanSend(const QString &text, const QString &pendingImageUrl, bool sending, bool uploading);

// The session picker's label of a session.
QString supportSessionLabel(const SupportSession &session, const AppLocalizations &texts);
// "Phiên #n đã kết thúc" / "Session #n closed".
QString supportSessionClosedText(int seq, const AppLocalizations &texts);

}  // namespace quoven
