#pragma once

#include <QString>

namespace quoven {

// Names of the menu lists in the offline menu copy (the copy adds its own
// prefix). The item options name holds only the item id; the copy keeps it
// under the store as well.
inline QString categoriesCacheKey(const QString &storeId)
{
    return QStringLiteral("danh_muc.") + storeId;
}

inline QString storeItemsCacheKey(const QString &storeId)
{
    return QStringLiteral("mon.") + storeId;
}

inline QString itemOptionsCacheKey(const QString &itemId)
{
    return QStringLiteral("tuy_chon_mon.") + itemId;
}

}  // namespace quoven
