#pragma once

#include "ui/theme/AppTheme.h"

#include <QWidget>

class QVBoxLayout;

namespace quoven {

// The outermost layer around every routed page: the app root's theme, with
// its animation steps at zero while the platform asks for reduced motion.
// Controls inside find it with appThemeOf.
class AppThemeScope : public QWidget
{
    Q_OBJECT
public:
    AppThemeScope(const AppTheme &theme, QWidget *parent = nullptr);

    // The theme as pages see it now (durations zero when animations are off).
    AppTheme theme() const;
    void setContent(QWidget *content);

private:
    AppTheme m_theme;
    QVBoxLayout *m_layout;
};

// The theme in force for `widget`: the nearest scope above it, else the
// app's theme as built.
AppTheme appThemeOf(const QWidget *widget);

// `theme` with every animation step at zero when animations are disabled.
AppTheme withMotionPreference(AppTheme theme);

}  // namespace quoven
