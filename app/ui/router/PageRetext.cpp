#include "ui/router/PageRetext.h"

#include <QVariant>
#include <QWidget>

namespace quoven {

namespace {

const char *const retextsItselfProperty = "quovenRetextsItself";

}  // namespace

void markPageRetextsItself(QWidget *widget)
{
    if (widget)
        widget->setProperty(retextsItselfProperty, true);
}

bool pageRetextsItself(const QWidget *page)
{
    if (!page)
        return false;
    if (page->property(retextsItselfProperty).toBool())
        return true;
    const QList<QWidget *> inside = page->findChildren<QWidget *>();
    for (const QWidget *w : inside) {
        if (w->property(retextsItselfProperty).toBool())
            return true;
    }
    return false;
}

}  // namespace quoven
