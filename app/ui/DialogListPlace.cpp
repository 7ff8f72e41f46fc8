/*
 * Holds a widget's preferred height constant, while a layout may still squeeze it to a floor.
 */
#include "ui/DialogListPlace.h"

#include <algorithm>

namespace quoven {

DialogListPlace::DialogListPlace(int height, int leastHeight, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    // A floor above the ceiling is cut to it: 300 with height 200 gives 200.
    setMinimumHeight(std::min(leastHeight, height));
    setMaximumHeight(height);
}

QSize DialogListPlace::sizeHint() const
{
    return {QWidget::sizeHint().width(), m_height};
}

bool DialogListPlace::hasHeightForWidth() const
{
    return false;
}

}  // namespace quoven
