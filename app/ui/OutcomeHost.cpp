/*
 * Lists the windows from the widget's own outward through their parents, in weak pointers, and
 * later returns the first one still alive.
 */
#include "ui/OutcomeHost.h"

namespace quoven {

OutcomeHost::OutcomeHost(QWidget *context)
{
    for (QWidget *window = context ? context->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        m_windows.append(window);
    }
}

QWidget *OutcomeHost::widget() const
{
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            return window;
    }
    return nullptr;
}

}  // namespace quoven
