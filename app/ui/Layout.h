#pragma once

#include "core/enums/EnumText.h"

#include <QFont>
#include <QList>

class QWidget;

class QLayout;

namespace quoven {

QUOVEN_ENUM(FormFactor, mobile, tablet, desktop)

// The window's logical width.
int screenWidthOf(const QWidget *widget);
// Empties `layout` for a rebuild: its widgets are hidden at once (so they
// paint no more) and deleted on the next turn of the event loop.
void clearLayoutWidgets(QLayout *layout);
// desktop from 1024 px, tablet from 600 px, else mobile.
FormFactor formFactorOf(double windowWidth);
FormFactor formFactorOf(const QWidget *widget);
bool isMobileLayout(const QWidget *widget);

// Horizontal page padding for a window width: beside the side rail (from
// 900 px, 248 px taken off) 32 from 900 px, 24 from 600 px, else 16.
int pagePadding(double windowWidth);
int pagePadding(const QWidget *widget);

// The base height plus the extra room the user's text scale needs for one
// line of each font ("Ag" measured scaled and unscaled); the base height
// when the scale adds nothing.
double textLinesHeight(const QList<QFont> &fonts, double baseHeight, double textScale);
// The same at the user's current text scale (ui/theme/TextScale.h).
double textLinesHeight(const QList<QFont> &fonts, double baseHeight);

// Gives `self` a margin-less layout holding only `child` (none: empty), for
// wrappers that paint or move their one child.
void fillWithChild(QWidget *self, QWidget *child);

// Padding around an icon of `iconSize` that keeps a 44 px target.
double touchTargetPadding(double iconSize);

inline constexpr int minTouchTarget = 44;

}  // namespace quoven
