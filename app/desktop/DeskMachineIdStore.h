#pragma once

#include <QString>
#include <optional>

namespace quoven {

class PreferencesStore;

// This PC's stable id for the desk channel: a lower-case version-4 UUID kept
// in the preferences, made once per user account of the computer and kept
// across sign-outs.
class DeskMachineIdStore
{
public:
    static inline const QString preferenceKey = QStringLiteral("quoven_desk_ma_may");

    // Exactly the lower-case 8-4-4-4-12 form with version 4 and the RFC
    // variant. The id goes into a socket path, so anything else stored under
    // the key (edited by hand, damaged) is never used.
    static bool isValid(const QString &id);

    // The stored id, or a new one stored in its place when there is none or
    // the stored one is not valid.
    static QString readOrCreateMachineId(PreferencesStore &preferences);
    // The stored id without making one; none when absent or not valid.
    static std::optional<QString> readStoredMachineId(const PreferencesStore &preferences);

    // What the server knows this PC by: "desk:" and the id.
    static QString deviceTokenFor(const QString &machineId);
};

}  // namespace quoven
