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
class AppNoticeBanner;
class AppTextField;
class SecondaryButton;
class ProviderContainer;
class StoreLocationStep;
class StoreSetupStepCard;

// The store's first set-up, shown in place of the pages while the owner's
// store lacks its guest Wi-Fi, its coordinates or a confirmed network. Each
// step saves straight to the server; a step closes only when the reloaded
// server data shows it done. A language switch re-texts it where it stands:
// what is typed, the steps' states and any error stay.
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

    std::optional<QString> errorText() const;
    bool isSavingWifi() const { return m_savingWifi; }
    bool isSavingLocation() const { return m_savingLocation; }

    // The Wi-Fi step's Save.
    void saveWifiStep();

private:
    enum class SavingFlag { wifi, location };
    enum class SetupError { none, failed, tooLong };

    void saveSetupSettings(const QJsonObject &settings, SavingFlag flag);
    void setSaving(SavingFlag flag, bool on);
    void fillWifiFromProfile();
    void redraw();
    void putTexts();
    void placeNetworksPanel();
    void retext();

    ProviderContainer &m_container;
    Hooks m_hooks;
    bool m_savingWifi = false;
    bool m_savingLocation = false;
    bool m_wifiEdited = false;
    SetupError m_error = SetupError::none;
    QMap<OnboardingStep, StoreSetupStepCard *> m_cards;
    AppTextField *m_wifiName = nullptr;
    AppTextField *m_wifiPassword = nullptr;
    AccentButton *m_wifiSave = nullptr;
    StoreLocationStep *m_locationStep = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_lead = nullptr;
    AppNoticeBanner *m_notice = nullptr;
    QLabel *m_help = nullptr;
    SecondaryButton *m_support = nullptr;
    QWidget *m_networksHolder = nullptr;
    QPointer<QWidget> m_networks;
};

}  // namespace quoven
