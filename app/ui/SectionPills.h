#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace quoven {

class ChipBar;
class ChoicePill;

// The section bars of the report and HR pages share their rules: who sees
// a section, the pill strip and the spacing around it.

// The owner sees every section ("" as the role when nobody is signed in);
// anyone else those whose permission key they hold.
bool sectionVisibleTo(const QString &role, const QStringList &permissions, const QString &permission);

struct SectionPill
{
    QString label;
    QString objectName;
    bool selected = false;
    std::function<void()> onTap;  // none for the selected pill
};

// A sideways-scrolling strip of the pills, 10 apart, in the given order;
// `shown` receives the pills.
ChipBar *sectionPillStrip(const QList<SectionPill> &pills, QList<QPointer<ChoicePill>> &shown, QWidget *parent);

// Left and right 32 from a width of 900, 24 from 600, else 16; top 24 from
// 900, else 16; no bottom.
QMargins sectionBarMargins(int width);

// The pills still alive, in order.
QList<ChoicePill *> livePills(const QList<QPointer<ChoicePill>> &pills);

}  // namespace quoven
