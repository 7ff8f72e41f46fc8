#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Sections of the reports hub.
QUOVEN_ENUM(ReportSection, overview, analytics, ratings, runway, activity)

// Product trend group: rising, falling, new, gone.
QUOVEN_ENUM(NhomXuHuong, tang, giam, moi, ngung)

// Categories of the staff activity log.
QUOVEN_ENUM_NAMED(ActCat, "_ActCat", order, menu, inventory, staff)

// Weight of a customer rating tag.
QUOVEN_ENUM(RatingTagKind, positive, negative, severe, unknown)

}  // namespace quoven
