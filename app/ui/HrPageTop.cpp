/*
 * Builds the top of an HR page in the caller's column: the section bar, then a strip of pills. A
 * tap only reports an index, so the caller needs the returned pills to move the selection.
 */
#include "ui/HrPageTop.h"

#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

QList<ChoicePill *> addHrPageTop(QVBoxLayout *column, ProviderContainer &container, HrPageTop top)
{
    column->addWidget(new HrSectionScaffold(container, top.section, std::move(top.replaceLocation), top.trailing));

    auto *pillRow = new QWidget;
    auto *row = new QHBoxLayout(pillRow);
    row->setContentsMargins(top.tabsInset, 0, top.tabsInset, 0);
    row->setSpacing(8);
    QList<ChoicePill *> pills;
    // Each pill's handler keeps its own copy of this function, because `top` is gone once this
    // call returns.
    const std::function<void(int)> onTab = std::move(top.onTab);
    for (int i = 0; i < top.tabs.size(); ++i) {
        auto *pill = new ChoicePill(top.tabs.at(i).label, i == 0, [onTab, i] {
            if (onTab)
                onTab(i);
        });
        pill->setObjectName(top.tabs.at(i).objectName);
        pills.append(pill);
        row->addWidget(pill);
    }
    row->addStretch(1);
    QWidget *strip = new ChipBar(pillRow);
    column->addWidget(top.frameTabs ? top.frameTabs(strip) : strip);
    return pills;
}

}  // namespace quoven
