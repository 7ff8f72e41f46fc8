/*
 * Records what the app shares instead of passing it on: files go to `shared`, texts to `texts`,
 * each in call order. While `failing` is set, both kinds throw before recording, so the lists hold
 * accepted shares only.
 */
#pragma once

#include "core/platform/PlatformFailure.h"
#include "core/platform/ShareService.h"

#include <QList>

namespace quoven::test {

class FakeShareService final : public ShareService
{
public:
    struct Shared
    {
        QString filePath;
        QString mimeType;
    };

    QCoro::Task<> shareFile(QString filePath, QString mimeType) override
    {
        if (failing)
            throw PlatformFailure(QStringLiteral("share refused (test)"));
        shared.append({filePath, mimeType});
        co_return;
    }

    QCoro::Task<> shareText(QString text, QString subject) override
    {
        if (failing)
            throw PlatformFailure(QStringLiteral("share refused (test)"));
        texts.append({text, subject});
        co_return;
    }

    struct SharedText
    {
        QString text;
        QString subject;
    };

    bool failing = false;
    QList<Shared> shared;
    QList<SharedText> texts;
};

}  // namespace quoven::test
