// The section cards of the store settings form; each edit writes into the
// form's values and re-checks the save button, nothing more.
#include "store/ui/StoreSettingsScreen.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/AppCard.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/ProgressRing.h"
#include "ui/StoreImageField.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Text colour of the warning about missing coordinates in the attendance card.
const QColor kAmber(0xB4, 0x6A, 0x00);

// A section card: bold title, optional grey note, its fields, and a foot
// where the save button goes when the layout puts it there.
struct SectionCard
{
    // The finished card, made without a parent; whoever places it gives it one. The two layouts
    // below sit inside its body, so their pointers are good only as long as that body lives.
    QWidget *card = nullptr;
    QVBoxLayout *fields = nullptr;
    QVBoxLayout *foot = nullptr;
};

// Nests three layouts in one body: the heading with its title and note 4 pixels apart, the fields
// 12 apart, and a foot that stays empty here. Callers add their controls to fields and record the
// foot in m_feet.
SectionCard sectionCard(const QString &name, const QString &title, const std::optional<QString> &note)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    QLabel *titleLabel = plainLabel(title, 15, 700, palette::ink, body);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titleLabel->setWordWrap(true);
    heading->addWidget(titleLabel);
    if (note) {
        QLabel *noteLabel = plainLabel(*note, 12, 400, palette::muted, body);
        noteLabel->setWordWrap(true);
        heading->addWidget(noteLabel);
    }
    layout->addLayout(heading);
    auto *fields = new QVBoxLayout;
    fields->setSpacing(12);
    layout->addLayout(fields);
    auto *foot = new QVBoxLayout;
    // Once something is put in the foot, it stands 12 + 4 = 16 pixels below the fields: the body's
    // spacing plus this margin.
    foot->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(foot);
    auto *card = new AppCard(body);
    card->setObjectName(name);
    return {card, fields, foot};
}

QLabel *helpLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, 12, 400, palette::muted, parent);
    label->setWordWrap(true);
    return label;
}

QWidget *separator(QWidget *parent)
{
    // The frame has no shape of its own, so the line is simply the style sheet's background at a
    // height of one pixel.
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E4ECEA;"));
    return line;
}

// A switch row: title, grey note, the switch at the right.
QWidget *switchRow(const QString &title, const QString &note, LabeledSwitch *toggle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = plainLabel(title, 14, 600, palette::ink, row);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(helpLine(note, row));
    // The stretch of 1 gives the texts all the spare width, so a long note wraps while the switch
    // keeps its own size at the right.
    line->addLayout(texts, 1);
    // Callers make the switch without a parent. From here the row owns it and deletes it, so the
    // pointer a caller keeps lasts only as long as the row.
    toggle->setParent(row);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// Two widgets side by side, sharing the width.
QWidget *pair(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The fields arrive with the surrounding box as their parent and move into the row, which then
    // owns them.
    first->setParent(row);
    second->setParent(row);
    // Equal stretch halves the width, and the top alignment keeps both fields level when one grows
    // taller than the other, for instance with an error text under it.
    line->addWidget(first, 1, Qt::AlignTop);
    line->addWidget(second, 1, Qt::AlignTop);
    return row;
}

}  // namespace

// Ties a field to one text in m_values through the member pointer: the text fills the field, and
// each edit is written back to it. Since the fill comes from m_values and not from the loaded
// store, a field made again after a language switch still shows what was typed but not saved. With
// amount set, a digits-only formatter is attached as well.
AppTextField *StoreSettingsScreen::textField(QWidget *parent, const QString &key, const QString &label,
                                             QString StoreSettingsValues::*member, int maxChars, bool amount)
{
    AppTextField::Settings settings;
    settings.key = key;
    settings.label = label;
    settings.text = m_values.*member;
    settings.maxChars = maxChars;
    settings.container = &m_container;
    if (amount)
        settings.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
    auto *field = new AppTextField(settings, parent);
    // Connected after the first fill, so only edits write back.
    connect(field, &AppTextField::textChanged, this, [this, field, member](const QString &text) {
        // Text that the value already holds is no edit, so a refusal stays on the field and the
        // save button is not checked again.
        if (m_values.*member == text)
            return;
        m_values.*member = text;
        // A refusal of the last save goes once the field is edited; the
        // length check under a text field stays its own. Cleared only when
        // there is one: clearing lays the field's frame out again, and on
        // every keystroke that would lay out the whole form.
        if (field->property(storeFieldRefusedProperty).toBool()) {
            // The mark and the error text go together; with the mark reset, the next keystroke
            // skips this block.
            field->setProperty(storeFieldRefusedProperty, false);
            field->setErrorText(std::nullopt);
        }
        // Comparing the member pointers picks out the store name field, so the monogram in the
        // logo field follows the name as it is typed.
        if (member == &StoreSettingsValues::storeName && m_monogram)
            m_monogram->setName(text);
        refreshSaveButton();
    });
    return field;
}

