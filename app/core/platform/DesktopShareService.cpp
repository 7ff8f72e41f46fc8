/*
 * Shares by handing over to other applications: a file goes to the file opener, a text travels
 * inside a mailto address. Both openers are injected, and a false answer from either becomes a
 * PlatformFailure.
 */
#include "core/platform/DesktopShareService.h"

#include "core/platform/PlatformFailure.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace quoven {

MailOpener systemMailOpener()
{
    return [](const QUrl &address) { return QDesktopServices::openUrl(address); };
}

QUrl mailtoAddress(const QString &subject, const QString &body)
{
    // Encoding keeps the address's own separators out of the values: "A & B" becomes
    // "A%20%26%20B", so the ampersand cannot start another field.
    const QByteArray encoded = QByteArrayLiteral("mailto:?subject=") + QUrl::toPercentEncoding(subject)
                               + QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

DesktopShareService::DesktopShareService(FileOpener opener, MailOpener mail)
    : m_opener(std::move(opener))
    , m_mail(std::move(mail))
{
}

QCoro::Task<> DesktopShareService::shareFile(QString filePath, QString mimeType)
{
    Q_UNUSED(mimeType)
    if (!QFileInfo(filePath).isFile())
        throw PlatformFailure(QStringLiteral("nothing to share at ") + filePath);
    // Reached only for an existing file; a folder or a missing path has already failed.
    if (!m_opener(filePath))
        throw PlatformFailure(QStringLiteral("no application opened ") + filePath);
    co_return;
}

// Empty text fails without the mail opener being called.
QCoro::Task<> DesktopShareService::shareText(QString text, QString subject)
{
    // The address carries the text itself: it is not logged.
    if (text.isEmpty() || !m_mail(mailtoAddress(subject, text)))
        throw PlatformFailure(QStringLiteral("no mail application opened the text"));
    co_return;
}

}  // namespace quoven
