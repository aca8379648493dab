// How the interpreter is started. The first argument decides: "/C" runs the command line that
// follows and ends, "/K" runs it and stays at the prompt, no argument at all goes straight to the
// prompt; "/?", "-h" and "--help" ask for the usage, "--version" for the version. Anything else
// is refused.
#pragma once

#include <string>

namespace interpreter {

struct Invocation {
  enum class Kind { kPrompt, kRunOnce, kRunThenPrompt, kUsage, kVersion, kRefused };
  Kind kind = Kind::kPrompt;
  // For /C and /K: the rest of that argument, when the command is glued to the switch, and the
  // arguments after it joined by single blanks, kept exactly as given. For a refusal: the first
  // argument, as given.
  std::string text;
};

Invocation read_invocation(int argc, const char* const* argv);

// What to print for an invocation that only asks (kUsage, kVersion) or is refused, on standard
// output and standard error, and the exit status.
struct Answer {
  std::string out;
  std::string err;
  int status = 0;
};
Answer answer_invocation(const Invocation& invocation);

}  // namespace interpreter
