#include "host/HostPlatform.h"

#include <QCoreApplication>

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

}  // namespace quoven
