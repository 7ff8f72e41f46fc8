#pragma once

#include "core/texts/AppTexts.h"
#include "menu/SignatureRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quoven {

// The lines of the "what customers see" block, without widgets.

// The menu's names, then every auto pick's and clearance dish's name over
// them by id.
QHash<QString, QString> signatureShownNames(const QHash<QString, QString> &itemNames, const SignatureReport &report);

// The report's pins (report order) that are picked but not shown: not on
// sale, or no longer among the current picks.
QList<SignaturePin> signatureHiddenPins(const SignatureReport &report, const QStringList &picks,
                                        const QStringList &currentPicks);

// "Có trong 42% đơn · bán 20/26 ngày · 4,6★ từ 12 phiếu · …" of one auto pick.
QString signatureFiguresLine(const AppLocalizations &texts, const SignatureScore &score);

// "Đã đủ 6 món — bỏ bớt một món ghim trước." / "Already 6 dishes — unpin one first."
QString signatureFullNote(const AppLocalizations &texts, int limit);

// "Gợi ý tự động · 28 ngày qua" / "Auto picks · last 28 days".
QString signatureAutoTitle(const AppLocalizations &texts, qint64 windowDays);

}  // namespace quoven
