#pragma once

#include "core/enums/CoreEnums.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace quoven {

class AppRouter;
class ProviderContainer;

QString settingsSectionRoute(SettingsSection section);
QString settingsSectionLabel(SettingsSection section, bool vietnamese);

// The strip at the top of the settings and support pages: one pill per
// section, and the page's own actions beside (from 600 px) or under them.
class PageHeader : public QWidget
{
    Q_OBJECT
public:
    PageHeader(ProviderContainer &container, AppRouter *router, SettingsSection section, QWidget *trailing = nullptr,
               QWidget *parent = nullptr);
    SettingsSection section() const { return m_section; }
    QWidget *pillFor(SettingsSection section) const;
    bool isStacked() const { return m_stacked; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QPointer<AppRouter> m_router;
    SettingsSection m_section;
    QWidget *m_bar = nullptr;
    QWidget *m_trailing = nullptr;
    QWidget *m_trailingRow = nullptr;
    QBoxLayout *m_layout = nullptr;
    bool m_stacked = false;
};

}  // namespace quoven
