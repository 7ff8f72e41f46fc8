#pragma once

#include "core/texts/AppTexts.h"
#include "ui/Dialogs.h"

#include <QColor>
#include <QList>
#include <QString>

namespace quoven {

// What a rejection dialog says above its reason field.
struct RejectReasonLine
{
    QString text;
    QColor colour;
    QString objectName;
};

struct RejectReasonSettings
{
    QList<RejectReasonLine> lines;
    QString placeholder;
    int maxLength = 0;  // 0: no limit
    QString namePrefix;  // "{prefix}Dialog", "{prefix}Reason", "{prefix}Confirm", "{prefix}Cancel"
};

// The dialog "Từ chối" / "Reject" that asks why: the lines, the field "Lý do
// từ chối" / "Reason for rejecting", "Huỷ" / "Cancel" (closes with nothing)
// and "Từ chối" / "Reject", enabled only while the trimmed reason is not
// blank, closing with the trimmed reason (a QString).
DialogBuilder rejectReasonBuilder(const AppLocalizations &texts, RejectReasonSettings settings);

}  // namespace quoven
