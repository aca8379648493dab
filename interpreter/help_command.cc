/*
 * Looks up one command's usage, or builds a line for each command from the same usage texts, and
 * sends either through a Pager so that long output can pause.
 */
#include "interpreter/help_command.h"

#include <string>

#include "interpreter/arguments.h"
#include "interpreter/command_table.h"
#include "interpreter/messages.h"
#include "interpreter/pager.h"

namespace interpreter {

void run_help(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  Pager pager(kMorePause, output->on_screen && session->surroundings.stdin_is_console, session,
              output);
  if (!words.empty()) {
    const CommandInfo* info = find_command(words[0]);
    if (info == nullptr) {
      output->err_line(msg::kNoHelp);
      return;
    }
    pager.page_text(info->usage);
    return;
  }
  pager.page_text(msg::kHelpHeading);
  for (const CommandInfo& info : all_commands()) {
    std::string line(info.word);
    line.resize(9, ' ');
    // Only the first line of the usage is taken; when it has no line break, find gives npos and
    // substr takes it whole.
    line += info.usage.substr(0, info.usage.find('\n'));
    pager.page_line(line);
  }
}

}  // namespace interpreter
