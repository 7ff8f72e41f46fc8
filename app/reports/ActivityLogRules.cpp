#include "reports/ActivityLogRules.h"

#include "reports/ActivityDescriptions.h"
#include "ui/Folding.h"

#include <QDateTime>
#include <algorithm>

namespace quoven {

ActCat activityKindOf(const StaffActivity &activity)
{
    const QString type = activity.resourceType.toUpper();
    const QString action = activity.action.toUpper();
    if (type == u"MENU_ITEM" || type == u"MENU_CATEGORY" || action.contains(u"MENU"))
        return ActCat::menu;
    if (type == u"INVENTORY_ITEM" || action.contains(u"STOCK"))
        return ActCat::inventory;
    static const QStringList staffTypes{
        QStringLiteral("EMPLOYEE"), QStringLiteral("STAFF"),   QStringLiteral("SHIFT"),    QStringLiteral("ATTENDANCE"),
        QStringLiteral("LEAVE"),    QStringLiteral("PAYROLL"), QStringLiteral("POSITION"), QStringLiteral("SCHEDULE"),
    };
    for (const QString &prefix : staffTypes) {
        if (type.startsWith(prefix))
            return ActCat::staff;
    }
    if (action.startsWith(u"CLOCK") || action.contains(u"SHIFT") || action.contains(u"LEAVE")
        || action.contains(u"PAYROLL"))
        return ActCat::staff;
    return ActCat::order;
}

QString activityKindLabel(ActCat kind, const QString &language)
{
    const bool vi = language == u"vi";
    switch (kind) {
    case ActCat::order:
        return vi ? QString::fromUtf8("Đơn hàng") : QStringLiteral("Orders");
    case ActCat::menu:
        return vi ? QString::fromUtf8("Thực đơn") : QStringLiteral("Menu");
    case ActCat::inventory:
        return vi ? QStringLiteral("Kho") : QStringLiteral("Inventory");
    case ActCat::staff:
        return vi ? QString::fromUtf8("Nhân sự") : QStringLiteral("People");
    }
    return {};
}

QString activityLineText(const StaffActivity &activity, const QString &language, bool multiDay)
{
    QString time = QString::fromUtf8("—");
    if (!activity.createdAt.isEmpty()) {
        const QDateTime at = QDateTime::fromString(activity.createdAt, Qt::ISODateWithMs);
        if (at.isValid())
            time = at.toLocalTime().toString(multiDay ? QStringLiteral("dd/MM HH:mm") : QStringLiteral("HH:mm"));
    }
    const QString staff = activity.staffName.trimmed();
    QString action = activityActionLabel(activity.action, language);
    // "Nguyễn Thu huỷ đơn", but an action that starts with a name or an
    // acronym ("QR…", "payOS") keeps its case.
    if (!staff.isEmpty() && action.size() >= 2 && !action.at(1).isUpper())
        action = action.left(1).toLower() + action.mid(1);
    QString resource = activity.resourceName;
    if (resource.isEmpty()) {
        const QString typeLabel = resourceTypeLabel(activity.resourceType, language);
        if (!typeLabel.isEmpty() && typeLabel != activity.resourceType
            && !action.toLower().contains(typeLabel.toLower()))
            resource = typeLabel;
    }
    QStringList sentence;
    for (const QString &part : {staff, action, resource}) {
        if (!part.isEmpty())
            sentence.append(part);
    }
    QStringList line;
    for (const QString &part :
         {time, sentence.join(u' '), describeActivityMetadata(activity.metadata, language)}) {
        if (!part.isEmpty())
            line.append(part);
    }
    return line.join(QString::fromUtf8(" · "));
}

ActivitySearchEntry ActivitySearchIndexer::entryFor(const StaffActivity &activity)
{
    const auto folded = [](QHash<QString, QString> &cache, const QString &key, const auto &make) {
        auto found = cache.constFind(key);
        if (found == cache.constEnd())
            found = cache.insert(key, make());
        return *found;
    };
    ActivitySearchEntry entry;
    entry.kind = activityKindOf(activity);
    entry.staffName = activity.staffName;
    entry.name = foldVietnamese(activity.resourceName);
    entry.name.remove(u'#');
    entry.typeLabel = folded(m_types, activity.resourceType,
                             [&] { return foldVietnamese(resourceTypeLabel(activity.resourceType, m_language)); });
    entry.actionLabel = folded(m_actions, activity.action,
                               [&] { return foldVietnamese(activityActionLabel(activity.action, m_language)); });
    entry.foldedStaff = folded(m_staff, activity.staffName, [&] { return foldVietnamese(activity.staffName); });
    return entry;
}

ActivitySearchEntry activitySearchEntry(const StaffActivity &activity, const QString &language)
{
    ActivitySearchIndexer indexer(language);
    return indexer.entryFor(activity);
}

bool activityEntryPasses(const ActivitySearchEntry &entry, const ActivityLogFilter &filter)
{
    if (filter.kind && entry.kind != *filter.kind)
        return false;
    if (!filter.staffName.isEmpty() && entry.staffName != filter.staffName)
        return false;
    const QString &q = filter.search;
    if (q.isEmpty())
        return true;
    QString withoutHash = q;
    withoutHash.remove(u'#');
    return entry.name.contains(withoutHash) || entry.typeLabel.contains(q) || entry.actionLabel.contains(q)
        || entry.foldedStaff.contains(q);
}

bool activityPassesFilter(const StaffActivity &activity, const ActivityLogFilter &filter, const QString &language)
{
    return activityEntryPasses(activitySearchEntry(activity, language), filter);
}

QList<StaffActivity> filterActivities(const QList<StaffActivity> &activities, const ActivityLogFilter &filter,
                                      const QString &language)
{
    QList<StaffActivity> shown;
    for (const StaffActivity &activity : activities) {
        if (activityPassesFilter(activity, filter, language))
            shown.append(activity);
    }
    return shown;
}

QStringList activityStaffChoices(const QList<StaffActivity> &activities)
{
    QStringList names;
    for (const StaffActivity &activity : activities) {
        if (!activity.staffName.isEmpty() && !names.contains(activity.staffName))
            names.append(activity.staffName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString activityCapNoticeText(qsizetype count, const QString &language)
{
    if (language == u"vi")
        return QString::fromUtf8("Chỉ hiện %1 hoạt động gần nhất. Thu hẹp khoảng ngày để xem đủ.").arg(count);
    return QStringLiteral("Showing only the %1 most recent activities. Narrow the date range to see all.").arg(count);
}

QString activityDetailTimeText(const QString &createdAt)
{
    if (!createdAt.isEmpty()) {
        const QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
        if (at.isValid())
            return at.toLocalTime().toString(QStringLiteral("HH:mm:ss dd/MM/yyyy"));
    }
    return QString::fromUtf8("—");
}

}  // namespace quoven
