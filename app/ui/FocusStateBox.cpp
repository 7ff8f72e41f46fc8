/*
 * Wraps a child in a margin-free column and keeps one interaction set, announced only when it
 * really changes; statesOf climbs from a widget, itself included, through its parents and stops at
 * the nearest box.
 */
#include "ui/FocusStateBox.h"

#include <QVBoxLayout>

namespace quoven {

FocusStateBox::FocusStateBox(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (child)
        column->addWidget(child);
}

void FocusStateBox::setStates(InteractionStates states)
{
    if (states == m_states)
        return;
    m_states = states;
    Q_EMIT statesChanged(states);
}

InteractionStates FocusStateBox::statesOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *box = qobject_cast<const FocusStateBox *>(w))
            return box->states();
    }
    return {};
}

}  // namespace quoven
