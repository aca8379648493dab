// What an interpreter wrote to the console, as the program that started it needs to know it to
// go on printing below that output without asking the terminal where its cursor went. The
// interpreter counts its bytes as it writes them and hands the facts back with its current
// directory (handover.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ConsoleFacts {
  // Every byte was a printable ASCII character or a line end (LF, or CR LF): then the counts
  // below say where the cursor went. Anything else (a tab, a lone CR, an escape sequence, a
  // byte beyond ASCII) moves it in ways only the terminal knows.
  bool plain = true;
  int line_ends = 0;
  int last_line_length = 0;  // characters after the last line end
  int longest_line = 0;      // characters of the longest line that was ended

  bool wrote() const { return !plain || line_ends > 0 || last_line_length > 0; }
  bool operator==(const ConsoleFacts&) const = default;
};

// Counts what a program writes to the terminal into ConsoleFacts.
class ConsoleTally {
 public:
  // Takes bytes in the order they reach the terminal.
  void note(std::string_view bytes);
  // The terminal's cursor was moved by something the tally can't see (the terminal echoed
  // what the user typed).
  void lose_track() { facts_.plain = false; }
  // A CR still waiting for its LF counts as a lone CR.
  ConsoleFacts facts() const;

 private:
  ConsoleFacts facts_;
  bool after_cr_ = false;
};

// The facts as text for the hand-back: "<line ends> <last line length> <longest line>", or
// "other" when they are not plain; nothing written is "0 0 0".
std::string encode_console_facts(const ConsoleFacts& facts);
std::optional<ConsoleFacts> decode_console_facts(std::string_view text);

}  // namespace platform
