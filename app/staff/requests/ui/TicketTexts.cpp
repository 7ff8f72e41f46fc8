/*
 * Turns ticket codes, counts and waiting hours into the Vietnamese or English text shown to the
 * user. The functions keep no state: each takes the raw value with the localizations and lets
 * pickText choose between the two wordings. Codes that are not recognised fall through to a
 * default, so a label is returned for whatever code comes in.
 */
#include "staff/requests/ui/TicketTexts.h"

namespace quoven {

// The codes are compared exactly, case included, so "supply" or an empty string ends at the last
// line as "Other".
QString ticketCategoryLabel(const QString &category, const AppLocalizations &t)
{
    if (category == u"SUPPLY")
        return pickText(t, QStringLiteral("Nhập thêm hàng"), QStringLiteral("Restock"));
    if (category == u"EQUIPMENT")
        return pickText(t, QStringLiteral("Thiết bị hỏng"), QStringLiteral("Broken equipment"));
    if (category == u"FACILITY")
        return pickText(t, QStringLiteral("Cơ sở vật chất"), QStringLiteral("Facilities"));
    if (category == u"SHIFT")
        return pickText(t, QStringLiteral("Ca làm & lịch làm"), QStringLiteral("Shifts & roster"));
    if (category == u"PAYROLL")
        return pickText(t, QStringLiteral("Lương & chấm công"), QStringLiteral("Pay & attendance"));
    if (category == u"CUSTOMER")
        return pickText(t, QStringLiteral("Sự cố với khách"), QStringLiteral("Customer incident"));
    if (category == u"CASH")
        return pickText(t, QStringLiteral("Tiền & hoá đơn"), QStringLiteral("Cash & invoices"));
    if (category == u"SAFETY")
        return pickText(t, QStringLiteral("An toàn & vệ sinh"), QStringLiteral("Safety & hygiene"));
    return pickText(t, QStringLiteral("Khác"), QStringLiteral("Other"));
}

// Label and tone are returned together, so a chip's wording and colour come from the same branch.
TicketStatusLabel ticketStatusLabel(const QString &status, const AppLocalizations &t)
{
    if (status == u"APPROVED")
        return {pickText(t, QStringLiteral("Đã duyệt"), QStringLiteral("Approved")), ChipTone::success};
    if (status == u"REJECTED")
        return {pickText(t, QStringLiteral("Đã từ chối"), QStringLiteral("Rejected")), ChipTone::destructive};
    if (status == u"CANCELLED")
        return {pickText(t, QStringLiteral("Đã huỷ"), QStringLiteral("Cancelled")), ChipTone::neutral};
    return {pickText(t, QStringLiteral("Chờ duyệt"), QStringLiteral("Awaiting approval")), ChipTone::warning};
}

// The key is the status code to filter by and the label is what the user reads. Cancelled tickets
// have no entry of their own and belong under the empty key.
QList<TicketFilterOption> ticketFilterOptions(const AppLocalizations &t)
{
    return {{QStringLiteral("PENDING"), pickText(t, QStringLiteral("Chờ xử lý"), QStringLiteral("Pending"))},
            {QStringLiteral("APPROVED"), pickText(t, QStringLiteral("Đã duyệt"), QStringLiteral("Approved"))},
            {QStringLiteral("REJECTED"), pickText(t, QStringLiteral("Đã từ chối"), QStringLiteral("Rejected"))},
            {QString(), pickText(t, QStringLiteral("Tất cả"), QStringLiteral("All"))}};
}

// The count of 1 matters for the English wording alone; the Vietnamese noun does not change. 0
// takes the plural: "0 pending requests".
QString pendingTicketsLine(qsizetype count, const AppLocalizations &t)
{
    const QString n = QString::number(count);
    if (count == 1)
        return pickText(t, n + QStringLiteral(" phiếu chờ duyệt"), QStringLiteral("1 pending request"));
    return pickText(t, n + QStringLiteral(" phiếu chờ duyệt"), n + QStringLiteral(" pending requests"));
}

// Hours are not turned into days: 50 reads "Waiting 50h".
QString ticketWaitingText(qint64 hours, const AppLocalizations &t)
{
    const QString n = QString::number(hours);
    return pickText(t, QStringLiteral("Chờ ") + n + QStringLiteral(" giờ"), QStringLiteral("Waiting ") + n + u'h');
}

}  // namespace quoven
