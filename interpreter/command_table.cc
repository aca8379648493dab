/*
 * Keeps the built-in commands in one constant table, which all_commands exposes whole and
 * find_command searches by word. The table lasts as long as the program, so spans and pointers
 * into it stay valid.
 */
#include "interpreter/command_table.h"

#include <array>

#include "interpreter/cd_command.h"
#include "interpreter/command_line.h"
#include "interpreter/copy_command.h"
#include "interpreter/del_command.h"
#include "interpreter/dir_command.h"
#include "interpreter/help_command.h"
#include "interpreter/messages.h"
#include "interpreter/session_commands.h"
#include "interpreter/variable_commands.h"

namespace interpreter {
namespace {

// Two words for one command are two rows with the same function and usage, as CD and CHDIR or DEL
// and ERASE are. The array's size is deduced from the rows.
constexpr std::array kCommands = {
    CommandInfo{"CD", run_cd, msg::kCdUsage},
    CommandInfo{"CHDIR", run_cd, msg::kCdUsage},
    CommandInfo{"CLS", run_cls, msg::kClsUsage},
    CommandInfo{"COPY", run_copy, msg::kCopyUsage},
    CommandInfo{"DEL", run_del, msg::kDelUsage},
    CommandInfo{"DIR", run_dir, msg::kDirUsage},
    CommandInfo{"ECHO", run_echo, msg::kEchoUsage},
    CommandInfo{"ERASE", run_del, msg::kDelUsage},
    CommandInfo{"EXIT", run_exit, msg::kExitUsage},
    CommandInfo{"HELP", run_help, msg::kHelpUsage},
    CommandInfo{"PATH", run_path, msg::kPathUsage},
    CommandInfo{"PROMPT", run_prompt, msg::kPromptUsage},
    CommandInfo{"SET", run_set, msg::kSetUsage},
    CommandInfo{"VER", run_ver, msg::kVerUsage},
};

}  // namespace

std::span<const CommandInfo> all_commands() {
  return kCommands;
}

// The search goes row by row and does not depend on the order of the table.
const CommandInfo* find_command(std::string_view word) {
  for (const CommandInfo& info : kCommands) {
    if (same_word(word, info.word)) return &info;
  }
  return nullptr;
}

}  // namespace interpreter
