#pragma once

#include "support/ZnsSettings.h"
#include "support/ui/ZnsCardParts.h"

#include <QPointer>
#include <optional>

namespace quoven {

class LabeledSwitch;
class ProviderContainer;

// "Tin Zalo cho khách": the two Zalo message switches with their fee
// sentence and the notes on what keeps them from working. A change sends
// one key; both switches stay disabled until its result dialog is closed.
class ZnsSettingsCard final : public ZnsCardFrame
{
    Q_OBJECT
public:
    explicit ZnsSettingsCard(ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<ZnsPendingChange> &pending() const { return m_pending; }
    // Sets or clears the pending change and puts both switches on the rules.
    void setPending(std::optional<ZnsPendingChange> pending);

private:
    QWidget *buildData(const ZnsSettings &settings);
    QWidget *switchRow(const QString &title, const QString &description, const QString &key, ZnsSwitch which);
    void applySwitches();
    void requestChange(ZnsSwitch which, bool value);

    ProviderContainer *m_container;
    std::optional<ZnsSettings> m_shown;
    std::optional<ZnsPendingChange> m_pending;
    QPointer<LabeledSwitch> m_remote;
    QPointer<LabeledSwitch> m_onSite;
};

// The change handler of both switches: sends the one key, reloads the
// settings, shows the result dialog while the card is shown and clears the
// pending change once it is closed (also when an unexpected error goes on).
QCoro::Task<> saveZnsMessageSwitches(QPointer<ZnsSettingsCard> card, ProviderContainer *container, bool value,
                                     bool onSite);

}  // namespace quoven
