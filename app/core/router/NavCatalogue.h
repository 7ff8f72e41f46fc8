#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quoven {

// One navigable page of the side rail, the compact bar and the guards.
struct NavEntry
{
    QString path;
    QString icon;        // name in the app's icon set
    QString labelVi;
    QString labelEn;
    QString permission;  // needed by a non-owner; empty when none
    QStringList roles;   // when not empty, only these roles (the permission is then not consulted)

    QString label(bool vietnamese) const { return vietnamese ? labelVi : labelEn; }
};

struct NavGroup
{
    QString labelVi;
    QString labelEn;
    QList<NavEntry> entries;

    QString label(bool vietnamese) const { return vietnamese ? labelVi : labelEn; }
};

// The fixed, ordered catalogue; every menu and guard derives from it.
const QList<NavGroup> &navCatalogue();
// The catalogue flattened in menu order.
const QList<NavEntry> &navEntries();
// The entry that decides a location: equal to its path, or below it.
const NavEntry *navEntryFor(const QString &location);

}  // namespace quoven
