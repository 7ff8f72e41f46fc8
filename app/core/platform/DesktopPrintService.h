#pragma once

#include "core/platform/DesktopFileOpener.h"
#include "core/platform/PrintService.h"

namespace quoven {

// Writes the PDF to the temporary folder and opens it in the desktop's PDF
// viewer, whose print command the user then uses. Stands in until the
// app draws documents straight onto a QPrinter.
class DesktopPrintService final : public PrintService
{
public:
    explicit DesktopPrintService(FileOpener opener = systemFileOpener());

    QCoro::Task<> printPdf(QByteArray pdf, QString documentName) override;

private:
    FileOpener m_opener;
};

}  // namespace quoven
