#pragma once

#include "reports/StaffActivity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The kind of an activity, in the order of the log's pills.
enum class ActCat { order, menu, inventory, staff };

ActCat activityKindOf(const StaffActivity &activity);
// "Đơn hàng" / "Orders", "Thực đơn" / "Menu", "Kho" / "Inventory",
// "Nhân sự" / "People"; Vietnamese for "vi", English otherwise.
QString activityKindLabel(ActCat kind, const QString &language);

// The row's one line: time (local; "dd/MM HH:mm" when the range spans more
// than one day, else "HH:mm"; "—" when it does not read), the sentence
// (staff, action, resource) and the details, joined with " · ".
// The row's time alone: local "dd/MM HH:mm" or "HH:mm", "—" when it does
// not read.
QString activityTimeText(const QString &createdAt, bool multiDay);
QString activityLineText(const StaffActivity &activity, const QString &language, bool multiDay);

// The log's filters. `search` is already trimmed and folded.
struct ActivityLogFilter
{
    std::optional<ActCat> kind;
    QString staffName;  // "" for all staff
    QString search;
};

// What the filters read of one activity, folded once so a keystroke over a
// long log only compares texts.
struct ActivitySearchEntry
{
    ActCat kind = ActCat::order;
    QString staffName;    // as sent
    QString name;         // resource name folded, without "#"
    QString typeLabel;    // resource-type label folded
    QString actionLabel;  // action label folded
    QString foldedStaff;
};
ActivitySearchEntry activitySearchEntry(const StaffActivity &activity, const QString &language);

// Makes the entries of a whole log, folding each action, type, staff and
// resource name once rather than once per activity.
class ActivitySearchIndexer
{
public:
    explicit ActivitySearchIndexer(QString language)
        : m_language(std::move(language))
    {
    }
    ActivitySearchEntry entryFor(const StaffActivity &activity);

private:
    QString m_language;
    QHash<QString, QString> m_actions;
    QHash<QString, QString> m_types;
    QHash<QString, QString> m_staff;
    QHash<QString, QString> m_names;
};
bool activityEntryPasses(const ActivitySearchEntry &entry, const ActivityLogFilter &filter);

bool activityPassesFilter(const StaffActivity &activity, const ActivityLogFilter &filter, const QString &language);
// The activities that pass, in the reply's order.
QList<StaffActivity> filterActivities(const QList<StaffActivity> &activities, const ActivityLogFilter &filter,
                                      const QString &language);
// The distinct non-empty staff names, in ascending order.
QStringList activityStaffChoices(const QList<StaffActivity> &activities);

// The cap notice over a cut reply: "Chỉ hiện n hoạt động gần nhất. …".
QString activityCapNoticeText(qsizetype count, const QString &language);
// The detail dialog's time: local "HH:mm:ss dd/MM/yyyy", "—" when it does not read.
QString activityDetailTimeText(const QString &createdAt);

}  // namespace quoven
