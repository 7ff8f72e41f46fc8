/*
 * Lays out the store settings form for three width ranges and runs its two background jobs, saving
 * and reading the device's position. Cards outlive the layouts: arrange() parks them and the Save
 * button in a hidden stash, deletes the old frame, and builds a new one from the same widgets.
 * What is typed lives in m_values and is compared with m_loadedShown to decide whether Save is on.
 * Both jobs are detached coroutines that hold the screen through a QPointer, so they have to test
 * it again after each wait.
 */
#include "store/ui/StoreSettingsScreen.h"

#include "core/errors/ErrorMessages.h"
#include "core/errors/StoreLocationException.h"
#include "core/net/HttpFailure.h"
#include "core/net/OrderedJson.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/DeviceLocation.h"
#include "store/StoreLog.h"
#include "store/StoreProfileProvider.h"
#include "store/StoreRepository.h"
#include "store/ui/SettingsMenuRow.h"
#include "store/ui/StorePositionsList.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/ErrorInfoBar.h"
#include "ui/FieldFrame.h"
#include "ui/PageRefresh.h"
#include "ui/ProgressRing.h"
#include "ui/StoreImageField.h"
#include "ui/router/PageRetext.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int kColumnGap = 24;
constexpr int kSectionGap = 16;

// The switch has no default, so a compiler can warn when a new section lacks a title. The empty
// string after it only serves a value outside the enum.
QString sectionTitle(StoreSettingsSection section, const AppLocalizations &t)
{
    switch (section) {
    case StoreSettingsSection::store:
        return pickText(t, QStringLiteral("Thông tin quán"), QStringLiteral("Store info"));
    case StoreSettingsSection::payment:
        return pickText(t, QStringLiteral("Thanh toán"), QStringLiteral("Payments"));
    case StoreSettingsSection::shipping:
        return pickText(t, QStringLiteral("Giao hàng & phí ship"), QStringLiteral("Delivery & shipping fees"));
    case StoreSettingsSection::attendance:
        return pickText(t, QStringLiteral("Chấm công & mạng quán"), QStringLiteral("Attendance & store network"));
    case StoreSettingsSection::positions:
        return pickText(t, QStringLiteral("Quyền theo vị trí"), QStringLiteral("Position permissions"));
    }
    return {};
}

// The pills need shorter words for two sections; the others fall back to the full title, so a new
// section gets a usable tab text without a change here.
QString tabTitle(StoreSettingsSection section, const AppLocalizations &t)
{
    switch (section) {
    case StoreSettingsSection::shipping:
        return pickText(t, QStringLiteral("Giao hàng"), QStringLiteral("Delivery"));
    case StoreSettingsSection::attendance:
        return pickText(t, QStringLiteral("Chấm công"), QStringLiteral("Attendance"));
    default:
        return sectionTitle(section, t);
    }
}

