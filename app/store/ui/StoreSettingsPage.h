#pragma once

#include "store/ui/StoreSettingsScreen.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

class ProviderContainer;

// "/store-settings": a ring while the store's profile loads, the failure
// with Retry, then the settings form. A later profile reaches the same form
// as what it compares with; the form is not rebuilt.
class StoreSettingsPage final : public QWidget
{
    Q_OBJECT
public:
    using Settings = StoreSettingsHooks;

    StoreSettingsPage(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    StoreSettingsScreen *screen() const { return m_screen; }

private:
    void show(QWidget *face);

    ProviderContainer &m_container;
    Settings m_settings;
    QPointer<StoreSettingsScreen> m_screen;
    QPointer<QWidget> m_face;
};

}  // namespace quoven
