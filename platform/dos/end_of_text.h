// Where DOS text ends: at its first Ctrl-Z, whatever follows it. TYPE, the filters, a text
// copy and a utility's channels stop reading there, and a text copy ends with one.
#pragma once

namespace platform {

inline constexpr char kEndOfText = '\x1a';

}  // namespace platform
