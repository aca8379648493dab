// The interpreter's standard streams: where its text goes and where the lines and keys it reads
// come from. The program's main connects them to file descriptors 0, 1 and 2; tests keep them in
// memory.
#pragma once

#include <string>
#include <string_view>

namespace interpreter {

// The rows and columns of a screen.
struct ScreenSize {
  int rows = 25;
  int columns = 80;
};

class Streams {
 public:
  virtual ~Streams() = default;
  virtual void write_out(std::string_view text) = 0;
  virtual void write_err(std::string_view text) = 0;
  // The size of the screen that standard output shows on, as it is now: the window may have
  // been resized since the last look. 25 rows of 80 columns when it can't say.
  virtual ScreenSize screen_size() const = 0;
};

// Standard input, shared by the prompt and by the commands that ask the user.
//
// Ctrl-C by hand gives up the running command line without unwinding it: from the Ctrl-C on,
// the user's keyboard answers every read as at the end of its input, so that a question asked
// meets a refusal (nothing replaced, deleted or changed); the commands that may take long look
// at interrupted() at their check points and end; and Interpreter::run, seeing it after the
// command, writes nothing the command gathered. What the command did on disk stays as a failure
// leaves it.
class Input {
 public:
  virtual ~Input() = default;
  // One line without its LF or CR LF end; false at the end of the input with nothing read,
  // and at Ctrl-C.
  virtual bool read_line(std::string* line) = 0;
  // Waits for one key, taken as it is pressed when the input is a terminal; false at the end
  // of the input, and at Ctrl-C.
  virtual bool read_key() = 0;

  // Only the user's keyboard, and only where Ctrl-C gives up a command instead of ending the
  // interpreter, tells of Ctrl-C: it was pressed since the last take_interrupt().
  virtual bool interrupted() { return false; }
  // Forgets the Ctrl-C and gives what the screen still lacks to show it: "^C" and a line
  // end, or the line end alone when the terminal showed "^C" already.
  virtual std::string take_interrupt() { return "^C\r\n"; }
};

// Standard input at its end, for an interpreter that reads none: every question is answered
// "no".
class EndedInput final : public Input {
 public:
  bool read_line(std::string*) override { return false; }
  bool read_key() override { return false; }
};

}  // namespace interpreter