// Makes the cards and the save button, and runs again when the language changes. The screen's own
// cards are made anew each time and replace their entries in m_cards, while a card that came from
// a hook is made once and kept. The refresh calls stand at the end because they work on widgets
// that the steps before them create.
void StoreSettingsScreen::buildCards()
{
    const AppLocalizations t = appTextsOf(m_container);
    const auto factoryCard = [this](Card card, const StoreSettingsHooks::CardFactory &factory, const char *name) {
        // Kept from the last language: it re-texts itself.
        if (!factory || m_cards.value(int(card)))
            return;
        // A factory may return null. No entry is made then, so the layout has no such card and the
        // next build asks the factory again.
        if (QWidget *widget = factory(m_container, m_stash)) {
            // A name the factory has set itself wins; the one given here is only the fallback.
            if (widget->objectName().isEmpty())
                widget->setObjectName(QString::fromLatin1(name));
            // Puts the widget in the stash even if the factory did not use the parent it was
            // offered, so that it has an owner until it is placed.
            widget->setParent(m_stash);
            m_cards.insert(int(card), widget);
        }
    };
    factoryCard(Card::header, m_hooks.pageHeader, "settingsPageHeader");
    m_cards.insert(int(Card::storeInfo), buildStoreInfoCard());
    m_cards.insert(int(Card::wifi), buildWifiCard());
    m_cards.insert(int(Card::fees), buildFeesCard());
    factoryCard(Card::paymentGateway, m_hooks.paymentGatewayCard, "paymentGatewayCard");
    m_cards.insert(int(Card::attendance), buildAttendanceCard());
    m_cards.insert(int(Card::delivery), buildDeliveryCard());
    factoryCard(Card::znsSettings, m_hooks.znsSettingsCard, "znsSettingsCard");
    factoryCard(Card::znsWallet, m_hooks.znsWalletCard, "znsWalletCard");
    factoryCard(Card::networks, m_hooks.networksPanel, "shopNetworksPanel");
    factoryCard(Card::znsUsage, m_hooks.znsUsageCard, "znsUsageCard");
    factoryCard(Card::deleteStore, m_hooks.deleteStoreCard, "deleteStoreCard");

    // The button belongs to no card: it waits in the stash, with an empty action, until the layout
    // puts it somewhere, such as a card's foot.
    m_saveButton = new PrimaryButton(pickText(t, QStringLiteral("Lưu thay đổi"), QStringLiteral("Save changes")), {},
                                     999, m_stash);
    m_saveButton->setObjectName(QStringLiteral("saveStoreSettings"));
    m_saveButton->setBodyHeight(44);
    m_saveButton->setHorizontalPadding(22);
    // The ring is a child of the button but in no layout, so its place has to be set by hand.
    m_saveRing = new ProgressRing(16, 2, palette::white, 1400, m_saveButton);
    m_saveRing->setObjectName(QStringLiteral("saveRing"));
    // 22 is the horizontal padding set above, and 14 centres a 16-pixel ring in the 44-pixel body:
    // (44 - 16) / 2 = 14. If the padding or the height changes, these numbers must change with it.
    m_saveRing->move(22, 14);  // where the icon is
    m_saveRing->hide();
    // The new widgets know nothing of what is going on. These calls carry a running save, the open
    // advanced area and a running position reading over to them when the language is switched
    // midway.
    setSaving(m_saving);
    refreshSaveButton(true);
    refreshDelivery();
    refreshLocationButton();
    refreshWarning();
}

