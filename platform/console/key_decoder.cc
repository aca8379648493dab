#include "platform/console/key_decoder.h"

namespace platform {
namespace {

// The key of "ESC [ number ~".
Key numbered_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return Key::kHome;
    case 4:
    case 8:
      return Key::kEnd;
    case 2:
      return Key::kInsert;
    case 3:
      return Key::kDelete;
    case 13:
      return Key::kF3;
    case 17:
      return Key::kF6;
    default:
      return Key::kIgnored;
  }
}

// The key of a final letter, after "ESC [" (with or without parameters) or "ESC O".
Key lettered_key(char letter) {
  switch (letter) {
    case 'A':
      return Key::kUp;
    case 'B':
      return Key::kDown;
    case 'C':
      return Key::kRight;
    case 'D':
      return Key::kLeft;
    case 'H':
      return Key::kHome;
    case 'F':
      return Key::kEnd;
    case 'R':
      return Key::kF3;
    default:
      return Key::kIgnored;
  }
}

// "ESC [ parameters final": the parameters are digits and ";", the final byte 0x40 to 0x7E.
// The Linux console's function keys are "ESC [ [ letter".
KeyPress control_sequence(std::string_view bytes) {
  if (bytes.size() < 3) return {};
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return {};
    return {bytes[3] == 'C' ? Key::kF3 : Key::kIgnored, 0, 4};
  }
  int first = 0;
  bool in_first = true;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (in_first) first = first * 10 + (c - '0');
    } else if (c == ';') {
      in_first = false;
    } else if (c >= 0x40 && c <= 0x7e) {
      return {c == '~' ? numbered_key(first) : lettered_key(c), 0, i + 1};
    } else {
      return {Key::kIgnored, 0, i + 1};
    }
    if (first > 9999) return {Key::kIgnored, 0, i + 1};
  }
  return {};
}

}  // namespace

KeyPress decode_key(std::string_view bytes, const ControlKeys& controls) {
  if (bytes.empty()) return {};
  const char c = bytes[0];
  if (c == '\x1b') {
    if (bytes.size() < 2) return {};
    if (bytes[1] == '[') return control_sequence(bytes);
    if (bytes[1] == 'O') {
      if (bytes.size() < 3) return {};
      return {lettered_key(bytes[2]), 0, 3};
    }
    // ESC and another key: Esc, and the other key read next.
    return escape_alone();
  }
  // A control character the user switched off is NUL, which no key sends here.
  if (c == '\0') return {Key::kIgnored, 0, 1};
  if (c == controls.interrupt) return {Key::kInterrupt, 0, 1};
  if (c == controls.suspend) return {Key::kSuspend, 0, 1};
  if (c == controls.end_of_input) return {Key::kEndOfInput, 0, 1};
  if (c == controls.erase || c == '\x7f' || c == '\b') return {Key::kBackspace, 0, 1};
  if (c == '\r' || c == '\n') return {Key::kEnter, 0, 1};
  if (c == '\t') return {Key::kCharacter, ' ', 1};
  if (static_cast<unsigned char>(c) < 0x20) return {Key::kIgnored, 0, 1};
  return {Key::kCharacter, c, 1};
}

}  // namespace platform
