/*
 * Shows a notice that Google confirmation is not configured, either at once or after a button is
 * pressed. The constructor's chosen flag picks the starting state, and choose() moves from the
 * button to the notice, with no way back.
 */
#include "auth/ui/GoogleReauthButton.h"

#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

GoogleReauthButton::GoogleReauthButton(ProviderContainer &container, std::function<void(std::exception_ptr)> onError,
                                       const QString &key, QWidget *parent, bool chosen)
    : QWidget(parent)
    , m_onError(std::move(onError))
    , m_notice(pickText(appTextsOf(container),
                        QStringLiteral("Bản app này chưa cấu hình cách xác minh đó. Hãy chọn cách khác ở trên."),
                        QStringLiteral("This build of the app has no configuration for that method. Pick another "
                                       "one above.")))
{
    if (!key.isEmpty())
        setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With chosen set, no button is made and m_choice stays null, which choose() has to allow for.
    if (!chosen) {
        m_choice = new SecondaryButton(
            pickText(appTextsOf(container), QStringLiteral("Xác nhận bằng Google"), QStringLiteral("Confirm with Google")),
            [this] { choose(); }, this);
        m_choice->setObjectName(key.isEmpty() ? QStringLiteral("reauth-google-choice") : key + QStringLiteral("-choice"));
        column->addWidget(m_choice, 0, Qt::AlignLeft);
    }
    m_noticeLabel = wrappedLabel(m_notice, appFont(12.5), palette::errorText, this);
    m_noticeLabel->setVisible(chosen);
    column->addWidget(m_noticeLabel);
}

bool GoogleReauthButton::isNoticeShown() const
{
    // Reads the label's own hidden flag, so the answer is right even before the parent window is
    // shown, when isVisible() would still be false.
    return !m_noticeLabel->isHidden();
}

void GoogleReauthButton::choose()
{
    if (m_choice)
        m_choice->hide();
    m_noticeLabel->show();
}

}  // namespace quoven
