// The run-time facilities of one utility run and all of its state: the console output (with
// the redirection flags and the screen size noted at start), the channel table and the module
// name. The program's main makes one Runtime; the main routine does all its work through it.
//
// No facility returns an error: each failure ends the run through fatal_error. The facilities
// that can fail take the caller's source location, which gives the place in the report.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "common/channels.h"
#include "common/console_output.h"
#include "platform/dos/console.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/env.h"

namespace common {

class Runtime {
 public:
  using Location = std::source_location;

  // `console` is the screen, or null when standard output is redirected (it is used only when
  // the environment says standard output is the console). `module_name` has eight letters.
  Runtime(platform::Env& env, platform::Console* console, std::string module_name);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void clear_screen();
  void print_line(std::string_view text);
  // The number's text (number_text.h) without ending the line.
  void print_count(double value);

  // See command.h; fatal 5 or 7. A stop signal that arrived since the last command ends the
  // run before this one starts, and a command the user interrupted ends it afterwards
  // (end_on_signal).
  void run_command(std::string_view command, Location loc = Location::current());
  // As run_command, for a command in a subdirectory the run entered: false, and nothing ran,
  // when the interpreter found that the directory handed to it is no longer the one its path
  // names (it moved since the run entered it), which the caller keeps the subdirectory for.
  bool run_command_in_entry(std::string_view command, Location loc = Location::current());
  // Makes the directory the run started in current again through the handle held on it
  // (Env::return_to_start), with no command and no path: for a current directory that moved
  // away. Ends the run with "Path not found" unless the directory `dir`, of `identity`, is
  // current then.
  void return_to_start(const platform::DosDir& dir, const platform::DirIdentity& identity,
                       Location loc = Location::current());

  // A stop signal that arrived meanwhile ends the run now (end_on_signal), before a step that
  // would leave something behind.
  void end_if_stopped();
  // While deferred, a stop signal waits: run_command starts its command all the same, so that
  // steps that belong together run to their end. The caller then calls end_if_stopped.
  void defer_stops(bool deferred) { stops_deferred_ = deferred; }

  // See channels.h for each facility's rules and errors.
  void open_input(std::string_view name, int channel, Location loc = Location::current());
  void open_output(std::string_view name, int channel, Location loc = Location::current());
  // Opens the file `name` that the run holds (hold_file) as open_input does; false, and nothing
  // is opened, when the name no longer leads to that file (another entry was put in its place,
  // which the run's steps refuse as denied access).
  bool open_held_input(std::string_view name, int channel, Location loc = Location::current());
  std::string read_line(int channel, Location loc = Location::current());
  void write_line(int channel, std::string_view text, Location loc = Location::current());
  void close_channel(int channel, Location loc = Location::current());
  bool end_of_file(int channel, Location loc = Location::current());

  // The file `name` names in the current directory as it stands now, there or not, for the
  // steps below that take a file: each acts on what this one lookup saw, without looking the
  // name up again, and the host's steps check that the name still names it. Fatal 64 for a
  // name DOS does not accept, 76 when its directory does not resolve.
  platform::DosFile look_up(std::string_view name, Location loc = Location::current());
  // Opens `file` for reading on `channel`, as open_input opens a name.
  void open_input(const platform::DosFile& file, int channel, Location loc = Location::current());

  // The entry that `name` names from the current directory, whatever its kind (system
  // entries included), or nothing when there is none. Fatal 64 for a name DOS does not
  // accept, 76 when its directory does not resolve.
  std::optional<platform::DosEntry> find_entry(std::string_view name,
                                               Location loc = Location::current());

  // As find_entry, for a DOS path into a subdirectory of the current directory; nothing also
  // when that subdirectory does not resolve (it went, or another entry took its name).
  std::optional<platform::DosEntry> find_entry_below(std::string_view path,
                                                     Location loc = Location::current());

  // True when `file` (look_up) is missing or one that open_output writes in place: false for a
  // link, a read-only file or a directory.
  bool is_writable(const platform::DosFile& file) const;

