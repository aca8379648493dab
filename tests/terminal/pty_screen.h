// A program run in a pseudo-terminal whose screen is kept by a terminal emulator (libvterm) of
// the same size, for tests that look at what a user would see: the rows, the cursor, the lines
// that scrolled off the top, the terminal's modes.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terminal_test {

using std::chrono::milliseconds;
inline constexpr milliseconds kPatience{10000};  // a safety net, never a measure

struct Cell {
  int row = 1;
  int col = 1;
  bool operator==(const Cell&) const = default;
};

class PtyScreen {
 public:
  PtyScreen(int rows, int cols);
  // Kills the program if it still runs.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Starts `program` with `args` in `dir`, with the test's environment plus TERM (see term())
  // and `env` ("NAME=value" each).
  void start(const std::string& program, const std::vector<std::string>& args,
             const std::string& dir, const std::vector<std::string>& env = {});

  // Whether the emulator answers the program's cursor position requests (on by default); off,
  // the program's terminal never answers.
  void answer_cursor_requests(bool on) { answer_ = on; }
  bool answers_cursor_requests() const { return answer_; }
  // From the moment the transcript holds `marker`, replies are held back until
  // release_replies(); holding() tells whether one is held now.
  void hold_replies_after(std::string marker) { hold_after_ = std::move(marker); }
  bool holding() const { return !held_.empty(); }
  void release_replies();
  // The terminal type the program sees: "xterm" by default, "" for no TERM at all. Before
  // start().
  void term(std::string type) { term_ = std::move(type); }
  // The window takes a new size: the emulator first, then the pty, which tells the program.
  void resize(int rows, int cols);
  // Whether the pty tells the program its size (on by default); off, it reports 0 by 0.
  void tell_size(bool on) { tell_size_ = on; }
  // Standard input from the file `path` instead of the pty, as a shell's "< path" gives it;
  // the pty stays the program's output and its controlling terminal. Before start().
  void input_from(std::string path) { input_ = std::move(path); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Row `r` (from 1) as cols() characters, blanks included.
  std::string row(int r) const;
  // Every row, one per line, for failure messages.
  std::string dump() const;
  Cell cursor() const;
  bool cursor_visible() const { return cursor_visible_; }
  // The rows that scrolled off the top, oldest first, trailing blanks removed.
  const std::vector<std::string>& scrollback() const { return scrollback_; }
  // Everything the program wrote, escape sequences included.
  const std::string& transcript() const { return transcript_; }
  // The terminal's modes as the program left them (read through the master side).
  termios modes() const;

  // Feeds the emulator until `done` holds; false when `patience` ran out first.
  bool wait_until(const std::function<bool()>& done, milliseconds patience = kPatience);
  bool wait_for_text(std::string_view text, milliseconds patience = kPatience);
  // Until the program sits blocked reading its terminal.
  bool wait_blocked_reading(milliseconds patience = kPatience);
  // Until the program waits for a key: blocked reading its terminal, or in ppoll, as the line
  // editor waits.
  bool wait_for_keys(milliseconds patience = kPatience);
  // Until the program sits blocked writing to its standard output, the pty's buffer full: the
  // emulator is not fed meanwhile.
  bool wait_blocked_writing(milliseconds patience = kPatience);
  // Until the program sits in a pause (a sleep system call).
  bool wait_pausing(milliseconds patience = kPatience);
  void send(std::string_view bytes);
  // Feeds the emulator everything the program has written so far, without waiting for more.
  void take_output();
  // Feeds the emulator until the program has ended and returns its wait status.
  std::optional<int> wait_exit(milliseconds patience = kPatience);
  // The program's side of the pty is closed: the program and its children have ended.
  bool ended() const { return ended_; }
  pid_t pid() const { return pid_; }

 private:
  static int on_pushline(int cols, const VTermScreenCell* cells, void* self);
  static int on_termprop(VTermProp prop, VTermValue* value, void* self);
  static void on_output(const char* bytes, size_t size, void* self);

  // Reads what the program wrote within `wait` and feeds it to the emulator.
  void pump(milliseconds wait);
  // The program's system call while it sleeps in state S, read from /proc; "" when unknown.
  std::string waiting_call() const;

  int rows_;
  int cols_;
  VTerm* vterm_;
  VTermScreen* screen_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;  // the pty reported the end of the program's side
  std::optional<int> status_;
  bool answer_ = true;
  std::string hold_after_;  // "" for never
  std::string held_;
  bool released_ = false;
  std::string term_ = "xterm";
  bool tell_size_ = true;
  std::string input_;  // "" for the pty
  bool cursor_visible_ = true;
  std::vector<std::string> scrollback_;
  std::string transcript_;
};

// The text of a row without its trailing blanks.
std::string trim_right(std::string text);

}  // namespace terminal_test
