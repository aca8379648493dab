// The interpreter: runs command lines one at a time in a session (the current directory, the
// variables, the echo setting) that it keeps between them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "interpreter/builtin.h"
#include "interpreter/streams.h"
#include "interpreter/variables.h"
#include "platform/dos/dos_fs.h"
#include "platform/view/dos_view.h"

namespace interpreter {

class Interpreter {
 public:
  // Without `input` standard input is at its end: every question is answered "no".
  Interpreter(platform::DosView view, Streams* streams, Input* input = nullptr,
              Surroundings surroundings = {}, Variables variables = {});
  // The view from `current`, reached by its host path.
  Interpreter(platform::DosDir current, Streams* streams, Input* input = nullptr,
              Surroundings surroundings = {}, Variables variables = {})
      : Interpreter(platform::DosView(std::move(current)), streams, input, surroundings,
                    std::move(variables)) {}

  // Runs one command line: commands joined by "|", each taking the text the one before it
  // wrote as its standard input; each is a command word of the command table, in any case; anything
  // else gives "Bad command or file name", a line of blanks does nothing. "/?" anywhere after the
  // word shows the command's usage instead of running it.
  //
  // "> name" sends standard output into the file (in the current directory as it was before
  // the command), created or emptied before the command runs; ">> name" appends to it; "NUL"
  // (any case) as the name sends it nowhere. If the file can't be written, "File creation
  // error" and the command does not run; a ">" without a name, or a second one, is a "Syntax
  // error". "< name" reads standard input from the file. By hand, device names are devices
  // there (see device_name.h): CON is the screen or the interpreter's own input, NUL nothing;
  // for a utility only "> NUL" is one. Error messages always go to standard error, ahead
  // of the command's output, which is written when the command ends (or before it waits for
  // the user, when standard output is not redirected).
  //
  // Ctrl-C by hand (Input::interrupted) gives the line up: what its command gathered is not
  // written, and "^C" ends the screen's line.
  void run(std::string_view line);

  const platform::DosDir& current() const { return session_.view.current(); }
  // The handle on the current directory (-1 for none), which the interpreter keeps.
  int current_handle() const { return session_.view.current_handle(); }
  // The prompt to show before the next line: PROMPT's text with its codes, "$P$G" when it is
  // not set.
  std::string prompt() const;
  // ECHO OFF hides the prompt.
  bool echo() const { return session_.echo; }
  // EXIT has run: no further line is to be read.
  bool exit_requested() const { return session_.exit_requested; }

 private:
  void run_pipeline(std::string_view line);
  // One command of the line, `piped_in` its input when a pipe feeds it and `piped_out` taking
  // its output when it feeds one; false when the line goes no further.
  bool run_command(std::string_view text, std::string* piped_in, std::string* piped_out);

  EndedInput ended_input_;
  Session session_;
  Streams* streams_;
};

}  // namespace interpreter
