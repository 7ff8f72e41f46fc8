#pragma once

#include "shell/home/ShellValues.h"
#include "ui/PressScaleButton.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

class QVariantAnimation;

namespace quoven {

// The tabs of the bottom bar for the permitted entries at a location.
struct CompactNavTabs
{
    QList<NavEntry> mainTabs;
    QList<NavEntry> overflow;  // shown in the "More" sheet; empty without overflow
    bool overflowMode = false;
    bool moreActive = false;
    int activeIndex = -1;      // the "More" tab is index mainTabs.size()
    int tabCount() const { return int(mainTabs.size()) + (overflowMode ? 1 : 0); }
};
CompactNavTabs compactNavTabs(const QList<NavEntry> &entries, const QString &location);
QString compactTabLabel(const NavEntry &entry, bool vietnamese);

// One tile of the "More" sheet.
struct NavMoreEntry
{
    QString icon;
    QString label;
    QString path;
    bool active = false;
    bool attention = false;
    bool operator==(const NavMoreEntry &) const = default;
};
// The rail items after the first three that hold a permitted entry.
QList<NavMoreEntry> buildNavMoreEntries(const QList<NavEntry> &permitted, const QString &location,
                                        const QStringList &attentionRoutes, bool vietnamese);

class CompactNavTab : public PressScaleButton
{
    Q_OBJECT
public:
    CompactNavTab(const QString &icon, const QString &label, bool active, bool attention, QWidget *parent = nullptr);
    bool isActive() const { return m_active; }
    bool hasAttention() const { return m_attention; }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_label;
    bool m_active;
    bool m_attention;
};

// The floating bottom bar of narrow windows: up to four tabs, the last one
// "More" when the user may open five entries or more.
class CompactNavBar : public QWidget
{
    Q_OBJECT
public:
    explicit CompactNavBar(QWidget *parent = nullptr);
    void setValues(const ShellValues &values, const ShellCallbacks &callbacks);
    QList<CompactNavTab *> tabs() const;
    const CompactNavTabs &current() const { return m_tabs; }
    // Opens the "More" sheet as its tab does.
    void openMoreSheet();
    // The active pill under the tabs: its place in tab widths and its opacity,
    // as drawn now (they move over 260 and 220 ms unless motion is reduced).
    double pillPosition() const { return m_pillPosition; }
    double pillOpacity() const { return m_pillOpacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    CompactNavTabs m_tabs;
    ShellValues m_values;
    ShellCallbacks m_callbacks;
    void movePill(int activeIndex);
    double m_pillPosition = -1;  // none yet: the first active tab takes the pill at once
    double m_pillOpacity = 0;
    QPointer<QVariantAnimation> m_pillMove;
    QPointer<QVariantAnimation> m_pillFade;
};

}  // namespace quoven
