/*
 * Lets the store's coordinates be set from the device's position or, once a reading has failed, by
 * typing them. Both ways end in the same onPicked callback; the step itself saves nothing and
 * learns the saved position by watching storeProfileProvider. Two flags, m_locating for a reading
 * in progress and m_saving set from outside, block both ways while either is on. Handlers change
 * the fields and then call redraw, which derives visibility, texts and enabled states from them.
 */
#include "store/ui/StoreLocationStep.h"

#include "core/errors/StoreLocationException.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/DeviceLocation.h"
#include "store/StoreProfileProvider.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Reads the position, passes it on and reports through finish, which releases the step's
// m_locating flag. The container is a plain pointer that has to outlive the wait; the step may be
// destroyed during it, and the reading is then discarded.
QCoro::Task<> pickStoreLocationFlow(QPointer<StoreLocationStep> step, ProviderContainer *container,
                                    StoreLocationStep::OnPicked onPicked,
                                    std::function<void(std::optional<StoreLocationError>)> finish)
{
    std::optional<StoreLocationError> error;
    try {
        const DevicePosition position = co_await readDeviceLocation(*container);
        // Not awaited: the wizard's own saving flag covers the save.
        if (step && onPicked)
            onPicked(position.latitude, position.longitude);
    } catch (const StoreLocationException &e) {
        // An expected failure is kept and shown in the step through finish below.
        error = e.error();
    } catch (...) {
        // An unexpected failure still has to release m_locating, or both buttons would stay
        // disabled. It is reported without an error text, then rethrown to whoever runs the task.
        if (step)
            finish(std::nullopt);
        throw;
    }
    if (step)
        finish(error);
}

}  // namespace

