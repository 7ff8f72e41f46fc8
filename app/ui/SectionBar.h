#pragma once

#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class ChipBar;
class ChoicePill;
class ProviderContainer;

// One section of a section bar: the pill's object name ends in `key`.
struct SectionBarEntry
{
    QString key;
    QString route;
    QString permission;
    std::function<QString(const AppLocalizations &)> label;
};

// What sets one family of section bars (the report pages', the HR pages')
// apart from another.
struct SectionBarSetup
{
    QString objectName;
    // Each pill's object name: this followed by the entry's key.
    QString pillPrefix;
    QList<SectionBarEntry> entries;
    // The strip shows when at least this many sections are visible; without
    // it, a trailing control and anything after it, the bar takes no space.
    int fewestPills = 0;
    // Below this bar width the trailing control sits above the pills
    // (right-aligned); 0: always beside them.
    int trailingAboveBelow = 0;
    // Also above when the pills and the control do not fit side by side,
    // so that no pill hides under the control.
    bool trailingAboveWhenCrowded = false;
    // Between the strip and a trailing control beside it.
    int gap = 10;
    // Built with the pills, below them: the role ("" when nobody is signed
    // in) and the permission set; none when it answers nullptr.
    std::function<QWidget *(const QString &role, const QStringList &permissions, const AppLocalizations &texts)>
        after;
};

// The pills of the sections the signed-in user may open (the owner all of
// them), the current one selected and inert. A tap on another pill first
// asks `onSection`, which answers true when the page switched in place;
// otherwise the location is replaced with the section's route through
// `replaceLocation` (the page hands in the router's replace). Rebuilds when
// the signed-in user or the permission set changes.
class SectionBar : public QWidget
{
    Q_OBJECT
public:
    SectionBar(ProviderContainer &container, SectionBarSetup setup, QString currentKey,
               std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
               std::function<bool(const QString &key)> onSection = {}, QWidget *parent = nullptr);

    // The pills shown now, in order.
    QList<ChoicePill *> pills() const;
    // Whether the trailing action sits beside the pills (false: above them).
    bool trailingBeside() const { return m_beside; }
    // What `SectionBarSetup::after` built, if anything.
    QWidget *afterPart() const { return m_after; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();
    bool besideAt(int width) const;
    void tapped(const QString &key, const QString &route);

    ProviderContainer &m_container;
    SectionBarSetup m_setup;
    QString m_current;
    std::function<void(const QString &)> m_replace;
    std::function<bool(const QString &)> m_onSection;
    QPointer<QWidget> m_trailing;
    QVBoxLayout *m_layout;
    QPointer<ChipBar> m_strip;
    QPointer<QWidget> m_after;
    QList<QPointer<ChoicePill>> m_pills;
    bool m_beside = true;
};

}  // namespace quoven