// Runs only when there is no logo field yet; on later builds buildStoreInfoCard moves the existing
// one and changes its texts. The monogram doubles as the placeholder and is remembered in
// m_monogram, so that edits of the store name can reach it.
void StoreSettingsScreen::buildLogoField(QWidget *card)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *monogram = new StoreMonogramAvatar(m_values.storeName, 56);
    monogram->setObjectName(QStringLiteral("logoMonogram"));
    m_monogram = monogram;
    StoreImageField::Settings logo;
    logo.imageUrl = m_values.logoUrl;
    logo.storeId = m_container.read(currentStoreIdProvider);
    logo.kind = StoreImageKind::logo;
    logo.label = pickText(t, QStringLiteral("Logo quán"), QStringLiteral("Store logo"));
    logo.hint = pickText(t, QStringLiteral("PNG/JPG vuông · tự cắt tròn"),
                         QStringLiteral("Square PNG/JPG · cropped to a circle automatically"));
    logo.placeholder = monogram;
    // The same 56 as the monogram's size, so that the placeholder and the preview take up equal
    // room.
    logo.previewSize = 56;
    logo.circular = true;
    logo.maxSide = 512;
    logo.aspectRatio = 1.0;
    // The field reports an upload's end even after the screen has gone.
    const QPointer<StoreSettingsScreen> self(this);
    logo.onChanged = [self](const QString &url) {
        if (!self)
            return;
        // The new address only enters the form's values here; like any other edit it waits for the
        // save button.
        self->m_values.logoUrl = url;
        self->refreshSaveButton();
    };
    logo.onBusyChanged = [self](bool busy) {
        if (!self)
            return;
        // Set before the refresh, so that the button's check runs with the upload's present state,
        // both when it starts and when it ends.
        self->m_logoUploading = busy;
        self->refreshSaveButton();
    };
    m_logo = new StoreImageField(m_container, logo, card);
    m_logo->setObjectName(QStringLiteral("storeLogo"));
}

