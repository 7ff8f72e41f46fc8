#pragma once

#include "core/platform/PlatformFailure.h"
#include "core/platform/PrintService.h"

#include "support/fakes/FakeDialogHold.h"

#include <QFile>
#include <QList>
#include <QPrinter>
#include <QTemporaryDir>

namespace quoven::test {

// Stands for the print dialog: the user either cancels, or picks "print to
// a PDF file", which paints the document onto a QPrinter set to PDF output,
// the same device class a real printer uses. Each printed job keeps its
// pages as PDF bytes. hold() keeps the dialog open (the job waits) until
// release(), so a test can look at the page while it prints.
class FakePrintService final : public PrintService
{
public:
    struct Job
    {
        QByteArray pdf;
        QString documentName;
        QPageSize pageSize;
    };

    QCoro::Task<PrintOutcome> print(PrintDocument document) override
    {
        ++dialogsOpened;
        co_await m_hold.wait();
        if (cancelling)
            co_return PrintOutcome::cancelled;
        if (failing)
            throw PlatformFailure(QStringLiteral("printing refused (test)"));
        const QString path = m_dir.filePath(QStringLiteral("job-%1.pdf").arg(dialogsOpened));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setDocName(document.name);
            printer.setPageSize(document.pageSize);
            printer.setFullPage(true);
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            document.paint(printer);
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw PlatformFailure(QStringLiteral("the test printer wrote nothing"));
        jobs.append({file.readAll(), document.name, document.pageSize});
        co_return PrintOutcome::printed;
    }

    void hold() { m_hold.hold(); }
    void release() { m_hold.release(); }

    bool cancelling = false;
    bool failing = false;
    int dialogsOpened = 0;
    QList<Job> jobs;

private:
    QTemporaryDir m_dir;
    FakeDialogHold m_hold;
};

}  // namespace quoven::test
