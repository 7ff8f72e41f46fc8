#pragma once

#include "core/platform/Autostart.h"

#include <QStringList>

namespace quoven {

// Start with the desktop session through the freedesktop autostart folder:
// one "<name>.desktop" entry under $XDG_CONFIG_HOME/autostart (or
// ~/.config/autostart). The entry's command is the usual start command
// (a quoted program path and its arguments); it is written as the entry's
// Exec line with that format's own quoting, and read back the same way.
class XdgAutostart final : public Autostart
{
public:
    // `displayName` is the entry's Name line.
    explicit XdgAutostart(QString displayName);

    QCoro::Task<bool> isEnabled(QString name) override;
    QCoro::Task<> enable(AutostartEntry entry) override;
    QCoro::Task<> disable(QString name) override;
    QCoro::Task<std::optional<QString>> readCommand(QString name) override;

    // The folder entries go to, as the environment says now.
    static QString autostartFolder();
    // The entry file for a name; fails with PlatformFailure for a name that
    // is not a plain file name.
    static QString entryPath(const QString &name);

    // A start command split into its arguments: double quotes group, and
    // are not part of the argument.
    static QStringList splitCommand(const QString &command);
    // The start command form of arguments: the program quoted, the others
    // quoted when they hold a space.
    static QString joinCommand(const QStringList &arguments);
    // The Exec line of arguments, and back.
    static QString execLine(const QStringList &arguments);
    static QStringList parseExecLine(const QString &exec);

private:
    QString m_displayName;
};

}  // namespace quoven
