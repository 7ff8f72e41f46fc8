#pragma once

#include <QMetaType>
#include <chrono>

class QWidget;

namespace quoven {

enum class PageTransition { fade, directional, scale };

// Given by the section tabs: whether the target section lies after the
// current one, which decides the side a directional page slides in from.
struct NavDirectionExtra
{
    bool targetIsAfter = true;
};

struct PageTransitionSpec
{
    PageTransition kind = PageTransition::fade;
    std::chrono::milliseconds duration{0};
    double scaleFrom = 1.0;  // scale pages grow from 0.92
    int slideFrom = 0;       // logical px: +30 from the right, -30 from the left
};

// duration × 0.65 (143 ms for 220 ms).
std::chrono::milliseconds reverseDurationOf(std::chrono::milliseconds duration);

// The opacity curve of every page: ease-out over the first 40 % of the time.
double pageFadeCurve(double t);
// The ease-out cubic curve (0.215, 0.61, 0.355, 1.0) of slides and scales.
double easeOutCubic(double t);

// The transition for a page, through motionDuration (zero when the platform
// asks for reduced motion).
PageTransitionSpec transitionSpecFor(PageTransition kind, bool reverse, const NavDirectionExtra *direction);

// Plays the transition on a page that has just become visible.
void playPageTransition(QWidget *page, const PageTransitionSpec &spec);

}  // namespace quoven

Q_DECLARE_METATYPE(quoven::NavDirectionExtra)
