#pragma once

#include <QCoro/QCoroTask>
#include <QPageSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace quoven {

// A document the app paints itself. The same painting goes onto a PDF
// writer and onto a printer, both paged devices, so what is printed is what
// the PDF shows.
struct PrintDocument
{
    QString name;  // the job's name in the print queue
    QPageSize pageSize{QPageSize::A4};
    // Paints every page, calling newPage() between them; throws on failure.
    std::function<void(QPagedPaintDevice &device)> paint;
};

enum class PrintOutcome { printed, cancelled };

// The system print dialog: the user picks a printer (or a PDF file) and the
// document is painted onto it. A cancelled dialog is not a failure; a
// printer that refuses fails with PlatformFailure.
class PrintService
{
public:
    virtual ~PrintService() = default;

    virtual QCoro::Task<PrintOutcome> print(PrintDocument document) = 0;
};

}  // namespace quoven
