#include "ui/dates/ControlLocale.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"

#include <QCoreApplication>
#include <QEvent>

namespace quoven {

void setControlLocale(const QLocale &locale)
{
    if (QLocale() == locale)
        return;
    QLocale::setDefault(locale);
    // The application hands the event to every window that did not set a
    // locale of its own; each passes the new one down to its children.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(app, &changed);
    }
}

ControlLocale::ControlLocale(ProviderContainer &container, QObject *parent)
    : QObject(parent)
{
    watch(this, container, appLocalizationsProvider,
          [](const AppLocalizations &texts) { setControlLocale(texts.locale()); });
}

ControlLocale::~ControlLocale()
{
    setControlLocale(m_before);
}

}  // namespace quoven
