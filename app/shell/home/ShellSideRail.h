#pragma once

#include "shell/home/RailItems.h"
#include "shell/home/ShellValues.h"
#include "ui/PressScaleButton.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class GlyphButton;

// One destination row of the rail.
class RailItemButton : public PressScaleButton
{
    Q_OBJECT
public:
    RailItemButton(const RailItem &item, bool vietnamese, QWidget *parent = nullptr);
    const RailItem &item() const { return m_item; }
    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    void setAttention(bool on);
    bool hasAttention() const { return m_attention; }
    QString target() const { return m_target; }
    void setTarget(const QString &target) { m_target = target; }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RailItem m_item;
    QString m_label;
    QString m_target;
    bool m_selected = false;
    bool m_attention = false;
};

// The dark side column: brand, the rail items the user may reach, and the
// account tile. In the medium layout it is shown in a sheet, and
// `onNavigated` closes that sheet.
class ShellSideRail : public QWidget
{
    Q_OBJECT
public:
    explicit ShellSideRail(QWidget *parent = nullptr);
    void setValues(const ShellValues &values, const ShellCallbacks &callbacks);
    void setOnNavigated(std::function<void()> onNavigated) { m_onNavigated = std::move(onNavigated); }

    QList<RailItemButton *> items() const;
    RailItemButton *itemFor(const QString &path) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_itemsColumn = nullptr;
    QWidget *m_accountTile = nullptr;
    std::function<void()> m_onNavigated;
};

// The medium layout's "Open menu" button, with a dot while anything is pending.
GlyphButton *makeRailMenuButton(bool vietnamese, QWidget *parent = nullptr);
// Says the button's label in the language now in force.
void retextRailMenuButton(GlyphButton *button, bool vietnamese);

}  // namespace quoven
