#include "ui/HrSectionScaffold.h"

#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/SectionPills.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

const QList<HrSectionEntry> &hrSectionEntries()
{
    static const QList<HrSectionEntry> entries{
        {HrSection::profile, QStringLiteral("/hr/employees"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Hồ sơ"), QStringLiteral("Profile")); }},
        {HrSection::org, QStringLiteral("/hr/employees?tab=org"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Phòng ban & Vị trí"), QStringLiteral("Departments & positions"));
         }},
        {HrSection::shifts, QStringLiteral("/hr/schedule"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Ca làm"), QStringLiteral("Shifts")); }},
        {HrSection::attendance, QStringLiteral("/hr/attendance"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) {
             return pickText(t, QStringLiteral("Chấm công"), QStringLiteral("Attendance"));
         }},
        {HrSection::leave, QStringLiteral("/hr/leave"), QStringLiteral("hr.read"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Nghỉ phép"), QStringLiteral("Leave")); }},
        {HrSection::payroll, QStringLiteral("/hr/payroll"), QStringLiteral("hr.write"),
         [](const AppLocalizations &t) { return pickText(t, QStringLiteral("Lương"), QStringLiteral("Payroll")); }},
    };
    return entries;
}

HrSectionScaffold::HrSectionScaffold(ProviderContainer &container, HrSection current,
                                     std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                                     std::function<bool(HrSection)> onSection, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_current(current)
    , m_replace(std::move(replaceLocation))
    , m_onSection(std::move(onSection))
    , m_trailing(trailing)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("hrSectionScaffold"));
    m_layout->setSpacing(0);
    if (m_trailing)
        m_trailing->setParent(this);
    const auto again = [this](const auto &) { rebuild(); };
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, permissionSetProvider, again);
    rebuild();
}

QList<ChoicePill *> HrSectionScaffold::pills() const
{
    return livePills(m_pills);
}

void HrSectionScaffold::tapped(HrSection section, const QString &route)
{
    // The handler may rebuild the page around the bar: keep what is needed
    // before asking it.
    const std::function<void(const QString &)> replace = m_replace;
    if (m_onSection && m_onSection(section))
        return;
    if (replace)
        replace(route);
}

void HrSectionScaffold::rebuild()
{
    if (m_strip) {
        m_strip->hide();
        m_strip->deleteLater();
    }
    m_pills.clear();

    const SessionState &session = m_container.read(signedInUserProvider);
    const QString role = session.user ? session.user->role : QString();
    const QStringList permissions = m_container.read(permissionSetProvider);
    const AppLocalizations texts = appTextsOf(m_container);
    QList<SectionPill> pills;
    for (const HrSectionEntry &entry : hrSectionEntries()) {
        if (!sectionVisibleTo(role, permissions, entry.permission))
            continue;
        SectionPill pill{entry.label(texts), QStringLiteral("hrSection-") + enumName(entry.section),
                         entry.section == m_current, {}};
        if (!pill.selected) {
            const QPointer<HrSectionScaffold> self(this);
            const HrSection section = entry.section;
            const QString route = entry.route;
            pill.onTap = [self, section, route] {
                if (self)
                    self->tapped(section, route);
            };
        }
        pills.append(pill);
    }
    m_strip = sectionPillStrip(pills, m_pills, this);
    m_beside = width() >= 600;
    place();
}

void HrSectionScaffold::place()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // A nested row goes with its item; its widgets stay children of
        // the bar and are placed again below.
        delete item;
    }
    m_layout->setContentsMargins(sectionBarMargins(width()));
    if (!m_trailing) {
        m_layout->addWidget(m_strip);
        return;
    }
    if (m_beside) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_strip, 1);
        row->addSpacing(12);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
        m_layout->addLayout(row);
    } else {
        m_layout->addWidget(m_trailing, 0, Qt::AlignRight);
        m_layout->addSpacing(10);
        m_layout->addWidget(m_strip);
    }
}

void HrSectionScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool beside = width() >= 600;
    if (beside != m_beside) {
        m_beside = beside;
        place();
    } else {
        m_layout->setContentsMargins(sectionBarMargins(width()));
    }
}

}  // namespace quoven