// Takes over the logo field if there is one and makes the other controls anew from m_values, so a
// rebuild keeps unsaved edits.
QWidget *StoreSettingsScreen::buildStoreInfoCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    SectionCard section = sectionCard(QStringLiteral("storeInfoCard"),
                                      pickText(t, QStringLiteral("Thông tin cửa hàng"), QStringLiteral("Store information")),
                                      std::nullopt);
    QWidget *card = section.card;

    // A Qt parent deletes its children, so the logo field has to be out of the old card before
    // that card is deleted; otherwise the field and its upload would go with it.
    if (m_logo) {
        // Kept across a language switch, with an upload it may be running.
        m_logo->setParent(card);
        // The same two texts stand in buildLogoField for the first build. A change to the wording
        // has to be made in both places, or it would differ after a language switch.
        m_logo->setTexts(pickText(t, QStringLiteral("Logo quán"), QStringLiteral("Store logo")),
                         pickText(t, QStringLiteral("PNG/JPG vuông · tự cắt tròn"),
                                  QStringLiteral("Square PNG/JPG · cropped to a circle automatically")));
        // Qt hides a widget when its parent changes, so it must be shown again.
        m_logo->show();
    } else {
        buildLogoField(card);
    }
    section.fields->addWidget(m_logo);

    m_name = textField(card, QStringLiteral("storeName"),
                       pickText(t, QStringLiteral("Tên cửa hàng"), QStringLiteral("Store name")),
                       &StoreSettingsValues::storeName, 255);
    section.fields->addWidget(m_name);
    m_address = textField(card, QStringLiteral("storeAddress"), pickText(t, QStringLiteral("Địa chỉ"), QStringLiteral("Address")),
                          &StoreSettingsValues::address);
    section.fields->addWidget(m_address);
    m_phone = textField(card, QStringLiteral("storePhone"), pickText(t, QStringLiteral("Số điện thoại"), QStringLiteral("Phone")),
                        &StoreSettingsValues::phone, 32);
    section.fields->addWidget(m_phone);
    section.fields->addWidget(separator(card));

    m_acceptingSwitch = new LabeledSwitch(
        m_values.acceptingOrders,
        [this](bool on) {
            m_values.acceptingOrders = on;
            // Records that the switch was moved, apart from its value. Turned off and on again,
            // acceptingOrders is back where it began, but this stays true.
            m_values.acceptingOrdersTouched = true;
            refreshSaveButton();
        },
        pickText(t, QStringLiteral("Đang nhận đơn"), QStringLiteral("Accepting orders")));
    m_acceptingSwitch->setObjectName(QStringLiteral("acceptingOrders"));
    section.fields->addWidget(switchRow(
        pickText(t, QStringLiteral("Đang nhận đơn"), QStringLiteral("Accepting orders")),
        pickText(t, QStringLiteral("Tắt khi quán nghỉ — khách quét QR sẽ thấy thông báo tạm đóng cửa"),
                 QStringLiteral("Turn off when the shop is closed — customers scanning the QR see a temporarily-closed notice")),
        m_acceptingSwitch, card));

    AppComboBox::Settings pickup;
    pickup.label = pickText(t, QStringLiteral("Hình thức nhận món"), QStringLiteral("Pickup mode"));
    // COUNTER and TABLE are the values kept in the form; only the labels are translated, so a
    // language switch does not alter the choice.
    pickup.items = {{QStringLiteral("COUNTER"), pickText(t, QStringLiteral("Tại quầy"), QStringLiteral("At counter"))},
                    {QStringLiteral("TABLE"), pickText(t, QStringLiteral("Tại bàn"), QStringLiteral("At table"))}};
    // Any mode other than TABLE, an empty one included, is shown as COUNTER. That alone changes
    // nothing in m_values: the stored text stays as it was until the owner picks an entry.
    pickup.selected = m_values.pickupMode == u"TABLE" ? QStringLiteral("TABLE") : QStringLiteral("COUNTER");
    pickup.onChanged = [this](const QVariant &value) {
        // An invalid variant means no entry is chosen, and it counts as COUNTER, in line with the
        // selection above.
        m_values.pickupMode = value.isValid() ? value.toString() : QStringLiteral("COUNTER");
        refreshSaveButton();
    };
    m_pickup = new AppComboBox(pickup, card);
    m_pickup->setObjectName(QStringLiteral("pickupMode"));
    section.fields->addWidget(m_pickup);
    // Kept under the card's number, so that the layout can find the foot when it wants the save
    // button in this card.
    m_feet.insert(int(Card::storeInfo), section.foot);
    return card;
}

QWidget *StoreSettingsScreen::buildWifiCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    SectionCard section = sectionCard(QStringLiteral("wifiCard"),
                                      pickText(t, QStringLiteral("WiFi cho khách"), QStringLiteral("Guest WiFi")),
                                      std::nullopt);
    m_wifiName = textField(section.card, QStringLiteral("wifiName"),
                           pickText(t, QStringLiteral("Tên Wi-Fi"), QStringLiteral("Wi-Fi name")),
                           &StoreSettingsValues::wifiName, 255);
    section.fields->addWidget(m_wifiName);
    // Shown on purpose: it is the guests' password, printed on the QR poster.
    m_wifiPassword = textField(section.card, QStringLiteral("wifiPassword"),
                               pickText(t, QStringLiteral("Mật khẩu Wi-Fi"), QStringLiteral("Wi-Fi password")),
                               &StoreSettingsValues::wifiPassword, 255);
    section.fields->addWidget(m_wifiPassword);
    auto *qr = new SecondaryButton(pickText(t, QStringLiteral("Mã QR WiFi"), QStringLiteral("WiFi QR code")),
                                   [this] { openWifiQr(); }, section.card);
    qr->setObjectName(QStringLiteral("wifiQrButton"));
    // Aligned left, the button keeps its own width instead of stretching across the card.
    section.fields->addWidget(qr, 0, Qt::AlignLeft);
    m_feet.insert(int(Card::wifi), section.foot);
    return section.card;
}