// These keys do not depend on the language. They end up in object names such as "section-payment"
// and "tab-payment", so changing one breaks lookups by that name.
QString sectionKey(StoreSettingsSection section)
{
    switch (section) {
    case StoreSettingsSection::store: return QStringLiteral("store");
    case StoreSettingsSection::payment: return QStringLiteral("payment");
    case StoreSettingsSection::shipping: return QStringLiteral("shipping");
    case StoreSettingsSection::attendance: return QStringLiteral("attendance");
    case StoreSettingsSection::positions: return QStringLiteral("positions");
    }
    return {};
}

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet and will delete this one. The margins are zeroed because the style would otherwise
// add its own.
QVBoxLayout *column(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// Each bound belongs to the wider range: 599 is narrow, 600 and 779 are medium, 780 is wide.
StoreSettingsLayout storeSettingsLayoutFor(int width)
{
    if (width < 600)
        return StoreSettingsLayout::narrow;
    if (width < 780)
        return StoreSettingsLayout::medium;
    return StoreSettingsLayout::wide;
}

// The save of the form: the length check, the number check, the PATCH, and
// its outcome, shown only while the form is still on screen.
QCoro::Task<> saveStoreSettingsFormFlow(QPointer<StoreSettingsScreen> screen, ProviderContainer *container)
{
    // The flow guards itself against a second run, since save() can be called without going
    // through the button.
    if (!screen || screen->m_saving)
        co_return;
    // The container may be destroyed while the request runs, and a raw pointer cannot tell; this
    // token can.
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    // A text that is too long ends the save here with a dialog, before the numbers are checked and
    // before the form enters its saving state.
    if (const std::optional<QString> tooLong = storeSettingsTooLong(texts, screen->m_values)) {
        co_await showResultDialog(screen, texts, false, *tooLong);
        co_return;
    }
    // The body is built from the typed values together with the last loaded profile. Refused
    // numbers are marked on their fields, and nothing is sent.
    const StoreSettingsBuild build = buildStoreSettingsBody(texts, screen->m_values, screen->m_loaded);
    if (!build.refusals.isEmpty()) {
        screen->showRefusals(build.refusals);
        co_return;
    }
    // Written in the form's key order, which a QJsonObject would sort.
    RequestBody body = RequestBody::bytes(orderedJsonObjectText(build.body), QByteArrayLiteral("application/json"));
    screen->setSaving(true);
    // The shared pointer keeps the repository alive for the whole request, even if the container
    // lets go of it.
    const std::shared_ptr<StoreRepository> repository = container->read(storeRepositoryProvider);
    const QString storeId = container->read(currentStoreIdProvider);
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and the failure path below waits on a dialog.
    std::exception_ptr failure;
    try {
        co_await saveStoreSettings(repository, storeId, body);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the container neither the provider nor the hook below can be reached, so this test
    // comes before both.
    if (alive.expired())
        co_return;
    if (!failure) {
        // The profile is reloaded even when the form has been closed meanwhile, because the store
        // was changed all the same. The hook, in contrast, lives in the screen and runs only while
        // that exists.
        container->invalidate(storeProfileProvider);
        if (screen && screen->m_hooks.afterSave)
            screen->m_hooks.afterSave(*container);
    }
    if (!screen)
        co_return;
    // Saving ends before the dialog, so that its "Try again" can start the
    // next save at once.
    screen->setSaving(false);
    if (!failure) {
        co_await showSuccessDialog(screen, texts);
        co_return;
    }
    // Stays empty unless the server answers 400 and a message can be drawn from its reply. That
    // decides the dialog: a 500 or a lost connection leaves it empty and offers a retry, while a
    // 400 with a message offers none, since sending the same values again would be refused again.
    std::optional<QString> message;
    // Rethrowing lets the handlers sort the failure by type. None of them waits on anything, so
    // they stay legal in a coroutine.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        qCDebug(lcStore).noquote() << "[store] lưu cài đặt lỗi:" << http.what();
        // A value the server refuses is marked on its field, in the
        // screen's language, instead of the server's field text.
        if (http.status == 400) {
            // A refusal that can be tied to a number field ends the flow without a dialog; the
            // mark on the field tells the user enough.
            if (const std::optional<StoreNumberRefusal> refused = storeSettingsServerRefusal(texts, http.json)) {
                screen->showRefusals({*refused});
                co_return;
            }
        }
        if (http.status == 400)
            message = serviceErrorMessage(http.json, texts);
    } catch (const std::exception &e) {
        qCDebug(lcStore).noquote() << "[store] lưu cài đặt lỗi:" << e.what();
    } catch (...) {
        qCDebug(lcStore).noquote() << "[store] lưu cài đặt lỗi: (không rõ)";
    }
    std::function<void()> retry;
    if (!message) {
        retry = [screen] {
            if (screen)
                screen->save();
        };
    }
    co_await showResultDialog(screen, texts, false, message, retry);
}

// "Use current location": the PC's position into the two coordinate fields,
// six decimals each; nothing is saved.
QCoro::Task<> fillStoreCoordinatesFlow(QPointer<StoreSettingsScreen> screen, ProviderContainer *container)
{
    // One reading at a time: a second press while the first is still running does nothing.
    if (!screen || screen->m_locating)
        co_return;
    screen->setLocating(true);
    std::optional<DevicePosition> position;
    std::optional<StoreLocationError> error;
    std::exception_ptr other;
    try {
        position = co_await readDeviceLocation(*container);
    } catch (const StoreLocationException &e) {
        error = e.error();
    } catch (...) {
        // Any other exception is kept until the form has left its locating state, then rethrown at
        // the end for the detached runner. Rethrowing it here would leave the button busy.
        other = std::current_exception();
    }
    // The form may have been closed during the reading; then the position or the known error is
    // dropped quietly.
    if (screen) {
        screen->setLocating(false);
        if (position) {
            // Fixed notation avoids an exponent for tiny values and pads short ones: 10.5 becomes
            // "10.500000".
            screen->m_latitude->setText(QString::number(position->latitude, 'f', 6));
            screen->m_longitude->setText(QString::number(position->longitude, 'f', 6));
        } else if (error) {
            const AppLocalizations t = appTextsOf(*container);
            QString message;
            switch (*error) {
            case StoreLocationError::serviceOff:
                message = pickText(t, QStringLiteral("Hãy bật dịch vụ vị trí (GPS) để dùng tính năng này."),
                                   QStringLiteral("Turn on location services to use this."));
                break;
            case StoreLocationError::denied:
                message = pickText(t, QStringLiteral("Bị từ chối quyền vị trí. Vui lòng nhập toạ độ thủ công."),
                                   QStringLiteral("Location permission denied. Enter coordinates manually instead."));
                break;
            case StoreLocationError::failed:
                message = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
                break;
            }
            showErrorInfoBar(screen, message);
        }
    }
    if (other)
        std::rethrow_exception(other);
}

// m_loadedShown is copied from m_values, so both start equal and the form opens with nothing to
// save. Members are initialised in the order of their declaration, so m_values has to be declared
// before m_loadedShown and after nothing it needs.
StoreSettingsScreen::StoreSettingsScreen(ProviderContainer &container, StoreSettingsHooks hooks,
                                         const StoreProfile &loaded, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_hooks(std::move(hooks))
    , m_loaded(loaded)
    , m_values(StoreSettingsValues::fromProfile(loaded))
    , m_loadedShown(m_values)
{
    setObjectName(QStringLiteral("storeSettingsScreen"));
    // A language switch re-texts the cards in place and keeps what was typed.
    markPageRetextsItself(this);
    // The stash is the parking place for cards that the current layout does not show. It stays
    // hidden, so whatever is parked in it is hidden too, and as a child of the screen it deletes
    // what is left in it.
    m_stash = new QWidget(this);
    m_stash->hide();

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("storeSettingsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("storeSettingsBody"));
    m_bodyColumn = column(m_body, 0);
    m_bodyColumn->setContentsMargins(16, 16, 16, 32);
    m_scroll->setWidget(m_body);

    ProviderContainer *c = &container;
    // Pulling to refresh only marks the profile as stale and ends at once. The new profile comes
    // back through the page's watch and setLoadedProfile.
    auto *refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            c->invalidate(storeProfileProvider);
            co_return;
        },
        m_scroll, this);
    auto *outer = column(this, 0);
    outer->addWidget(refresh);

    // The cards have to exist before arrange(), which uses m_saveButton without a null check.
    buildCards();
    // The width before the first real layout is only a default; resizeEvent corrects the choice
    // when the true width falls in another range.
    m_layout = storeSettingsLayoutFor(width());
    arrange();
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { retext(); });
}

