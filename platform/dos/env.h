// Env: all the operating-system access the utilities need, behind one interface, so that their
// logic runs on fakes in tests. The host implementation is HostEnv (host_env.h); only a program's
// main creates it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/console_facts.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"

namespace platform {

// How an interpreter that run_interpreter started ended.
struct InterpreterEnd {
  // The signal that ended it, 0 when it exited. One that a signal ended did not finish its
  // command. The user's interrupt from the keyboard (SIGINT or SIGQUIT) asks for the whole run
  // to end (see end_by_signal).
  int signal = 0;
  // What it handed back about its console output; nothing from an interpreter that tells
  // nothing of it.
  std::optional<ConsoleFacts> console;
  // Why the directory it handed back was not taken, a line for the screen: it is not the
  // root directory of the run or the subdirectory its name holds now, or it came without
  // the directory itself. Empty when none was refused.
  std::string refused_hand_back;
  // It started and handed back why it could not go on: the error run_interpreter returned is
  // the interpreter's, not a failure to start it.
  bool handed_back_failure = false;
};

class Env {
 public:
  virtual ~Env() = default;

  // The current directory, which the program shares with the interpreters it starts.
  virtual const DosDir& current_directory() const = 0;
  // The host's identity of the current directory, whatever its paths say: it tells whether a
  // step has come back to a directory it was in. False when the host can't tell.
  virtual bool current_identity(DirIdentity* out) const = 0;
  // Makes the directory the run started in current again, through the handle held on it since
  // the start: no path is resolved and no link followed, so it works from a current directory
  // moved anywhere. kPathNotFound when the host can't make it current that way; kTooManyFiles or
  // kOutOfMemory when it fails for want of them.
  virtual Error return_to_start() = 0;

  // Names a file in the current directory (or along a DOS path from it); see resolve_file.
  virtual Error resolve_file(std::string_view dos_path, DosFile* out) = 0;

  // Opens an existing file for reading.
  virtual Error open_input(const DosFile& file, int* handle) = 0;
  // Opens a file for writing without emptying it; a missing file is created (lower-case host
  // name, ordinary permissions). A read-only file or a link is refused as denied access.
  virtual Error open_output(const DosFile& file, int* handle) = 0;
  // Whether open_output would write `file` in place: kNone for a missing file, which it
  // creates, and the refusal it would give otherwise (a link, a read-only file, a directory).
  virtual Error check_writable(const DosFile& file) const = 0;
  // Makes `file`, as resolve_file named it, the run's own under its name for the rest of the
  // run: a missing one is created empty, exclusively (lower-case host name, ordinary
  // permissions), an existing one is taken as resolve_file saw it; from then on every step of
  // the run, the interpreters' among them, takes that very file under the name and refuses any
  // other entry put under it. kFileAlreadyExists when the name no longer names what
  // resolve_file saw (another entry stands under it, or the one seen is gone).
  virtual Error hold_file(const DosFile& file) = 0;
  // Makes the missing `file`, as resolve_file named it, holding `contents` (lower-case host
  // name, ordinary permissions). Its name appears only once it is whole, so a kill at any
  // moment leaves the whole file or nothing. An entry put under the name meanwhile is never
  // replaced: kPathFileAccessError then, as for a directory the host refuses to make it in.
  virtual Error create_file(const DosFile& file, std::string_view contents) = 0;
  // Deletes `file`, as resolve_file named it, from its directory, when its name still names
  // that very entry; kFileAlreadyExists, and nothing is deleted, when it names another or none.
  virtual Error delete_file(const DosFile& file) = 0;
  // The size of what reading `file` gives (through a link, that of the file it names); fails as
  // open_input does.
  virtual Error readable_size(const DosFile& file, std::uint64_t* size) = 0;
  // Whether a file of `size` bytes can be written in place of `file` in its directory, the
  // blocks that deleting the file there would free counted as free: kDiskFull when the file
  // size limit or the free room falls short, kNone otherwise.
  virtual Error check_room(const DosFile& file, std::uint64_t size) const = 0;
  // Reads up to `size` bytes; *got is 0 at the end of the file.
  virtual Error read(int handle, char* buffer, std::size_t size, std::size_t* got) = 0;
  // Writes all `size` bytes; kDiskFull when the disk takes fewer.
  virtual Error write(int handle, const char* data, std::size_t size) = 0;
  // Empties an open output file.
  virtual Error truncate(int handle) = 0;
  virtual Error close(int handle) = 0;

  // Removes the directory `name` of the current directory, the name exactly as given (a blank
  // at its end is no part of it). A link is never removed as a directory.
  // kPathFileAccessError when refused as denied access (a directory that holds anything among
  // them), kPathNotFound for any other failure.
  virtual Error remove_directory(std::string_view name) = 0;

  // What remove_directory would answer for the empty directory `name` of the current
  // directory, as far as the tree decides it: kPathFileAccessError for a mount point, or a
  // current directory the process may not remove entries of (its permissions, a sticky
  // directory where neither it nor the entry is the process's own, a read-only file system);
  // kPathNotFound when `name` names no directory there; kNone otherwise.
  virtual Error check_removable(std::string_view name) const = 0;
  // What a copy put under `file`'s name in its directory, the current one, would meet, as far
  // as the tree decides it: kPathFileAccessError when the process may not make entries there,
  // or for an entry a copy does not replace (check_writable's refusals but a link, which a
  // copy replaces itself); kNone otherwise.
  virtual Error check_copy_target(const DosFile& file) const = 0;

  // The environment block, "NAME=value" entries in order.
  virtual std::vector<std::string> environment() const = 0;

  // Starts the interpreter at `host_path` with "/C" and `command` as its command tail, with the
  // user's signal handling, and waits for it. Afterwards the directory the interpreter left
  // current is the current directory, and *end says how it ended. kOutOfMemory when the system
  // lacks the memory to start it or to take over the directory it left, kTooManyFiles when it
  // lacks the descriptors, kIllegalFunctionCall for any other failure to start (then *end is as
  // for an interpreter that ended without a word). kDiskFull, kOutOfMemory or kTooManyFiles
  // when the run's name table could not be made (nothing is started) or could not grow (then
  // the interpreter's command met that and the run must not go on).
  virtual Error run_interpreter(const std::string& host_path, std::string_view command,
                                InterpreterEnd* end) = 0;

  // The first SIGINT, SIGTERM or SIGHUP that reached the program outside a command, 0 while
  // none did. The user or the system asked for the run to end: it ends by that signal before
  // its next command. (A SIGINT while a command runs is the interpreter's; see
  // run_interpreter.)
  virtual int stop_signal() const = 0;

  // Taken once at start: whether standard input and output are the console or redirected.
  virtual bool stdin_is_console() const = 0;
  virtual bool stdout_is_console() const = 0;
  // Writes to standard output at once (the interpreter writes there too, in between).
  virtual void write_stdout(std::string_view bytes) = 0;
  // Writes to standard error at once.
  virtual void write_stderr(std::string_view bytes) = 0;
  // The host's error number (errno) of the last step of this Env that failed, 0 when the host
  // gave none (a failure the DOS rules decided, or none yet).
  virtual int last_error_number() const = 0;

  // Ends the process with `status`.
  [[noreturn]] virtual void exit(int status) = 0;
  // Ends the process by `signal` (one run_interpreter reported) with the signal's default
  // action, so that whoever started the utility sees it interrupted, as the interpreter was.
  // Nothing is written or closed; the caller has done that.
  [[noreturn]] virtual void end_by_signal(int signal) = 0;
};

}  // namespace platform
