#pragma once

#include "core/enums/EnumText.h"
#include "ui/SectionBar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace quoven {

// The report pages (sales, analytics, stock forecast, customer ratings,
// activity log) have no hub: each shows this bar of the sections the user
// may open, with its own marked.
QUOVEN_ENUM(ReportSection, overview, analytics, ratings, runway, activity)

// The five sections in the bar's order.
const QList<SectionBarEntry> &reportSectionEntries();

// The pills of the visible sections, the current one selected and inert;
// another pill replaces the location with its route through `replaceLocation`
// (the page hands in the router's replace). Takes no space when fewer than
// two sections are visible and there is no trailing control; the trailing
// control always sits right of the pills.
class ReportsSectionBar final : public SectionBar
{
    Q_OBJECT
public:
    ReportsSectionBar(ProviderContainer &container, ReportSection current,
                      std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
                      QWidget *parent = nullptr);
};

}  // namespace quoven
