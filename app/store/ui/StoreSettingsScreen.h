#pragma once

#include "store/StoreProfile.h"
#include "store/StoreSettingsForm.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quoven {

class AppComboBox;
class AppTextField;
class LabeledSwitch;
class PrimaryButton;
class ProgressRing;
class ProviderContainer;
class SecondaryButton;
class StoreImageField;
class StoreMonogramAvatar;

// The parts of the settings page, in their order: the tabs of the medium
// layout (all but positions) and the rows of the narrow one.
enum class StoreSettingsSection { store, payment, shipping, attendance, positions };

// By the width the page has: narrow under 600, medium under 780, else wide.
enum class StoreSettingsLayout { narrow, medium, wide };
StoreSettingsLayout storeSettingsLayoutFor(int width);

// What the shell hands the settings page from other areas, and the cards of
// later features. A card factory builds its card once per language; an unset
// one leaves its place empty.
struct StoreSettingsHooks
{
    using CardFactory = std::function<QWidget *(ProviderContainer &, QWidget *parent)>;

    // The strip over the wide layout that switches between the store pages.
    CardFactory pageHeader;
    // The shop networks panel: wide second column, last; the attendance
    // section, after the attendance card.
    CardFactory networksPanel;
    // The guest Wi-Fi join code for the typed name and password.
    std::function<void(QWidget *context, const QString &ssid, const QString &password)> openWifiQr;
    // One position's default permissions.
    std::function<void(QWidget *context, const QString &positionId, const QString &name)> openPositionPermissions;
    // The signed-in user's personal profile (the narrow list's last row).
    std::function<void(QWidget *context)> openPersonalProfile;
    // Runs after every successful save, for lists that show a setting the
    // save may have changed elsewhere (the Zalo message settings show the
    // pickup mode).
    std::function<void(ProviderContainer &)> afterSave;

    // The payment gateway: wide first column, after the fees card; the
    // "Thanh toán" section, after the fees card.
    CardFactory paymentGatewayCard;
    // Zalo message settings: wide second column, after the delivery card;
    // the delivery section, after the delivery card.
    CardFactory znsSettingsCard;
    // Zalo message wallet: wide second column, after the Zalo settings; the
    // delivery section, after the Zalo settings.
    CardFactory znsWalletCard;
    // Zalo message usage: wide foot, after the save button; the delivery
    // section, last.
    CardFactory znsUsageCard;
    // Store deletion: wide foot, last; the store section, last.
    CardFactory deleteStoreCard;
};

// The store settings form over one loaded profile: the fields are filled
// once, when it opens; a later profile only becomes what they are compared
// with. An edit re-checks the save button and changes nothing else; the
// cards are built once per language and moved, not rebuilt, between the
// three layouts.
class StoreSettingsScreen final : public QWidget
{
    Q_OBJECT
public:
    StoreSettingsScreen(ProviderContainer &container, StoreSettingsHooks hooks, const StoreProfile &loaded,
                        QWidget *parent = nullptr);
    ~StoreSettingsScreen() override;

    void setLoadedProfile(const StoreProfile &profile);
    const StoreProfile &loadedProfile() const { return m_loaded; }
    const StoreSettingsValues &values() const { return m_values; }

    bool isSaving() const { return m_saving; }
    bool isLocating() const { return m_locating; }
    bool isLogoUploading() const { return m_logoUploading; }
    bool isAdvancedOpen() const { return m_advancedOpen; }
    bool canSave() const;

    StoreSettingsLayout layoutMode() const { return m_layout; }
    StoreSettingsSection tab() const { return m_tab; }
    std::optional<StoreSettingsSection> openSection() const { return m_openSection; }
    void selectTab(StoreSettingsSection section);
    void setOpenSection(std::optional<StoreSettingsSection> section);
    void setAdvancedOpen(bool open);

    // "Lưu thay đổi".
    void save();
    // "Dùng vị trí hiện tại".
    void fillStoreCoordinatesFromDevice();
    // "Mã QR WiFi".
    void openWifiQr();

