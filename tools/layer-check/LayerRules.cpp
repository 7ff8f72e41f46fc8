#include "LayerRules.h"

#include <QStringList>

namespace layers {
namespace {

struct Place {
    int rank = 0;
    QString area;     // empty outside the areas
    bool areaUi = false;
};

Place placeOf(const QStringList &parts)
{
    const QString &top = parts.first();
    if (top == QLatin1String("core"))
        return {0, {}, false};
    if (top == QLatin1String("platform"))
        return {1, {}, false};
    if (top == QLatin1String("ui"))
        return {2, {}, false};
    if (top == QLatin1String("shell"))
        return {4, {}, false};
    return {3, top, parts.size() > 2 && parts.at(1) == QLatin1String("ui")};
}

// The areas, lowest first: an area may use the areas before it, never one
// after it (the shell hands a higher area's piece down when a lower one
// shows it). A new area takes its place here.
const QStringList &areaOrder()
{
    static const QStringList order{
        QStringLiteral("staff"),      QStringLiteral("support"), QStringLiteral("desktop"),
        QStringLiteral("auth"),       QStringLiteral("store"),   QStringLiteral("attendance"),
        QStringLiteral("payroll"),    QStringLiteral("reports"), QStringLiteral("menu"),
        QStringLiteral("orders"),
    };
    return order;
}

const char *layerName(int rank)
{
    static const char *names[] = {"core", "platform", "ui", "an area", "shell"};
    return names[rank];
}

} // namespace

Violation check(const QString &from, const QString &include, const QSet<QString> &folders)
{
    const QStringList source = from.split(u'/', Qt::SkipEmptyParts);
    const QStringList target = include.split(u'/', Qt::SkipEmptyParts);
    // A bare name is a file beside the includer (a .moc file, a local header).
    if (source.size() < 2 || target.size() < 2 || !folders.contains(target.first()))
        return {};
    const Place a = placeOf(source);
    const Place b = placeOf(target);
    if (b.rank > a.rank)
        return {true, QStringLiteral("%1 may not include %2").arg(QLatin1String(layerName(a.rank)),
                                                                  QLatin1String(layerName(b.rank)))};
    if (a.rank == 3 && b.rank == 3 && a.area != b.area) {
        const qsizetype from = areaOrder().indexOf(a.area);
        const qsizetype to = areaOrder().indexOf(b.area);
        if (from < 0 || to < 0)
            return {true, QStringLiteral("%1 has no place in the order of areas").arg(from < 0 ? a.area : b.area)};
        if (to > from)
            return {true, QStringLiteral("%1 is below %2 in the order of areas (%3): it may not include it")
                              .arg(a.area, b.area, areaOrder().join(QStringLiteral(" → ")))};
    }
    if (a.rank == 3 && b.rank == 3 && b.areaUi) {
        if (a.area != b.area)
            return {true, QStringLiteral("an area may not include another area's ui/")};
        if (!a.areaUi)
            return {true, QStringLiteral("the top of an area holds no widgets: it may not include its ui/")};
    }
    return {};
}

} // namespace layers
