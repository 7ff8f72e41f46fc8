#pragma once

#include "core/enums/StoreEnums.h"

#include <QMap>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace quoven {

class AccentButton;
class AppTextField;
class ProviderContainer;
class StoreLocationStep;
class StoreSetupStepCard;

// The store's first set-up, shown in place of the pages while the owner's
// store lacks its guest Wi-Fi, its coordinates or a confirmed network. Each
// step saves straight to the server; a step closes only when the reloaded
// server data shows it done.
class StoreSetupWizard : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The shop networks panel of the network step (owned by another area).
        std::function<QWidget *(ProviderContainer &)> networksPanel;
        // Opens a location of the app ("/support").
        std::function<void(const QString &)> navigate;
    };

    StoreSetupWizard(ProviderContainer &container, Hooks hooks, QWidget *parent = nullptr);

    std::optional<QString> errorText() const { return m_error; }
    bool isSavingWifi() const { return m_savingWifi; }
    bool isSavingLocation() const { return m_savingLocation; }

    // The Wi-Fi step's Save.
    void saveWifiStep();

private:
    enum class SavingFlag { wifi, location };

    void saveSetupSettings(const QJsonObject &settings, SavingFlag flag);
    void setSaving(SavingFlag flag, bool on);
    void fillWifiFromProfile();
    void redraw();

    ProviderContainer &m_container;
    Hooks m_hooks;
    bool m_savingWifi = false;
    bool m_savingLocation = false;
    bool m_wifiEdited = false;
    std::optional<QString> m_error;
    QMap<OnboardingStep, StoreSetupStepCard *> m_cards;
    AppTextField *m_wifiName = nullptr;
    AppTextField *m_wifiPassword = nullptr;
    AccentButton *m_wifiSave = nullptr;
    StoreLocationStep *m_locationStep = nullptr;
    QLabel *m_errorLabel = nullptr;
};

}  // namespace quoven
