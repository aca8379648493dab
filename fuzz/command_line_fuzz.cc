// The interpreter's command-line parser over arbitrary lines: the redirection, the command word
// and the arguments it takes out are pieces of the line, split as command_line.h says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interpreter/command_line.h"

namespace {

void check_redirect(std::string_view line, const interpreter::ParsedLine& parsed) {
  const interpreter::Redirect& redirect = parsed.redirect;
  if (!redirect.present) {
    if (parsed.command != line || parsed.syntax_error || line.find('>') != std::string::npos) {
      std::abort();
    }
    return;
  }
  if (redirect.target.find_first_of(" <>|") != std::string::npos) std::abort();
  if (parsed.command.size() + redirect.target.size() + 1 > line.size()) std::abort();
  if (line.find(redirect.target, line.find('>')) == std::string_view::npos) std::abort();
  // A line that passes has one ">" or ">>" and a name after it.
  if (!parsed.syntax_error &&
      (redirect.target.empty() || parsed.command.find('>') != std::string::npos)) {
    std::abort();
  }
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
    if (word.empty() || word.find(' ') != std::string_view::npos) std::abort();
    joined += word;
  }
  std::string unblanked(parts.args);
  std::erase(unblanked, ' ');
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
  return 0;
}
