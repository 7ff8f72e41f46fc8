#pragma once

#include "core/state/Providers.h"
#include "support/SystemNotices.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class ClockTimer;

// The app-wide copy of the platform's notices and ordering pause, with the
// server's clock skew and the notices the user hid. The app root forwards
// every sign-in change and starts it once after the first frame; the notice
// banners read it. The notices are cached between runs (at most 14 days).
class SystemStatusNotifier : public Notifier<SystemStatus>
{
public:
    explicit SystemStatusNotifier(ProviderContainer &container);
    ~SystemStatusNotifier() override;

    bool isSignedIn() const { return m_signedIn; }
    quint64 generation() const { return m_generation; }
    bool isStarted() const { return bool(m_timer); }

    // Only a change counts: the generation moves (an answer of a refresh
    // started before is dropped), every notice but maintenance and incident
    // goes, and a started holder refreshes at once.
    void setSystemStatusSignedIn(bool signedIn);
    // The first call arms the 5-minute refresh and the refresh on the return
    // to the foreground, then refreshes; later calls only refresh.
    QCoro::Task<> startSystemStatus();
    // GET "/system/notices" when signed in (the public "/system/status" when
    // that fails or nobody is signed in). Never fails.
    QCoro::Task<> refreshSystemStatus();
    // Hides one notice for good (this version, started or upcoming as it is
    // now); the set of hidden notices is kept between runs.
    void hideSystemNotice(const SystemNotice &notice);
    // The cached notices of an earlier run (unless a refresh came first) and
    // the hidden set; run once by the first startSystemStatus.
    void loadSystemStatusCache();

    static constexpr std::chrono::minutes refreshInterval{5};

private:
    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<ClockTimer> m_timer;
    std::unique_ptr<QObject> m_resumeListener;
    bool m_signedIn = false;
    quint64 m_generation = 0;
};

extern const NotifierProvider<SystemStatusNotifier> systemStatusProvider;

}  // namespace quoven
