#pragma once

#include <QGraphicsOpacityEffect>
#include <QPointer>

class QPainter;
class QWidget;

namespace quoven {

// The opacity a page fades in with, drawn over what its holders paint.
//
// Qt leaves out of a widget's own painting every part its opaque descendants
// cover, and it looks through a widget with an effect as if the effect drew
// those descendants opaque. A scroll area's content fills its own background,
// so while a page holding one fades in from nothing, no holder paints that
// part of the window and the page is blended over whatever the window held
// there before: the page just left. The effect first paints, in the page's
// place, what Qt would have painted behind it (each holder's own painting
// and the widgets below the page), then the page at its opacity.
class PageFadeEffect final : public QGraphicsOpacityEffect
{
    Q_OBJECT
public:
    explicit PageFadeEffect(QWidget *page);

protected:
    void draw(QPainter *painter) override;

private:
    void paintBehindPage(QPainter *painter) const;

    QPointer<QWidget> m_page;
};

}  // namespace quoven
