// The interpreter: runs command lines one at a time against a current directory that it
// keeps between them.
#pragma once

#include <string_view>

#include "platform/dos_fs.h"

namespace interpreter {

// Where the interpreter's text goes; the program's main writes to file descriptors 1 and 2.
class Streams {
 public:
  virtual ~Streams() = default;
  virtual void write_out(std::string_view text) = 0;
  virtual void write_err(std::string_view text) = 0;
};

class Interpreter {
 public:
  Interpreter(platform::DosDir current, Streams* streams);

  // Runs one command line: CD/CHDIR, DIR, DEL/ERASE or COPY, words in any case; anything
  // else gives "Bad command or file name", a line of blanks does nothing.
  //
  // "> name" sends standard output into the file (in the current directory as it was before
  // the command), created or emptied before the command runs; ">> name" appends to it. If
  // the file can't be written, "File creation error" and the command does not run; a ">"
  // without a name, or a second one, is a "Syntax error". Pipes and "<" are not supported. Error
  // messages always go to standard error, ahead of the command's output, which is written
  // when the command ends.
  void run(std::string_view line);

  const platform::DosDir& current() const { return current_; }

 private:
  platform::DosDir current_;
  Streams* streams_;
};

}  // namespace interpreter
