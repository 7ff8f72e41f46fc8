#pragma once

#include <QColor>

namespace quoven::supportchat {

// The chat's own tints, shared by the message list and the chat's cards.
inline const QColor amberFill{0xFF, 0xF4, 0xDB};  // announcements
inline const QColor amberBorder{0xF2, 0xC9, 0x6B};

}  // namespace quoven::supportchat
