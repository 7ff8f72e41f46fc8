/*
 * Supplies the desktop's file opener and turns arbitrary text into a single file name.
 */
#include "core/platform/DesktopFileOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace quoven {

FileOpener systemFileOpener()
{
    return [](const QString &filePath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)); };
}

QString safeFileName(const QString &name, const QString &fallback)
{
    // Separators are replaced, not cut at: "a/b:c.pdf" becomes "a_b_c.pdf".
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString result = name;
    result.replace(reserved, QStringLiteral("_"));
    result = result.trimmed();
    // "." and ".." would name a folder, not a file in it.
    if (result.isEmpty() || result == u'.' || result == QStringLiteral(".."))
        return fallback;
    // The fallback above is returned unchanged, so callers must pass a usable name.
    return result;
}

}  // namespace quoven
