/*
 * Turns pending work into a list of counted items, a readiness state for their sources, and the
 * distinct routes to mark. computeAttention does the work: it maps a kind to a route, asks whether
 * the role and permissions open that route, and only then watches the matching source. The three
 * providers at the end run it separately and keep one part of the result. Because the inputs are
 * read through the Ref, a change of user, permissions or source data leads to a new computation.
 */
#include "shell/home/Attention.h"

#include "core/router/NavCatalogue.h"
#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "shell/home/ShellSources.h"
#include "ui/dates/StoreTime.h"

namespace quoven {

// Two kinds give "/hr/attendance", so a route does not identify a kind. The same string serves as
// permission gate and as navigation target, so it has to equal a catalogue path exactly.
QString attentionRouteOf(AttentionKind kind)
{
    switch (kind) {
    case AttentionKind::unpaidOrders: return QStringLiteral("/orders");
    case AttentionKind::lowStock: return QStringLiteral("/inventory");
    case AttentionKind::pendingTickets: return QStringLiteral("/tickets");
    case AttentionKind::pendingLeave: return QStringLiteral("/hr/leave");
    case AttentionKind::flaggedAttendance:
    case AttentionKind::pendingClockOutClaim: return QStringLiteral("/hr/attendance");
    case AttentionKind::expiringDocs: return QStringLiteral("/hr/employees");
    case AttentionKind::draftPayroll: return QStringLiteral("/hr/payroll");
    case AttentionKind::pendingAccountDeletion: return QStringLiteral("/hr/account-deletion");
    case AttentionKind::supportUnread: return QStringLiteral("/support");
    }
    return {};
}

bool canOpenNavEntry(const QString &path, const QString &role, const QStringList &permissions)
{
    // Paths are compared whole, without prefix matching, and the first entry found decides the
    // answer.
    for (const NavEntry &entry : navEntries()) {
        if (entry.path == path)
            return isNavEntryAllowed(entry, role, permissions);
    }
    return false;
}

QString monthWindowKey(const QDate &day)
{
    // Stepping a month ahead and one day back finds the last day for any month length: 2024-02-10
    // gives 2024-02-01, then 2024-03-01, then 2024-02-29, so the key is "2024-02-01|2024-02-29".
    const QDate first(day.year(), day.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    return first.toString(QStringLiteral("yyyy-MM-dd")) + u'|' + last.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// Reads sources under one rule: a value counts only when it is present, has
// no error and is not being reloaded; anything else marks the run.
struct SourceReader
{
    Ref &ref;
    bool failed = false;
    bool loading = false;

    template<class P>
    auto read(const P &provider) -> const typename P::DataType *
    {
        // The watched value is kept on the heap because read returns a pointer into it. Growth of
        // the vector moves only the shared pointers, so earlier results stay valid as long as the
        // reader lives.
        held.emplace_back(std::make_shared<typename P::Value>(ref.watch(provider)));
        const auto &value = *std::static_pointer_cast<typename P::Value>(held.back());
        // An old value that is being reloaded does not count, so its item drops out until the
        // reload ends.
        if (value.value && !value.error && !value.isLoading)
            return &*value.value;
        // An error wins over loading when a source reports both.
        if (value.error)
            failed = true;
        else
            loading = true;
        return nullptr;
    }
    std::vector<std::shared_ptr<void>> held;
};

}  // namespace

std::pair<QList<AttentionItem>, NguonChuong> computeAttention(Ref &ref)
{
    const QStringList permissions = ref.watch(permissionSetProvider);
    const SessionState session = ref.watch(signedInUserProvider);
    // Without a signed-in user the role is empty, and the gate below is still asked with it.
    const QString role = session.user ? session.user->role : QString();
    const auto allowed = [&](AttentionKind kind) { return canOpenNavEntry(attentionRouteOf(kind), role, permissions); };

    QList<AttentionItem> items;
    // Zero counts are left out, so an item in the list stands for at least one piece of work.
    const auto add = [&](AttentionKind kind, qsizetype count) {
        if (count > 0)
            items.append(AttentionItem{kind, int(count), attentionRouteOf(kind)});
    };
    SourceReader source{ref, false, false, {}};

    if (allowed(AttentionKind::unpaidOrders)) {
        if (const auto *summary = source.read(unpaidOrdersSummaryProvider))
            add(AttentionKind::unpaidOrders, summary->orders.size());
    }
    if (allowed(AttentionKind::lowStock)) {
        if (const auto *list = source.read(inventoryItemsProvider))
            add(AttentionKind::lowStock, std::count_if(list->begin(), list->end(), isLowStock));
    }
    const QString pending = QStringLiteral("PENDING");
    if (allowed(AttentionKind::pendingTickets)) {
        if (const auto *list = source.read(staffTicketsProvider(pending)))
            add(AttentionKind::pendingTickets, list->size());
    }
    // One key is shared by both attendance sources, so they cover the same month of the store's
    // calendar.
    const QString month = monthWindowKey(storeToday());
    if (allowed(AttentionKind::pendingLeave)) {
        if (const auto *list = source.read(leaveRequestsProvider(pending)))
            add(AttentionKind::pendingLeave, list->size());
    }
    // One gate is enough for both kinds here because they share a route. They remain two items
    // with separate counts.
    if (allowed(AttentionKind::flaggedAttendance)) {
        if (const auto *list = source.read(flaggedClockInsProvider(month)))
            add(AttentionKind::flaggedAttendance, list->size());
        if (const auto *list = source.read(clockOutClaimsProvider(month)))
            add(AttentionKind::pendingClockOutClaim, list->size());
    }
    if (allowed(AttentionKind::expiringDocs)) {
        if (const int *count = source.read(expiringDocsCountProvider))
            add(AttentionKind::expiringDocs, *count);
    }
    if (allowed(AttentionKind::draftPayroll)) {
        if (const auto *list = source.read(payrollPeriodsProvider)) {
            add(AttentionKind::draftPayroll, std::count_if(list->begin(), list->end(), [](const PayrollPeriod &p) {
                    return p.status == u"DRAFT";
                }));
        }
    }
    if (allowed(AttentionKind::pendingAccountDeletion)) {
        if (const auto *list = source.read(deletionRequestsProvider(pending)))
            add(AttentionKind::pendingAccountDeletion, list->size());
    }
    if (allowed(AttentionKind::supportUnread)) {
        if (const auto *summary = source.read(supportSummaryProvider))
            add(AttentionKind::supportUnread, summary->unreadChat + summary->unreadNotice);
    }
    // Failure outranks loading. The items of sources that were ready are returned in either case,
    // so the list can be partial and the state has to be read with it.
    const NguonChuong state = source.failed ? NguonChuong::loi
                                            : (source.loading ? NguonChuong::dangTai : NguonChuong::du);
    return {items, state};
}

const Provider<QList<AttentionItem>> attentionItemsProvider(
    "attentionItems", [](Ref &ref) { return computeAttention(ref).first; }, ProviderLifetime::keepAlive);

const Provider<NguonChuong> attentionSourceStateProvider(
    "attentionSourceState", [](Ref &ref) { return computeAttention(ref).second; }, ProviderLifetime::keepAlive);

const Provider<QStringList> attentionRoutesProvider(
    "attentionRoutes",
    [](Ref &ref) {
        // Its own run of the same computation, so dots and bell read the same
        // inputs; a route enters once even when two kinds share it.
        QStringList routes;
        for (const AttentionItem &item : computeAttention(ref).first) {
            if (!routes.contains(item.route))
                routes.append(item.route);
        }
        return routes;
    },
    ProviderLifetime::keepAlive);

}  // namespace quoven