StoreSettingsScreen::~StoreSettingsScreen() = default;

// Only the basis of comparison moves; m_values is left alone, so edits survive a reload. After a
// successful save the reloaded profile matches what was typed, and that is what turns Save off
// again.
void StoreSettingsScreen::setLoadedProfile(const StoreProfile &profile)
{
    m_loaded = profile;
    m_loadedShown = StoreSettingsValues::fromProfile(profile);
    refreshWarning();
    refreshSaveButton();
}

// Three things must hold: no save is running, no logo upload is under way, and the typed values
// differ from the loaded ones. A change to any of them needs a refreshSaveButton() call to reach
// the button.
bool StoreSettingsScreen::canSave() const
{
    return !m_saving && !m_logoUploading && hasUnsavedStoreSettings(m_values, m_loadedShown);
}

// Positions is turned away because the medium layout has no pill for it. In the other layouts the
// choice is only remembered, and it is used once the width becomes medium.
void StoreSettingsScreen::selectTab(StoreSettingsSection section)
{
    if (section == StoreSettingsSection::positions || m_tab == section)
        return;
    m_tab = section;
    if (m_layout == StoreSettingsLayout::medium)
        arrange();
}

// The open section is kept across widths: open Payments at 500, widen to 900 and return to 500,
// and Payments is open again. An empty value means the menu. Only a real change in the narrow
// layout rebuilds it and scrolls to the top.
void StoreSettingsScreen::setOpenSection(std::optional<StoreSettingsSection> section)
{
    if (m_openSection == section)
        return;
    m_openSection = section;
    if (m_layout == StoreSettingsLayout::narrow) {
        arrange();
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

void StoreSettingsScreen::setAdvancedOpen(bool open)
{
    m_advancedOpen = open;
    refreshDelivery();
}

// The lambda merely calls the flow, which takes its arguments by value, so the coroutine frame
// keeps its own QPointer and does not depend on the lambda living on.
void StoreSettingsScreen::save()
{
    const QPointer<StoreSettingsScreen> self(this);
    ProviderContainer *c = &m_container;
    runDetached([self, c]() { return saveStoreSettingsFormFlow(self, c); }, QStringLiteral("[store] lưu cài đặt"));
}

void StoreSettingsScreen::fillStoreCoordinatesFromDevice()
{
    const QPointer<StoreSettingsScreen> self(this);
    ProviderContainer *c = &m_container;
    runDetached([self, c]() { return fillStoreCoordinatesFlow(self, c); }, QStringLiteral("[store] đọc vị trí"));
}

// Works from what is typed, saved or not. The name is trimmed, so one made of spaces counts as
// empty, while the password is passed as typed because spaces in it may matter.
void StoreSettingsScreen::openWifiQr()
{
    const AppLocalizations t = appTextsOf(m_container);
    const QString ssid = m_values.wifiName.trimmed();
    if (ssid.isEmpty()) {
        showErrorInfoBar(this, pickText(t, QStringLiteral("Vui lòng nhập tên WiFi trước"),
                                        QStringLiteral("Enter the WiFi name first")));
        return;
    }
    if (m_hooks.openWifiQr)
        m_hooks.openWifiQr(this, ssid, m_values.wifiPassword);
}

// Finds a card by its object name. The positions list is created on demand, so it cannot be found
// before cardOf() has been asked for it.
QWidget *StoreSettingsScreen::card(const QString &name) const
{
    for (const QPointer<QWidget> &card : m_cards) {
        if (card && card->objectName() == name)
            return card;
    }
    return nullptr;
}

// Rebuilds only when the width crosses into another range: 900 to 800 stays wide and changes
// nothing, while 800 to 700 becomes medium.
void StoreSettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const StoreSettingsLayout layout = storeSettingsLayoutFor(event->size().width());
    if (layout != m_layout || !m_arranged) {
        m_layout = layout;
        arrange();
    }
}

// The order matters: dropCards() clears m_saveButton, and arrange() needs a button again, so
// buildCards() runs between them. The scroll position is read first because the rebuild can move
// it.
void StoreSettingsScreen::retext()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    dropCards();
    buildCards();
    arrange();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Returns null for a card this form does not have, and callers skip it. Asking for positions
// creates the list, so a call with that value is not a mere lookup.
QWidget *StoreSettingsScreen::cardOf(Card card)
{
    if (card == Card::positions && !m_cards.value(int(card))) {
        // Only the narrow layout lists positions: they load when first asked for.
        auto *list = new StorePositionsList(m_container, m_hooks.openPositionPermissions, m_stash);
        m_cards.insert(int(card), list);
    }
    return m_cards.value(int(card));
}

void StoreSettingsScreen::dropCards()
{
    // The layout frame goes first, so no card is deleted with it.
    for (const QPointer<QWidget> &card : std::as_const(m_cards)) {
        if (card)
            card->setParent(m_stash);
    }
    // The button may sit inside a card or directly in the frame; moving it out keeps it from being
    // deleted along with either, which would leave m_saveButton dangling for the delete below.
    if (m_saveButton)
        m_saveButton->setParent(m_stash);
    // The logo field lives on into the new store card: an upload it runs
    // ends there, and Save stays off until it does.
    if (m_logo)
        m_logo->setParent(m_stash);
    delete m_scaffold;
    // A card that re-texts itself stays, with what was typed into it.
    QHash<int, QPointer<QWidget>> kept;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        if (it.value() && pageRetextsItself(it.value()))
            kept.insert(it.key(), it.value());
        else
            delete it.value().data();
    }
    m_cards = kept;
    // The feet are layouts inside the cards, so pointers to those of deleted cards must not stay
    // behind.
    m_feet.clear();
    delete m_saveButton;
    m_saveButton = nullptr;
    // setSaving() tests only the button before it uses the ring, so the two pointers have to be
    // cleared and set together.
    m_saveRing = nullptr;
}

