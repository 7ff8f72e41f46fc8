#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

struct FileFilter
{
    QString label;         // "Images"
    QStringList patterns;  // "*.png", "*.jpg"
};

struct FileDialogOptions
{
    QString title;
    QList<FileFilter> filters;
    QString directory;      // empty: the system's choice
    QString suggestedName;  // for savePath
};

// The system's file dialogs. A cancelled dialog answers none (or no files).
// Options are taken by value so that implementations may suspend safely.
class FileSelector
{
public:
    virtual ~FileSelector() = default;

    virtual QCoro::Task<std::optional<QString>> openFile(FileDialogOptions options) = 0;
    virtual QCoro::Task<QStringList> openFiles(FileDialogOptions options) = 0;
    virtual QCoro::Task<std::optional<QString>> savePath(FileDialogOptions options) = 0;
};

}  // namespace quoven
