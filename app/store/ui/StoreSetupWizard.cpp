/*
 * Runs a one-page store set-up with cards for Wi-Fi, location and network, each marked done from
 * the set-up status provider and not from what was clicked here. Wi-Fi and location values go
 * through saveSetupSettings into a detached coroutine, which stores them and invalidates the
 * profile provider; the watchers then refill the Wi-Fi fields and redraw the cards. The network
 * step is a panel made by a hook. Both saves share one error state, while each has its own saving
 * flag. The widgets are built once, and a language switch only sets their texts again, apart from
 * the network panel, which is replaced.
 */
#include "store/ui/StoreSetupWizard.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/StoreLog.h"
#include "store/StoreProfileProvider.h"
#include "store/StoreRepository.h"
#include "store/StoreSetupStatus.h"
#include "store/ui/StoreLocationStep.h"
#include "store/ui/StoreSetupStepCard.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Icons.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Handed to firstTooLongError for both the name and the password, in saveWifiStep and again in
// errorText; the two places must use the same limit, or a refused save could show no message.
constexpr int kWifiTextLimit = 255;

// Takes its arguments by value because they must outlive the suspension at co_await. The container
// is a raw pointer and has to stay alive until the flow ends, whereas the wizard may be destroyed
// in the meantime.
QCoro::Task<> saveSetupSettingsFlow(QPointer<StoreSetupWizard> wizard, ProviderContainer *container,
                                    QString storeId, QJsonObject settings, std::function<void(bool failed)> finish)
{
    bool error = false;
    try {
        // A failure arrives as an exception, which skips the invalidation below and leaves the
        // cached profile as it was. Both handlers turn it into a flag, so nothing thrown here
        // leaves the flow.
        co_await saveStoreSettings(container->read(storeRepositoryProvider), storeId, settings);
        // Done even if the wizard has closed during the save, so that other readers of the profile
        // also get the stored values.
        container->invalidate(storeProfileProvider);
    } catch (const std::exception &e) {
        qCDebug(lcStore).noquote() << "[onboarding] lưu cài đặt lỗi:" << e.what();
        error = true;
    } catch (...) {
        qCDebug(lcStore).noquote() << "[onboarding] lưu cài đặt lỗi: (không rõ)";
        error = true;
    }
    if (wizard)
        finish(error);
}