// Adding the button to the foot also moves it out of the stash. For a card without a foot it stays
// parked and hidden.
void StoreSettingsScreen::putSaveButtonUnder(Card card)
{
    QVBoxLayout *foot = m_feet.value(int(card));
    if (!foot)
        return;
    foot->addWidget(m_saveButton, 0, Qt::AlignLeft);
    m_saveButton->show();
}

// Can be run any number of times, as it starts by taking back everything the last layout placed.
// Deleting a widget deletes its children, so a card left in the old frame would be lost with its
// contents.
void StoreSettingsScreen::arrange()
{
    m_arranged = true;
    // Every card back to the stash; then the old frame can go.
    for (const QPointer<QWidget> &card : std::as_const(m_cards)) {
        if (card) {
            card->hide();
            card->setParent(m_stash);
        }
    }
    // The button is parked as well, because not every view places it: the narrow menu and the
    // positions section show none.
    m_saveButton->hide();
    m_saveButton->setParent(m_stash);
    delete m_scaffold;

    auto *scaffold = new QWidget(m_body);
    scaffold->setObjectName(QStringLiteral("storeSettingsLayout"));
    m_scaffold = scaffold;
    QVBoxLayout *content = column(scaffold, 0);
    switch (m_layout) {
    case StoreSettingsLayout::wide:
        arrangeWide(content);
        break;
    case StoreSettingsLayout::medium:
        arrangeMedium(content);
        break;
    case StoreSettingsLayout::narrow:
        arrangeNarrow(content);
        break;
    }
    content->addStretch(1);
    m_bodyColumn->addWidget(scaffold);
    scaffold->show();
}

