#include "auth/ui/GoogleReauthButton.h"

#include "core/texts/AppTexts.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

GoogleReauthButton::GoogleReauthButton(ProviderContainer &container, std::function<void(std::exception_ptr)> onError,
                                       const QString &key, QWidget *parent)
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
    column->addWidget(wrappedLabel(m_notice, appFont(12.5), palette::errorText, this));
}

}  // namespace quoven
