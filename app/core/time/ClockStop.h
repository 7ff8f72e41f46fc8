#pragma once

namespace quoven {

// How a clock that can stop for good (a stand-in clock that goes away while
// work still waits on it) ends the waits of Clock::delay and of requests in
// flight: a timer marked with the first property, when its clock stops, gets
// the second one set and fires once, running or not; the wait then fails
// instead of staying suspended forever.
extern const char *const clockWaitEndsWhenStoppedProperty;
extern const char *const clockStoppedProperty;

}  // namespace quoven
