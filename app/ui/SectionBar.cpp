/*
 * Shows the sections a user may open as a strip of pills, with an optional trailing control and an
 * optional part below. The constructor and both session listeners call rebuild, which replaces the
 * strip and the lower part but keeps the trailing control. besideAt then chooses the arrangement
 * and place lays it out. A resize repeats the layout only when that choice flips.
 */
#include "ui/SectionBar.h"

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

SectionBar::SectionBar(ProviderContainer &container, SectionBarSetup setup, QString currentKey,
                       std::function<void(const QString &)> replaceLocation, QWidget *trailing,
                       std::function<bool(const QString &)> onSection, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_setup(std::move(setup))
    , m_current(std::move(currentKey))
    , m_replace(std::move(replaceLocation))
    , m_onSection(std::move(onSection))
    , m_trailing(trailing)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(m_setup.objectName);
    m_layout->setSpacing(0);
    if (m_trailing)
        m_trailing->setParent(this);
    const auto again = [this](const auto &) { rebuild(); };
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, permissionSetProvider, again);
    rebuild();
}

QList<ChoicePill *> SectionBar::pills() const
{
    return livePills(m_pills);
}

void SectionBar::tapped(const QString &key, const QString &route)
{
    // The handler may rebuild the page around the bar: keep what is needed
    // before asking it.
    const std::function<void(const QString &)> replace = m_replace;
    // Without a handler, or when it answers false, the tap goes on to replace the location.
    if (m_onSection && m_onSection(key))
        return;
    if (replace)
        replace(route);
}

void SectionBar::rebuild()
{
    // The old parts are hidden at once because deleteLater waits for the event loop. They are not
    // deleted directly, since a rebuild may start from the tap of one of these pills.
    for (QWidget *old : {static_cast<QWidget *>(m_strip.data()), m_after.data()}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_strip = nullptr;
    m_after = nullptr;
    m_pills.clear();

    const SessionState &session = m_container.read(signedInUserProvider);
    const QString role = session.user ? session.user->role : QString();
    const QStringList permissions = m_container.read(permissionSetProvider);
    const AppLocalizations texts = appTextsOf(m_container);
    QList<SectionPill> pills;
    for (const SectionBarEntry &entry : m_setup.entries) {
        if (!sectionVisibleTo(role, permissions, entry.permission))
            continue;
        SectionPill pill{entry.label(texts), m_setup.pillPrefix + entry.key, entry.key == m_current, {}};
        if (!pill.selected) {
            // The tap holds copies of the key and route and a guarded pointer to the bar, so it
            // does nothing once the bar is gone.
            const QPointer<SectionBar> self(this);
            const QString key = entry.key;
            const QString route = entry.route;
            pill.onTap = [self, key, route] {
                if (self)
                    self->tapped(key, route);
            };
        }
        pills.append(pill);
    }
    // With fewestPills at 2 and one visible section there is no strip and m_pills stays empty. At
    // the default 0 a strip is made even when no section is visible.
    if (pills.size() >= m_setup.fewestPills)
        m_strip = sectionPillStrip(pills, m_pills, this);
    if (m_setup.after)
        m_after = m_setup.after(role, permissions, texts);
    // setParent hides a widget, so place() has to show this one again.
    if (m_after)
        m_after->setParent(this);
    setVisible(m_strip || m_trailing || m_after);
    // place() reads m_beside, so it is settled first, once the new strip exists to be measured.
    m_beside = besideAt(width());
    place();
}

bool SectionBar::besideAt(int width) const
{
    // Answering true without a trailing control keeps place() out of its stacked branch, which
    // adds that control unchecked.
    if (!m_trailing)
        return true;
    if (width < m_setup.trailingAboveBelow)
        return false;
    if (!m_setup.trailingAboveWhenCrowded || !m_strip)
        return true;
    const QMargins margins = sectionBarMargins(width);
    // A strip of 400, a gap of 10 and a control of 200 with side margins of 24 need 658: side by
    // side at a width of 700, stacked at 650.
    const int needed = margins.left() + m_strip->sizeHint().width() + m_setup.gap +
                       m_trailing->sizeHint().width() + margins.right();
    return needed <= width;
}

void SectionBar::place()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // A nested row goes with its item; its widgets stay children of
        // the bar and are placed again below.
        delete item;
    }
    m_layout->setContentsMargins(sectionBarMargins(width()));
    if (m_beside) {
        if (m_strip || m_trailing) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            // With no strip, the stretch takes its place and keeps the trailing control at the
            // right edge.
            if (m_strip)
                row->addWidget(m_strip, 1);
            else
                row->addStretch(1);
            if (m_trailing) {
                if (m_strip)
                    row->addSpacing(m_setup.gap);
                row->addWidget(m_trailing, 0, Qt::AlignVCenter);
            }
            m_layout->addLayout(row);
        }
    } else {
        m_layout->addWidget(m_trailing, 0, Qt::AlignRight);
        if (m_strip) {
            m_layout->addSpacing(10);
            m_layout->addWidget(m_strip);
        }
    }
    if (m_after) {
        if (m_strip || m_trailing)
            m_layout->addSpacing(8);
        m_layout->addWidget(m_after);
        m_after->show();
    }
}

void SectionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool beside = besideAt(width());
    if (beside != m_beside) {
        m_beside = beside;
        place();
    } else {
        // The margins depend on the width even when the arrangement stays: going from 899 to 900
        // widens the sides from 24 to 32.
        m_layout->setContentsMargins(sectionBarMargins(width()));
    }
}

}  // namespace quoven
