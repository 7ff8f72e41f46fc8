#include "ui/router/PageFadeEffect.h"

#include <QPainter>
#include <QWidget>

namespace quoven {

PageFadeEffect::PageFadeEffect(QWidget *page)
    : QGraphicsOpacityEffect(page)
    , m_page(page)
{
}

void PageFadeEffect::draw(QPainter *painter)
{
    paintBehindPage(painter);
    QGraphicsOpacityEffect::draw(painter);
}

void PageFadeEffect::paintBehindPage(QPainter *painter) const
{
    if (!m_page || !m_page->parentWidget())
        return;
    // From the window down: the window paints its background opaque, so
    // what lay in the page's place before is covered whole, and every
    // holder below paints over it as it does in a normal frame.
    QList<QWidget *> chain{m_page};
    for (QWidget *holder = m_page->parentWidget(); holder; holder = holder->isWindow() ? nullptr : holder->parentWidget())
        chain.prepend(holder);
    // The painter stands at the page's top left.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget *holder = chain.at(i);
        const QRect place(m_page->mapTo(holder, QPoint(0, 0)), m_page->size());
        holder->render(painter, QPoint(0, 0), QRegion(place),
                       holder->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        // The holder's children below the next step of the chain were
        // painted before the page; painted over now, they are painted again.
        const QObject *next = chain.at(i + 1);
        for (QObject *object : holder->children()) {
            if (object == next)
                break;
            auto *below = qobject_cast<QWidget *>(object);
            if (!below || below->isWindow() || !below->isVisible() || !below->geometry().intersects(place))
                continue;
            const QRect part = below->geometry().intersected(place);
            below->render(painter, part.topLeft() - place.topLeft(), QRegion(part.translated(-below->pos())),
                          QWidget::DrawChildren);
        }
    }
}

}  // namespace quoven
