// The keys of a terminal's keyboard as the line editor knows them, told from the bytes the
// terminal sends: printable characters, the editing keys' escape sequences (as xterm, the Linux
// console and rxvt send them) and the user's own control characters for interrupt, suspend,
// end of input and erase.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

enum class Key {
  kIncomplete,  // the bytes so far begin a sequence: more are needed to tell
  kCharacter,   // a byte to insert: printable, or part of a UTF-8 character
  kEnter,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kUp,
  kDown,
  kBackspace,
  kDelete,
  kInsert,
  kEscape,
  kF3,
  kF6,          // DOS's end-of-text key: it types Ctrl-Z
  kInterrupt,   // the terminal's VINTR, Ctrl-C
  kSuspend,     // VSUSP, Ctrl-Z
  kEndOfInput,  // VEOF, Ctrl-D
  kIgnored,     // any other control character or sequence
};

// The user's control characters, from the terminal's modes.
struct ControlKeys {
  char interrupt = '\x03';
  char suspend = '\x1a';
  char end_of_input = '\x04';
  char erase = '\x7f';
};

struct KeyPress {
  Key key = Key::kIncomplete;
  char character = 0;    // for kCharacter
  std::size_t used = 0;  // bytes of the input that made the key
};

// The first key in `bytes`. A lone ESC is kIncomplete: the caller waits a moment for more
// and, when nothing follows, takes it as the Esc key (escape_alone()).
KeyPress decode_key(std::string_view bytes, const ControlKeys& controls);

// A byte that continues a UTF-8 character: it comes as a kCharacter of its own and takes no
// column of its own on the screen.
inline bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// ESC with nothing after it within the wait: the Esc key.
inline KeyPress escape_alone() {
  return {Key::kEscape, 0, 1};
}

}  // namespace platform
