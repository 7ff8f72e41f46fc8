#include "ui/SectionPills.h"

#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Layout.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QWidget>

namespace quoven {

bool sectionVisibleTo(const QString &role, const QStringList &permissions, const QString &permission)
{
    return role == u"OWNER" || permissions.contains(permission);
}

ChipBar *sectionPillStrip(const QList<SectionPill> &pills, QList<QPointer<ChoicePill>> &shown, QWidget *parent)
{
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    for (const SectionPill &entry : pills) {
        auto *pill = new ChoicePill(entry.label, entry.selected, entry.onTap, false, row);
        pill->setObjectName(entry.objectName);
        rowLayout->addWidget(pill);
        shown.append(pill);
    }
    rowLayout->addStretch(1);
    auto *bar = new ChipBar(row, palette::pageBackground, parent);
    // As high as the tallest control a page sets beside it (a touch
    // target): the strip and what follows it stay on the same line from one
    // section to the next, with or without that control.
    bar->setFixedHeight(minTouchTarget);
    return bar;
}

QMargins sectionBarMargins(int width)
{
    const int side = width >= 900 ? 32 : width >= 600 ? 24 : 16;
    const int top = width >= 900 ? 24 : 16;
    return QMargins(side, top, side, 0);
}

QList<ChoicePill *> livePills(const QList<QPointer<ChoicePill>> &pills)
{
    QList<ChoicePill *> alive;
    for (const QPointer<ChoicePill> &pill : pills) {
        if (pill)
            alive.append(pill);
    }
    return alive;
}

}  // namespace quoven
