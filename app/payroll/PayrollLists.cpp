/*
 * Fetches an object reply and takes one array out of it, for payroll lists that arrive wrapped
 * under a key.
 */
#include "payroll/PayrollLists.h"

#include "core/session/SignedInUser.h"

#include <QJsonObject>

namespace quoven {

QCoro::Task<QJsonArray> fetchPayrollObjectList(std::shared_ptr<HrRepository> repository, QString storeId,
                                               QStringList segments, QueryItems query, QString arrayKey)
{
    const QJsonObject reply = co_await repository->getObject(storeId, segments, query);
    const QJsonValue list = reply.value(arrayKey);
    // This has to come before the array test, which would reject a missing key and a null as well.
    if (list.isUndefined() || list.isNull())
        co_return QJsonArray();
    if (!list.isArray())
        throw RecordParseFailure("payroll reply: the list is not an array");
    co_return list.toArray();
}

}  // namespace quoven
