#include "shell/root/ForcedPasswordGate.h"

#include "shell/root/RootLog.h"
#include "ui/router/AppRouter.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

ForcedPasswordGate::ForcedPasswordGate(ProviderContainer &container, AppRouter &router, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_container(container)
    , m_dialogParent(dialogParent)
{
    connect(&router, &AppRouter::locationChanged, this, [this] { scheduleCheck(); });
    listenWhileAlive(this, container, mustChangePasswordProvider, [this](bool up) {
        if (up)
            scheduleCheck();
    });
}

void ForcedPasswordGate::scheduleCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    appClock().singleShot(std::chrono::milliseconds(0), this, [this] {
        m_checkScheduled = false;
        check();
    });
}

void ForcedPasswordGate::check()
{
    if (m_dialogOpen || !m_container.read(mustChangePasswordProvider))
        return;
    if (!m_container.read(signedInUserProvider).user) {
        m_container.notifier(mustChangePasswordProvider).set(false);
        return;
    }
    if (!m_dialogParent)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    auto *dialog = new QDialog(m_dialogParent);
    dialog->setObjectName(QStringLiteral("forcedPasswordDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(pickText(texts, QStringLiteral("Đổi mật khẩu"), QStringLiteral("Change password")));
    auto *layout = new QVBoxLayout(dialog);
    auto *label = new QLabel(pickText(texts, QStringLiteral("Bạn cần đổi mật khẩu. Màn hình đổi mật khẩu sẽ có sau."),
                                      QStringLiteral("You need to change your password. The password change comes later.")),
                             dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    m_dialogOpen = true;
    m_dialog = dialog;
    // Closing without a change brings the dialog back on the next check.
    connect(dialog, &QDialog::finished, this, [this] {
        m_dialogOpen = false;
        scheduleCheck();
    });
    qCInfo(lcRoot).noquote() << "[root] cần đổi mật khẩu";
    dialog->open();
}

}  // namespace quoven
