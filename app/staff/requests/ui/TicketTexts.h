#pragma once

#include "staff/requests/StaffTicket.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QList>
#include <QString>

namespace quoven {

// The category's label; an unknown code reads "Khác" / "Other".
QString ticketCategoryLabel(const QString &category, const AppLocalizations &texts);

struct TicketStatusLabel
{
    QString label;
    ChipTone tone;
};
// Any code other than APPROVED, REJECTED and CANCELLED reads as awaiting
// approval.
TicketStatusLabel ticketStatusLabel(const QString &status, const AppLocalizations &texts);

// The inbox's filter, in its order: PENDING, APPROVED, REJECTED, "" (all).
struct TicketFilterOption
{
    QString key;
    QString label;
};
QList<TicketFilterOption> ticketFilterOptions(const AppLocalizations &texts);

// "N phiếu chờ duyệt" / "1 pending request", "N pending requests".
QString pendingTicketsLine(qsizetype count, const AppLocalizations &texts);

// "Chờ N giờ" / "Waiting Nh".
QString ticketWaitingText(qint64 hours, const AppLocalizations &texts);

}  // namespace quoven