void StoreSettingsScreen::arrangeWide(QVBoxLayout *content)
{
    // The parent of the layout is the frame made by arrange(), so widgets created on it disappear
    // with the next rebuild.
    QWidget *scaffold = content->parentWidget();
    if (QWidget *header = cardOf(Card::header)) {
        content->addWidget(header);
        header->show();
        content->addSpacing(16);
    }
    auto *columns = new QHBoxLayout;
    columns->setSpacing(kColumnGap);
    // Fills one column and passes over missing cards without leaving a gap. Both columns get a
    // stretch of 1 and so share the width evenly, each aligned to the top whatever its height.
    const auto fill = [&](std::initializer_list<Card> cards) {
        auto *box = new QWidget(scaffold);
        QVBoxLayout *layout = column(box, kColumnGap);
        for (Card card : cards) {
            if (QWidget *widget = cardOf(card)) {
                layout->addWidget(widget);
                // The explicit show() is needed because arrange() hid the card, and a widget
                // hidden that way does not reappear with its parent.
                widget->show();
            }
        }
        layout->addStretch(1);
        columns->addWidget(box, 1, Qt::AlignTop);
    };
    fill({Card::storeInfo, Card::fees, Card::paymentGateway, Card::attendance});
    fill({Card::wifi, Card::delivery, Card::znsSettings, Card::znsWallet, Card::networks});
    content->addLayout(columns);
    content->addSpacing(20);
    auto *foot = new QVBoxLayout;
    foot->setSpacing(kColumnGap);
    foot->addWidget(m_saveButton, 0, Qt::AlignLeft);
    m_saveButton->show();
    // These two cards lie below the Save button across the full width, apart from the columns
    // above.
    for (Card card : {Card::znsUsage, Card::deleteStore}) {
        if (QWidget *widget = cardOf(card)) {
            foot->addWidget(widget);
            widget->show();
        }
    }
    content->addLayout(foot);
}

