#pragma once

#include "core/platform/PrintService.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace quoven {

// The system print dialog's service (DesktopPrintService), made with the
// first print: where the program keeps printing and Qt Print Support in a
// module of their own, the module is loaded then, not at every start.
// Without the module printing fails with PlatformFailure.
class DeferredPrintService final : public PrintService
{
public:
    explicit DeferredPrintService(QWidget *parent);
    ~DeferredPrintService() override;

    QCoro::Task<PrintOutcome> print(PrintDocument document) override;

private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<PrintService> m_service;
};

using DesktopPrintServiceMaker = std::unique_ptr<PrintService> (*)(QWidget *parent);
// Called by the print dialog's code as it loads.
void provideDesktopPrintService(DesktopPrintServiceMaker maker);

}  // namespace quoven
