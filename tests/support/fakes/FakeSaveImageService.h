#pragma once

#include "core/platform/PlatformFailure.h"
#include "core/platform/SaveImageService.h"
#include "support/fakes/FakeDialogHold.h"

#include <QList>

namespace quoven::test {

// Stands for the save dialog: the user keeps the suggested name in
// `folder`, or cancels; nothing is written to disk. hold() keeps the dialog
// open until release().
class FakeSaveImageService final : public SaveImageService
{
public:
    struct Saved
    {
        QByteArray bytes;
        QString suggestedName;
    };

    QCoro::Task<std::optional<QString>> saveImage(QByteArray bytes, QString suggestedName) override
    {
        ++dialogsOpened;
        co_await m_hold.wait();
        if (cancelling)
            co_return std::nullopt;
        if (failing)
            throw PlatformFailure(QStringLiteral("disk full (test)"));
        saved.append({bytes, suggestedName});
        co_return folder + u'/' + suggestedName;
    }

    QString folder = QStringLiteral("/home/owner/Pictures");
    bool cancelling = false;
    bool failing = false;
    int dialogsOpened = 0;
    QList<Saved> saved;

    void hold() { m_hold.hold(); }
    void release() { m_hold.release(); }

private:
    FakeDialogHold m_hold;
};

}  // namespace quoven::test