// Shared by the medium and narrow layouts. The cards go in first, then the Save button moves into
// the foot of one of them, so it may stand in the middle of a section: in the store section it is
// under the WiFi card, with Delete store after it.
void StoreSettingsScreen::placeSection(StoreSettingsSection section, QVBoxLayout *content)
{
    auto *box = new QWidget(content->parentWidget());
    box->setObjectName(QStringLiteral("section-") + sectionKey(section));
    QVBoxLayout *layout = column(box, kSectionGap);
    const auto add = [&](Card card) {
        if (QWidget *widget = cardOf(card)) {
            layout->addWidget(widget);
            widget->show();
        }
    };
    switch (section) {
    case StoreSettingsSection::store:
        add(Card::storeInfo);
        add(Card::wifi);
        add(Card::deleteStore);
        putSaveButtonUnder(Card::wifi);
        break;
    case StoreSettingsSection::payment:
        add(Card::fees);
        add(Card::paymentGateway);
        putSaveButtonUnder(Card::fees);
        break;
    case StoreSettingsSection::shipping:
        add(Card::delivery);
        add(Card::znsSettings);
        add(Card::znsWallet);
        add(Card::znsUsage);
        putSaveButtonUnder(Card::delivery);
        break;
    case StoreSettingsSection::attendance:
        add(Card::attendance);
        add(Card::networks);
        putSaveButtonUnder(Card::attendance);
        break;
    // This section has no Save button; it stays in the stash where arrange() put it.
    case StoreSettingsSection::positions:
        add(Card::positions);
        break;
    }
    content->addWidget(box);
}

