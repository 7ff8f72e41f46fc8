#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

// Saves an encoded image where the user chooses. Answers the saved file's
// path, or none when the user cancelled; fails with PlatformFailure. The
// suggested name never takes the file out of the folder it is offered in.
class SaveImageService
{
public:
    virtual ~SaveImageService() = default;

    virtual QCoro::Task<std::optional<QString>> saveImage(QByteArray bytes, QString suggestedName) = 0;
};

}  // namespace quoven