// Each fee is one line with its label at the left and a narrow field at the right, unlike the
// other cards, where the field carries its own label.
QWidget *StoreSettingsScreen::buildFeesCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    SectionCard section =
        sectionCard(QStringLiteral("feesCard"), pickText(t, QStringLiteral("Phí & thuế"), QStringLiteral("Fees & tax")),
                    std::nullopt);
    // Captures by reference, which holds because the lambda is used only within this function. It
    // moves the field from the card into a box of its own and returns the box for the caller to
    // place.
    const auto row = [&](const QString &label, AppTextField *field) {
        auto *box = new QWidget(section.card);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel *text = plainLabel(label, 14, 500, palette::ink, box);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        field->setParent(box);
        // One fixed width for both fields lines them up at the right edge, however long their
        // labels are.
        field->setFixedWidth(120);
        line->addWidget(field, 0, Qt::AlignVCenter);
        return box;
    };
    // The label is empty because the row draws it. Unlike the đ amounts of the delivery card, the
    // two percentages do not ask for the digits-only formatter, which would get in the way of a
    // value such as 7.5.
    m_serviceFee = textField(section.card, QStringLiteral("serviceFee"), QString(), &StoreSettingsValues::serviceFee);
    section.fields->addWidget(row(pickText(t, QStringLiteral("Phí dịch vụ (%)"), QStringLiteral("Service fee (%)")),
                                  m_serviceFee));
    section.fields->addWidget(separator(section.card));
    m_tax = textField(section.card, QStringLiteral("tax"), QString(), &StoreSettingsValues::tax);
    section.fields->addWidget(row(pickText(t, QStringLiteral("Thuế (%)"), QStringLiteral("Tax (%)")), m_tax));
    m_feet.insert(int(Card::fees), section.foot);
    return section.card;
}

