#pragma once

#include "core/platform/SaveImageService.h"

#include <functional>

namespace quoven {

class FileSelector;

// Where a saved image is first offered: the user's Pictures folder, else
// Downloads, else home.
QString defaultImageSaveFolder();

// Asks for a path through the file selector's save dialog, opened in the
// start folder with the suggested name made safe, and writes the bytes
// there atomically (a failed write leaves no partial file). The selector
// must outlive this service (both live in PlatformServices).
class FileSaveImageService final : public SaveImageService
{
public:
    using FolderSource = std::function<QString()>;

    explicit FileSaveImageService(FileSelector &selector, FolderSource startFolder = defaultImageSaveFolder);

    QCoro::Task<std::optional<QString>> saveImage(QByteArray bytes, QString suggestedName) override;

private:
    FileSelector &m_selector;
    FolderSource m_startFolder;
};

}  // namespace quoven
