#include "core/platform/DesktopPrintService.h"

#include "core/platform/PlatformFailure.h"

#include <QDir>
#include <QSaveFile>

namespace quoven {

DesktopPrintService::DesktopPrintService(FileOpener opener) : m_opener(std::move(opener)) {}

QCoro::Task<> DesktopPrintService::printPdf(QByteArray pdf, QString documentName)
{
    QString name = safeFileName(documentName, QStringLiteral("Document"));
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    const QString path = QDir::temp().filePath(name);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw PlatformFailure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    if (!m_opener(path))
        throw PlatformFailure(QStringLiteral("no application opened ") + path);
    co_return;
}

}  // namespace quoven
