#pragma once

#include "core/platform/FileSelector.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

// File dialogs through QFileDialog, opened window-modal over the parent and
// awaited, so no nested event loop runs.
class QtFileSelector final : public FileSelector
{
public:
    explicit QtFileSelector(QWidget *parent);

    QCoro::Task<std::optional<QString>> openFile(FileDialogOptions options) override;
    QCoro::Task<QStringList> openFiles(FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> savePath(FileDialogOptions options) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace quoven
