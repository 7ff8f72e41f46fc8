#pragma once

#include "core/enums/StoreEnums.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace quoven {

class AccentButton;
class AppTextField;
class ProviderContainer;
class SecondaryButton;

// The location step of the store set-up: the saved coordinates, and a
// button that reads the PC's position and hands it to the wizard, which
// saves it. The wizard's saving flag and the step's own locating flag each
// keep the button disabled. Once a reading has failed, two fields let the
// owner type the coordinates instead: the other pages stay closed until the
// step is done, so without them a PC with no location service could never
// get past it.
class StoreLocationStep : public QWidget
{
    Q_OBJECT
public:
    using OnPicked = std::function<void(double latitude, double longitude)>;

    StoreLocationStep(ProviderContainer &container, OnPicked onPicked, QWidget *parent = nullptr);

    void setSaving(bool saving);
    bool isLocating() const { return m_locating; }
    // The failed reading's sentence, in the language shown now.
    std::optional<QString> errorText() const;
    // Every text again in the language now chosen; what is typed stays.
    void retext();

    // Reads the position (the button's action).
    void pickStoreLocation();
    // Hands the typed coordinates on when both are valid; else shows why on
    // the field.
    void saveTypedCoordinates();

private:
    void redraw();
    std::optional<std::pair<double, double>> savedCoordinates() const;

    ProviderContainer &m_container;
    OnPicked m_onPicked;
    bool m_saving = false;
    bool m_locating = false;
    std::optional<StoreLocationError> m_error;
    // The saved coordinates when the error arose: once others are saved (the
    // typed ones, say) the step is done and the error is old news.
    std::optional<std::pair<double, double>> m_errorCoordinates;
    QLabel *m_coordinates = nullptr;
    QLabel *m_errorLabel = nullptr;
    AccentButton *m_button = nullptr;
    QWidget *m_typed = nullptr;
    AppTextField *m_latitude = nullptr;
    AppTextField *m_longitude = nullptr;
    SecondaryButton *m_saveTyped = nullptr;
};

// A typed coordinate ("10.7769" or "10,7769") within ±limit degrees; none
// otherwise.
std::optional<double> typedCoordinate(const QString &text, double limit);

// "10.776889, 106.700806": six decimals each.
QString storeCoordinatesText(double latitude, double longitude);

}  // namespace quoven
