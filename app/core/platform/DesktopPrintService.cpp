#include "core/platform/DesktopPrintService.h"

#include "core/platform/DeferredPrintService.h"
#include "core/platform/PlatformFailure.h"

#include <QCoro/QCoroSignal>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>
#include <memory>

namespace quoven {

DesktopPrintService::DesktopPrintService(QWidget *parent) : m_parent(parent) {}

QCoro::Task<PrintOutcome> DesktopPrintService::print(PrintDocument document)
{
    // The printer outlives the dialog: the document is painted after it closed.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(document.name);
    printer->setPageSize(document.pageSize);
    // The document lays out its own margins from the paper's corner.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    auto *dialog = new QPrintDialog(printer.get(), m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog holds the printer's address until it is gone.
    QObject::connect(dialog, &QObject::destroyed, [printer] {});
    QPointer<QPrintDialog> guard(dialog);
    auto finished = qCoro(dialog, &QDialog::finished);
    dialog->open();
    const int result = co_await std::move(finished);
    if (guard)
        guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return PrintOutcome::cancelled;

    try {
        document.paint(*printer);
    } catch (const std::exception &e) {
        throw PlatformFailure(QStringLiteral("printing failed: ") + QString::fromUtf8(e.what()));
    }
    if (printer->printerState() == QPrinter::Error)
        throw PlatformFailure(QStringLiteral("the printer refused the document"));
    co_return PrintOutcome::printed;
}

namespace {

// Provided as this code loads, in the app's library or in the program's
// printing module.
const bool printServiceProvided = [] {
    provideDesktopPrintService([](QWidget *parent) -> std::unique_ptr<PrintService> {
        return std::make_unique<DesktopPrintService>(parent);
    });
    return true;
}();

}  // namespace

}  // namespace quoven