// Makes every control whatever the switches and the fee mode say, and leaves it to refreshDelivery
// to show or hide them. A hidden field thus keeps its text, and turning an option off and on again
// loses nothing. Each callback that changes what is shown writes its value first, then calls
// refreshDelivery, which reads that value, and last re-checks the save button.
QWidget *StoreSettingsScreen::buildDeliveryCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    SectionCard section = sectionCard(QStringLiteral("deliveryCard"),
                                      pickText(t, QStringLiteral("Giao hàng"), QStringLiteral("Delivery")), std::nullopt);
    QWidget *card = section.card;
    m_shippingSwitch = new LabeledSwitch(
        m_values.shippingEnabled,
        [this](bool on) {
            m_values.shippingEnabled = on;
            refreshDelivery();
            refreshSaveButton();
        },
        pickText(t, QStringLiteral("Nhận đơn giao hàng"), QStringLiteral("Accept delivery orders")));
    m_shippingSwitch->setObjectName(QStringLiteral("shippingEnabled"));
    section.fields->addWidget(switchRow(pickText(t, QStringLiteral("Nhận đơn giao hàng"), QStringLiteral("Accept delivery orders")),
                                        pickText(t, QStringLiteral("Khách đặt từ xa · quán tự giao"),
                                                 QStringLiteral("Remote orders · delivered by your own staff")),
                                        m_shippingSwitch, card));

    // Holds what makes sense only while delivery is on. The advanced area is left outside it on
    // purpose of reach: the attendance card needs the shop's coordinates too, and there they can
    // be set with delivery off.
    m_deliveryOnBox = new QWidget(card);
    m_deliveryOnBox->setObjectName(QStringLiteral("deliveryOn"));
    auto *on = new QVBoxLayout(m_deliveryOnBox);
    on->setContentsMargins(0, 0, 0, 0);
    on->setSpacing(12);
    // The flat fee and the base fee take turns: refreshDelivery shows one of them, by fee mode.
    // The 0 fills the place of maxChars so that the amount flag after it can be given.
    m_flatFee = textField(m_deliveryOnBox, QStringLiteral("flatFee"),
                          pickText(t, QStringLiteral("Phí cố định (đ)"), QStringLiteral("Flat fee (đ)")),
                          &StoreSettingsValues::flatFee, 0, true);
    on->addWidget(m_flatFee);
    m_baseFee = textField(m_deliveryOnBox, QStringLiteral("baseFee"),
                          pickText(t, QStringLiteral("Mốc ban đầu (đ)"), QStringLiteral("Base fee (đ)")),
                          &StoreSettingsValues::baseFee, 0, true);
    on->addWidget(m_baseFee);
    m_surchargeSwitch = new LabeledSwitch(
        m_values.surchargeEnabled,
        [this](bool value) {
            m_values.surchargeEnabled = value;
            refreshDelivery();
            refreshSaveButton();
        },
        pickText(t, QStringLiteral("Phụ phí thời tiết xấu"), QStringLiteral("Bad-weather surcharge")));
    m_surchargeSwitch->setObjectName(QStringLiteral("surchargeEnabled"));
    on->addWidget(switchRow(pickText(t, QStringLiteral("Phụ phí thời tiết xấu"), QStringLiteral("Bad-weather surcharge")),
                            pickText(t, QStringLiteral("Tự cộng theo dữ liệu thời tiết"),
                                     QStringLiteral("Added automatically from weather data")),
                            m_surchargeSwitch, m_deliveryOnBox));
    m_surchargeBox = textField(m_deliveryOnBox, QStringLiteral("surchargeFee"),
                               pickText(t, QStringLiteral("Số tiền phụ phí (đ)"), QStringLiteral("Surcharge amount (đ)")),
                               &StoreSettingsValues::surchargeFee, 0, true);
    // The box is the field itself, so the downcast holds. If the field were ever wrapped in
    // another widget, m_surchargeFee would have to be set from the field instead.
    m_surchargeFee = static_cast<AppTextField *>(m_surchargeBox);
    on->addWidget(m_surchargeBox);
    section.fields->addWidget(m_deliveryOnBox);

    // Made without a text: refreshDelivery sets it, since the arrow depends on whether the area is
    // open.
    m_advancedButton = new SecondaryButton(QString(), [this] { setAdvancedOpen(!m_advancedOpen); }, card);
    m_advancedButton->setObjectName(QStringLiteral("advancedButton"));
    section.fields->addWidget(m_advancedButton, 0, Qt::AlignLeft);

    m_advancedBox = new QWidget(card);
    m_advancedBox->setObjectName(QStringLiteral("advancedArea"));
    auto *advanced = new QVBoxLayout(m_advancedBox);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(12);
    // Coordinates are kept as text and do not ask for the digits-only formatter, as they need a
    // decimal point and in some places a minus sign, as in -33.8568.
    m_latitude = textField(m_advancedBox, QStringLiteral("storeLatitude"),
                           pickText(t, QStringLiteral("Vĩ độ quán"), QStringLiteral("Store latitude")),
                           &StoreSettingsValues::latitude);
    m_longitude = textField(m_advancedBox, QStringLiteral("storeLongitude"),
                            pickText(t, QStringLiteral("Kinh độ quán"), QStringLiteral("Store longitude")),
                            &StoreSettingsValues::longitude);
    advanced->addWidget(pair(m_latitude, m_longitude, m_advancedBox));
    m_locationButton = new SecondaryButton(
        pickText(t, QStringLiteral("Dùng vị trí hiện tại"), QStringLiteral("Use current location")),
        [this] { fillStoreCoordinatesFromDevice(); }, m_advancedBox);
    m_locationButton->setObjectName(QStringLiteral("useCurrentLocation"));
    // Takes the place of the icon while a position is being read; refreshLocationButton swaps the
    // two.
    m_locationRing = new ProgressRing(16, 2, palette::brandTeal, 1400, m_locationButton);
    m_locationRing->move(14, 14);
    m_locationRing->hide();
    advanced->addWidget(m_locationButton, 0, Qt::AlignLeft);
    advanced->addWidget(helpLine(
        pickText(t,
                 QStringLiteral("Mẹo: đứng tại quán rồi bấm \"Dùng vị trí hiện tại\", hoặc dán toạ độ từ Google Maps "
                                "(giữ lâu → chép lat, lng)."),
                 QStringLiteral("Tip: stand at your store and click \"Use current location\", or paste coordinates from "
                                "Google Maps (long-press → copy lat, lng).")),
        m_advancedBox));
    m_freeRadius = textField(m_advancedBox, QStringLiteral("freeRadius"),
                             pickText(t, QStringLiteral("Miễn phí trong (km)"), QStringLiteral("Free within (km)")),
                             &StoreSettingsValues::freeRadius);
    m_maxDistance = textField(m_advancedBox, QStringLiteral("maxDistance"),
                              pickText(t, QStringLiteral("Giao tối đa (km, 0 = không giới hạn)"),
                                       QStringLiteral("Max delivery (km, 0 = unlimited)")),
                              &StoreSettingsValues::maxDistance);
    advanced->addWidget(pair(m_freeRadius, m_maxDistance, m_advancedBox));
    AppComboBox::Settings mode;
    mode.label = pickText(t, QStringLiteral("Cách tính phí"), QStringLiteral("Fee mode"));
    mode.items = {{QStringLiteral("FLAT"), pickText(t, QStringLiteral("Phí cố định khi vượt"), QStringLiteral("Flat fee beyond radius"))},
                  {QStringLiteral("BASE_PER_KM"), pickText(t, QStringLiteral("Mốc + tiền/km"), QStringLiteral("Base + per km"))}};
    // An unknown or empty mode is shown as FLAT. refreshDelivery also treats everything but
    // BASE_PER_KM as flat, so the list and the visible fields agree. The two tests must stay in
    // step.
    mode.selected = m_values.feeMode == u"BASE_PER_KM" ? QStringLiteral("BASE_PER_KM") : QStringLiteral("FLAT");
    mode.onChanged = [this](const QVariant &value) {
        m_values.feeMode = value.isValid() ? value.toString() : QStringLiteral("FLAT");
        // The mode decides which fee fields are shown, so they are brought up to date at once.
        refreshDelivery();
        refreshSaveButton();
    };
    m_feeMode = new AppComboBox(mode, m_advancedBox);
    m_feeMode->setObjectName(QStringLiteral("feeMode"));
    advanced->addWidget(m_feeMode);
    m_perKmFee = textField(m_advancedBox, QStringLiteral("perKmFee"),
                           pickText(t, QStringLiteral("Giá mỗi km vượt (đ)"), QStringLiteral("Per extra km (đ)")),
                           &StoreSettingsValues::perKmFee, 0, true);
    // Here too the box is the field itself; refreshDelivery hides it through this pointer.
    m_perKmBox = m_perKmFee;
    advanced->addWidget(m_perKmFee);
    // A 5 km order goes 3 km beyond the free 2. The base covers the first of these and the other 2
    // cost 2 × 5,000 = 10,000, which gives 15,000 + 10,000 = 25,000. The example is fixed text and
    // does not follow the values typed in the form.
    advanced->addWidget(helpLine(
        pickText(t,
                 QStringLiteral("Ví dụ: miễn phí 2km, mốc 15.000đ, 5.000đ/km. Đơn 5km = 15.000 + (5−2−1)×5.000 = "
                                "25.000đ. Vượt bán kính tối đa sẽ không đặt được."),
                 QStringLiteral("Example: free 2km, base 15,000đ, 5,000đ/km. A 5km order = 15,000 + (5−2−1)×5,000 = "
                                "25,000đ. Orders beyond the max radius are blocked.")),
        m_advancedBox));
    advanced->addWidget(helpLine(
        pickText(t,
                 QStringLiteral("Khi trời mưa/bão tại vị trí cửa hàng, khoản phí cố định này được cộng vào cước giao "
                                "hàng. Thời tiết được kiểm tra tự động."),
                 QStringLiteral("When it's raining/storming at your store, this flat fee is added to each delivery "
                                "quote. Weather is checked automatically.")),
        m_advancedBox));
    section.fields->addWidget(m_advancedBox);
    m_feet.insert(int(Card::delivery), section.foot);
    return card;
}

