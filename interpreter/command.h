// What every built-in command of the interpreter shares: the text it produces and its signature.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace interpreter {

// Every line, on either stream and in redirect files, ends like this.
inline constexpr std::string_view kLineEnd = "\r\n";

// A command's text, gathered in memory and written out when the command has ended: standard
// output (or the redirect file) stays untouched while the command runs, so a listing sent into
// a file shows that file as it was created, with size 0.
struct CommandOutput {
  std::string out;  // standard output, or the redirect file
  std::string err;  // standard error, never redirected

  void out_line(std::string_view text) {
    out += text;
    out += kLineEnd;
  }
  void err_line(std::string_view text) {
    err += text;
    err += kLineEnd;
  }
};

// A built-in command: `args` is the command line after the command word, as typed (it may
// begin with the "." or "\" that ended the word). `cwd` is the current directory, which CD
// changes.
using Command = void (*)(std::string_view args, platform::DosDir* cwd, CommandOutput* output);

}  // namespace interpreter
