#pragma once

#include "core/enums/StoreEnums.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// Which live lists a store frame touches: the order kinds give `orders`, a
// closed table session gives `tables`; anything else (other kinds, text
// that is not a JSON object) gives none.
std::optional<RealtimeEvent> realtimeEventKind(const QString &frame);

// The frame as an object when it is a staff call or its "handled" notice;
// none for every other frame.
std::optional<QJsonObject> staffCallMessage(const QString &frame);

}  // namespace quoven
