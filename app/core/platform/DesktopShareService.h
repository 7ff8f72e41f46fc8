#pragma once

#include "core/platform/DesktopFileOpener.h"
#include "core/platform/ShareService.h"

namespace quoven {

// Desktop stand-in for a share sheet: opens the file in the application the
// desktop associates with it, from where the user saves or sends it on.
class DesktopShareService final : public ShareService
{
public:
    explicit DesktopShareService(FileOpener opener = systemFileOpener());

    QCoro::Task<> shareFile(QString filePath, QString mimeType) override;

private:
    FileOpener m_opener;
};

}  // namespace quoven