void StoreSettingsScreen::arrangeMedium(QVBoxLayout *content)
{
    QWidget *scaffold = content->parentWidget();
    const AppLocalizations t = appTextsOf(m_container);
    // The store pages' strip (to the support chat) at every width.
    if (QWidget *header = cardOf(Card::header)) {
        content->addWidget(header);
        header->show();
        content->addSpacing(16);
    }
    auto *row = new QWidget;
    auto *pills = new QHBoxLayout(row);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    // The pills are made anew with each rebuild, so the chosen one is simply the one equal to
    // m_tab. The list leaves out positions, in step with selectTab().
    for (StoreSettingsSection section : {StoreSettingsSection::store, StoreSettingsSection::payment,
                                         StoreSettingsSection::shipping, StoreSettingsSection::attendance}) {
        const QPointer<StoreSettingsScreen> self(this);
        auto *pill = new ChoicePill(tabTitle(section, t), section == m_tab, [self, section] {
            if (self)
                self->selectTab(section);
        }, false, row);
        pill->setObjectName(QStringLiteral("tab-") + sectionKey(section));
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    auto *bar = new ChipBar(row, QColor(0xF8, 0xFA, 0xFC), scaffold);
    bar->setObjectName(QStringLiteral("storeSettingsTabs"));
    content->addWidget(bar);
    content->addSpacing(16);
    placeSection(m_tab, content);
}

// Draws one of two views: the menu while no section is open, otherwise that section under a header
// with Back. Both the rows and Back only change m_openSection, whose setter rebuilds the view.
void StoreSettingsScreen::arrangeNarrow(QVBoxLayout *content)
{
    QWidget *scaffold = content->parentWidget();
    const AppLocalizations t = appTextsOf(m_container);
    const QPointer<StoreSettingsScreen> self(this);
    if (!m_openSection) {
        // The store pages' strip (to the support chat) at every width.
        if (QWidget *header = cardOf(Card::header)) {
            content->addWidget(header);
            header->show();
            content->addSpacing(12);
        }
        // An entry without a section is not part of the form; its row calls the owner profile hook
        // instead. An entry with a card needs its section set too, since the card is shown inside
        // it.
        struct Entry
        {
            const char *icon;
            std::optional<StoreSettingsSection> section;
            std::optional<Card> card;  // a card inside the section the row goes to
            const char *key;
        };
        // Every card of the wide page has a row of its own or lies in a
        // section named by one: Zalo messages, the wallet and Delete store
        // get rows that open their section at the card.
        const Entry entries[] = {
            {"storefront", StoreSettingsSection::store, std::nullopt, "store"},
            {"payments", StoreSettingsSection::payment, std::nullopt, "payment"},
            {"local_shipping", StoreSettingsSection::shipping, std::nullopt, "shipping"},
            {"chat", StoreSettingsSection::shipping, Card::znsSettings, "zns"},
            {"schedule", StoreSettingsSection::attendance, std::nullopt, "attendance"},
            {"lock", StoreSettingsSection::positions, std::nullopt, "positions"},
            {"person", std::nullopt, std::nullopt, "profile"},
            {"delete_forever", StoreSettingsSection::store, Card::deleteStore, "delete"},
        };
        QList<QWidget *> rows;
        for (const Entry &entry : entries) {
            const std::optional<StoreSettingsSection> section = entry.section;
            const std::optional<Card> card = entry.card;
            // A row that leads to a card is left out when the form has no such card, so it cannot
            // open a section and find nothing there.
            if (card && !cardOf(*card))
                continue;
            QString title;
            // The cards are tested before the section because those rows have both: the "zns"
            // entry would otherwise be titled like the shipping section. An empty optional equals
            // no card, so the other rows pass on to the later branches.
            if (card == Card::znsSettings)
                title = pickText(t, QStringLiteral("Tin nhắn Zalo & ví"), QStringLiteral("Zalo messages & wallet"));
            else if (card == Card::deleteStore)
                title = pickText(t, QStringLiteral("Xoá cửa hàng"), QStringLiteral("Delete store"));
            else if (section)
                title = sectionTitle(*section, t);
            else
                title = pickText(t, QStringLiteral("Hồ sơ chủ quán"), QStringLiteral("Owner profile"));
            auto *row = new SettingsMenuRow(QString::fromLatin1(entry.icon), title, [self, section, card] {
                if (!self)
                    return;
                if (!section) {
                    if (self->m_hooks.openPersonalProfile)
                        self->m_hooks.openPersonalProfile(self);
                    return;
                }
                self->setOpenSection(section);
                if (QWidget *target = card ? self->cardOf(*card) : nullptr) {
                    self->m_body->layout()->activate();
                    self->m_scroll->ensureWidgetVisible(target, 0, 16);
                }
            });
            row->setObjectName(QStringLiteral("menuRow-") + QString::fromLatin1(entry.key));
            rows << row;
        }
        QWidget *list = settingsMenuCard(rows, scaffold);
        list->setObjectName(QStringLiteral("storeSettingsMenu"));
        content->addWidget(list);
        return;
    }
    auto *header = new QWidget(scaffold);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *back = new SecondaryButton(pickText(t, QStringLiteral("Quay lại"), QStringLiteral("Back")), [self] {
        if (self)
            self->setOpenSection(std::nullopt);
    }, header);
    back->setObjectName(QStringLiteral("sectionBack"));
    line->addWidget(back, 0, Qt::AlignTop);
    QLabel *title = plainLabel(sectionTitle(*m_openSection, t), 17, 700, palette::ink, header);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setWordWrap(true);
    // Room for two lines and a little slack: with a line spacing of 20 the limit is 44 pixels, so
    // a long title cannot push the form down further.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    line->addWidget(title, 1, Qt::AlignVCenter);
    content->addWidget(header);
    content->addSpacing(12);
    placeSection(*m_openSection, content);
}

// The force flag applies the state even when it equals the remembered one, which is needed when
// the button itself has not been given that state. Without permission to save, the button gets an
// empty handler.
void StoreSettingsScreen::refreshSaveButton(bool force)
{
    // Most keystrokes leave the button as it was: it is touched only when
    // its state changes.
    const bool enabled = canSave();
    if (!m_saveButton || (enabled == m_saveEnabled && !force))
        return;
    m_saveEnabled = enabled;
    m_saveButton->setOnPressed(enabled ? std::function<void()>([this] { save(); }) : std::function<void()>());
}

void StoreSettingsScreen::setSaving(bool saving)
{
    // The flag is set before the refresh at the end, because canSave() reads it: that call takes
    // the handler away when saving starts and gives it back afterwards if there are still changes.
    m_saving = saving;
    if (m_saveButton) {
        // The ring takes the icon's place: the button keeps its width, so
        // "Lưu thay đổi" is not cut while it saves.
        m_saveButton->setIcon(AppIcon::check);
        m_saveButton->setIconHidden(saving);
        m_saveRing->setVisible(saving);
    }
    refreshSaveButton();
}

void StoreSettingsScreen::setLocating(bool locating)
{
    m_locating = locating;
    refreshLocationButton();
}

// The list must not be empty, as first() is taken without a check; the save flow passes either a
// list it has tested or one with a single entry. With refusals for tax and then latitude, both
// fields are marked, but only Payments is opened and only tax gets the focus.
void StoreSettingsScreen::showRefusals(const QList<StoreNumberRefusal> &refusals)
{
    for (const StoreNumberRefusal &refusal : refusals) {
        if (AppTextField *field = numberField(refusal.field)) {
            field->setErrorText(refusal.message);
            field->setProperty(storeFieldRefusedProperty, true);
        }
    }
    // The first refused field is brought into view: its card's section, and
    // the delivery card's advanced area for the coordinates and distances.
    const StoreNumberField first = refusals.first().field;
    // Shipping is the starting value because the cases that do not set a section, the coordinates
    // and distances, belong to the delivery card.
    StoreSettingsSection section = StoreSettingsSection::shipping;
    switch (first) {
    case StoreNumberField::serviceFee:
    case StoreNumberField::tax:
        section = StoreSettingsSection::payment;
        break;
    case StoreNumberField::attendanceRadius:
        section = StoreSettingsSection::attendance;
        break;
    case StoreNumberField::latitude:
    case StoreNumberField::longitude:
    case StoreNumberField::freeRadius:
    case StoreNumberField::maxDistance:
        setAdvancedOpen(true);
        break;
    }
    // The wide layout shows these cards together, so there is no section to switch. In the others
    // the switch comes before the scrolling, since it can rebuild the frame.
    if (m_layout == StoreSettingsLayout::medium)
        selectTab(section);
    else if (m_layout == StoreSettingsLayout::narrow)
        setOpenSection(section);
    if (AppTextField *field = numberField(first)) {
        // Qt normally applies layout changes later, from the event loop. Activating the layout now
        // gives the field its new place, without which the scroll area would aim at the old one.
        m_body->layout()->activate();
        m_scroll->ensureWidgetVisible(field, 40, 80);
        if (field->lineEdit())
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

// May return null, so callers test the result before using it. A new number field needs a case
// here, or its refusals would not be marked anywhere.
AppTextField *StoreSettingsScreen::numberField(StoreNumberField field) const
{
    switch (field) {
    case StoreNumberField::serviceFee: return m_serviceFee;
    case StoreNumberField::tax: return m_tax;
    case StoreNumberField::attendanceRadius: return m_radius;
    case StoreNumberField::latitude: return m_latitude;
    case StoreNumberField::longitude: return m_longitude;
    case StoreNumberField::freeRadius: return m_freeRadius;
    case StoreNumberField::maxDistance: return m_maxDistance;
    }
    return nullptr;
}

}  // namespace quoven
