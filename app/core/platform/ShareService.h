#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

// Hands one local file to the system's share facility. Fails with
// PlatformFailure.
class ShareService
{
public:
    virtual ~ShareService() = default;

    virtual QCoro::Task<> shareFile(QString filePath, QString mimeType) = 0;
};

}  // namespace quoven
