/*
 * Keeps the table of fuzz harnesses, where each row ties a name to the function that takes the raw
 * bytes and to the kind of input that steers its mutations. A run picks its harness from this
 * table by name.
 */
#include "FuzzTargets.h"

namespace quoven::fuzz {

void fuzzRecordReaders(QByteArrayView bytes);
void fuzzStoreFrames(QByteArrayView bytes);
void fuzzDeskFrames(QByteArrayView bytes);
void fuzzSupportFrames(QByteArrayView bytes);
void fuzzToastRoutes(QByteArrayView bytes);
void fuzzLoopbackRequests(QByteArrayView bytes);
void fuzzOfflineQueueFile(QByteArrayView bytes);
void fuzzMenuCopyFiles(QByteArrayView bytes);
void fuzzTokens(QByteArrayView bytes);
void fuzzStoredPreferences(QByteArrayView bytes);

const QList<FuzzTarget> &fuzzTargets()
{
    // The name is also the harness's folder in the corpus, and the replay fails if that folder has
    // no files.
    static const QList<FuzzTarget> targets{
        {"record_readers", fuzzRecordReaders, FuzzInput::json},
        {"store_frames", fuzzStoreFrames, FuzzInput::json},
        {"desk_frames", fuzzDeskFrames, FuzzInput::json},
        {"support_frames", fuzzSupportFrames, FuzzInput::json},
        {"toast_routes", fuzzToastRoutes, FuzzInput::text},
        {"loopback_requests", fuzzLoopbackRequests, FuzzInput::text},
        {"offline_queue_file", fuzzOfflineQueueFile, FuzzInput::json},
        {"menu_copy_files", fuzzMenuCopyFiles, FuzzInput::json},
        {"tokens", fuzzTokens, FuzzInput::text},
        {"stored_preferences", fuzzStoredPreferences, FuzzInput::json},
    };
    return targets;
}

// Gives null for an unknown name; otherwise the pointer leads into the static table and stays
// valid.
const FuzzTarget *fuzzTargetNamed(QStringView name)
{
    for (const FuzzTarget &target : fuzzTargets())
        if (name == QLatin1StringView(target.name))
            return &target;
    return nullptr;
}

}  // namespace quoven::fuzz
