#include "host/HostPlatform.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace quoven {

void attachHostConsole()
{
    // A program started from a terminal already writes to it.
}

QStringList hostArguments()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

QString hostCommandLine()
{
    return hostArguments().join(QLatin1Char(' '));
}

void followTitleBarTheme(QWidget &)
{
    // The desktop's window decorations follow its own theme.
}

void preloadSecretServiceLibrary()
{
    // The name and flags the keychain library itself loads it with
    // (QLibrary("secret-1", 0): lazy, local), so its own load finds this one.
    dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
}

}  // namespace quoven
