#include "reports/ActivityLogRules.h"

#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "reports/ActivityDescriptions.h"
#include "ui/Folding.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

namespace quoven {

namespace {

// The code upper-cased; a code already in plain upper-case ASCII (what the
// server sends) is shared rather than copied, since every row asks.
QString activityUpperCode(const QString &code)
{
    for (const QChar ch : code) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 || (c >= u'a' && c <= u'z'))
            return code.toUpper();
    }
    return code;
}

}  // namespace

ActCat activityKindOf(const StaffActivity &activity)
{
    const QString type = activityUpperCode(activity.resourceType);
    const QString action = activityUpperCode(activity.action);
    if (type == QLatin1StringView("MENU_ITEM") || type == QLatin1StringView("MENU_CATEGORY") || action.contains(u"MENU"))
        return ActCat::menu;
    if (type == QLatin1StringView("INVENTORY_ITEM") || action.contains(u"STOCK"))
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
    // A task ("Lau bàn khu ngoài") is staff work, not an order.
    if (type == QLatin1StringView("TASK") || action.startsWith(u"TASK_"))
        return ActCat::staff;
    return ActCat::order;
}

QString activityKindLabel(ActCat kind, const QString &language)
{
    const bool vi = language == QLatin1StringView("vi");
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

namespace {

void activityAppendTwoDigits(QString &out, int value)
{
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

}  // namespace

QString activityTimeText(const QString &createdAt, bool multiDay)
{
    if (createdAt.isEmpty())
        return QString::fromUtf8("—");
    // The core's reader takes the server's usual stamp without the general
    // ISO parser, so a log of thousands of rows stays quick.
    const std::optional<QDateTime> at = recordfields::parseIsoTime(createdAt);
    if (!at)
        return QString::fromUtf8("—");
    const QDateTime local = toStoreTime(*at);
    const QDate date = local.date();
    const QTime clock = local.time();
    // "dd/MM HH:mm" or "HH:mm", without parsing a format string per row.
    QString text;
    text.reserve(11);
    if (multiDay) {
        activityAppendTwoDigits(text, date.day());
        text += u'/';
        activityAppendTwoDigits(text, date.month());
        text += u' ';
    }
    activityAppendTwoDigits(text, clock.hour());
    text += u':';
    activityAppendTwoDigits(text, clock.minute());
    return text;
}

QString activityLineText(const StaffActivity &activity, const QString &language, bool multiDay)
{
    const QString time = activityTimeText(activity.createdAt, multiDay);
    const QString staff = activity.staffName.trimmed();
    QString action = activityActionLabel(activity.action, language);
    // "Nguyễn Thu huỷ đơn", but an action that starts with a name or an
    // acronym ("QR…", "payOS") keeps its case.
    if (!staff.isEmpty() && action.size() >= 2 && !action.at(1).isUpper())
        action = action.left(1).toLower() + action.mid(1);
    QString resource = activity.resourceName;
    // The details a row's sentence already says are left out of its
    // summary (the detail dialog keeps them all): a task's title or a
    // table's name stands in for a missing resource name ("hoàn thành việc
    // Lau bàn", not "hoàn thành việc · Việc: Lau bàn"), a value that repeats
    // the name ("#1042" and "Số đơn: 1042", "Bàn 2" and "Bàn: 2"), and a
    // flag the action already names ("Trả lại đơn giao" and "Trả lại: Có").
    QStringList leftOut;
    if (resource.isEmpty()) {
        for (const auto &[key, value] : activity.metadata) {
            if ((key == QLatin1StringView("title") || key == QLatin1StringView("table_name")) && value.isString()
                && !value.toString().trimmed().isEmpty()) {
                resource = value.toString().trimmed();
                leftOut.append(key);
                break;
            }
        }
    }
    const QString loweredAction = action.toLower();
    for (const auto &[key, value] : activity.metadata) {
        if (leftOut.contains(key))
            continue;
        const QString text = activityValueAsText(value, language).trimmed();
        const bool repeatsName = !resource.isEmpty() && !text.isEmpty() && !value.isBool()
            && (text == resource || QStringLiteral("#") + text == resource
                || ((key == QLatin1StringView("table_number") || key == QLatin1StringView("order_number"))
                    && resource.endsWith(u' ' + text)));
        const bool flagSaid = value.isBool() && value.toBool()
            && loweredAction.contains(metadataKeyLabel(key, language).toLower());
        if (repeatsName || flagSaid)
            leftOut.append(key);
    }
    if (resource.isEmpty()) {
        const QString typeLabel = resourceTypeLabel(activity.resourceType, language);
        if (!typeLabel.isEmpty() && typeLabel != activity.resourceType
            && !action.toLower().contains(typeLabel.toLower()))
            resource = typeLabel;
    }
    // Joined by hand: the time always reads (a dash at worst), then the
    // sentence's parts and the details that are there.
    const QString details = describeActivityMetadata(activity.metadata, language, leftOut);
    const QStringView separator = u" · ";
    QString line;
    line.reserve(time.size() + staff.size() + action.size() + resource.size() + details.size() + 8);
    line += time;
    bool sentenceStarted = false;
    for (const QString *part : std::initializer_list<const QString *>{&staff, &action, &resource}) {
        if (part->isEmpty())
            continue;
        line += sentenceStarted ? QStringView(u" ") : separator;
        line += *part;
        sentenceStarted = true;
    }
    if (!details.isEmpty()) {
        line += separator;
        line += details;
    }
    return line;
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
    entry.name = folded(m_names, activity.resourceName, [&] {
        QString name = foldVietnamese(activity.resourceName);
        name.remove(u'#');
        return name;
    });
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
    const QString withoutHash = q.contains(u'#') ? QString(q).remove(u'#') : q;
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
    if (language == QLatin1StringView("vi"))
        return QString::fromUtf8("Chỉ hiện %1 hoạt động gần nhất. Thu hẹp khoảng ngày để xem đủ.").arg(count);
    return QStringLiteral("Showing only the %1 most recent activities. Narrow the date range to see all.").arg(count);
}

QString activityDetailTimeText(const QString &createdAt)
{
    if (!createdAt.isEmpty()) {
        if (const std::optional<QDateTime> at = recordfields::parseIsoTime(createdAt))
            return formatStoreTime(*at, QStringLiteral("HH:mm:ss dd/MM/yyyy"));
    }
    return QString::fromUtf8("—");
}

}  // namespace quoven
