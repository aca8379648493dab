// What every built-in command of the interpreter shares: the text it produces, the session it
// acts in and its signature.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "interpreter/streams.h"
#include "interpreter/variables.h"
#include "platform/dos/dos_fs.h"
#include "platform/view/dos_view.h"

namespace interpreter {

// Every line, on either stream and in redirect files, ends like this.
inline constexpr std::string_view kLineEnd = "\r\n";

// A command's text, gathered in memory and written out when the command has ended: standard
// output (or the redirect file) stays untouched while the command runs, so a listing sent into
// a file shows that file as it was created, with size 0.
struct CommandOutput {
  std::string out;  // standard output, or the redirect file
  std::string err;  // standard error, never redirected
  // Where the text goes when standard output is not redirected; null when it is.
  Streams* console = nullptr;
  // Standard output is the screen itself: neither redirected nor sent to a file by whoever
  // started the interpreter. Only there does DIR /P pause.
  bool on_screen = false;

  void out_line(std::string_view text) {
    out += text;
    out += kLineEnd;
  }
  void err_line(std::string_view text) {
    err += text;
    err += kLineEnd;
  }
  // Text whose lines end in LF, as the message table keeps them, written with CR LF ends.
  void out_text(std::string_view text) { add_text(text, &out); }
  void err_text(std::string_view text) { add_text(text, &err); }
  static void add_text(std::string_view text, std::string* to) {
    for (char c : text) {
      if (c == '\n') *to += '\r';
      *to += c;
    }
  }

  // Writes what has gathered so far, errors first as at the end, when standard output is not
  // redirected: a question or a page is seen before the command waits for the user. Redirected
  // text stays gathered.
  void show_so_far() {
    if (console == nullptr) return;
    console->write_err(err);
    console->write_out(out);
    err.clear();
    out.clear();
  }
};

// How the interpreter was started, fixed for its run.
struct Surroundings {
  // A utility started it (the directory hand-over is there): the listings the utilities read
  // and the refusals they meet stay as they know them, whatever the user's settings say.
  bool started_by_program = false;
  bool stdin_is_console = false;
  bool stdout_is_console = false;
  // The terminal on standard output takes escape sequences (TERM is set and not "dumb").
  bool terminal_takes_escapes = false;

  // The one answer to "typed by hand, or run for a utility": by hand the user's settings
  // (DIRCMD, COPYCMD), the device names and the questions apply; a utility's run stays as the
  // utility knows it.
  bool by_hand() const { return !started_by_program; }
  // By hand with the interpreter's own input at a terminal: someone is there to answer.
  bool user_at_terminal() const { return by_hand() && stdin_is_console; }
};

// What the commands share beyond their arguments, kept from one command line to the next.
struct Session {
  explicit Session(platform::DosView current) : view(std::move(current)) {}

  platform::DosView view;  // every step on the host goes through it; CD changes its directory
  Variables variables;
  Surroundings surroundings;
  // The command's standard input: the interpreter's own, or in its place the text a pipe
  // hands on or a "<" file. Never null while a command runs.
  Input* input = nullptr;
  // The interpreter's own standard input, whatever feeds the command: what CON reads and where
  // MORE waits for a key.
  Input* keyboard = nullptr;
  bool echo = true;  // ECHO ON: the prompt is shown before each line read
  bool exit_requested = false;

  // The command's standard input is the terminal the user types at.
  bool typed_at_console() const { return surroundings.stdin_is_console && input == keyboard; }
  // A question before a file is deleted or replaced is asked: by hand, and the answer comes
  // from the terminal, not from a pipe or a file.
  bool asks_before_changes() const { return surroundings.by_hand() && typed_at_console(); }
  // Ctrl-C gave the command line up. Where a command may take long (a directory walked, a
  // file copied) it looks, and ends.
  bool interrupted() const { return keyboard != nullptr && keyboard->interrupted(); }
};

// A built-in command: `args` is the command line after the command word, as typed (it may
// begin with the "." or "\" that ended the word). It runs only with the words the command
// table says it requires (command_table.h).
using Command = void (*)(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
