#pragma once

#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "support/fakes/FakePlatformServices.h"

#include <QCursor>
#include <QTest>
#include <QWidget>

namespace quoven::test {

// A container on fake platform services, in the given start-up language.
inline QList<ProviderOverride> controlsOverrides(FakePlatform &platform, std::optional<AppLocale> initial = {})
{
    Provider<PlatformServices *>::BuildFn services = [&platform](Ref &) { return &platform.services; };
    return {overrideProvider(platformServicesProvider, std::move(services)), overrideInitialLocale(std::move(initial))};
}

// Shows a widget in its own window and waits until it is exposed, so that
// pointer events reach it.
inline bool showForInput(QWidget &window, QSize size = QSize(480, 320))
{
    // The pointer starts outside, so that hover begins with a real enter.
    QCursor::setPos(QPoint(-1000, -1000));
    window.move(0, 0);
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

}  // namespace quoven::test
