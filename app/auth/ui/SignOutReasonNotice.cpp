/*
 * Shows on the sign-in page why the last session ended, or takes up no room when there is nothing
 * to say. The watched sign-out reason drives it: a value handed over by the watch goes to
 * render(), which throws the old body away and builds a new one. reasonText() turns a code into
 * its sentence, while the code for a deleted account is handled apart because it is good news and
 * gets a success banner.
 */
#include "auth/ui/SignOutReasonNotice.h"

#include "auth/SignOutReason.h"
#include "auth/ui/SupportContactLine.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppNoticeBanner.h"

#include <QVBoxLayout>

namespace quoven {

namespace {

// Kept out of reasonText(), so that function yields nothing for this code and render() has to test
// for it first.
const QString accountDeleted = QStringLiteral("CLIENT_ACCOUNT_DELETED");

}  // namespace

// A code without a sentence gives an empty result, which render() takes as a reason to stay
// hidden, so an unknown code shows no raw text to the user.
std::optional<QString> SignOutReasonNotice::reasonText(const QString &code, bool vi)
{
    if (code == u"ACCOUNT_DISABLED")
        return vi ? QStringLiteral("Tài khoản của bạn ở quán này đã bị tắt. Hãy liên hệ chủ quán.")
                  : QStringLiteral("Your account at this store has been turned off. Please contact the store owner.");
    if (code == u"STORE_SUSPENDED")
        return vi ? QStringLiteral("Quán đang bị Quoven tạm ngưng nên chưa đăng nhập được. Liên hệ hỗ trợ Quoven để được giúp.")
                  : QStringLiteral("This store has been suspended by Quoven, so you cannot sign in right now. Contact "
                                   "Quoven support for help.");
    if (code == u"ACCOUNT_LOCKED")
        return vi ? QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp.")
                  : QStringLiteral("Your account has been temporarily locked by Quoven. Contact Quoven support for help.");
    if (code == u"SESSION_REVOKED")
        return vi ? QStringLiteral("Phiên đăng nhập đã kết thúc — có thể do bạn vừa đăng xuất khỏi mọi thiết bị, hoặc vì lý "
                                   "do an toàn. Hãy đăng nhập lại; nếu không phải do bạn, hãy đổi mật khẩu.")
                  : QStringLiteral("Your session has ended — possibly because you signed out of all devices, or for "
                                   "security reasons. Please sign in again; if this wasn't you, change your password.");
    return std::nullopt;
}

SignOutReasonNotice::SignOutReasonNotice(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sign-out-reason"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    watch(this, container, lastSignOutReasonProvider, [this](const std::optional<QString> &reason) { render(reason); });
}

void SignOutReasonNotice::render(const std::optional<QString> &reason)
{
    // Deleting the body also takes it out of the layout along with its banner. On the first run it
    // is null, which delete accepts.
    delete m_body;
    m_body = nullptr;
    const AppLocalizations texts = appTextsOf(m_container);
    std::optional<QString> text;
    // An empty reason compares unequal to the code, so no separate check is needed here.
    const bool deleted = reason == accountDeleted;
    if (reason && !deleted)
        text = reasonText(*reason, texts.isVietnamese());
    setVisible(deleted || text);
    if (!deleted && !text)
        return;
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    // The gap of 14 above the banner belongs to the body, so it disappears together with it.
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(0);
    if (deleted) {
        column->addWidget(new AppNoticeBanner(
            noticeSettings(pickText(texts, QStringLiteral("Đã xoá tài khoản Quoven của bạn."),
                                    QStringLiteral("Your Quoven account has been deleted.")),
                           AppNoticeTone::success, QStringLiteral("login-account-deleted")),
            m_body));
    } else {
        column->addWidget(new AppNoticeBanner(
            noticeSettings(*text, AppNoticeTone::error, QStringLiteral("login-forced-logout-reason")), m_body));
        // Reading the reason is fine here: this branch needs a text, and a text only comes from a
        // reason that is set.
        if (*reason == u"ACCOUNT_LOCKED" || *reason == u"STORE_SUSPENDED")
            column->addWidget(new SupportContactLine(m_container, m_body));
    }
    m_layout->addWidget(m_body);
}

}  // namespace quoven
