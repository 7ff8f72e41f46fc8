#pragma once

#include "core/texts/AppTexts.h"
#include "support/MarketingEvent.h"

#include <QDate>
#include <QWidget>
#include <functional>

namespace quoven {

// What a row's controls do; the page supplies them.
struct EventRowActions
{
    std::function<void(const MarketingEvent &)> edit;
    std::function<void(const MarketingEvent &)> duplicate;
    std::function<void(const MarketingEvent &)> remove;
    std::function<void(const MarketingEvent &, bool on)> toggle;
    std::function<void()> usageInfo;
};

// The events as a wide table (from 900 px), a medium table (from 600 px) or
// one card per event, for the table's own width.
QWidget *marketingEventsTable(const AppLocalizations &texts, const QList<MarketingEvent> &events, int width,
                              const QDate &storeDay, const EventRowActions &actions);

}  // namespace quoven
