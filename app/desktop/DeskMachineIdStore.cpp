/*
 * Keeps one id for this computer in the preferences and builds the device token from it. Both
 * readers go through the same format check, so a damaged entry counts as missing.
 */
#include "desktop/DeskMachineIdStore.h"

#include "core/net/Uuid.h"
#include "core/platform/PreferencesStore.h"

#include <QRegularExpression>

namespace quoven {

bool DeskMachineIdStore::isValid(const QString &id)
{
    static const QRegularExpression deskMachineIdPattern(QStringLiteral(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return deskMachineIdPattern.match(id).hasMatch();
}

std::optional<QString> DeskMachineIdStore::readStoredMachineId(const PreferencesStore &preferences)
{
    const QVariant stored = preferences.value(preferenceKey);
    // A value of another type, such as a number, counts as absent rather than being converted to
    // text.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString id = stored.toString();
    if (!isValid(id))
        return std::nullopt;
    return id;
}

QString DeskMachineIdStore::readOrCreateMachineId(PreferencesStore &preferences)
{
    if (const std::optional<QString> stored = readStoredMachineId(preferences))
        return *stored;
    // Lower-cased because isValid accepts only lower-case hex; otherwise the next read would
    // reject this id and replace it.
    const QString id = newUuidV4().toLower();
    preferences.setValue(preferenceKey, id);
    return id;
}

QString DeskMachineIdStore::deviceTokenFor(const QString &machineId)
{
    return QStringLiteral("desk:") + machineId;
}

}  // namespace quoven
