#pragma once

#include "core/platform/DesktopFileOpener.h"
#include "core/platform/ShareService.h"

#include <QUrl>
#include <functional>

namespace quoven {

// Hands a "mailto:" address to the desktop's handler of mail addresses;
// answers false when nothing opened. Injected so tests open nothing.
using MailOpener = std::function<bool(const QUrl &address)>;
MailOpener systemMailOpener();

// "mailto:?subject=…&body=…", both percent-encoded (so "&", "=", "+" and
// spaces inside them stay text).
QUrl mailtoAddress(const QString &subject, const QString &body);

// Desktop stand-in for a share sheet: opens the file in the application the
// desktop associates with it, from where the user saves or sends it on; a
// text becomes a new e-mail with the subject and the text as its body.
class DesktopShareService final : public ShareService
{
public:
    explicit DesktopShareService(FileOpener opener = systemFileOpener(), MailOpener mail = systemMailOpener());

    QCoro::Task<> shareFile(QString filePath, QString mimeType) override;
    QCoro::Task<> shareText(QString text, QString subject) override;

private:
    FileOpener m_opener;
    MailOpener m_mail;
};

}  // namespace quoven
