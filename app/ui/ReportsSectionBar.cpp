#include "ui/ReportsSectionBar.h"

#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/SectionPills.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"

#include <QHBoxLayout>
#include <QResizeEvent>

namespace quoven {

const QList<ReportSectionEntry> &reportSectionEntries()
{
    static const QList<ReportSectionEntry> entries{
        {ReportSection::overview, QStringLiteral("/reports"), QStringLiteral("reports"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Báo cáo"), QStringLiteral("Reports")); }},
        {ReportSection::analytics, QStringLiteral("/reports/analytics"), QStringLiteral("reports"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Phân tích"), QStringLiteral("Analytics")); }},
        {ReportSection::runway, QStringLiteral("/reports/inventory-runway"), QStringLiteral("reports"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Dự báo kho"), QStringLiteral("Stock forecast"));
         }},
        {ReportSection::ratings, QStringLiteral("/hr/reviews"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Đánh giá khách"), QStringLiteral("Customer ratings"));
         }},
        {ReportSection::activity, QStringLiteral("/staff-activity"), QStringLiteral("orders"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Nhật ký hoạt động"), QStringLiteral("Activity log"));
         }},
    };
    return entries;
}

bool isSectionVisible(const ReportSectionEntry &entry, const QString &role, const QStringList &permissions)
{
    return sectionVisibleTo(role, permissions, entry.permission);
}

ReportsSectionBar::ReportsSectionBar(ProviderContainer &container, ReportSection current,
                                     std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_current(current)
    , m_replace(std::move(replaceLocation))
    , m_trailing(trailing)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("reportsSectionBar"));
    m_layout->setSpacing(10);
    if (m_trailing)
        m_trailing->setParent(this);
    const auto again = [this](const auto &) { rebuild(); };
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, permissionSetProvider, again);
    rebuild();
}

QList<ChoicePill *> ReportsSectionBar::pills() const
{
    return livePills(m_pills);
}

void ReportsSectionBar::rebuild()
{
    // Start from an empty row: the old pills go, the trailing control stays
    // and is placed again below.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    if (m_pillBar) {
        m_pillBar->hide();
        m_pillBar->deleteLater();
    }
    m_pills.clear();

    const SessionState &session = m_container.read(signedInUserProvider);
    const QString role = session.user ? session.user->role : QString();
    const QStringList permissions = m_container.read(permissionSetProvider);
    const AppLocalizations texts = appTextsOf(m_container);
    QList<const ReportSectionEntry *> visible;
    for (const ReportSectionEntry &entry : reportSectionEntries()) {
        if (isSectionVisible(entry, role, permissions))
            visible.append(&entry);
    }

    const bool showPills = visible.size() >= 2;
    setVisible(showPills || m_trailing);
    if (showPills) {
        QList<SectionPill> pills;
        for (const ReportSectionEntry *entry : visible) {
            SectionPill pill{entry->label(texts), QStringLiteral("reportSection-") + enumName(entry->section),
                             entry->section == m_current, {}};
            if (!pill.selected) {
                const QString route = entry->route;
                QPointer<ReportsSectionBar> self(this);
                pill.onTap = [self, route] {
                    if (self && self->m_replace)
                        self->m_replace(route);
                };
            }
            pills.append(pill);
        }
        m_pillBar = sectionPillStrip(pills, m_pills, this);
        m_layout->addWidget(m_pillBar, 1);
    } else if (m_trailing) {
        m_layout->addStretch(1);
    }
    if (m_trailing)
        m_layout->addWidget(m_trailing, 0, Qt::AlignVCenter);
    applyPadding();
}

void ReportsSectionBar::applyPadding()
{
    m_layout->setContentsMargins(sectionBarMargins(width()));
}

void ReportsSectionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPadding();
}

}  // namespace quoven
