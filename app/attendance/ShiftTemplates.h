#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// A named shift pattern the roster is built from. Missing or null values
// take the defaults beside them; a value of the wrong JSON type fails the
// read with RecordParseFailure.
struct ShiftTemplate
{
    QString id;  // goes in the path of an update, never in the body
    QString name;
    QString startTime;  // "HH:mm" as sent
    QString endTime;    // before the start: the shift runs past midnight
    qint64 breakMinutes = 0;
    QString color;  // "#rrggbb" as sent
    bool isActive = true;
    std::optional<qint64> lateGraceMinutes;  // none: the store's default

    static ShiftTemplate fromJson(const QJsonObject &json);
    // The body of a create or an update: name, start_time, end_time,
    // break_minutes, color, is_active, late_grace_minutes (null when none),
    // in that order.
    QByteArray toJsonText() const;
    bool operator==(const ShiftTemplate &) const = default;
};

// GET "/shifts" under the store's HR base.
QCoro::Task<QList<ShiftTemplate>> fetchShiftTemplates(std::shared_ptr<HrRepository> repository, QString storeId);

// The store's shift templates. Stays loading while no store is chosen; on
// the app-wide reset list.
extern const AsyncProvider<QList<ShiftTemplate>> shiftTemplatesProvider;

}  // namespace quoven
