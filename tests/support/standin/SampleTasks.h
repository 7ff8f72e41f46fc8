#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// A staff member reports the sample task done (or not doable, with the
// reason) as the staff app would: the board's cancel then meets
// TASK_NOT_AVAILABLE. False for an unknown or already finished task.
bool finishSampleTask(SampleStore &store, const QString &taskId, bool done, const QString &note);

// POST /control/finish-task/{taskId} {"done": bool, "note": text}: the same
// from the demo's control port.
void installTaskControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