QLabel *wrappedLabel(const QString &text, double px, int weight, const QColor &colour, QWidget *parent)
{
    QLabel *label = plainLabel(text, px, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

StoreSetupWizard::StoreSetupWizard(ProviderContainer &container, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("storeSetupWizard"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto *centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(16, 16, 16, 32);
    auto *body = new QWidget(canvas);
    // The body holds 100 of 102 stretch parts until it reaches this cap. In a 1000px viewport the
    // margins leave 968px, the body stops at 640, and the two outer stretches share the other 328,
    // which centres it; on a narrow window the body takes nearly the whole width.
    body->setMaximumWidth(640);
    centring->addStretch(1);
    centring->addWidget(body, 100);
    centring->addStretch(1);
    scroll->setWidget(canvas);

    // Every text is set by retext(), now and after each language switch,
    // which leaves what is typed and where each step stands as they are.
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_title = wrappedLabel(QString(), 24, 800, palette::ink, body);
    column->addWidget(m_title);
    m_lead = wrappedLabel(QString(), 14, 400, palette::muted, body);
    column->addWidget(m_lead);
    AppNoticeBanner::Settings notice;
    notice.tone = AppNoticeTone::warning;
    notice.icon = AppIcon::location;
    m_notice = new AppNoticeBanner(notice, body);
    column->addWidget(m_notice);

    // 1. Wi-Fi
    auto *wifi = new QWidget;
    auto *wifiColumn = new QVBoxLayout(wifi);
    wifiColumn->setContentsMargins(0, 0, 0, 0);
    wifiColumn->setSpacing(10);
    AppTextField::Settings nameSettings;
    nameSettings.key = QStringLiteral("wifiName");
    nameSettings.container = &container;
    // Any edit stops later profile loads from refilling the two fields, and it clears the name's
    // own message, which no longer fits the text. The null check covers a call made before the
    // member below is assigned.
    nameSettings.onChanged = [this](const QString &) {
        m_wifiEdited = true;
        if (m_wifiName)
            m_wifiName->setErrorText(std::nullopt);
    };
    m_wifiName = new AppTextField(nameSettings, wifi);
    wifiColumn->addWidget(m_wifiName);
    AppTextField::Settings passwordSettings;
    passwordSettings.key = QStringLiteral("wifiPassword");
    passwordSettings.container = &container;
    passwordSettings.onChanged = [this](const QString &) { m_wifiEdited = true; };
    m_wifiPassword = new AppTextField(passwordSettings, wifi);
    wifiColumn->addWidget(m_wifiPassword);
    m_wifiSave = new AccentButton(QString(), [this] { saveWifiStep(); }, wifi);
    m_wifiSave->setObjectName(QStringLiteral("saveWifi"));
    wifiColumn->addWidget(m_wifiSave, 0, Qt::AlignLeft);
    // The content widget is created without a parent because the card adopts it. The titles stay
    // empty until putTexts fills them.
    m_cards.insert(OnboardingStep::wifi, new StoreSetupStepCard(1, QString(), QString(), wifi, body));

    // 2. Location
    m_locationStep = new StoreLocationStep(container, [this](double latitude, double longitude) {
        // Sends just the two coordinate keys, so a location save carries none of the Wi-Fi text
        // that may be typed but unsaved.
        saveSetupSettings(QJsonObject{{QStringLiteral("store_lat"), latitude}, {QStringLiteral("store_lng"), longitude}},
                          SavingFlag::location);
    });
    m_cards.insert(OnboardingStep::location, new StoreSetupStepCard(2, QString(), QString(), m_locationStep, body));

    // 3. Network: the panel of another area, in a holder so that a language
    // switch can put a new one in its place.
    m_networksHolder = new QWidget;
    auto *holder = new QVBoxLayout(m_networksHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_cards.insert(OnboardingStep::network, new StoreSetupStepCard(3, QString(), QString(), m_networksHolder, body));
    m_cards.value(OnboardingStep::wifi)->setObjectName(QStringLiteral("setupStepWifi"));
    m_cards.value(OnboardingStep::location)->setObjectName(QStringLiteral("setupStepLocation"));
    m_cards.value(OnboardingStep::network)->setObjectName(QStringLiteral("setupStepNetwork"));
    // The order is spelled out here so that the cards' place on the page does not depend on how
    // the map iterates.
    for (OnboardingStep step : {OnboardingStep::wifi, OnboardingStep::location, OnboardingStep::network})
        column->addWidget(m_cards.value(step));

    m_errorLabel = wrappedLabel(QString(), 14, 600, palette::errorText, body);
    m_errorLabel->setObjectName(QStringLiteral("setupError"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    m_help = wrappedLabel(QString(), 13, 400, palette::muted, body);
    m_help->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_help);
    m_support = new SecondaryButton(QString(), [this] {
        // Without a navigate hook the button does nothing.
        if (m_hooks.navigate)
            m_hooks.navigate(QStringLiteral("/support"));
    }, body);
    m_support->setObjectName(QStringLiteral("setupSupport"));
    column->addWidget(m_support, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Must come after all the widgets above exist: it writes to the labels, fields and cards
    // without null checks, and its closing redraw also needs the save button, the location step
    // and the error label. The watchers are registered later for the same reason.
    putTexts();
    placeNetworksPanel();
    watch(this, container, storeProfileProvider, [this](const AsyncValue<StoreProfile> &) { fillWifiFromProfile(); });
    watch(this, container, storeSetupStatusProvider, [this](const StoreSetupStatus &) { redraw(); });
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { retext(); });
}

// Sets the fixed texts in the current language, then redraws, because the save button's caption
// and the error line depend on both the language and the present state.
void StoreSetupWizard::putTexts()
{
    const AppLocalizations t = appTextsOf(m_container);
    m_title->setText(pickText(t, QStringLiteral("Thiết lập quán của bạn"), QStringLiteral("Set up your store")));
    m_lead->setText(pickText(
        t,
        QStringLiteral("Ba việc dưới đây quyết định chấm công và chống đơn ảo có chạy đúng hay không. Làm xong là vào app bình thường."),
        QStringLiteral("These three steps decide whether attendance and fake-order protection work at all. Once done, the app opens normally.")));
    m_notice->messageLabel()->setText(pickText(
        t,
        QStringLiteral("Bạn phải ĐANG Ở QUÁN và đang dùng mạng của quán khi làm ba bước này. Làm ở nhà sẽ ghim nhầm vị trí và nhầm đường mạng."),
        QStringLiteral("You must be AT THE STORE and on the store network while doing these three steps. Doing it from home pins the wrong location and the wrong network.")));
    m_wifiName->setLabel(pickText(t, QStringLiteral("Tên Wi-Fi"), QStringLiteral("Wi-Fi name")));
    m_wifiPassword->setLabel(pickText(t, QStringLiteral("Mật khẩu Wi-Fi"), QStringLiteral("Wi-Fi password")));
    m_cards.value(OnboardingStep::wifi)->setTexts(
        pickText(t, QStringLiteral("Wi-Fi của quán"), QStringLiteral("Store Wi-Fi")),
        pickText(t, QStringLiteral("Khách bị chặn vì chưa nối mạng quán sẽ thấy đúng tên và mật khẩu này để tự kết nối."),
                 QStringLiteral("Customers blocked for not being on the store network see exactly this name and password so they can connect.")));
    m_cards.value(OnboardingStep::location)->setTexts(
        pickText(t, QStringLiteral("Vị trí quán"), QStringLiteral("Store location")),
        pickText(t,
                 QStringLiteral("Dùng để xác minh nhân viên có thật sự ở quán khi vào ca. Thiếu nó thì mọi ca đều bị gắn cờ “không xác minh được vị trí”."),
                 QStringLiteral("Used to verify staff are really at the store when clocking in. Without it every shift is flagged \"location not verified\".")));
    m_cards.value(OnboardingStep::network)->setTexts(
        pickText(t, QStringLiteral("Xác nhận mạng của quán"), QStringLiteral("Confirm the store network")),
        pickText(t,
                 QStringLiteral("Bấm xác nhận khi đang dùng mạng quán. Đây là thứ chặn người lạ chụp ảnh mã QR trên bàn rồi ngồi nhà đặt đơn ảo."),
                 QStringLiteral("Confirm while on the store network. This is what stops someone photographing a table QR and placing fake orders from home.")));
    m_help->setText(pickText(t,
                             QStringLiteral("Không xác nhận được mạng quán? Nhắn cho đội hỗ trợ, chúng tôi ghim giúp bạn."),
                             QStringLiteral("Can't confirm the shop network? Message the support team and we'll pin it for you.")));
    m_support->setText(pickText(t, QStringLiteral("Hỗ trợ"), QStringLiteral("Support")));
    redraw();
}

// The old panel is destroyed at once and not through the event loop, so this must not be called
// from one of the panel's own handlers.
void StoreSetupWizard::placeNetworksPanel()
{
    if (m_networks) {
        m_networksHolder->layout()->removeWidget(m_networks);
        delete m_networks.data();
    }
    // An unset hook, or one that returns null, leaves the holder empty while the card itself
    // stays. Adding the panel to the holder's layout makes the holder its parent.
    m_networks = m_hooks.networksPanel ? m_hooks.networksPanel(m_container) : nullptr;
    if (m_networks)
        m_networksHolder->layout()->addWidget(m_networks);
}

void StoreSetupWizard::retext()
{
    putTexts();
    m_locationStep->retext();
    // The networks panel keeps nothing typed: a new one comes in the new
    // language.
    placeNetworksPanel();
    // A field's own message would stay in the old language; Save checks
    // again.
    m_wifiName->setErrorText(std::nullopt);
}

// Builds the message on each call instead of storing it, so it follows a language switch; only the
// kind of error is kept in m_error.
std::optional<QString> StoreSetupWizard::errorText() const
{
    const AppLocalizations t = appTextsOf(m_container);
    switch (m_error) {
    case SetupError::none: return std::nullopt;
    case SetupError::failed: return pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    case SetupError::tooLong:
        // Checks the fields as they are now, not as they were when Save was pressed. Once the text
        // has been shortened, the next redraw finds nothing to report and hides the line.
        return firstTooLongError(t, {{m_wifiName->text(), kWifiTextLimit}, {m_wifiPassword->text(), kWifiTextLimit}});
    }
    return std::nullopt;
}

// Runs when the profile changes, and may run before one has loaded; the fields then stay as they
// are until a value arrives.
void StoreSetupWizard::fillWifiFromProfile()
{
    // The saved Wi-Fi shows in the fields so that Save never sends blanks
    // over it; what the owner has typed is not overwritten.
    if (m_wifiEdited)
        return;
    const AsyncValue<StoreProfile> profile = m_container.read(storeProfileProvider);
    if (!profile.value)
        return;
    m_wifiName->setText(profile.value->wifiName);
    m_wifiPassword->setText(profile.value->wifiPassword);
    // Filling the fields is not an edit by the owner. If setText reports through onChanged, the
    // flag would be set by now and would block the next profile from showing.
    m_wifiEdited = false;
}

// Validates before anything is sent: a length problem goes to the shared error line, an empty name
// to the name field itself. An empty password is accepted, as for an open network.
void StoreSetupWizard::saveWifiStep()
{
    if (m_savingWifi)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    const QString name = m_wifiName->text();
    const QString password = m_wifiPassword->text();
    // The check gets the text as typed, before trimming, the same text that errorText checks when
    // it builds the message.
    if (firstTooLongError(t, {{name, kWifiTextLimit}, {password, kWifiTextLimit}})) {
        m_error = SetupError::tooLong;
        redraw();
        return;
    }
    // A name of spaces only counts as empty, since the trimmed form is what gets saved: "  Cafe  "
    // is stored as "Cafe".
    if (name.trimmed().isEmpty()) {
        // An empty name would clear the saved one and open the step again.
        m_wifiName->setErrorText(pickText(t, QStringLiteral("Hãy nhập tên Wi-Fi của quán."),
                                          QStringLiteral("Enter the store's Wi-Fi name.")));
        return;
    }
    m_wifiName->setErrorText(std::nullopt);
    saveSetupSettings(QJsonObject{{QStringLiteral("wifi_name"), name.trimmed()},
                                  {QStringLiteral("wifi_password"), password.trimmed()}},
                      SavingFlag::wifi);
}

// Raises the flag and drops any earlier error before the work starts, so the redraw shows the
// saving state at once. Since the error is shared, starting one save also clears the message left
// by the other.
void StoreSetupWizard::saveSetupSettings(const QJsonObject &settings, SavingFlag flag)
{
    setSaving(flag, true);
    m_error = SetupError::none;
    redraw();
    QPointer<StoreSetupWizard> self(this);
    ProviderContainer *container = &m_container;
    // Read once at the start, so the save goes to the store that was current when it began, even
    // if the current store changes while it runs.
    const QString storeId = m_container.read(currentStoreIdProvider);
    // Lowers the same flag on success and on failure; otherwise a failed Wi-Fi save would leave
    // its button disabled. Success needs no message, as the cards follow the set-up status.
    const auto finish = [self, flag](bool failed) {
        if (!self)
            return;
        if (failed)
            self->m_error = SetupError::failed;
        self->setSaving(flag, false);
        self->redraw();
    };
    // The lambda only starts the flow and returns its task. It captures copies, because the
    // settings reference may be gone after this method returns.
    runDetached([self, container, storeId, settings, finish]() {
        return saveSetupSettingsFlow(self, container, storeId, settings, finish);
    }, QStringLiteral("[onboarding] lưu cài đặt"));
}

// Every flag other than wifi counts as location, so a new kind of save needs its own branch here.
void StoreSetupWizard::setSaving(SavingFlag flag, bool on)
{
    if (flag == SavingFlag::wifi)
        m_savingWifi = on;
    else
        m_savingLocation = on;
}

// Derives everything that varies from the providers and members, so it can be called at any time
// after construction and as often as needed.
void StoreSetupWizard::redraw()
{
    const AppLocalizations t = appTextsOf(m_container);
    const StoreSetupStatus status = m_container.read(storeSetupStatusProvider);
    // A step is done when it is missing from openSteps. If that holds only the network step, cards
    // 1 and 2 show the check and card 3 its number; a step that opens again goes back to its
    // number.
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        it.value()->setDone(!status.openSteps.contains(it.key()));
    m_wifiSave->setText(m_savingWifi ? pickText(t, QStringLiteral("Đang lưu…"), QStringLiteral("Saving…"))
                                     : pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")));
    m_wifiSave->setEnabled(!m_savingWifi);
    m_locationStep->setSaving(m_savingLocation);
    const std::optional<QString> error = errorText();
    m_errorLabel->setVisible(error.has_value());
    m_errorLabel->setText(error.value_or(QString()));
}

}  // namespace quoven
