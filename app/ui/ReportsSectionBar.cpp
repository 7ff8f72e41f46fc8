/*
 * Describes the report sections and passes them, with the bar's names and sizes, to SectionBar,
 * which does the rest. The page's current section and the list's entries are both identified by
 * enumName of a ReportSection, so an enumerator without an entry here has no pill to mark.
 */
#include "ui/ReportsSectionBar.h"

namespace quoven {

const QList<SectionBarEntry> &reportSectionEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here, not the enum's, is the bar's: runway stands before ratings. Labels
    // are functions of the texts, so the language is chosen when a label is asked for, not when
    // the list is built.
    static const QList<SectionBarEntry> entries{
        {enumName(ReportSection::overview), QStringLiteral("/reports"), QStringLiteral("reports"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Báo cáo"), QStringLiteral("Reports")); }},
        {enumName(ReportSection::analytics), QStringLiteral("/reports/analytics"), QStringLiteral("reports"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Phân tích"), QStringLiteral("Analytics")); }},
        {enumName(ReportSection::runway), QStringLiteral("/reports/inventory-runway"), QStringLiteral("reports"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Dự báo kho"), QStringLiteral("Stock forecast"));
         }},
        {enumName(ReportSection::ratings), QStringLiteral("/hr/reviews"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Đánh giá khách"), QStringLiteral("Customer ratings"));
         }},
        {enumName(ReportSection::activity), QStringLiteral("/staff-activity"), QStringLiteral("orders"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Nhật ký hoạt động"), QStringLiteral("Activity log"));
         }},
    };
    return entries;
}

namespace {
SectionBarSetup reportSetup()
{
    SectionBarSetup setup;
    setup.objectName = QStringLiteral("reportsSectionBar");
    setup.pillPrefix = QStringLiteral("reportSection-");
    setup.entries = reportSectionEntries();
    setup.fewestPills = 2;
    setup.gap = 10;
    return setup;
}
}  // namespace

ReportsSectionBar::ReportsSectionBar(ProviderContainer &container, ReportSection current,
                                     std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                                     QWidget *parent)
    : SectionBar(container, reportSetup(), enumName(current), std::move(replaceLocation), trailing, {}, parent)
{
}

}  // namespace quoven
