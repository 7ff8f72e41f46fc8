/*
 * Lets the user pick a target in the save dialog and writes the image bytes there, returning the
 * absolute path, or none if the dialog was cancelled. Failures to write are thrown as
 * PlatformFailure with the path and the file's error.
 */
#include "core/platform/FileSaveImageService.h"

#include "core/platform/DesktopFileOpener.h"
#include "core/platform/FileSelector.h"
#include "core/platform/PlatformFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quoven {

QString defaultImageSaveFolder()
{
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // writableLocation() may name a folder that does not exist, so the directory itself is
        // checked too.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

FileSaveImageService::FileSaveImageService(FileSelector &selector, FolderSource startFolder)
    : m_selector(selector)
    , m_startFolder(std::move(startFolder))
{
}

QCoro::Task<std::optional<QString>> FileSaveImageService::saveImage(QByteArray bytes, QString suggestedName)
{
    FileDialogOptions options;
    options.directory = m_startFolder ? m_startFolder() : QString();
    options.suggestedName = safeFileName(suggestedName, QStringLiteral("image.png"));
    options.filters = {{QStringLiteral("PNG"), {QStringLiteral("*.png")}}};
    FileSelector &selector = m_selector;  // `this` is not touched after the wait
    const std::optional<QString> path = co_await selector.savePath(std::move(options));
    if (!path || path->isEmpty())
        co_return std::nullopt;

    QSaveFile file(*path);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a short write
    // stops before an existing target is touched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformFailure(QStringLiteral("cannot write ") + *path + QStringLiteral(": ") + file.errorString());
    co_return QFileInfo(*path).absoluteFilePath();
}

}  // namespace quoven
