#pragma once

#include "ui/HrSectionScaffold.h"

#include <QList>
#include <QString>
#include <functional>

class QVBoxLayout;
class QWidget;

namespace quoven {

class ChoicePill;
class ProviderContainer;

// One of a page's own tabs under the section bar.
struct HrPageTab
{
    QString label;
    QString objectName;
};

// What opens an HR page: the section bar (with the page's trailing action),
// then the page's own tabs as a row of choice pills, the first selected.
struct HrPageTop
{
    HrSection section = HrSection::profile;
    std::function<void(const QString &)> replaceLocation;
    QWidget *trailing = nullptr;
    QList<HrPageTab> tabs;
    // A tap on a pill hands its index here; the page selects it.
    std::function<void(int)> onTab;
    // The pill row's own side margin, for a page whose body has one.
    int tabsInset = 0;
    // Puts the pill strip in the page's frame (e.g. its responsive padding);
    // none: the strip goes into the column as it is.
    std::function<QWidget *(QWidget *)> frameTabs;
};

// Adds the section bar and the pill strip to `column` and answers the
// pills in the order of `top.tabs`.
QList<ChoicePill *> addHrPageTop(QVBoxLayout *column, ProviderContainer &container, HrPageTop top);

}  // namespace quoven