// Comes before the delivery card in buildCards but depends on what is entered there: without the
// shop's coordinates the radius has no centre to measure from.
QWidget *StoreSettingsScreen::buildAttendanceCard()
{
    const AppLocalizations t = appTextsOf(m_container);
    SectionCard section = sectionCard(
        QStringLiteral("attendanceCard"), pickText(t, QStringLiteral("Chấm công"), QStringLiteral("Attendance")),
        pickText(t,
                 QStringLiteral("Nhân viên bấm “Vào ca” trên máy của mình. Đây cũng là cách hệ thống học được mạng "
                                "của quán."),
                 QStringLiteral("Staff tap “Clock in” on their own phone. This is also how the system learns your "
                                "shop's network.")));
    m_radius = textField(section.card, QStringLiteral("attendanceRadius"),
                         pickText(t, QStringLiteral("Bán kính chấm công (m)"), QStringLiteral("Clock-in radius (m)")),
                         &StoreSettingsValues::attendanceRadius);
    section.fields->addWidget(m_radius);
    // The 150 m is only wording here. The field shows whatever attendanceRadius holds and does not
    // fill in the default itself.
    section.fields->addWidget(helpLine(
        pickText(t,
                 QStringLiteral("Cách toạ độ quán bao xa thì vẫn tính là “đang ở quán”. Mặc định 150m. Cần có toạ độ "
                                "quán ở mục Giao hàng."),
                 QStringLiteral("How far from the shop's coordinates still counts as “at the shop”. Default 150m. "
                                "Needs the shop coordinates set under Delivery.")),
        section.card));
    // Always made, whether or not it is needed; refreshWarning decides if it is seen.
    m_coordinatesWarning = plainLabel(
        pickText(t,
                 QStringLiteral("Quán chưa có toạ độ nên chưa kiểm tra được GPS khi vào ca. Đặt toạ độ ở mục Giao hàng."),
                 QStringLiteral("This shop has no coordinates yet, so clock-ins cannot be checked against GPS. Set "
                                "them under Delivery.")),
        12, 600, kAmber, section.card);
    m_coordinatesWarning->setObjectName(QStringLiteral("coordinatesWarning"));
    m_coordinatesWarning->setWordWrap(true);
    section.fields->addWidget(m_coordinatesWarning);
    m_feet.insert(int(Card::attendance), section.foot);
    return section.card;
}

