#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace quoven {

// The Contracts and Papers tabs' load faces: "Đã có lỗi xảy ra" for any
// failure, without a retry button, and the reconnect note over kept data.
AsyncViewSettings employeeFileViewSettings(const AppLocalizations &texts);

// A tab's data face: `top` (its add action or note) left-aligned, 8 px
// above the cards, which scroll; the empty state (bulleted-list icon) when
// there are none.
QWidget *employeeFileFace(QWidget *top, const QList<QWidget *> &cards, const QString &emptyText,
                          const QString &emptyKey);

}  // namespace quoven
