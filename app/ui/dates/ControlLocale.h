#pragma once

#include <QLocale>
#include <QObject>

namespace quoven {

class ProviderContainer;

// Qt's own date, time and calendar controls (a date or time edit, the
// calendar a date edit pops up, a month grid) write month and weekday
// names, AM/PM and a week's first day after their QLocale. A window takes
// Qt's default locale, which is the PC's language unless set, and the
// controls inside take the window's. This keeps Qt's default on the app's
// language while it lives and hands every open window the new one at each
// switch; Qt passes it on to each control inside, so a dialog left open
// follows too. The app root holds one; the default it found comes back
// when it goes.
class ControlLocale final : public QObject
{
    Q_OBJECT
public:
    explicit ControlLocale(ProviderContainer &container, QObject *parent = nullptr);
    ~ControlLocale() override;

private:
    QLocale m_before;
};

// Qt's default locale becomes `locale`, and every open window that has no
// locale of its own takes it now, with the controls inside.
void setControlLocale(const QLocale &locale);

}  // namespace quoven
