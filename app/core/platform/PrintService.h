#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

// Hands a finished PDF document to the system for printing. Completes when
// the system is done with it; fails with PlatformFailure.
class PrintService
{
public:
    virtual ~PrintService() = default;

    virtual QCoro::Task<> printPdf(QByteArray pdf, QString documentName) = 0;
};

}  // namespace quoven
