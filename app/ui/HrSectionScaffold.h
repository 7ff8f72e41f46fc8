#pragma once

#include "core/enums/EnumText.h"
#include "core/router/NavCatalogue.h"
#include "ui/SectionBar.h"

#include <QList>
#include <QString>
#include <functional>

namespace quoven {

class AreaLink;

// The sections of the HR pages (people, departments and positions, roster,
// attendance, leave, payroll). The staff, attendance and payroll pages each
// open with the same bar, so it lives in the kit beside the report bar.
QUOVEN_ENUM(HrSection, profile, org, shifts, attendance, leave, payroll)

// The six sections in the bar's order.
const QList<SectionBarEntry> &hrSectionEntries();

// The other pages of the people area, which have no section of their own
// (internal requests, tasks, accounts and access, account deletion
// requests): their catalogue entries, in catalogue order. Without them a
// page the user may open could be reached only from the bell or a search.
QList<NavEntry> hrAreaLinkEntries();

// The section bar of the HR pages: the pills of the sections the user may
// open, then a row of links to the area's other pages the user may open
// (their catalogue icons and labels, wrapping when narrow). The trailing
// action sits right of the pills from a bar width of 600 when both fit,
// above them (right-aligned) otherwise.
class HrSectionScaffold final : public SectionBar
{
    Q_OBJECT
public:
    HrSectionScaffold(ProviderContainer &container, HrSection current,
                      std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
                      std::function<bool(HrSection)> onSection = {}, QWidget *parent = nullptr);
    // On one of the area's other pages (`currentPage` its path): no pill is
    // selected, and that page's link is marked and inert.
    HrSectionScaffold(ProviderContainer &container, const QString &currentPage,
                      std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
                      QWidget *parent = nullptr);

    // The links shown now, in order.
    QList<AreaLink *> links() const;
};

}  // namespace quoven
