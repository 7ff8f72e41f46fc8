#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace quoven {

class ProviderContainer;
class StoreRepository;
struct AttendanceNetwork;
struct AttendanceNetworkStatus;
template<class T>
class AsyncValueView;

// The shop networks card: the networks treated as "at the shop", whether
// the on-site gate is in force, the address this PC connects from, and the
// confirmation of the network the user is on. It has no route: the store
// set-up and the store settings place it in their pages.
class ShopNetworksScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ShopNetworksScreen(ProviderContainer &container, QWidget *parent = nullptr);

    using NetworkCall = std::function<QCoro::Task<>(std::shared_ptr<StoreRepository>, QString storeId)>;

    bool isBusy() const { return m_busy; }
    // "Confirm the network I'm on".
    void confirmCurrentNetwork();
    // A row's Confirm (learned networks) and Remove (after a yes).
    void confirmLearnedNetwork(const QString &ip);
    void askToRemoveNetwork(const QString &id, const QString &ip);
    // One write of the card: nothing while another runs; the list reloads
    // after a success; a result dialog either way.
    void runNetworkAction(NetworkCall call);

private:
    QWidget *buildStatus(const AttendanceNetworkStatus &status);
    QWidget *buildRow(const AttendanceNetwork &network, QWidget *parent);
    void setBusy(bool busy);

    ProviderContainer &m_container;
    AsyncValueView<AttendanceNetworkStatus> *m_view = nullptr;
    bool m_busy = false;
};

}  // namespace quoven
