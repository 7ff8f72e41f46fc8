#include "ui/LanguageToggle.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/TypeRamp.h"
#include "ui/ButtonContent.h"
#include "ui/Layout.h"

#include <QPainter>

namespace quoven {

namespace {

ButtonContent contentFor(const QString &text)
{
    ButtonContent content;
    content.text = text;
    content.icon = AppIcon::language;
    content.iconSize = 14;
    content.gap = 6;
    content.font = appFont(13, 600);
    return content;
}

}  // namespace

LanguageToggle::LanguageToggle(ProviderContainer &container, QWidget *parent)
    : PressScaleButton(parent)
    , m_container(container)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The language in force: the chosen one, or Vietnamese, the app's
    // language when nothing is chosen.
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        m_vietnamese = texts.localeName() != u"en";
        setSemanticLabel(shownText());
        updateGeometry();
        update();
    });
    setOnPressed([this] {
        const AppLocale next(m_vietnamese ? u"en" : u"vi");
        [[maybe_unused]] auto task = setAppLocale(m_container, next);
    });
}

QString LanguageToggle::shownText() const
{
    return m_vietnamese ? QStringLiteral("Tiếng Việt") : QStringLiteral("English");
}

QSize LanguageToggle::sizeHint() const
{
    const ButtonContent content = contentFor(shownText());
    // 8 px beside and 6 px above and below the content; the target is at
    // least 44 px tall.
    return QSize(int(content.contentWidth()) + 16, std::max(minTouchTarget, int(content.contentHeight()) + 12));
}

void LanguageToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn for the brand gradient behind it: white at 82 %.
    contentFor(shownText()).paint(painter, QRectF(rect()).adjusted(8, 6, -8, -6), QColor(255, 255, 255, 209));
}

}  // namespace quoven
