#include "core/platform/DesktopShareService.h"

#include "core/platform/PlatformFailure.h"

#include <QFileInfo>

namespace quoven {

DesktopShareService::DesktopShareService(FileOpener opener) : m_opener(std::move(opener)) {}

QCoro::Task<> DesktopShareService::shareFile(QString filePath, QString mimeType)
{
    Q_UNUSED(mimeType)
    if (!QFileInfo(filePath).isFile())
        throw PlatformFailure(QStringLiteral("nothing to share at ") + filePath);
    if (!m_opener(filePath))
        throw PlatformFailure(QStringLiteral("no application opened ") + filePath);
    co_return;
}

}  // namespace quoven
