// The interpreter's command-line parser over arbitrary lines: the pipeline's commands, the
// redirections, the command word and the arguments it takes out are pieces of the line, split
// as command_line.h says, a quoted name whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interpreter/command_line.h"

namespace {

// `text` with what stands between double quotes blanked out: marks there are text.
std::string unquoted(std::string_view text) {
  std::string out(text);
  bool quoted = false;
  for (char& c : out) {
    if (c == '"') quoted = !quoted;
    if (quoted && c != '"') c = ' ';
  }
  return out;
}

// `text` with what stands between double quotes made letters: blanks and marks there belong to
// a name.
std::string masked(std::string_view text) {
  std::string out(text);
  bool quoted = false;
  for (char& c : out) {
    if (c == '"') quoted = !quoted;
    if (quoted && c != '"') c = 'x';
  }
  return out;
}

void check_target(std::string_view line, const interpreter::Redirect& redirect) {
  if (!redirect.present) return;
  if (masked(redirect.target).find_first_of(" <>|") != std::string::npos) std::abort();
  if (line.find(redirect.target) == std::string_view::npos) std::abort();
}

void check_redirect(std::string_view line, const interpreter::ParsedLine& parsed) {
  const interpreter::Redirect& out = parsed.redirect;
  const interpreter::Redirect& in = parsed.input;
  if (!out.present && !in.present) {
    if (parsed.command != line || parsed.syntax_error ||
        unquoted(line).find_first_of("<>") != std::string::npos) {
      std::abort();
    }
    return;
  }
  check_target(line, out);
  check_target(line, in);
  const std::size_t taken =
      (out.present ? out.target.size() + 1 : 0) + (in.present ? in.target.size() + 1 : 0);
  if (parsed.command.size() + taken > line.size()) std::abort();
  // A line that passes has at most one of each, each with a name, and no other mark.
  if (!parsed.syntax_error &&
      ((out.present && out.target.empty()) || (in.present && in.target.empty()) ||
       unquoted(parsed.command).find_first_of("<>") != std::string::npos)) {
    std::abort();
  }
}

// The commands of a pipeline, joined again by their "|", are the line.
void check_pipeline(std::string_view line) {
  std::string joined;
  for (std::string_view command : interpreter::split_pipeline(line)) {
    if (!joined.empty() || command.data() != line.data()) joined += '|';
    joined += command;
  }
  if (joined != line) std::abort();
}

void check_words(std::string_view command) {
  const interpreter::CommandWord parts = interpreter::split_command_word(command);
  if (parts.word.find_first_of(" .\\/") != std::string_view::npos) std::abort();
  if (parts.word.data() + parts.word.size() != parts.args.data() ||
      parts.args.data() + parts.args.size() != command.data() + command.size()) {
    std::abort();
  }
  std::string joined;
  for (std::string_view word : interpreter::split_arguments(parts.args)) {
    if (word.empty() || masked(word).find(' ') != std::string::npos) std::abort();
    joined += word;
  }
  // The words are the arguments without the blanks outside quotes.
  std::string unblanked;
  const std::string mask = masked(parts.args);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != ' ') unblanked += parts.args[i];
  }
  if (joined != unblanked) std::abort();
  const std::string_view trimmed = interpreter::trim_blanks(parts.args);
  if (trimmed.starts_with(' ') || trimmed.ends_with(' ')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const interpreter::ParsedLine parsed = interpreter::parse_redirect(line);
  check_redirect(line, parsed);
  check_words(parsed.command);
  check_pipeline(line);
  return 0;
}
