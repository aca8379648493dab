// The escape sequences of a screen that more than the terminal console writes.
#pragma once

#include <string_view>

namespace platform {

// Clears the screen and puts the cursor at its top left: the console's clear() and the
// interpreter's CLS.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

}  // namespace platform
