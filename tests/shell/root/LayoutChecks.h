#pragma once

// Checks of how a page or dialog is laid out, for the shell's layout tests.

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace quoven::test {

inline QRect rectIn(const QWidget *w, const QWidget *top)
{
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// The part of `w` that can be seen: clipped by every scroll viewport above it.
inline QRect shownRectIn(const QWidget *w, const QWidget *top)
{
    QRect shown = rectIn(w, top);
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (const auto *scroll = qobject_cast<const QScrollArea *>(p))
            shown &= rectIn(scroll->viewport(), top);
    }
    return shown;
}

// A label shows all of its text: tall enough for its lines, wide enough for
// a word that cannot break.
inline QString labelCut(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect box = label->contentsRect();
    // A label that wraps (or clamps its lines) needs its height at its own
    // width; its size hint is worked out for a width it may not have.
    const int needed = label->wordWrap() || label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                                       : label->sizeHint().height();
    if (box.height() + label->contentsMargins().top() + label->contentsMargins().bottom() < needed)
        return QStringLiteral("'%1' is %2 high for %3").arg(label->text()).arg(label->height()).arg(needed);
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > box.width())
            return QStringLiteral("'%1' is cut at %2 px").arg(word).arg(box.width());
    }
    return {};
}

}  // namespace quoven::test
