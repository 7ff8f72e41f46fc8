#pragma once

#include "ui/PressScaleButton.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

namespace quoven {

// The small line icons of the promotions pages.
enum class MarketingGlyph { edit, copy, remove, left, right, clock, calendar, close, add, info };

void paintMarketingGlyph(QPainter &painter, MarketingGlyph glyph, const QRectF &box, const QColor &colour);

// An icon button with a tooltip: the glyph at 18 px with 8 px around it.
class MarketingIconButton final : public PressScaleButton
{
    Q_OBJECT
public:
    MarketingIconButton(MarketingGlyph glyph, const QString &tooltip, QColor colour, std::function<void()> onPressed,
                        double iconSize = 18, QWidget *parent = nullptr);
    MarketingGlyph glyph() const { return m_glyph; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MarketingGlyph m_glyph;
    QColor m_colour;
    double m_iconSize;
};

// A picture from an address, cut to cover its rounded box; while it loads,
// when the address is empty or when it fails, `fallback` paints the box.
class EventPicture : public QWidget
{
    Q_OBJECT
public:
    using Fallback = std::function<void(QPainter &, const QRectF &)>;
    EventPicture(const QString &url, double radius, Fallback fallback, QWidget *parent = nullptr);
    bool hasPicture() const { return !m_image.isNull(); }
    bool failed() const { return m_failed; }
    const QString &url() const { return m_url; }
    void pictureArrived(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Painted over the picture or the fallback.
    virtual void paintOverlay(QPainter &, const QRectF &) {}

private:
    QString m_url;
    double m_radius;
    Fallback m_fallback;
    QImage m_image;
    bool m_failed = false;
};

}  // namespace quoven
