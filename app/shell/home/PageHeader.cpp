/*
 * Maps a settings section to its route and label, and builds from both a row of pills that leads
 * from one section to the other through the router. The constructor creates the widgets once and
 * then calls arrange(), which resizeEvent() repeats, so the layout follows the header's own width.
 * The constructor and pillFor() must build the pills' object names in the same way.
 */
#include "shell/home/PageHeader.h"

#include "ui/router/AppRouter.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace quoven {

QString settingsSectionRoute(SettingsSection section)
{
    // Any value but store falls to the support route, and settingsSectionLabel() falls back the
    // same way, so a further section needs a case in both.
    return section == SettingsSection::store ? QStringLiteral("/store-settings") : QStringLiteral("/support");
}

QString settingsSectionLabel(SettingsSection section, bool vietnamese)
{
    if (section == SettingsSection::store)
        return vietnamese ? QStringLiteral("Thông tin cửa hàng") : QStringLiteral("Store information");
    return vietnamese ? QStringLiteral("Hỗ trợ") : QStringLiteral("Support");
}

PageHeader::PageHeader(ProviderContainer &container, AppRouter *router, SettingsSection section, QWidget *trailing,
                       QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_section(section)
    , m_trailing(trailing)
{
    setObjectName(QStringLiteral("settingsPageHeader"));
    const bool vi = appTextsOf(container).isVietnamese();
    auto *row = new QWidget;
    auto *pills = new QHBoxLayout(row);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    const QList<SettingsSection> order{SettingsSection::store, SettingsSection::support};
    for (SettingsSection s : order) {
        // The selected pill has no action; another goes to its section, with
        // the side it slides in from.
        std::function<void()> onTap;
        if (s != section) {
            QPointer<AppRouter> r = router;
            // The order list decides the direction: from store (0) to support (1) is forward, as 0
            // < 1, and the way back is not.
            const bool forward = order.indexOf(section) < order.indexOf(s);
            const QString route = settingsSectionRoute(s);
            onTap = [r, forward, route] {
                if (r)
                    r->go(route, QVariant::fromValue(NavDirectionExtra{forward}));
            };
        }
        auto *pill = new ChoicePill(settingsSectionLabel(s, vi), s == section, std::move(onTap), false, row);
        pill->setObjectName(QStringLiteral("sectionPill-") + enumName(s));
        pills->addWidget(pill);
    }
    m_bar = new ChipBar(row);
    m_bar->setParent(this);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_bar, 1);
    if (m_trailing) {
        m_trailingRow = new QWidget(this);
        auto *row = new QHBoxLayout(m_trailingRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        m_trailing->setParent(m_trailingRow);
        row->addWidget(m_trailing);
        m_layout->addWidget(m_trailingRow);
    }
    arrange();
}

QWidget *PageHeader::pillFor(SettingsSection section) const
{
    return m_bar->findChild<QWidget *>(QStringLiteral("sectionPill-") + enumName(section));
}

void PageHeader::arrange()
{
    // With no trailing widget there is nothing to stack, so isStacked() stays false at any width.
    if (!m_trailingRow)
        return;
    // At 599 px the actions go under the pills; at 600 px they sit beside them, at most 300 px
    // wide. Stacking has to lift that limit again, or the half width of an earlier layout would
    // stay in force.
    const bool stacked = width() < 600;
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? 8 : 12);
    m_trailingRow->setMaximumWidth(stacked ? QWIDGETSIZE_MAX : width() / 2);
}

void PageHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

}  // namespace quoven