  // Makes `file` (look_up) the run's own for the rest of the run (Env::hold_file); a missing
  // one is then created empty. kNone when held; kFileAlreadyExists, and nothing is held, when
  // another entry stands under its name by now; kPathFileAccessError or kPermissionDenied when
  // the host refuses to make it, which the caller keeps its subdirectory for. Fatal with the
  // error of creating it otherwise (61 or 7 when the run's table can't take the name).
  platform::Error hold_file(const platform::DosFile& file, Location loc = Location::current());

  // The size of what reading the file `name` of the current directory gives (through a link,
  // that of the file it names). Fatal as open_input when it can't be read.
  std::uint64_t readable_size(std::string_view name, Location loc = Location::current());

  // True when a file of `size` bytes fits in place of the file `name` (a DOS path from the
  // current directory), its blocks counted as freed (Env::check_room); false when the file size
  // limit or the free room falls short; true when the directory of `name` does not resolve,
  // as nothing there says it falls short. Fatal as find_entry otherwise.
  bool has_room(std::string_view name, std::uint64_t size, Location loc = Location::current());
  // As has_room, for `file` (look_up) in the current directory.
  bool has_room(const platform::DosFile& file, std::uint64_t size,
                Location loc = Location::current());

  // Makes the missing `file` (look_up) holding `contents`, whole or not at all
  // (Env::create_file). kNone when made; kPathFileAccessError or kPermissionDenied when an
  // entry took the name meanwhile or the host refuses to make it there, which the caller keeps
  // its subdirectory for. Fatal with any other error of making it.
  platform::Error create_file(const platform::DosFile& file, std::string_view contents,
                              Location loc = Location::current());

  // `file` (look_up), there, is the run's own to delete: an end of the run before
  // drop_own_file (a stop signal, a fatal report) deletes it, when its name still names that
  // very file, since no command runs any more by then. One at a time.
  void note_own_file(const platform::DosFile& file);
  // The run's own file is deleted by a command, or left alone, from now on.
  void drop_own_file() { own_file_.reset(); }

  // Empties the file `name` of the current directory when it is there; a missing file stays
  // missing. It must be a file the utility may write: anything else (a link, a read-only file,
  // a directory) ends the run with the error of opening it for output (75), as open_output
  // would.
  void empty_file(std::string_view name, Location loc = Location::current());

  // The name exactly as given, relative to the current directory. kNone when removed; the
  // host's refusal, which the caller keeps the subdirectory for: 75 when refused as denied
  // access (a directory that holds anything, a mount point in use), 76 when the name no longer
  // names a directory. Fatal for a host short of descriptors or memory.
  platform::Error remove_directory(std::string_view name, Location loc = Location::current());

  // What remove_directory would answer for the empty directory `name` (Env::check_removable),
  // for a dry run to promise only what a run would do: kNone, or the refusal. Fatal as
  // remove_directory otherwise.
  platform::Error removal_refusal(std::string_view name, Location loc = Location::current());
  // True when a copy put under the file `name` of the current directory would be written, as
  // far as the tree decides it (Env::check_copy_target). Fatal as find_entry.
  bool may_copy_onto(std::string_view name, Location loc = Location::current());

  // A subdirectory that can't be treated as asked stays, and the run goes on: prints `name`
  // (the entry name with its blank), " kept: " and `reason`, and the run's exit status becomes
  // 1.
  void keep_entry(std::string_view name, std::string_view reason);

  // The normal end: every channel closed (a failure to write one out is reported as usual),
  // the console restored, exit status 0, or 1 when a subdirectory was kept (keep_entry); or,
  // when a stop signal has arrived meanwhile, the end by that signal. Prints nothing.
  [[noreturn]] void end_program(Location loc = Location::current());

  // The end asked for by `signal`: the user's interrupt of a command, or a stop signal
  // (Env::stop_signal). Every channel closed (the lines written so far reach their files;
  // failures are ignored), the run's own file deleted (note_own_file), the console restored, then
  // the process ends by that signal (Env::end_by_signal). Prints nothing.
  [[noreturn]] void end_on_signal(int signal);

