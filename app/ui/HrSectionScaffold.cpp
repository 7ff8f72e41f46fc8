/*
 * Configures the shared SectionBar for the HR pages. hrSetup gathers the section entries and a
 * builder for the row of area links; both constructors hand that setup to the base, one with a
 * selected section and no current page, the other with a current page and no section. Section keys
 * are HrSection names, turned back into enum values when the bar reports one. The links and the
 * bar are given the same replaceLocation callback.
 */
#include "ui/HrSectionScaffold.h"

#include "core/router/RouteGuards.h"
#include "ui/AreaLink.h"
#include "ui/WrapLayout.h"

#include <QPointer>

namespace quoven {

// Labels are functions of the texts rather than stored strings, so this one static list serves
// both languages. Payroll carries hr.write where the other five carry hr.read.
const QList<SectionBarEntry> &hrSectionEntries()
{
    static const QList<SectionBarEntry> entries{
        {enumName(HrSection::profile), QStringLiteral("/hr/employees"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Hồ sơ"), QStringLiteral("Profile")); }},
        {enumName(HrSection::org), QStringLiteral("/hr/employees?tab=org"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Phòng ban & Vị trí"), QStringLiteral("Departments & positions"));
         }},
        {enumName(HrSection::shifts), QStringLiteral("/hr/schedule"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Ca làm"), QStringLiteral("Shifts")); }},
        {enumName(HrSection::attendance), QStringLiteral("/hr/attendance"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Chấm công"), QStringLiteral("Attendance"));
         }},
        {enumName(HrSection::leave), QStringLiteral("/hr/leave"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Nghỉ phép"), QStringLiteral("Leave")); }},
        {enumName(HrSection::payroll), QStringLiteral("/hr/payroll"), QStringLiteral("hr.write"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Lương"), QStringLiteral("Payroll")); }},
    };
    return entries;
}

QList<NavEntry> hrAreaLinkEntries()
{
    static const QStringList paths{QStringLiteral("/tickets"), QStringLiteral("/tasks"), QStringLiteral("/staff"),
                                   QStringLiteral("/hr/account-deletion")};
    QList<NavEntry> entries;
    // Walking the catalogue rather than `paths` is what gives catalogue order; a path without a
    // catalogue entry simply yields no link.
    for (const NavEntry &entry : navEntries()) {
        if (paths.contains(entry.path))
            entries.append(entry);
    }
    return entries;
}

namespace {

SectionBarSetup hrSetup(const QString &currentPage, std::function<void(const QString &)> replaceLocation)
{
    SectionBarSetup setup;
    setup.objectName = QStringLiteral("hrSectionScaffold");
    setup.pillPrefix = QStringLiteral("hrSection-");
    setup.entries = hrSectionEntries();
    setup.trailingAboveBelow = 600;
    setup.trailingAboveWhenCrowded = true;
    setup.gap = 12;
    // The builder leaves hrSetup inside the returned setup, so it captures by value. It filters by
    // role and permissions, and answers null rather than an empty row when nothing is allowed.
    setup.after = [currentPage, replaceLocation = std::move(replaceLocation)](
                      const QString &role, const QStringList &permissions, const AppLocalizations &texts) -> QWidget * {
        QList<NavEntry> allowed;
        for (const NavEntry &entry : hrAreaLinkEntries()) {
            if (isNavEntryAllowed(entry, role, permissions))
                allowed.append(entry);
        }
        if (allowed.isEmpty())
            return nullptr;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("hrAreaLinks"));
        auto *wrap = new WrapLayout(16, row);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const NavEntry &entry : allowed) {
            const QString path = entry.path;
            // With the section constructor currentPage is empty and equals none of the paths, so
            // no link is marked.
            auto *link = new AreaLink(entry.icon, entry.label(texts.isVietnamese()), path == currentPage,
                                      [replaceLocation, path] {
                                          if (replaceLocation)
                                              replaceLocation(path);
                                      });
            link->setObjectName(QStringLiteral("hrAreaLink") + path);
            wrap->addWidget(link);
        }
        return row;
    };
    return setup;
}

}  // namespace

// replaceLocation is copied into both hrSetup and the base: the order in which arguments are
// evaluated is not fixed, so moving it into one could leave the other empty.
HrSectionScaffold::HrSectionScaffold(ProviderContainer &container, HrSection current,
                                     std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                                     std::function<bool(HrSection)> onSection, QWidget *parent)
    : SectionBar(
          container, hrSetup({}, replaceLocation), enumName(current), replaceLocation, trailing,
          [onSection = std::move(onSection)](const QString &key) {
              // A missing handler or a key that names no HrSection answers false without calling
              // anything.
              const std::optional<HrSection> section = enumFromName<HrSection>(key);
              return onSection && section && onSection(*section);
          },
          parent)
{
}

HrSectionScaffold::HrSectionScaffold(ProviderContainer &container, const QString &currentPage,
                                     std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                                     QWidget *parent)
    : SectionBar(container, hrSetup(currentPage, replaceLocation), {}, replaceLocation, trailing, {}, parent)
{
}

// Searches the row that the builder in hrSetup made. There may be no such row, so afterPart() is
// tested first and a bar without links answers an empty list.
QList<AreaLink *> HrSectionScaffold::links() const
{
    return afterPart() ? afterPart()->findChildren<AreaLink *>() : QList<AreaLink *>{};
}

}  // namespace quoven
