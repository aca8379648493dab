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
#include "interpreter/text/filter_commands.h"

namespace interpreter {
namespace {

constexpr std::array kCommands = {
    CommandInfo{"CD", run_cd, msg::kCdUsage, true},
    CommandInfo{"CHDIR", run_cd, msg::kCdUsage, true},
    CommandInfo{"CLS", run_cls, msg::kClsUsage},
    CommandInfo{"COPY", run_copy, msg::kCopyUsage, true},
    CommandInfo{"DATE", run_date, msg::kDateUsage},
    CommandInfo{"DEL", run_del, msg::kDelUsage, true, 1},
    CommandInfo{"DIR", run_dir, msg::kDirUsage, true},
    CommandInfo{"ECHO", run_echo, msg::kEchoUsage},
    CommandInfo{"ERASE", run_del, msg::kDelUsage, true, 1},
    CommandInfo{"EXIT", run_exit, msg::kExitUsage},
    CommandInfo{"FIND", run_find, msg::kFindUsage, true},
    CommandInfo{"HELP", run_help, msg::kHelpUsage},
    CommandInfo{"MD", run_md, msg::kMdUsage, true, 1},
    CommandInfo{"MKDIR", run_md, msg::kMdUsage, true, 1},
    CommandInfo{"MORE", run_more, msg::kMoreUsage, true},
    CommandInfo{"PATH", run_path, msg::kPathUsage},
    CommandInfo{"PROMPT", run_prompt, msg::kPromptUsage},
    CommandInfo{"RD", run_rd, msg::kRdUsage, true, 1},
    CommandInfo{"REN", run_ren, msg::kRenUsage, true, 2},
    CommandInfo{"RENAME", run_ren, msg::kRenUsage, true, 2},
    CommandInfo{"RMDIR", run_rd, msg::kRdUsage, true, 1},
    CommandInfo{"SET", run_set, msg::kSetUsage},
    CommandInfo{"SORT", run_sort, msg::kSortUsage, true},
    CommandInfo{"TIME", run_time, msg::kTimeUsage},
    CommandInfo{"TYPE", run_type, msg::kTypeUsage, true, 1},
    CommandInfo{"VER", run_ver, msg::kVerUsage},
    CommandInfo{"VOL", run_vol, msg::kVolUsage, true},
};

}  // namespace

std::span<const CommandInfo> all_commands() {
  return kCommands;
}

bool lacks_required_words(const CommandInfo& command, std::string_view args) {
  if (command.required_words == 0) return false;
  const std::vector<std::string_view> words = split_arguments(args);
  return std::none_of(words.begin(), words.end(), is_switch) &&
         words.size() < command.required_words;
}

const CommandInfo* find_command(std::string_view word) {
  for (const CommandInfo& info : kCommands) {
    if (same_word(word, info.word)) return &info;
  }
  return nullptr;
}

}  // namespace interpreter
