/*
 * Builds the payroll warning banner by filling the base banner's settings in one helper, so the
 * note adds no behaviour of its own. The wording comes from a separate public function, which lets
 * other screens print the same sentence without the banner.
 */
#include "payroll/ui/PayrollDisclaimerNote.h"

namespace quoven {

namespace {

// Runs before the base class is constructed, so it must stay a free function that touches no
// member of the note.
AppNoticeBanner::Settings disclaimerSettings(const AppLocalizations &texts)
{
    AppNoticeBanner::Settings settings;
    settings.message = payrollDisclaimerText(texts);
    settings.tone = AppNoticeTone::warning;
    // The amber of a warning with the info mark: a caution, not an alarm.
    settings.icon = AppIcon::info;
    settings.key = QStringLiteral("payrollDisclaimer");
    return settings;
}

}  // namespace

QString payrollDisclaimerText(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Số liệu tham khảo. Hệ thống KHÔNG tự trả lương và KHÔNG tự khai thuế. Vui lòng "
                                   "đối chiếu với kế toán trước khi chi trả."),
                    QStringLiteral("Reference figures. The system does NOT pay wages or file taxes for you. Please "
                                   "check with your accountant before paying."));
}

PayrollDisclaimerNote::PayrollDisclaimerNote(const AppLocalizations &texts, QWidget *parent)
    : AppNoticeBanner(disclaimerSettings(texts), parent)
{
}

}  // namespace quoven
