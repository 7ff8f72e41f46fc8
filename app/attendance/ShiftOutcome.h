#pragma once

#include "attendance/AttendanceHistory.h"

#include "core/enums/AttendanceEnums.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QList>
#include <QString>
#include <exception>
#include <vector>

namespace quoven {

// How a shift stands: refused wins over to review, which wins over still
// open; then accepted ("ACCEPTED", exact case) or normal.
ShiftOutcome shiftOutcomeOf(const AttendanceRecord &record);

struct ShiftOutcomeFace
{
    QString text;
    ChipTone tone;
};

ShiftOutcomeFace shiftOutcomeFace(const AppLocalizations &texts, ShiftOutcome outcome);
// Closed by the system because the shift was still open on a device.
bool isCapAutoClosed(const AttendanceRecord &record);
// "—" without a clock-out; else "7h", "7h 30p" / "7h 30m", "45p" / "45m".
QString workedDurationText(const AttendanceRecord &record, const AppLocalizations &texts);
// "08:02 – ≈17:30": times on the store's clock, "—" for a missing one, "≈" before a
// clock-out the system set.
QString shiftInOutText(const AttendanceRecord &record);
// The review note: the reason and "— " + the reviewer, those present; "" for
// none.
QString shiftReviewNote(const AttendanceRecord &record);

// The shown records in the server's order: the staff name folded contains
// `foldedSearch` (none when empty), and with `autoClosedOnly` only shifts the
// system closed whose claim has not been filed.
QList<AttendanceRecord> filterShiftHistory(const QList<AttendanceRecord> &records, const QString &foldedSearch,
                                           bool autoClosedOnly);
// The same as indices into `records`. `foldedNames`, when not empty, holds
// the records' staff names already folded, in their order, so that a
// keystroke over thousands of shifts does not fold every name again.
QList<int> shiftHistoryShownIndices(const QList<AttendanceRecord> &records, const std::vector<QString> &foldedNames,
                                    const QString &foldedSearch, bool autoClosedOnly);

// The sentence of a failed history load: the server answers a range it
// will not serve (too wide) with 400, which gets its own sentence; anything
// else the friendly one.
QString shiftHistoryErrorText(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
