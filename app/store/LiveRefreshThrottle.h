#pragma once

#include "core/enums/StoreEnums.h"

#include <QObject>
#include <functional>

namespace quoven {

class ClockTimer;

// Which lists one reload pass covers.
struct LiveRefreshPass
{
    bool orders = false;
    bool tables = false;
    bool operator==(const LiveRefreshPass &) const = default;
};

// At most one reload pass a second, losing nothing: the first event is acted
// on at once and opens a one-second window; the kinds of the events that
// arrive inside it are gathered and reloaded in one more pass when it ends,
// which opens the next window. A change reported just after a reload thus
// reaches the screen at most a second later instead of waiting for some
// later event.
class LiveRefreshThrottle : public QObject
{
    Q_OBJECT
public:
    static constexpr int windowMs = 1000;

    explicit LiveRefreshThrottle(std::function<void(LiveRefreshPass)> pass, QObject *parent = nullptr);

    void add(RealtimeEvent event);
    // Drops what was gathered and closes the window.
    void reset();
    bool isWindowOpen() const;
    LiveRefreshPass pending() const { return m_pending; }

private:
    void windowEnded();
    void runPass(LiveRefreshPass pass);

    std::function<void(LiveRefreshPass)> m_pass;
    ClockTimer *m_window;
    LiveRefreshPass m_pending;
};

}  // namespace quoven
