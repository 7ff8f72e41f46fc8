#pragma once

#include "core/state/ProviderContainer.h"
#include "core/state/Providers.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

// The dashboard's banner asking the owner for the national ID and permanent
// address support verifies them with. Empty for anyone but the owner, until
// the own record has loaded, and once both details are filled in.
class OwnerProfileReminder final : public QWidget
{
    Q_OBJECT
public:
    // `openProfile` opens the personal-profile dialog from this widget.
    OwnerProfileReminder(ProviderContainer &container, std::function<void(QWidget *context)> openProfile,
                         QWidget *parent = nullptr);

    bool isShowingBanner() const { return m_banner != nullptr; }

private:
    void refresh();

    ProviderContainer &m_container;
    std::function<void(QWidget *)> m_openProfile;
    QVBoxLayout *m_column;
    QWidget *m_banner = nullptr;
    // The own record is listened to for an owner only: nobody else's
    // dashboard asks for it.
    Subscription m_own;
};

}  // namespace quoven
