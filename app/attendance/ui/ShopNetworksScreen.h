#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;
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

    bool isBusy() const { return m_busy; }
    // "Confirm the network I'm on".
    void confirmCurrentNetwork();

private:
    QWidget *buildStatus(const AttendanceNetworkStatus &status);
    void setBusy(bool busy);

    ProviderContainer &m_container;
    AsyncValueView<AttendanceNetworkStatus> *m_view = nullptr;
    bool m_busy = false;
};

}  // namespace quoven
