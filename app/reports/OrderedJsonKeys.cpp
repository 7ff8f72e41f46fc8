#include "reports/OrderedJsonKeys.h"

#include "core/net/JsonTextWalk.h"

namespace quoven {

QList<QStringList> activityMetadataKeyOrders(const QByteArray &body)
{
    QList<QStringList> orders;
    bool rootIsObject = false;
    const bool walked = walkJsonText(body, [&](const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView) {
        if (path.isEmpty()) {
            rootIsObject = kind == JsonTextKind::object;
            return;
        }
        if (!rootIsObject || !path.at(0).isKey(u"activities"))
            return;
        if (path.size() == 1) {
            // A repeated "activities" key: the parsed value keeps the last.
            orders.clear();
        } else if (path.size() == 2 && path.at(1).isIndex()) {
            orders.append(QStringList());
        } else if (path.size() == 3 && path.at(1).isIndex() && path.at(2).isKey(u"metadata")) {
            orders.last().clear();
        } else if (path.size() == 4 && path.at(1).isIndex() && path.at(2).isKey(u"metadata") && !path.at(3).isIndex()) {
            QStringList &keys = orders.last();
            keys.removeAll(path.at(3).key);
            keys.append(path.at(3).key);
        }
    });
    if (!walked || !rootIsObject)
        return {};
    return orders;
}

}  // namespace quoven