// Brings the delivery card in line with m_values and m_advancedOpen. It only shows, hides and sets
// the button's text, so it can be called any number of times without touching a value.
void StoreSettingsScreen::refreshDelivery()
{
    // Before the first build there is nothing to refresh. This one test stands for all the widgets
    // used below, which buildDeliveryCard makes together, so the function must not be called
    // halfway through that build.
    if (!m_deliveryOnBox)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    const bool perKm = m_values.feeMode == u"BASE_PER_KM";
    // A child of a hidden widget stays unseen whatever its own setting. With delivery off and the
    // surcharge on, the amount field is set visible below but appears only once delivery is turned
    // on.
    m_deliveryOnBox->setVisible(m_values.shippingEnabled);
    m_flatFee->setVisible(!perKm);
    m_baseFee->setVisible(perKm);
    m_surchargeBox->setVisible(m_values.surchargeEnabled);
    m_advancedBox->setVisible(m_advancedOpen);
    // This field lies in the advanced area, so with BASE_PER_KM it is seen only while that area is
    // open, whereas the base fee above does not depend on it.
    m_perKmBox->setVisible(perKm);
    m_advancedButton->setText(pickText(t, QStringLiteral("Nâng cao"), QStringLiteral("Advanced"))
                              + (m_advancedOpen ? QStringLiteral("  ▴") : QStringLiteral("  ▾")));
}

// Matches the button to m_locating: the icon and the action when idle, the ring and no action
// while a position is being read.
void StoreSettingsScreen::refreshLocationButton()
{
    if (!m_locationButton)
        return;
    // The icon is removed during a reading because the ring is drawn in its place. The AppIcon is
    // wrapped in an optional since both arms of the choice need a common type.
    m_locationButton->setIcon(m_locating ? std::nullopt : std::optional<AppIcon>(AppIcon::location));
    // With an empty action, a second press during a reading cannot start another one.
    m_locationButton->setOnPressed(m_locating ? std::function<void()>()
                                              : std::function<void()>([this] { fillStoreCoordinatesFromDevice(); }));
    m_locationRing->setVisible(m_locating);
}

void StoreSettingsScreen::refreshWarning()
{
    // Looks at m_loaded, not at m_values, where edits go, so typing coordinates does not by itself
    // remove the warning. The null test covers calls made before the attendance card exists.
    if (m_coordinatesWarning)
        m_coordinatesWarning->setVisible(!m_loaded.hasLocation());
}

}  // namespace quoven
