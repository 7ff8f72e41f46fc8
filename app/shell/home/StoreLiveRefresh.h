#pragma once

#include "core/enums/StoreEnums.h"
#include "core/realtime/RealtimeSocketClient.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

namespace quoven {

class ForegroundReturn;
class LiveRefreshThrottle;
class ProviderBase;
class ProviderContainer;
struct LiveRefreshPass;

// Keeps the signed-in user's screens current while the store works: one
// realtime socket to the chosen store's channel while neither the terms nor
// the password gate is up. Store events reload the order or table lists (at
// most one pass a second, nothing lost); staff calls patch the open list at
// once, reload the table lists and raise a toast for a user who works with
// tables or orders; a call handled elsewhere leaves the open list. When the
// owner comes back to the app (from the tray, a minimised window or a system
// sleep; not on a mere focus change) it reconnects a socket that is not open,
// reloads the permissions and, when the last app-wide reload is 30 s old or
// older, every list. A reconnect after the socket was down reloads the live
// lists, since the events of the gap are lost.
//
// The shell owns one while it shows signed-in pages; destroying it closes
// the socket.
class StoreLiveRefresh : public QObject
{
    Q_OBJECT
public:
    explicit StoreLiveRefresh(ProviderContainer &container, QObject *parent = nullptr);
    ~StoreLiveRefresh() override;

    // A further list that order events reload (one the shell holds), placed
    // before the dining tables, which always come last.
    void addOrderList(const ProviderBase *provider);

    // The application state changed; only a return from a hidden or
    // suspended state acts.
    void onApplicationStateChanged(Qt::ApplicationState state);
    ForegroundReturn *foregroundReturn() const { return m_foreground; }

    RealtimeSocketClient *client() const { return m_client; }
    QString socketStoreId() const { return m_socketStoreId; }

    void invalidateOrderLists();
    void invalidateTableLists();

private:
    void rebuild();
    void ensureStoreSocket(const QString &storeId);
    void stopStoreSocket();
    bool isStoreSocketPaused() const;
    void onStoreEvent(RealtimeEvent event);
    void onStaffCallMessage(const QJsonObject &message);
    void runPass(const LiveRefreshPass &pass);
    void onReturnToForeground();

    ProviderContainer &m_container;
    QPointer<RealtimeSocketClient> m_client;
    QString m_socketStoreId;
    LiveRefreshThrottle *m_throttle;
    ForegroundReturn *m_foreground = nullptr;
    QList<const ProviderBase *> m_extraOrderLists;
    bool m_disposed = false;
};

}  // namespace quoven
