#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

// Hands one local file, or a short text, to the system's share facility.
// Fails with PlatformFailure when nothing took it.
class ShareService
{
public:
    virtual ~ShareService() = default;

    virtual QCoro::Task<> shareFile(QString filePath, QString mimeType) = 0;
    virtual QCoro::Task<> shareText(QString text, QString subject) = 0;
};

}  // namespace quoven
