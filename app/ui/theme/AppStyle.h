#pragma once

#include "ui/theme/AppTheme.h"

#include <QProxyStyle>

namespace quoven {

// The control set's standard widgets in the app's look: push buttons are
// pills (a white one with a light 1.5 px border, a filled accent one for
// default buttons and those with the property accent = true) and everything
// else keeps the standard light look.
class AppStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    explicit AppStyle(AppTheme theme);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

private:
    AppTheme m_theme;
};

}  // namespace quoven
