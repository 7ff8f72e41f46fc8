#include "core/platform/FileSaveImageService.h"

#include "core/platform/FileSelector.h"
#include "core/platform/PlatformFailure.h"

#include <QSaveFile>

namespace quoven {

FileSaveImageService::FileSaveImageService(FileSelector &selector) : m_selector(selector) {}

QCoro::Task<std::optional<QString>> FileSaveImageService::saveImage(QByteArray bytes, QString suggestedName)
{
    FileDialogOptions options;
    options.suggestedName = suggestedName;
    options.filters = {{QStringLiteral("PNG"), {QStringLiteral("*.png")}}};
    FileSelector &selector = m_selector;  // `this` is not touched after the wait
    const std::optional<QString> path = co_await selector.savePath(std::move(options));
    if (!path)
        co_return std::nullopt;

    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformFailure(QStringLiteral("cannot write ") + *path + QStringLiteral(": ") + file.errorString());
    co_return path;
}

}  // namespace quoven
