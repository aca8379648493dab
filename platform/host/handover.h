// How the current directory crosses between a program and the interpreter it starts. A process
// can't change its parent's directory, so the parent passes its directory down in the
// environment and the interpreter hands back the one it leaves current over a socket:
//   DOS_CURRENT_DIR  = "<DOS path>\n<host path>"   (trusted only while the host path is the
//                                                  interpreter's real working directory)
//   DOS_HANDOVER_FD  = one end of a socket that the program makes once for its run
//                      (HandBackSocket), where each interpreter sends, as it ends, one message:
//                      the same "<DOS path>\n<host path>" text, then a NUL and "console " with
//                      what it wrote to the console (console_facts.h), so that the starting
//                      program knows where the terminal's cursor went; and, when it leaves
//                      another directory current than it was given, that directory as an open
//                      descriptor, so that the starting program takes that very directory and
//                      never walks a path to it again. An interpreter that hands back no
//                      console facts tells nothing of the console.
//   DOS_NAME_TABLE_FD = the run's name table (name_table.h), which the utility creates and every
//                      interpreter of the run consults and fills.
// Started by hand, without these, the interpreter works its directory out from the host, names
// every entry from the host alone and hands nothing back. An interpreter that can't take up
// what it was handed (the table, or a directory that is no longer its working directory) runs
// nothing and hands back only a NUL, "failed " and the error's number.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/console_facts.h"
#include "platform/dos/dos_fs.h"
#include "platform/view/host_fd.h"
#include "platform/view/name_table.h"

namespace platform {

inline constexpr char kCurrentDirVariable[] = "DOS_CURRENT_DIR";
inline constexpr char kHandoverFdVariable[] = "DOS_HANDOVER_FD";
inline constexpr char kNameTableFdVariable[] = "DOS_NAME_TABLE_FD";

std::string encode_directory(const DosDir& dir);
// The directory text ends at a NUL, if there is one: the console facts may follow.
bool decode_directory(std::string_view text, DosDir* out);
// The console facts that follow the directory in a hand-back; nothing when the interpreter
// told none (or they are malformed).
std::optional<ConsoleFacts> handed_back_console(std::string_view handed_back);

// The DOS view of the working directory, worked out from the host alone. A utility starts
// here: the hand-over variables are for the interpreters it starts, never taken from its own
// environment.
DosDir working_directory_view();
// Interpreter side: the run's name table, or null when none was handed down. A table handed
// down that can't be taken up is null too, with *why the reason; kNone otherwise.
std::unique_ptr<NameTable> incoming_name_table(Error* why);
// Interpreter side: a program started it, handing a directory over (DOS_HANDOVER_FD is set).
bool started_by_program();
// Interpreter side: the current directory at start, from the environment when it names the
// working directory, otherwise working_directory_view(). False when it names another: the
// directory handed over has moved since, or another stands under its path, so that a command
// would act elsewhere than its program means; true when none (or no readable one) was passed.
bool incoming_directory(DosDir* out);
// Interpreter side, at its end: hands `dir` and `console` back when a hand-over socket was
// given, with the open directory `dir_fd` unless it is -1 (the directory it was given).
void hand_back(const DosDir& dir, int dir_fd, const ConsoleFacts& console);
// Interpreter side, in place of any command or of the rest of one: tells the starting program
// that its run can't go on, for `why` (no command may run without the run's name table, nor
// go on once an allocation failed). Allocates nothing.
void hand_back_failure(Error why);
// The failure an interpreter handed back in place of its command; kNone when it handed back
// none.
Error handed_back_failure(std::string_view handed_back);

// What an interpreter handed back.
struct HandedBack {
  std::string text;  // the directory and the parts after it; empty when nothing came
  UniqueFd dir;      // the directory itself, when it sent one
};

// The starting program's end of the hand-back socket, made once for the run; every interpreter
// it starts inherits the other end.
class HandBackSocket {
 public:
  // kTooManyFiles or kOutOfMemory when the host can't make it.
  Error open();
  bool is_open() const { return own_.get() >= 0; }
  // The number of the end the interpreters inherit, above the standard descriptors.
  int inherited_end() const { return inherited_.get(); }
  // What the interpreter that has just ended sent: its last message, nothing when none came.
  // It has ended, so all it sent is there already. kTooManyFiles when the directory it sent
  // can't be received because this process has no descriptor to spare, kOutOfMemory when the
  // host lacks the memory.
  Error receive(HandedBack* out);

 private:
  UniqueFd own_;
  UniqueFd inherited_;
};

}  // namespace platform
