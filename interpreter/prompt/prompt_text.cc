/*
 * Builds the prompt in one pass from left to right: plain characters are copied, and a "$" takes
 * the next character with it as a code. Codes append to the text built so far, except the one that
 * shortens it, so their order matters. The directory and the clock reading come from the caller.
 */
#include "interpreter/prompt/prompt_text.h"

#include "interpreter/builtin/builtin.h"
#include "interpreter/builtin/messages.h"
#include "platform/version.h"

namespace interpreter {
namespace {

// Takes back the last character of the prompt's current line; nothing at a line's start.
void take_back(std::string* text) {
  // A line end closes with LF, so it stays whole: "a$_$Hb" keeps both rows.
  if (!text->empty() && text->back() != '\n') text->pop_back();
}

void add_code(char code, std::string_view dos_dir, const ClockReading& when, std::string* text) {
  switch (code) {
    case 'P':
      *text += dos_dir;
      break;
    case 'N':
      *text += dos_dir.substr(0, 1);
      break;
    case 'G':
      *text += '>';
      break;
    case 'L':
      *text += '<';
      break;
    case 'B':
      *text += '|';
      break;
    case 'Q':
      *text += '=';
      break;
    case '$':
      *text += '$';
      break;
    case 'D':
      *text += dos_date(when);
      break;
    case 'T':
      *text += prompt_time(when);
      break;
    case 'V':
      *text += std::string(msg::kVersionName) + std::string(platform::kVersion);
      break;
    case '_':
      *text += kLineEnd;
      break;
    case 'E':
      *text += '\x1b';
      break;
    case 'H':
      // Works on expanded text too: "$T$H$H$H" cuts "18:01:23.45" to "18:01:23".
      take_back(text);
      break;
    default:
      break;
  }
}

}  // namespace

std::string prompt_text(std::string_view pattern, std::string_view dos_dir,
                        const ClockReading& when) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '$') {
      text += pattern[i];
    } else if (++i < pattern.size()) {
      const char code = pattern[i];
      add_code(code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : code, dos_dir,
               when, &text);
    }
  }
  return text;
}

}  // namespace interpreter
