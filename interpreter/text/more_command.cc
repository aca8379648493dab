#include "interpreter/text/more_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/text/filter_input.h"
#include "interpreter/text/pager.h"
#include "interpreter/text/text_input.h"

namespace interpreter {

void run_more(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  std::unique_ptr<Input> file;
  Input* input =
      filter_input(words.empty() ? std::string_view() : words[0], session, &file, output);
  if (input == nullptr) return;
  // Typed at the keyboard, the text is all taken before the first page: the keys that turn the
  // pages come from the same keyboard.
  std::optional<TextInput> typed;
  if (input == session->keyboard) input = &typed.emplace(read_text(input));
  Pager pager(kMorePause, output->on_screen && session->surroundings.stdin_is_console, session,
              output);
  TextLines lines(input);
  std::string line;
  while (lines.next(&line)) {
    if (session->interrupted()) return;
    pager.page_line(line);
    output->pass_on();
  }
}

}  // namespace interpreter
