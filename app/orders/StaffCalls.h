#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/Providers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class AppLocalizations;
class LocalNotifier;

// A guest's open call for staff at a table.
struct StaffCall
{
    QString callId;                      // never empty
    QString tableId;                     // never empty
    QString tableName;                   // "" when missing or not a text
    QString reason = QStringLiteral("HELP");  // "ORDER", "PAYMENT" or "HELP"
    std::optional<QDateTime> calledAt;   // none when missing or unreadable
    bool operator==(const StaffCall &) const = default;
};

// One reader for the list reply and the live messages: none when the value
// is not an object or its call or table id is missing, not a text or empty.
std::optional<StaffCall> parseStaffCall(const QJsonValue &value);

// "/stores/" + id + "/staff-calls" and its "…/{call}/handle".
QString staffCallsPath(const QString &storeId);
QString staffCallHandlePath(const QString &storeId, const QString &callId);

// The sentence for a call reason; any reason but "ORDER" and "PAYMENT" is a
// call for help.
QString staffCallReasonText(const AppLocalizations &texts, const QString &reason);
// "Bàn <name> gọi nhân viên" / "Table <name> is calling staff", "—" for a
// table without a name.
QString staffCallTitle(const AppLocalizations &texts, const QString &tableName);
// The alert's tag, "STAFF_CALL:" + call id: a repeated alert for one call
// replaces the earlier one.
QString staffCallDedupeKey(const QString &callId);

// One call per table, oldest first: a table's call is the newest one that
// has a time (the first one listed when none has); a call without a time
// counts as the oldest.
QList<StaffCall> latestCallPerTable(const QList<StaffCall> &calls);

// The store's open staff calls. Empty without asking the server while no
// store is chosen or the user works with neither tables nor orders. A
// reload keeps the earlier list on show until the answer comes.
class StaffCallsNotifier final : public Notifier<AsyncValue<QList<StaffCall>>>
{
public:
    StaffCallsNotifier(Ref &ref, QString storeId, bool permitted);
    ~StaffCallsNotifier() override;

    void carryOver(const StaffCallsNotifier &previous);

    // A live "STAFF_CALL" adds its call unless it is listed already; a
    // "STAFF_CALL_HANDLED" removes every call of its table. Only while the
    // list has a value; anything else changes nothing.
    void applyStaffCallEvent(const QJsonObject &message);
    // Every call of the table leaves the list (an empty list when it had
    // none yet).
    void removeCallsOfTable(const QString &tableId);

private:
    QCoro::Task<> load();
    void publish(QList<StaffCall> calls);

    Ref m_ref;
    QString m_storeId;
    quint64 m_loadGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

extern const NotifierProvider<StaffCallsNotifier> staffCallsProvider;

// The user works with tables or orders: only then are calls listed and
// alerts shown.
bool watchesOrdersOrTables(const QStringList &permissions);

// Marks the call's table as served. The server's "no such call" counts as
// done (someone else handled it); any other failure is passed on and the
// list stays as it was. On success every call of the table leaves the list.
QCoro::Task<> handleStaffCall(ProviderContainer &container, StaffCall call);

// The alert for a live "STAFF_CALL" message; none without a call id.
// Without texts the Vietnamese ones are used.
struct StaffCallAlert
{
    QString title;
    QString body;
    QString tag;
    QString route;
};
std::optional<StaffCallAlert> staffCallAlertFor(const AppLocalizations *texts, const QJsonObject &message);

// Shows the alert through the local notifier as a toast that opens
// "/tables" when clicked; false (and nothing shown) for a message without a
// call id. A toast that fails to show is logged, never passed on.
bool showStaffCallNotification(const AppLocalizations *texts, LocalNotifier &notifier, const QJsonObject &message);

}  // namespace quoven
