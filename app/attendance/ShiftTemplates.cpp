/*
 * Loads a store's shift templates and converts them between JSON and ShiftTemplate. The provider
 * hands the chosen store and the repository to the fetch, which gets a list and reads each item
 * through fromJson. The opposite direction, toJsonText, makes the body that the create and update
 * requests send.
 */
#include "attendance/ShiftTemplates.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/StoreScopedLoad.h"

namespace quoven {

ShiftTemplate ShiftTemplate::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ShiftTemplate t;
    t.id = text(json, QLatin1StringView("id"));
    t.name = text(json, QLatin1StringView("name"));
    t.startTime = text(json, QLatin1StringView("start_time"));
    t.endTime = text(json, QLatin1StringView("end_time"));
    t.breakMinutes = integer(json, QLatin1StringView("break_minutes"));
    t.color = text(json, QLatin1StringView("color"));
    // A template sent without this key counts as active, the same default as in the struct.
    t.isActive = flag(json, QLatin1StringView("is_active"), true);
    // Kept optional so that a missing grace stays distinct from a grace of 0 minutes.
    t.lateGraceMinutes = optionalInteger(json, QLatin1StringView("late_grace_minutes"));
    return t;
}

QByteArray ShiftTemplate::toJsonText() const
{
    // The key is sent as an explicit null when there is no grace. The test is on presence, so a
    // grace of 0 goes out as 0.
    const QJsonValue grace = lateGraceMinutes ? QJsonValue(*lateGraceMinutes) : QJsonValue(QJsonValue::Null);
    return orderedJsonObjectText({
        {QStringLiteral("name"), name},
        {QStringLiteral("start_time"), startTime},
        {QStringLiteral("end_time"), endTime},
        {QStringLiteral("break_minutes"), breakMinutes},
        {QStringLiteral("color"), color},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("late_grace_minutes"), grace},
    });
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList shiftTemplatesSegments()
{
    return {QStringLiteral("shifts")};
}

}  // namespace

QCoro::Task<QList<ShiftTemplate>> fetchShiftTemplates(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = shiftTemplatesSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<ShiftTemplate>(list, "shift templates");
}

const AsyncProvider<QList<ShiftTemplate>> shiftTemplatesProvider("shiftTemplates", [](Ref &ref) {
    return loadForChosenStore<QList<ShiftTemplate>, HrRepository>(ref, hrRepositoryProvider, fetchShiftTemplates);
});

namespace {
// Enters the provider on the reset list during start-up, with no call needed. Nothing refers to
// the entry by name, so it may look removable, but a reset relies on it.
const AppResetListEntry shiftTemplatesResetEntry{&shiftTemplatesProvider};
}  // namespace

}  // namespace quoven
