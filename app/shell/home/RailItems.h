#pragma once

#include "core/router/NavCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// One destination of the side rail (and of the compact "More" sheet).
struct RailItem
{
    QString path;
    QString icon;
    QString labelVi;
    QString labelEn;
    QStringList extraPrefixes;       // locations under them also select the item
    QStringList alternativeTargets;  // tried after the path when choosing the target
    QStringList excludedPrefixes;    // locations under them never select the item

    QString label(bool vietnamese) const { return vietnamese ? labelVi : labelEn; }
};

// The nine rail items, in rail order.
const QList<RailItem> &railItems();

bool isRailItemSelected(const RailItem &item, const QString &location);
// The catalogue entries whose path selects the item.
QList<NavEntry> railItemArea(const RailItem &item);
// Where the item leads for this user; none hides the item.
std::optional<QString> railItemTarget(const RailItem &item, const QString &role, const QStringList &permissions);
// Whether a route of the item's area (that the user may open) has pending work.
bool railItemHasAttention(const RailItem &item, const QStringList &attentionRoutes);

}  // namespace quoven
