/*
 * Carries picked values from an old page to its successor through dynamic properties: a widget
 * holds its own map of them, beginRebuildKeeping() merges the maps of the whole page into one
 * static map, and keptByReplacedPage() reads from that until endRebuildKeeping() empties it.
 */
#include "ui/router/PageRetext.h"

#include <QVariant>
#include <QWidget>

namespace quoven {

namespace {

const char *const retextsItselfProperty = "quovenRetextsItself";
const char *const keptProperty = "quovenKeptOverRebuild";

// What the page being replaced kept, while its successor is built.
QVariantMap &keptNow()
{
    static QVariantMap kept;
    return kept;
}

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

void keepOverRebuild(QWidget *widget, const QString &key, const QVariant &value)
{
    if (!widget)
        return;
    // toMap() gives a copy, empty when nothing was noted yet, so the changed map must be set back;
    // values under other keys stay.
    QVariantMap kept = widget->property(keptProperty).toMap();
    kept.insert(key, value);
    widget->setProperty(keptProperty, kept);
}

QVariant keptByReplacedPage(const QString &key)
{
    return keptNow().value(key);
}

void beginRebuildKeeping(const QWidget *oldPage)
{
    QVariantMap &kept = keptNow();
    kept.clear();
    if (!oldPage)
        return;
    const auto take = [&kept](const QWidget *w) {
        const QVariantMap own = w->property(keptProperty).toMap();
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            kept.insert(it.key(), it.value());
    };
    // The page comes first, then its descendants: where two widgets noted the same key, the one
    // visited later wins.
    take(oldPage);
    for (const QWidget *w : oldPage->findChildren<QWidget *>())
        take(w);
}

void endRebuildKeeping()
{
    keptNow().clear();
}

}  // namespace quoven
