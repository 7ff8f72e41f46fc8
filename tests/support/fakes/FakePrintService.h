#pragma once

#include "core/platform/PlatformFailure.h"
#include "core/platform/PrintService.h"

#include <QList>

namespace quoven::test {

class FakePrintService final : public PrintService
{
public:
    struct Job
    {
        QByteArray pdf;
        QString documentName;
    };

    QCoro::Task<> printPdf(QByteArray pdf, QString documentName) override
    {
        if (failing)
            throw PlatformFailure(QStringLiteral("printing refused (test)"));
        jobs.append({pdf, documentName});
        co_return;
    }

    bool failing = false;
    QList<Job> jobs;
};

}  // namespace quoven::test
