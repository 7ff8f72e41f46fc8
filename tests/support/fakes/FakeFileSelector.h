#pragma once

#include "core/platform/FileSelector.h"

namespace quoven::test {

// Answers the dialogs with what the test put in place (none: cancelled) and
// records the options of every request.
class FakeFileSelector final : public FileSelector
{
public:
    QCoro::Task<std::optional<QString>> openFile(FileDialogOptions options) override
    {
        requests.append(options);
        co_return openAnswer;
    }
    QCoro::Task<QStringList> openFiles(FileDialogOptions options) override
    {
        requests.append(options);
        co_return openFilesAnswer;
    }
    QCoro::Task<std::optional<QString>> savePath(FileDialogOptions options) override
    {
        requests.append(options);
        if (saveKeepsSuggestion)
            co_return options.directory + u'/' + options.suggestedName;
        co_return saveAnswer;
    }

    std::optional<QString> openAnswer;
    QStringList openFilesAnswer;
    std::optional<QString> saveAnswer;
    // The user presses Save on the offered folder and name.
    bool saveKeepsSuggestion = false;
    QList<FileDialogOptions> requests;
};

}  // namespace quoven::test
