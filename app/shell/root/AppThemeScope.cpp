/*
 * Holds a theme for everything placed inside the scope, and lets a widget look it up by walking
 * its parent chain. The motion setting is applied to a copy on each read, so the stored theme
 * keeps its real durations.
 */
#include "shell/root/AppThemeScope.h"

#include "ui/theme/Motion.h"

#include <QVBoxLayout>

namespace quoven {

AppTheme withMotionPreference(AppTheme theme)
{
    if (!animationsDisabled())
        return theme;
    using std::chrono::milliseconds;
    theme.durations.faster = milliseconds(0);
    theme.durations.fast = milliseconds(0);
    theme.durations.medium = milliseconds(0);
    theme.durations.slow = milliseconds(0);
    theme.toggleDuration = milliseconds(0);
    return theme;
}

AppThemeScope::AppThemeScope(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("appThemeScope"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

AppTheme AppThemeScope::theme() const
{
    // Asked each time: the platform's setting can change while the app runs.
    return withMotionPreference(m_theme);
}

void AppThemeScope::setContent(QWidget *content)
{
    // The layout makes the content a child of this scope, so the parent walk in appThemeOf can
    // reach it.
    m_layout->addWidget(content);
}

AppTheme appThemeOf(const QWidget *widget)
{
    // Starts at the widget itself; null skips the loop.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<const AppThemeScope *>(w))
            return scope->theme();
    }
    return withMotionPreference(buildAppTheme());
}

}  // namespace quoven
