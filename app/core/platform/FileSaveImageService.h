#pragma once

#include "core/platform/SaveImageService.h"

namespace quoven {

class FileSelector;

// Asks for a path through the file selector and writes the bytes there. The
// selector must outlive this service (both live in PlatformServices).
class FileSaveImageService final : public SaveImageService
{
public:
    explicit FileSaveImageService(FileSelector &selector);

    QCoro::Task<std::optional<QString>> saveImage(QByteArray bytes, QString suggestedName) override;

private:
    FileSelector &m_selector;
};

}  // namespace quoven