  // The failure end. First a line for the host's user: the program's name in lower case, the
  // failing step with its host path and the host's reason ("kestovan: cannot open
  // /tree/filelist.lst: Permission denied"), or the message where the host gave none; on the
  // console output as a line of its own when standard output is the console, otherwise on
  // standard error. Then it writes CR LF, "<message> in module <NAME> at address XXXX:XXXX" and
  // CR LF to the console output; closes every channel, ignoring further errors, and deletes the
  // run's own file (note_own_file); when neither
  // standard input nor standard output is redirected, CR LF, "Hit any key to return to
  // system", a wait for one key (which a stop signal ends at once) and CR LF; then ends as
  // end_program does, but with exit status 1.
  [[noreturn]] void fatal_error(platform::Error error, Location loc = Location::current());

  // While it lives, a runtime ends its run as fatal_error does with the report that
  // take_failed_allocations made, once that is in force.
  ~Runtime();

  // The directory current now, shared with the interpreter.
  const platform::DosDir& current_directory() const { return env_.current_directory(); }
  // The host's identity of it (see Env::current_identity).
  bool current_identity(platform::DirIdentity* out) const { return env_.current_identity(out); }
  // True when the directory current now is the one of `identity`.
  bool in_directory(const platform::DirIdentity& identity) const {
    platform::DirIdentity now;
    return current_identity(&now) && now == identity;
  }

 private:
  void check(platform::Error error, const Location& loc);
  // run_command; with `moved_ok`, false for the failure run_command_in_entry tells of.
  bool run_checked(std::string_view command, bool moved_ok, const Location& loc);

  // The step a facility is taking, for the host's line of a failure report: what it does
  // ("cannot open"), and the DOS name or the channel it acts on, or its host path.
  struct Step {
    std::string_view what = {};
    std::string_view name = {};
    int channel = 0;
    std::string path = {};
  };
  // Names the step for as long as the facility runs.
  class StepScope {
   public:
    StepScope(Runtime& runtime, Step step) : runtime_(runtime), saved_(runtime.step_) {
      runtime_.step_ = std::move(step);
    }
    ~StepScope() { runtime_.step_ = std::move(saved_); }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

   private:
    Runtime& runtime_;
    Step saved_;
  };
  // The host's line for a failure with `error`, as fatal_error writes it; `error_number` is the
  // host's reason, 0 when it gave none.
  std::string host_line(platform::Error error, int error_number);
  std::string path_of_step();
  // Closes every channel and deletes the run's own file, on an end where no one is left to
  // hear of a failure.
  void let_go();
  // The rest of fatal_error, once its lines are made: `host_line` without its end, then the
  // report. Allocates nothing of its own, so a failed allocation ends the run through it.
  [[noreturn]] void report_and_end(std::string_view host_line, std::string_view report);
  [[noreturn]] void finish(int status);
  friend void end_failed_allocation();

  platform::Env& env_;
  const bool stdin_is_console_;
  const bool stdout_is_console_;
  ConsoleOutput output_;
  ChannelTable channels_;
  std::string interpreter_;  // found at the first command (see run_command)
  const std::string module_name_;
  bool kept_ = false;
  Step step_;
  bool stops_deferred_ = false;
  std::optional<platform::DosFile> own_file_;
};

// Called first in a utility's main: from then on an allocation that fails anywhere in the
// process ends it with "Out of memory in module <NAME> at address XXXX:XXXX" (7) and exit
// status 1, never by an abort, after the host's line "<name>: Cannot allocate memory"; through
// the Runtime's fatal end once there is one, before that handed to `write_stdout` and
// `write_stderr`. Both are made here, in place, so writing them allocates nothing.
void take_failed_allocations(std::string_view module_name,
                             void (*write_stdout)(std::string_view bytes),
                             void (*write_stderr)(std::string_view bytes));

}  // namespace common
