// CD and CHDIR: show or change the current directory.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"
#include "platform/dos/dos_fs.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kCdUsage =
    "Shows the name of the current directory or changes it.\n"
    "\n"
    "CD [drive:][path]\n"
    "CD[..]\n"
    "CHDIR [drive:][path]\n"
    "\n"
    "  ..   Changes to the parent directory.\n"
    "\n"
    "Type CD without a path to show the current directory.\n";

// Without an argument prints the current DOS directory ("C:\TMP\TREE"). With one, makes the
// directory it names current, for this process as well ("..", "\", "NAME " with its blank,
// "A\B", "C:\X"). A missing target, or one that is not a directory, gives
// "Invalid directory" on standard error and leaves the current directory as it was.
void run_cd(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
