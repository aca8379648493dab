/*
 * Sorts the program's arguments into one kind of invocation by looking at the first argument, then
 * supplies the fixed answer for the kinds that run no command line.
 */
#include "interpreter/invocation.h"

#include <string_view>

#include "interpreter/messages.h"
#include "platform/version.h"

namespace interpreter {
namespace {

// The command line of "/C" or "/K": what is glued to the switch, then the later arguments.
std::string command_tail(std::string_view glued, int argc, const char* const* argv) {
  std::string line(glued);
  for (int j = 2; j < argc; ++j) {
    // The blank is left out only before the first piece: "/C" "dir" "/b" and "/Cdir" "/b" both
    // give "dir /b".
    if (j > 2 || !line.empty()) line += ' ';
    line += argv[j];
  }
  return line;
}

}  // namespace

Invocation read_invocation(int argc, const char* const* argv) {
  if (argc < 2) return {};
  const std::string_view first = argv[1];
  // These must match whole and in this case; "/?" would otherwise fall through to the refusal
  // below.
  if (first == "/?" || first == "-h" || first == "--help") return {Invocation::Kind::kUsage, ""};
  if (first == "--version") return {Invocation::Kind::kVersion, ""};
  // The size test keeps a lone "/" from being read past its end; it is refused.
  if (first.size() >= 2 && first[0] == '/') {
    const char letter = first[1];
    if (letter == 'C' || letter == 'c') {
      return {Invocation::Kind::kRunOnce, command_tail(first.substr(2), argc, argv)};
    }
    if (letter == 'K' || letter == 'k') {
      return {Invocation::Kind::kRunThenPrompt, command_tail(first.substr(2), argc, argv)};
    }
  }
  return {Invocation::Kind::kRefused, std::string(first)};
}

Answer answer_invocation(const Invocation& invocation) {
  switch (invocation.kind) {
    case Invocation::Kind::kUsage:
      return {std::string(msg::kCommandComUsage), "", 0};
    case Invocation::Kind::kVersion:
      return {platform::version_text("command.com"), "", 0};
    case Invocation::Kind::kRefused:
      return {"",
              std::string(msg::kInvalidSwitch) + invocation.text + "\n" +
                  std::string(msg::kCommandComUsage),
              2};
    // Kinds that run commands get an empty answer.
    default:
      return {};
  }
}

}  // namespace interpreter
