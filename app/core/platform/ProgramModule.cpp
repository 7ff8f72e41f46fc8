/*
 * Loads modules by name from the program's own directory and remembers each outcome, so a repeated
 * call answers from the table without touching the loader.
 */
#include "core/platform/ProgramModule.h"

#include "core/platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace quoven {

bool loadProgramModule(const QString &name)
{
    // Only the GUI thread makes the widgets and services the modules hold.
    static QHash<QString, bool> loaded;
    const auto known = loaded.constFind(name);
    if (known != loaded.cend())
        return *known;
    // QLibrary does not unload in its destructor, so the module stays loaded after this local
    // object goes.
    QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const bool ok = module.load();
    if (!ok)
        qCWarning(lcPlatform).noquote() << "[module] không nạp được" << name + QStringLiteral(":") << module.errorString();
    // A failure is remembered too, so a module that failed is not tried again while the program
    // runs.
    loaded.insert(name, ok);
    return ok;
}

}  // namespace quoven
