/*
 * Joins the command words to the code that runs them, along with what can be checked before a
 * command starts. find_command turns a typed word into its row, and lacks_required_words then
 * judges the arguments against that row's minimum. The rows are constants that last for the whole
 * run, so the pointers and spans handed out stay valid.
 */
#include "interpreter/commands/command_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/cd_command.h"
#include "interpreter/commands/cls_command.h"
#include "interpreter/commands/copy_command.h"
#include "interpreter/commands/date_command.h"
#include "interpreter/commands/del_command.h"
#include "interpreter/commands/dir_command.h"
#include "interpreter/commands/echo_command.h"
#include "interpreter/commands/exit_command.h"
#include "interpreter/commands/help_command.h"
#include "interpreter/commands/md_command.h"
#include "interpreter/commands/path_command.h"
#include "interpreter/commands/prompt_command.h"
#include "interpreter/commands/rd_command.h"
#include "interpreter/commands/ren_command.h"
#include "interpreter/commands/set_command.h"
#include "interpreter/commands/time_command.h"
#include "interpreter/commands/type_command.h"
#include "interpreter/commands/ver_command.h"
#include "interpreter/commands/vol_command.h"
#include "interpreter/text/find_command.h"
#include "interpreter/text/more_command.h"
#include "interpreter/text/sort_command.h"

namespace interpreter {
namespace {

// The last two fields are takes_paths and required_words; a row that omits them gets false and 0.
// The rows follow the alphabet because all_commands promises that order, while the lookup works in
// any order. A second name such as MKDIR needs the same values as MD, or the two would behave
// differently.
constexpr std::array kCommands = {
    CommandInfo{"CD", run_cd, kCdUsage, true},
    CommandInfo{"CHDIR", run_cd, kCdUsage, true},
    CommandInfo{"CLS", run_cls, kClsUsage},
    CommandInfo{"COPY", run_copy, kCopyUsage, true},
    CommandInfo{"DATE", run_date, kDateUsage},
    CommandInfo{"DEL", run_del, kDelUsage, true, 1},
    CommandInfo{"DIR", run_dir, kDirUsage, true},
    CommandInfo{"ECHO", run_echo, kEchoUsage},
    CommandInfo{"ERASE", run_del, kDelUsage, true, 1},
    CommandInfo{"EXIT", run_exit, kExitUsage},
    CommandInfo{"FIND", run_find, kFindUsage, true},
    CommandInfo{"HELP", run_help, kHelpUsage},
    CommandInfo{"MD", run_md, kMdUsage, true, 1},
    CommandInfo{"MKDIR", run_md, kMdUsage, true, 1},
    CommandInfo{"MORE", run_more, kMoreUsage, true},
    CommandInfo{"PATH", run_path, kPathUsage},
    CommandInfo{"PROMPT", run_prompt, kPromptUsage},
    CommandInfo{"RD", run_rd, kRdUsage, true, 1},
    CommandInfo{"REN", run_ren, kRenUsage, true, 2},
    CommandInfo{"RENAME", run_ren, kRenUsage, true, 2},
    CommandInfo{"RMDIR", run_rd, kRdUsage, true, 1},
    CommandInfo{"SET", run_set, kSetUsage},
    CommandInfo{"SORT", run_sort, kSortUsage, true},
    CommandInfo{"TIME", run_time, kTimeUsage},
    CommandInfo{"TYPE", run_type, kTypeUsage, true, 1},
    CommandInfo{"VER", run_ver, kVerUsage},
    CommandInfo{"VOL", run_vol, kVolUsage, true},
};

}  // namespace

std::span<const CommandInfo> all_commands() {
  return kCommands;
}

// For REN, which needs two words, "a" alone gives true and "a b" gives false. "a /x" also gives
// false, because the switch leaves the complaint to the command itself.
bool lacks_required_words(const CommandInfo& command, std::string_view args) {
  if (command.required_words == 0) return false;
  const std::vector<std::string_view> words = split_arguments(args);
  // none_of is true for an empty list, so a bare "del" counts as 0 words against 1 and is
  // reported.
  return std::none_of(words.begin(), words.end(), is_switch) &&
         words.size() < command.required_words;
}

const CommandInfo* find_command(std::string_view word) {
  // A plain scan is enough for a table this short, and same_word ignores case.
  for (const CommandInfo& info : kCommands) {
    if (same_word(word, info.word)) return &info;
  }
  return nullptr;
}

}  // namespace interpreter
