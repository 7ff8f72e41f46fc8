#pragma once

#include "core/enums/CoreEnums.h"
#include "core/state/Providers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace quoven {

QString attentionRouteOf(AttentionKind kind);

struct AttentionItem
{
    AttentionKind kind = AttentionKind::unpaidOrders;
    int count = 1;
    QString route;
    bool operator==(const AttentionItem &) const = default;
};

// Whether the catalogue holds an entry at exactly `path` that the role and
// permission set may open. A path without an entry is never allowed.
bool canOpenNavEntry(const QString &path, const QString &role, const QStringList &permissions);

// The key of the month lists: first and last day of `day`'s month.
QString monthWindowKey(const QDate &day);

// The one computation behind the bell's list and its source state. Sources of
// routes the user may not open are not watched, so they never load for it.
std::pair<QList<AttentionItem>, NguonChuong> computeAttention(Ref &ref);

extern const Provider<QList<AttentionItem>> attentionItemsProvider;
extern const Provider<NguonChuong> attentionSourceStateProvider;
// The routes with pending work, for the navigation dots; the same gate and
// sources as the list.
extern const Provider<QStringList> attentionRoutesProvider;

}  // namespace quoven