// Turns typed text into a coordinate, or nothing when it is not a number within plus or minus
// limit. Both bounds are accepted: with a limit of 90, "-90" passes and "90.5" does not.
std::optional<double> typedCoordinate(const QString &text, double limit)
{
    QString cleaned = text.trimmed();
    cleaned.replace(u',', u'.');
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

QString storeCoordinatesText(double latitude, double longitude)
{
    // Fixed at six decimals, so 10.7769 and 106.7009 read "10.776900, 106.700900".
    return QString::number(latitude, 'f', 6) + QStringLiteral(", ") + QString::number(longitude, 'f', 6);
}

StoreLocationStep::StoreLocationStep(ProviderContainer &container, OnPicked onPicked, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onPicked(std::move(onPicked))
{
    setObjectName(QStringLiteral("storeLocationStep"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_coordinates = plainLabel(QString(), 14, 600, palette::ink, this);
    m_coordinates->setObjectName(QStringLiteral("storeCoordinates"));
    column->addWidget(m_coordinates);
    m_errorLabel = plainLabel(QString(), 13, 500, palette::errorText, this);
    m_errorLabel->setObjectName(QStringLiteral("storeLocationError"));
    m_errorLabel->setWordWrap(true);
    column->addWidget(m_errorLabel);
    m_button = new AccentButton(pickText(t, QStringLiteral("Dùng vị trí hiện tại"), QStringLiteral("Use current location")),
                                [this] { pickStoreLocation(); }, this);
    m_button->setObjectName(QStringLiteral("useCurrentLocation"));
    column->addWidget(m_button, 0, Qt::AlignLeft);

    m_typed = new QWidget(this);
    m_typed->setObjectName(QStringLiteral("typedCoordinates"));
    auto *typedRow = new QHBoxLayout(m_typed);
    typedRow->setContentsMargins(0, 0, 0, 0);
    typedRow->setSpacing(10);
    AppTextField::Settings latitude;
    latitude.label = pickText(t, QStringLiteral("Vĩ độ"), QStringLiteral("Latitude"));
    latitude.placeholder = QStringLiteral("10.776900");
    latitude.key = QStringLiteral("typedLatitude");
    latitude.container = &container;
    // Typing removes the field's old error at once; the value is checked again only on the next
    // save.
    latitude.onChanged = [this](const QString &) { m_latitude->setErrorText(std::nullopt); };
    m_latitude = new AppTextField(latitude, m_typed);
    typedRow->addWidget(m_latitude, 1);
    AppTextField::Settings longitude;
    longitude.label = pickText(t, QStringLiteral("Kinh độ"), QStringLiteral("Longitude"));
    longitude.placeholder = QStringLiteral("106.700900");
    longitude.key = QStringLiteral("typedLongitude");
    longitude.container = &container;
    longitude.onChanged = [this](const QString &) { m_longitude->setErrorText(std::nullopt); };
    m_longitude = new AppTextField(longitude, m_typed);
    typedRow->addWidget(m_longitude, 1);
    m_saveTyped = new SecondaryButton(pickText(t, QStringLiteral("Lưu toạ độ"), QStringLiteral("Save coordinates")),
                                      [this] { saveTypedCoordinates(); }, m_typed);
    m_saveTyped->setObjectName(QStringLiteral("saveTypedCoordinates"));
    typedRow->addWidget(m_saveTyped, 0, Qt::AlignBottom);
    // The typed fields start hidden; redraw reveals them when there is an error, and nothing hides
    // them again.
    m_typed->hide();
    column->addWidget(m_typed);
    watch(this, container, storeProfileProvider, [this](const AsyncValue<StoreProfile> &) { redraw(); });
    redraw();
}

std::optional<QString> StoreLocationStep::errorText() const
{
    if (!m_error)
        return std::nullopt;
    return storeLocationErrorText(*m_error, appTextsOf(m_container));
}

// Sets only the texts that redraw does not touch, then leaves the coordinates, the error and the
// main button to redraw.
void StoreLocationStep::retext()
{
    const AppLocalizations t = appTextsOf(m_container);
    m_latitude->setLabel(pickText(t, QStringLiteral("Vĩ độ"), QStringLiteral("Latitude")));
    m_longitude->setLabel(pickText(t, QStringLiteral("Kinh độ"), QStringLiteral("Longitude")));
    m_saveTyped->setText(pickText(t, QStringLiteral("Lưu toạ độ"), QStringLiteral("Save coordinates")));
    // A field's own error is shown again in the new language when typed
    // coordinates are checked next; an old one would mix the languages.
    m_latitude->setErrorText(std::nullopt);
    m_longitude->setErrorText(std::nullopt);
    redraw();
}

void StoreLocationStep::setSaving(bool saving)
{
    m_saving = saving;
    redraw();
}

// The flag is set and drawn before the task starts, so a second press cannot begin another
// reading. An error from an earlier attempt is cleared at the same time.
void StoreLocationStep::pickStoreLocation()
{
    if (m_locating || m_saving)
        return;
    m_locating = true;
    m_error.reset();
    redraw();
    QPointer<StoreLocationStep> self(this);
    ProviderContainer *container = &m_container;
    OnPicked onPicked = m_onPicked;
    // Called on success as well, with no error. It checks the step itself, so it is harmless after
    // the step has been destroyed.
    const auto finish = [self](std::optional<StoreLocationError> error) {
        if (!self)
            return;
        self->m_error = std::move(error);
        // Remembers what was saved when the reading failed, so that redraw can tell a later change
        // of position from a mere repaint.
        self->m_errorCoordinates = self->savedCoordinates();
        self->m_locating = false;
        self->redraw();
    };
    runDetached([self, container, onPicked, finish]() {
        return pickStoreLocationFlow(self, container, onPicked, finish);
    }, QStringLiteral("[onboarding] lấy vị trí lỗi"));
}

void StoreLocationStep::saveTypedCoordinates()
{
    if (m_saving || m_locating)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    // Both fields are parsed before either is reported, so two bad values show two errors in one
    // go. The limits are 90 degrees for latitude and 180 for longitude.
    const std::optional<double> latitude = typedCoordinate(m_latitude->text(), 90);
    const std::optional<double> longitude = typedCoordinate(m_longitude->text(), 180);
    if (!latitude)
        m_latitude->setErrorText(pickText(t, QStringLiteral("Nhập vĩ độ từ -90 đến 90."),
                                          QStringLiteral("Enter a latitude from -90 to 90.")));
    if (!longitude)
        m_longitude->setErrorText(pickText(t, QStringLiteral("Nhập kinh độ từ -180 đến 180."),
                                           QStringLiteral("Enter a longitude from -180 to 180.")));
    // Nothing is passed on unless both values are valid; one good coordinate is not saved alone.
    if (!latitude || !longitude || !m_onPicked)
        return;
    m_onPicked(*latitude, *longitude);
}

// Empty while the profile has no value or no location. The two coordinates are dereferenced only
// after hasLocation has confirmed them.
std::optional<std::pair<double, double>> StoreLocationStep::savedCoordinates() const
{
    const AsyncValue<StoreProfile> profile = m_container.read(storeProfileProvider);
    if (!profile.value || !profile.value->hasLocation())
        return std::nullopt;
    return std::pair{*profile.value->storeLat, *profile.value->storeLng};
}

void StoreLocationStep::redraw()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<StoreProfile> profile = m_container.read(storeProfileProvider);
    const bool located = profile.value && profile.value->hasLocation();
    // A new saved position makes the old failure pointless. If the reading failed with nothing
    // saved and 10.7769, 106.7009 is saved later, the two differ and the error goes; while the
    // saved position is unchanged, it stays.
    if (m_error && located && savedCoordinates() != m_errorCoordinates)
        m_error.reset();
    m_coordinates->setVisible(located);
    if (located)
        m_coordinates->setText(storeCoordinatesText(*profile.value->storeLat, *profile.value->storeLng));
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(errorText().value_or(QString()));
    m_button->setText(m_locating ? pickText(t, QStringLiteral("Đang lưu…"), QStringLiteral("Saving…"))
                                 : pickText(t, QStringLiteral("Dùng vị trí hiện tại"), QStringLiteral("Use current location")));
    m_button->setEnabled(!m_saving && !m_locating);
    // Shown from the first failed reading on, so the typed values stay.
    if (m_error)
        m_typed->show();
    // Both buttons follow the same two flags, so neither way can start while the other is at work.
    m_saveTyped->setEnabled(!m_saving && !m_locating);
}

}  // namespace quoven
