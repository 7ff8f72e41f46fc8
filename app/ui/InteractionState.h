#pragma once

#include <QFlags>

namespace quoven {

// What is happening to a control right now. A disabled control reports
// {disabled} alone; an enabled one the subset of pressed, hovered and
// focused that holds.
enum class InteractionState {
    pressed = 0x1,
    hovered = 0x2,
    focused = 0x4,
    disabled = 0x8,
};
Q_DECLARE_FLAGS(InteractionStates, InteractionState)
Q_DECLARE_OPERATORS_FOR_FLAGS(InteractionStates)

}  // namespace quoven
