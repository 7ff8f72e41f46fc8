#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// True when the location equals the path or lies below it ("/orders/12").
bool pathMatches(const QString &location, const QString &path);
bool isSupportRoute(const QString &location);

// Pages that filter their list by the header's search text.
bool isPageSearchRoute(const QString &location);
// The same without "/inventory", for the medium layout.
bool showsPageSearchWhenNarrow(const QString &location);
bool hidesQuickSearch(const QString &location);
// Pages whose content scrolls under a translucent header.
bool isFloatingHeaderPage(const QString &location);

// The shell's width classes, measured on the window.
enum class ShellWidth { compact, medium, wide };
ShellWidth shellWidthFor(int windowWidth);

// What pages hand to the header instead of its own texts.
struct HeaderOverrides
{
    std::optional<QString> menuTitle;
    std::optional<QString> employeesTitle;
    std::optional<QString> ordersSubtitle;
    std::optional<QString> menuSubtitle;
    std::optional<QString> tablesSubtitle;
    QString currentShiftName;  // "" when the dashboard has none
};

QString shellTitleFor(const QString &location, const AppLocalizations &texts, const HeaderOverrides &overrides);
// "EEEE, dd/MM/yyyy" of `date` in the app's language.
QString dateLineFor(const QDate &date, const AppLocalizations &texts);
QString shellSubtitleFor(const QString &location, const QString &dateLine, const AppLocalizations &texts,
                         const HeaderOverrides &overrides);

// "Chủ quán" / "Store owner" for an owner, "Quản lý" / "Manager" otherwise.
QString roleLabelFor(const QString &role, const AppLocalizations &texts);
QString roleLabelFor(const QString &role, bool vietnamese);

}  // namespace quoven
