/*
 * Defines the state through which pages and the shell header exchange search text, titles,
 * subtitles and the add action. Text starts empty, titles and subtitles start without a value, and
 * the search flag starts true. Searching and its text are tied together in setPageSearchActive.
 */
#include "shell/root/PageHeaderHolders.h"

namespace quoven {

const StateProvider<QString> sharedSearchTextProvider("sharedSearchText", [](Ref &) { return QString(); });
const StateProvider<bool> pageSearchActiveProvider("pageSearchActive", [](Ref &) { return true; });
const StateProvider<std::optional<QString>> menuTitleProvider(
    "menuTitle", [](Ref &) { return std::optional<QString>(); });
const StateProvider<std::optional<QString>> menuSubtitleProvider(
    "menuSubtitle", [](Ref &) { return std::optional<QString>(); });
const StateProvider<std::optional<QString>> employeesTitleProvider(
    "employeesTitle", [](Ref &) { return std::optional<QString>(); });
const StateProvider<std::optional<QString>> ordersSubtitleProvider(
    "ordersSubtitle", [](Ref &) { return std::optional<QString>(); });
const StateProvider<std::optional<QString>> tablesSubtitleProvider(
    "tablesSubtitle", [](Ref &) { return std::optional<QString>(); });
// The initial action is a null pointer, so test it before calling through it.
const StateProvider<PageAddAction> pageAddActionProvider("pageAddAction", [](Ref &) { return PageAddAction(); });

void clearSharedSearchText(ProviderContainer &container)
{
    container.notifier(sharedSearchTextProvider).set(QString());
}

void setPageSearchActive(ProviderContainer &container, bool active)
{
    auto &flag = container.notifier(pageSearchActiveProvider);
    // A repeated false returns here and leaves the search text alone; it is emptied only on the
    // change from true to false.
    if (flag.state() == active)
        return;
    flag.set(active);
    if (!active)
        clearSharedSearchText(container);
}

}  // namespace quoven