    PrimaryButton *saveButton() const { return m_saveButton; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // A placed card by its object name (tests and the benchmark).
    QWidget *card(const QString &name) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend QCoro::Task<> saveStoreSettingsFormFlow(QPointer<StoreSettingsScreen> screen, ProviderContainer *container);
    friend QCoro::Task<> fillStoreCoordinatesFlow(QPointer<StoreSettingsScreen> screen, ProviderContainer *container);

    // Set on a field that shows a refusal of the last save, until edited.
    static constexpr const char *storeFieldRefusedProperty = "storeSettingsRefused";

    enum class Card {
        header, storeInfo, wifi, fees, paymentGateway, attendance, delivery, znsSettings, znsWallet, networks,
        znsUsage, deleteStore, positions
    };

    // Cards (storeinfo … attendance, and the factories' cards), built from
    // the form's values in the active language.
    void buildCards();
    // The logo field, made once: a language switch moves it into the new
    // store card.
    void buildLogoField(QWidget *card);
    QWidget *buildStoreInfoCard();
    QWidget *buildWifiCard();
    QWidget *buildFeesCard();
    QWidget *buildDeliveryCard();
    QWidget *buildAttendanceCard();
    void dropCards();
    QWidget *cardOf(Card card);
    void retext();

    // Places the cards for the layout, tab and open section.
    void arrange();
    void arrangeWide(QVBoxLayout *column);
    void arrangeMedium(QVBoxLayout *column);
    void arrangeNarrow(QVBoxLayout *column);
    void placeSection(StoreSettingsSection section, QVBoxLayout *column);
    void putSaveButtonUnder(Card card);

    void refreshSaveButton(bool force = false);
    void refreshDelivery();
    void refreshLocationButton();
    void refreshWarning();
    void setSaving(bool saving);
    void setLocating(bool locating);
    void showRefusals(const QList<StoreNumberRefusal> &refusals);
    AppTextField *numberField(StoreNumberField field) const;
    AppTextField *textField(QWidget *parent, const QString &key, const QString &label, QString StoreSettingsValues::*member,
                            int maxChars = 0, bool amount = false);

    ProviderContainer &m_container;
    StoreSettingsHooks m_hooks;
    StoreProfile m_loaded;
    StoreSettingsValues m_values;
    StoreSettingsValues m_loadedShown;  // the loaded profile as the fields would show it
    bool m_saveEnabled = false;
    bool m_saving = false;
    bool m_locating = false;
    bool m_logoUploading = false;
    bool m_advancedOpen = false;
    StoreSettingsSection m_tab = StoreSettingsSection::store;
    std::optional<StoreSettingsSection> m_openSection;
    StoreSettingsLayout m_layout = StoreSettingsLayout::wide;
    bool m_arranged = false;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QWidget *m_stash = nullptr;          // hidden holder of the cards not placed
    QPointer<QWidget> m_scaffold;        // the layout's own frame (columns, tabs, list)
    QHash<int, QPointer<QWidget>> m_cards;
    QHash<int, QVBoxLayout *> m_feet;    // where each form card takes the save button
    PrimaryButton *m_saveButton = nullptr;
    ProgressRing *m_saveRing = nullptr;

    AppTextField *m_name = nullptr;
    AppTextField *m_address = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_wifiName = nullptr;
    AppTextField *m_wifiPassword = nullptr;
    AppTextField *m_serviceFee = nullptr;
    AppTextField *m_tax = nullptr;
    AppTextField *m_radius = nullptr;
    AppTextField *m_latitude = nullptr;
    AppTextField *m_longitude = nullptr;
    AppTextField *m_freeRadius = nullptr;
    AppTextField *m_flatFee = nullptr;
    AppTextField *m_baseFee = nullptr;
    AppTextField *m_perKmFee = nullptr;
    AppTextField *m_maxDistance = nullptr;
    AppTextField *m_surchargeFee = nullptr;
    StoreImageField *m_logo = nullptr;
    QPointer<StoreMonogramAvatar> m_monogram;
    LabeledSwitch *m_acceptingSwitch = nullptr;
    LabeledSwitch *m_shippingSwitch = nullptr;
    LabeledSwitch *m_surchargeSwitch = nullptr;
    AppComboBox *m_pickup = nullptr;
    AppComboBox *m_feeMode = nullptr;
    QWidget *m_deliveryOnBox = nullptr;
    QWidget *m_surchargeBox = nullptr;
    QWidget *m_advancedBox = nullptr;
    QWidget *m_perKmBox = nullptr;
    SecondaryButton *m_advancedButton = nullptr;
    SecondaryButton *m_locationButton = nullptr;
    ProgressRing *m_locationRing = nullptr;
    QLabel *m_coordinatesWarning = nullptr;
};

}  // namespace quoven
