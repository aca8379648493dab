// The run-time facilities of one utility run and all of its state: the console output (with
// the redirection flags and the screen size noted at start), the channel table and the module
// name. The program's main makes one Runtime; the main routine does all its work through it.
//
// No facility returns an error: each failure ends the run through fatal_error. The facilities
// that can fail take the caller's source location, which gives the place in the report.
#pragma once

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

  // See channels.h for each facility's rules and errors.
  void open_input(std::string_view name, int channel, Location loc = Location::current());
  void open_output(std::string_view name, int channel, Location loc = Location::current());
  std::string read_line(int channel, Location loc = Location::current());
  void write_line(int channel, std::string_view text, Location loc = Location::current());
  void close_channel(int channel, Location loc = Location::current());
  bool end_of_file(int channel, Location loc = Location::current());

  // The entry that `name` names from the current directory, whatever its kind (system
  // entries included), or nothing when there is none. Fatal 64 for a name DOS does not
  // accept, 76 when its directory does not resolve.
  std::optional<platform::DosEntry> find_entry(std::string_view name,
                                               Location loc = Location::current());

  // True when the file `name` of the current directory is missing or one that open_output
  // writes in place: false for a link, a read-only file or a directory. Fatal as find_entry.
  bool is_writable(std::string_view name, Location loc = Location::current());

  // Makes the file `name` of the current directory the run's own for the rest of the run
  // (Env::hold_file), as `found` is the entry that find_entry gave (nothing: a missing file,
  // which is then created empty). False, and nothing is held, when another entry stands under
  // the name by now. Fatal as find_entry, and with the error of creating it (75 when refused, 61
  // or 7 when the run's table can't take the name).
  bool hold_file(std::string_view name, const std::optional<platform::DosEntry>& found,
                 Location loc = Location::current());

  // Empties the file `name` of the current directory when it is there; a missing file stays
  // missing. It must be a file the utility may write: anything else (a link, a read-only file,
  // a directory) ends the run with the error of opening it for output (75), as open_output
  // would.
  void empty_file(std::string_view name, Location loc = Location::current());

  // The name exactly as given, relative to the current directory. Fatal 75 when refused as
  // denied access (a directory that holds anything), 76 for any other failure.
  void remove_directory(std::string_view name, Location loc = Location::current());

  // The normal end: every channel closed (a failure to write one out is reported as usual),
  // the console restored, exit status 0; or, when a stop signal has arrived meanwhile, the end
  // by that signal. Prints nothing.
  [[noreturn]] void end_program(Location loc = Location::current());

  // The end asked for by `signal`: the user's interrupt of a command, or a stop signal
  // (Env::stop_signal). Every channel closed (the lines written so far reach their files;
  // failures are ignored), the console restored, then the process ends by that signal
  // (Env::end_by_signal). Prints nothing.
  [[noreturn]] void end_on_signal(int signal);

  // The failure end. Writes CR LF, "<message> in module <NAME> at address XXXX:XXXX" and CR LF
  // to the console output; closes every channel, ignoring further errors; when neither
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
  // The rest of fatal_error, once its report line is made.
  [[noreturn]] void report_and_end(std::string_view report);
  [[noreturn]] void finish(int status);
  friend void end_failed_allocation();

  platform::Env& env_;
  const bool stdin_is_console_;
  const bool stdout_is_console_;
  ConsoleOutput output_;
  ChannelTable channels_;
  std::string interpreter_;  // found at the first command (see run_command)
  const std::string module_name_;
};

// Called first in a utility's main: from then on an allocation that fails anywhere in the
// process ends it with "Out of memory in module <NAME> at address XXXX:XXXX" (7) and exit
// status 1, never by an abort; through the Runtime's fatal end once there is one, before that
// as the line alone, handed to `write_stdout`. The report is made here, in place, so writing
// it allocates nothing.
void take_failed_allocations(std::string_view module_name,
                             void (*write_stdout)(std::string_view bytes));

}  // namespace common
