#pragma once

#include "core/platform/PrintService.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

// Printing through QPrintDialog, opened window-modal over the parent and
// awaited, so no nested event loop runs. Where no printer is installed the
// dialog still offers printing to a PDF file.
class DesktopPrintService final : public PrintService
{
public:
    explicit DesktopPrintService(QWidget *parent);

    QCoro::Task<PrintOutcome> print(PrintDocument document) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace quoven
