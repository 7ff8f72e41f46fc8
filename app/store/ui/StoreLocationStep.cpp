#include "store/ui/StoreLocationStep.h"

#include "core/errors/StoreLocationException.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/DeviceLocation.h"
#include "store/StoreProfileProvider.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

QCoro::Task<> pickStoreLocationFlow(QPointer<StoreLocationStep> step, ProviderContainer *container,
                                    StoreLocationStep::OnPicked onPicked, AppLocalizations texts,
                                    std::function<void(std::optional<QString>)> finish)
{
    std::optional<QString> error;
    try {
        const DevicePosition position = co_await readDeviceLocation(*container);
        // Not awaited: the wizard's own saving flag covers the save.
        if (step && onPicked)
            onPicked(position.latitude, position.longitude);
    } catch (const StoreLocationException &e) {
        error = storeLocationErrorText(e.error(), texts);
    } catch (...) {
        if (step)
            finish(std::nullopt);
        throw;
    }
    if (step)
        finish(error);
}

}  // namespace

QString storeCoordinatesText(double latitude, double longitude)
{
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
    watch(this, container, storeProfileProvider, [this](const AsyncValue<StoreProfile> &) { redraw(); });
    redraw();
}

void StoreLocationStep::setSaving(bool saving)
{
    m_saving = saving;
    redraw();
}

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
    const AppLocalizations texts = appTextsOf(m_container);
    const auto finish = [self](std::optional<QString> error) {
        if (!self)
            return;
        self->m_error = std::move(error);
        self->m_locating = false;
        self->redraw();
    };
    runDetached([self, container, onPicked, texts, finish]() {
        return pickStoreLocationFlow(self, container, onPicked, texts, finish);
    }, QStringLiteral("[onboarding] lấy vị trí lỗi"));
}

void StoreLocationStep::redraw()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<StoreProfile> profile = m_container.read(storeProfileProvider);
    const bool located = profile.value && profile.value->hasLocation();
    m_coordinates->setVisible(located);
    if (located)
        m_coordinates->setText(storeCoordinatesText(*profile.value->storeLat, *profile.value->storeLng));
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_button->setText(m_locating ? pickText(t, QStringLiteral("Đang lưu…"), QStringLiteral("Saving…"))
                                 : pickText(t, QStringLiteral("Dùng vị trí hiện tại"), QStringLiteral("Use current location")));
    m_button->setEnabled(!m_saving && !m_locating);
}

}  // namespace quoven
