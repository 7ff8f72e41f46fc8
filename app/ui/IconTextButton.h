#pragma once

#include "ui/Icons.h"
#include "ui/KitGlyphs.h"
#include "ui/PressScaleButton.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace quoven {

// The icon button with a tooltip: the icon at `iconSize` in `colour` with 8
// px around it, or, with a minimum target, max((44 − size) / 2, 8) so that a
// 16 px icon keeps a 44 px target. Disabled without an action.
class IconTextButton : public PressScaleButton
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &, const QColor &)>;

    IconTextButton(KitGlyph glyph, const QString &tooltip, std::function<void()> onPressed, double iconSize = 16,
                   std::optional<int> minTarget = std::nullopt, QWidget *parent = nullptr);
    IconTextButton(AppIcon icon, const QString &tooltip, std::function<void()> onPressed, double iconSize = 16,
                   std::optional<int> minTarget = std::nullopt, QWidget *parent = nullptr);

    // One of the bundled named icons ("delete_forever", "calendar" …).
    IconTextButton(const QString &namedIcon, const QString &tooltip, std::function<void()> onPressed,
                   double iconSize = 16, std::optional<int> minTarget = std::nullopt, QWidget *parent = nullptr);
    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }
    void setGlyph(KitGlyph glyph);
    std::optional<KitGlyph> glyph() const { return m_glyph; }
    void setTooltipText(const QString &tooltip);
    double padding() const { return m_padding; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void init(const QString &tooltip, std::function<void()> onPressed, std::optional<int> minTarget);

    std::optional<KitGlyph> m_glyph;
    std::optional<AppIcon> m_icon;
    QString m_named;
    double m_iconSize;
    double m_padding = 8;
    QColor m_colour;
};

}  // namespace quoven
