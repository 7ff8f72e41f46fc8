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

bool activityPassesFilter(const StaffActivity &activity, const ActivityLogFilter &filter, const QString &language)
{
    if (filter.kind && activityKindOf(activity) != *filter.kind)
        return false;
    if (!filter.staffName.isEmpty() && activity.staffName != filter.staffName)
        return false;
    const QString &q = filter.search;
    if (q.isEmpty())
        return true;
    QString withoutHash = q;
    withoutHash.remove(u'#');
    QString name = foldVietnamese(activity.resourceName);
    name.remove(u'#');
    return name.contains(withoutHash) || foldVietnamese(resourceTypeLabel(activity.resourceType, language)).contains(q)
        || foldVietnamese(activityActionLabel(activity.action, language)).contains(q)
        || foldVietnamese(activity.staffName).contains(q);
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

}  // namespace quoven
