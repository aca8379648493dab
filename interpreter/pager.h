// Text for the screen a screenful at a time, as DIR /P, MORE and HELP show it: before a line
// that would not fit on the rows left since the last pause (the screen's rows less the one the
// prompt takes), the prompt, a key read from the user's own input, and the prompt taken away.
// Rows are counted at the screen's width as it is at that moment: a line wider than the screen
// takes every row it wraps onto, and a line taller than the whole screen goes out after a
// pause of its own. Once the keys have ended, the rest goes out without pausing.
#pragma once

#include <cstddef>
#include <string_view>

#include "interpreter/builtin.h"
#include "interpreter/messages.h"
#include "interpreter/streams.h"

namespace interpreter {

struct PauseStyle {
  std::string_view prompt;
  // After the key the prompt is blanked and the next screenful begins on its row (MORE), or
  // the prompt stays and its line is ended (DIR /P).
  bool blanked;
};

// The rows a line takes on a screen `columns` wide: its characters (the bytes that continue
// a UTF-8 character take no column, a tab reaches the next column of eight), one row for an
// empty line.
std::size_t screen_rows_of(std::string_view line, int columns);

// MORE's: "-- More --", blanked after the key.
inline constexpr PauseStyle kMorePause{msg::kMorePrompt, true};

class Pager {
 public:
  // Pauses only when `paging` holds, on the screen that `output` shows on; otherwise it only
  // writes.
  Pager(PauseStyle style, bool paging, Session* session, CommandOutput* output);

  // Pauses when `line` would not fit below what was shown since the last pause; true when it
  // did.
  bool make_room(std::string_view line);
  // Writes `line` and its line end, counting the rows it takes.
  void write_line(std::string_view line);
  // make_room(), then write_line().
  void page_line(std::string_view line);
  // Text whose lines end in LF, as the message table keeps it, a line at a time.
  void page_text(std::string_view text);

 private:
  void pause();

  PauseStyle style_;
  bool paging_;
  Session* session_;
  CommandOutput* output_;
  ScreenSize screen_;
  std::size_t rows_used_ = 0;
};

}  // namespace interpreter
