#pragma once

#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

namespace quoven {

class ClockTimer;
class ProviderContainer;

// The counter order's warm-up of every dish's options for offline use, kept
// going while its page is open. A run cut short by a flaky connection is
// taken up again as soon as the connection returns (the device queue reaches
// the server again) and otherwise tried again after a back-off, so that the
// dishes it missed can still be sold offline. Each run skips what is stored.
class OptionsWarmUp : public QObject
{
    Q_OBJECT
public:
    explicit OptionsWarmUp(ProviderContainer &container, QObject *parent = nullptr);
    ~OptionsWarmUp() override;

    // The page got the store's items; a second call with the same store while
    // the warm-up is done or under way does nothing new.
    void warm(const QString &storeId, const QList<MenuItem> &items);

    // A run was cut short and waits for the connection (or the back-off).
    bool isWaitingToResume() const;
    // 30 s, doubling to 5 minutes.
    static std::chrono::seconds retryDelay(int attempt);

private:
    void start();
    void resume();
    static QCoro::Task<> run(QPointer<OptionsWarmUp> self);

    ProviderContainer &m_container;
    QString m_storeId;
    QList<MenuItem> m_items;
    bool m_running = false;
    bool m_queueOffline = false;
    int m_attempt = 0;
    ClockTimer *m_retry = nullptr;
};

}  // namespace quoven
