/*
 * Carries out a program's work on the screen, channels, files, directories and command
 * interpreter, and turns failures into a report that ends the process. Most operations describe
 * themselves in a StepScope, call the platform or the channels, and pass the result to check(),
 * which goes on at kNone and otherwise ends in fatal_error(); a few expected refusals go back to
 * the caller instead. The report reads the current step to name what failed and on which path.
 * Failed allocations take a separate route, through texts prepared in advance and a process-wide
 * link to the current Runtime.
 */
#include "common/runtime.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "common/command.h"
#include "common/error_place.h"
#include "common/number_text.h"
#include "platform/dos/dos_name.h"

namespace common {

using platform::Error;

namespace {

// A text made in place, so that writing it allocates nothing.
struct FixedText {
  // Not null-terminated: only the first `size` bytes count, and `size` never passes 128.
  char bytes[128];
  std::size_t size = 0;

  // What doesn't fit is cut off: with 120 bytes used, a part of 20 adds 8, and later parts add
  // nothing.
  void append(std::string_view part) {
    const std::size_t taken = std::min(part.size(), sizeof bytes - size);
    std::copy_n(part.data(), taken, bytes + size);
    size += taken;
  }
  // Points into this object, so it must not outlive it, and a later append or reset changes what
  // it shows.
  std::string_view view() const { return {bytes, size}; }
};

// The failed allocation's report and its line for the host's user, made when its handler is
// put in place; and the runtime whose run it ends, when there is one.
struct FailedAllocation {
  FixedText report;
  FixedText host_line;
  // Both writers are null until take_failed_allocations sets them, which it does before installing
  // the handler that calls them.
  void (*write_stdout)(std::string_view) = nullptr;
  void (*write_stderr)(std::string_view) = nullptr;
  // Not owned. The constructor sets it and the destructor clears it; null means the handler writes
  // the texts itself.
  Runtime* runtime = nullptr;
};
// A new-handler takes no arguments, so it can reach its texts and the runtime only through a
// global.
FailedAllocation failed_allocation;

// The host's refusal to make or write a file there (its permissions, a read-only file
// system), which keeps the subdirectory rather than ending the run.
// The step of starting the interpreter, whose path is the one COMSPEC gave or the default.
constexpr std::string_view kStartStep = "cannot start";

// hold_file and create_file return these errors to their caller instead of ending the run.
bool is_refusal(Error error) {
  return error == Error::kPathFileAccessError || error == Error::kPermissionDenied;
}

}  // namespace

// The new-handler. Should the report itself meet a failed allocation, the program ends at
// once, with the same status.
void end_failed_allocation() {
  // Stays set across a nested call, which comes when the writing of the report runs out of memory
  // too. _Exit then runs no destructors or exit handlers that could allocate again.
  static bool reporting = false;
  if (reporting) std::_Exit(1);
  reporting = true;
  const std::string_view report = failed_allocation.report.view();
  const std::string_view host_line = failed_allocation.host_line.view();
  // Doesn't return, as it ends in finish(). The branch without a runtime must end the process too,
  // because operator new tries again whenever its handler returns.
  if (failed_allocation.runtime != nullptr) {
    failed_allocation.runtime->report_and_end(host_line, report);
  }
  failed_allocation.write_stderr(host_line);
  failed_allocation.write_stderr("\n");
  failed_allocation.write_stdout("\r\n");
  failed_allocation.write_stdout(report);
  failed_allocation.write_stdout("\r\n");
  std::_Exit(1);
}

// Does its formatting now, while memory can still be had, so that the handler finds both texts
// ready. A repeated call starts both over by setting their sizes to 0.
void take_failed_allocations(std::string_view module_name,
                             void (*write_stdout)(std::string_view bytes),
                             void (*write_stderr)(std::string_view bytes)) {
  FixedText& report = failed_allocation.report;
  report.size = 0;
  report.append(platform::error_message(Error::kOutOfMemory));
  report.append(" in module ");
  report.append(module_name);
  report.append(" at address ");
  // Nine characters: no allocation.
  report.append(error_place(std::source_location::current()));
  FixedText& host_line = failed_allocation.host_line;
  host_line.size = 0;
  for (const char c : module_name) {
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // unsigned cast.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    host_line.append(std::string_view(&lower, 1));
  }
  host_line.append(": ");
  host_line.append(std::strerror(ENOMEM));
  failed_allocation.write_stdout = write_stdout;
  failed_allocation.write_stderr = write_stderr;
  // Installed last, so that the handler can't run with a half-made text or a null writer.
  std::set_new_handler(end_failed_allocation);
}

// Members are initialized in the order of their declaration, so stdout_is_console_ must stay
// declared ahead of output_, which reads it here.
Runtime::Runtime(platform::Env& env, platform::Console* console, std::string module_name)
    : env_(env),
      stdin_is_console_(env.stdin_is_console()),
      stdout_is_console_(env.stdout_is_console()),
      output_(env, stdout_is_console_ ? console : nullptr),
      channels_(env),
      module_name_(std::move(module_name)) {
  // Set once the members exist, since report_and_end uses the output and the channels. From here
  // on a failed allocation also closes the channels and deletes the noted file.
  failed_allocation.runtime = this;
}

void Runtime::clear_screen() {
  output_.clear_screen();
}

void Runtime::print_line(std::string_view text) {
  output_.write_text(text);
  output_.end_line();
}

void Runtime::print_count(double value) {
  output_.write_text(number_text(value));
}

void Runtime::run_command(std::string_view command, Location loc) {
  (void)run_checked(command, false, loc);
}

// False means that the interpreter found its directory gone from its path and ran nothing; other
// failures end the run.
bool Runtime::run_command_in_entry(std::string_view command, Location loc) {
  return run_checked(command, true, loc);
}

void Runtime::return_to_start(const platform::DosDir& dir, const platform::DirIdentity& identity,
                              Location loc) {
  const StepScope step(*this, {"cannot return to", {}, 0, dir.host});
  // Success alone isn't enough: another directory may stand at the same path by now, so its
  // identity is compared too. Resource errors are reported as what they are, while the rest become
  // kPathNotFound.
  const Error e = env_.return_to_start();
  if (platform::is_resource_error(e)) check(e, loc);
  if (e != Error::kNone || !in_directory(identity)) fatal_error(Error::kPathNotFound, loc);
}

bool Runtime::run_checked(std::string_view command, bool moved_ok, const Location& loc) {
  // While stops are deferred the command starts despite a pending stop; finish() still honours it
  // at the end.
  if (!stops_deferred_) end_if_stopped();
  // host_line and path_of_step recognize this step by its text, to name the interpreter's path and
  // to hint at COMSPEC.
  const StepScope step(*this, {kStartStep});
  int interrupted_by = 0;
  bool interpreter_failed = false;
  Error e = common::run_command(env_, output_, &interpreter_, command, &interrupted_by,
                                &interpreter_failed);
  // Comes before the error is looked at, so that an interrupted command ends the program by the
  // same signal and not with a report.
  if (interrupted_by != 0) end_on_signal(interrupted_by);
  // It started: what failed is the interpreter's going on in the current directory.
  const StepScope failed_there(
      *this, interpreter_failed
                 ? Step{"the interpreter could not go on in", {}, 0, env_.current_directory().host}
                 : step_);
  // The interpreter found its directory elsewhere than its path says, and ran nothing.
  if (moved_ok && interpreter_failed && e == Error::kPathNotFound) return false;
  // Runs inside failed_there, so a report names the current directory if the interpreter itself
  // failed, and the start step otherwise.
  check(e, loc);
  return true;
}

void Runtime::end_if_stopped() {
  if (int signal = env_.stop_signal(); signal != 0) end_on_signal(signal);
}

void Runtime::open_input(std::string_view name, int channel, Location loc) {
  const StepScope step(*this, {"cannot open", name});
  check(channels_.open_input(name, channel), loc);
}

void Runtime::open_output(std::string_view name, int channel, Location loc) {
  const StepScope step(*this, {"cannot write", name});
  check(channels_.open_output(name, channel), loc);
}

// Only kPathFileAccessError gives false; other failures end the run.
bool Runtime::open_held_input(std::string_view name, int channel, Location loc) {
  const StepScope step(*this, {"cannot open", name});
  const Error opened = channels_.open_input(name, channel);
  if (opened == Error::kPathFileAccessError) return false;
  check(opened, loc);
  return true;
}

std::string Runtime::read_line(int channel, Location loc) {
  const StepScope step(*this, {"cannot read", {}, channel});
  std::string line;
  check(channels_.read_line(channel, &line), loc);
  return line;
}

void Runtime::write_line(int channel, std::string_view text, Location loc) {
  const StepScope step(*this, {"cannot write", {}, channel});
  check(channels_.write_line(channel, text), loc);
}

void Runtime::close_channel(int channel, Location loc) {
  // The host path is fetched before the channel is closed, whereas a step given by channel number
  // would be looked up only when a report is made.
  const StepScope step(*this, {"cannot close", {}, 0, channels_.host_path(channel)});
  check(channels_.close_channel(channel), loc);
}

void Runtime::empty_file(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot empty", name});
  platform::DosFile file;
  check(env_.resolve_file(platform::to_upper(name), &file), loc);
  // A missing file counts as empty already and isn't opened.
  if (!file.exists) return;
  int handle = -1;
  check(env_.open_output(file, &handle), loc);
  const Error emptied = env_.truncate(handle);
  // Closes even after a failed truncation, so that the handle isn't left open; the truncation's
  // error then takes precedence over that of closing.
  const Error closed = env_.close(handle);
  check(emptied != Error::kNone ? emptied : closed, loc);
}

bool Runtime::end_of_file(int channel, Location loc) {
  const StepScope step(*this, {"cannot read", {}, channel});
  bool at_end = false;
  check(channels_.end_of_file(channel, &at_end), loc);
  return at_end;
}

std::optional<platform::DosEntry> Runtime::find_entry(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot look up", name});
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  if (!file.exists) return std::nullopt;
  return file.entry;
}

// Also returns a file that doesn't exist, so the caller has to look at `exists`.
platform::DosFile Runtime::look_up(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot look up", name});
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  return file;
}

void Runtime::open_input(const platform::DosFile& file, int channel, Location loc) {
  const StepScope step(*this, {"cannot open", {}, 0, file.host_path});
  check(channels_.open_input(file, channel), loc);
}

// Any error counts as not writable; nothing is reported and the run goes on.
bool Runtime::is_writable(const platform::DosFile& file) const {
  return env_.check_writable(file) == Error::kNone;
}

Error Runtime::hold_file(const platform::DosFile& file, Location loc) {
  const StepScope step(*this, {"cannot create", {}, 0, file.host_path});
  const Error held = env_.hold_file(file);
  if (held == Error::kFileAlreadyExists || is_refusal(held)) return held;
  check(held, loc);
  return Error::kNone;
}

Error Runtime::create_file(const platform::DosFile& file, std::string_view contents, Location loc) {
  const StepScope step(*this, {"cannot create", {}, 0, file.host_path});
  // Relies on the state found when `file` was looked up, and gives the same error as a host
  // refusal, so the caller handles both alike.
  if (file.exists) return Error::kPathFileAccessError;
  const Error made = env_.create_file(file, contents);
  if (is_refusal(made)) return made;
  check(made, loc);
  return Error::kNone;
}

// let_go deletes the noted file when the run ends by a failure or a signal; a successful
// end_program leaves it. A file that doesn't exist isn't noted, and an earlier note then stays.
void Runtime::note_own_file(const platform::DosFile& file) {
  if (file.exists) own_file_ = file;
}

std::optional<platform::DosEntry> Runtime::find_entry_below(std::string_view path, Location loc) {
  const StepScope step(*this, {"cannot look up", path});
  platform::DosFile file;
  const Error named = env_.resolve_file(path, &file);
  // Unlike in find_entry, a missing directory on the way means no entry, not the end of the run.
  if (named == Error::kPathNotFound) return std::nullopt;
  check(named, loc);
  if (!file.exists) return std::nullopt;
  return file.entry;
}

std::uint64_t Runtime::readable_size(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot open", name});
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  std::uint64_t size = 0;
  // A missing file is turned into kFileNotFound, so it ends the run and never passes for a size of
  // 0.
  check(file.exists ? env_.readable_size(file, &size) : Error::kFileNotFound, loc);
  return size;
}

bool Runtime::has_room(std::string_view name, std::uint64_t size, Location loc) {
  const StepScope step(*this, {"cannot look up", name});
  platform::DosFile file;
  const Error named = env_.resolve_file(name, &file);
  // Without its directory there is nothing to measure, so the answer is true; false is kept for a
  // full disk.
  if (named == Error::kPathNotFound) return true;
  check(named, loc);
  return has_room(file, size, loc);
}

bool Runtime::has_room(const platform::DosFile& file, std::uint64_t size, Location loc) {
  const StepScope step(*this, {"cannot look up", {}, 0, file.host_path});
  const Error room = env_.check_room(file, size);
  if (room == Error::kDiskFull) return false;
  check(room, loc);
  return true;
}

Error Runtime::remove_directory(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot remove", name});
  const Error removed = env_.remove_directory(name);
  if (removed == Error::kPathFileAccessError || removed == Error::kPathNotFound) return removed;
  check(removed, loc);
  return Error::kNone;
}

// Removes nothing, but hands back the same two errors as remove_directory, so a caller can treat
// both answers alike.
Error Runtime::removal_refusal(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot look up", name});
  const Error refused = env_.check_removable(name);
  if (refused == Error::kPathFileAccessError || refused == Error::kPathNotFound) return refused;
  check(refused, loc);
  return Error::kNone;
}

bool Runtime::may_copy_onto(std::string_view name, Location loc) {
  const StepScope step(*this, {"cannot look up", name});
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  // Any error here just means no, while a name that can't be resolved has already ended the run
  // above.
  return env_.check_copy_target(file) == Error::kNone;
}

void Runtime::keep_entry(std::string_view name, std::string_view reason) {
  print_line(std::string(name) + " kept: " + std::string(reason));
  // The run goes on, but end_program will give status 1.
  kept_ = true;
}

void Runtime::end_program(Location loc) {
  // Closing is checked before the status is chosen, so a failure there is reported and doesn't end
  // as 0.
  check(channels_.close_all(), loc);
  finish(kept_ ? 1 : 0);
}

void Runtime::end_on_signal(int signal) {
  let_go();  // the user asked to stop; there is no one to report a failure to
  output_.restore();
  env_.end_by_signal(signal);
  std::abort();  // end_by_signal never returns; this only tells the compiler so
}

Runtime::~Runtime() {
  // A Runtime made later may have taken the place, and its link must survive the end of this one.
  if (failed_allocation.runtime == this) failed_allocation.runtime = nullptr;
}

void Runtime::fatal_error(Error error, Location loc) {
  // The error number is read before host_line starts, so the look-ups host_line makes for the path
  // can't replace the reason.
  report_and_end(host_line(error, env_.last_error_number()),
                 std::string(platform::error_message(error)) + " in module " + module_name_ +
                     " at address " + error_place(loc));
}

void Runtime::report_and_end(std::string_view host_line, std::string_view report) {
  // On a console both lines go through output_. Otherwise the host line goes to stderr, which
  // keeps redirected output to the report alone.
  if (stdout_is_console_) {
    output_.end_line();
    output_.write_text(host_line);
  } else {
    env_.write_stderr(host_line);
    env_.write_stderr("\n");
  }
  output_.end_line();
  output_.write_text(report);
  output_.end_line();
  let_go();  // the report is out already; a second failure changes nothing
  // Waits only when both ends are consoles, as a redirected run might have no one to press a key.
  // The channels are closed by then, however long the wait lasts.
  if (stdin_is_console_ && stdout_is_console_) {
    output_.end_line();
    output_.write_text("Hit any key to return to system");
    output_.wait_for_key();
    output_.end_line();
  }
  finish(1);  // so that whoever started the run can tell it failed
}

// Puts program, step, path and reason together, as in "kestovan: cannot open /tmp/a.txt: No such
// file or directory". With no step set, the current directory stands in for the path.
std::string Runtime::host_line(Error error, int error_number) {
  const std::string reason =
      error_number != 0 ? std::strerror(error_number) : std::string(platform::error_message(error));
  std::string program = platform::to_lower(module_name_);
  if (step_.what.empty()) {
    return program + ": " + reason + " in " + env_.current_directory().host;
  }
  std::string line = program + ": " + std::string(step_.what);
  if (const std::string path = path_of_step(); !path.empty()) line += " " + path;
  line += ": " + reason;
  // The interpreter is looked for where COMSPEC says, or at the root of the drive without it.
  const bool starting = step_.what == kStartStep;
  const std::vector<std::string> environment =
      starting ? env_.environment() : std::vector<std::string>{};
  if (starting &&
      std::none_of(environment.begin(), environment.end(),
                   [](const std::string& entry) { return entry.starts_with("COMSPEC="); })) {
    line += " (set COMSPEC)";
  }
  return line;
}

// Takes the first source that applies: a ready host path, a channel (0 means none), the
// interpreter, then a DOS name. Empty when the step has none of them.
std::string Runtime::path_of_step() {
  if (!step_.path.empty()) return step_.path;
  if (step_.channel != 0) return channels_.host_path(step_.channel);
  if (step_.what == kStartStep) {
    if (!interpreter_.empty()) return interpreter_;
    for (const std::string& entry : env_.environment()) {
      // Skips the eight characters of "COMSPEC=", so "COMSPEC=/bin/x" gives "/bin/x".
      if (entry.starts_with("COMSPEC=")) return entry.substr(8);
    }
    return "/COMMAND.COM";
  }
  if (step_.name.empty()) return {};
  platform::DosFile file;
  // The result must not go to check(): this runs while a failure is being reported, perhaps of
  // this very look-up, and check() would lead back here without end. The name is joined to the
  // current directory instead.
  if (env_.resolve_file(step_.name, &file) == Error::kNone) return file.host_path;
  return platform::join_host(env_.current_directory().host, platform::to_lower(step_.name));
}

void Runtime::let_go() {
  (void)channels_.close_all();  // see the callers
  // Nothing after this end would delete it; another entry under its name by now is kept.
  if (own_file_) (void)env_.delete_file(*own_file_);
  // Keeps a second call from deleting the name again.
  own_file_.reset();
}

void Runtime::check(Error error, const Location& loc) {
  if (error != Error::kNone) fatal_error(error, loc);
}

void Runtime::finish(int status) {
  output_.restore();
  // A stop that came during the run outranks the status, so whoever started the program sees it
  // end by the signal. The output is restored first because neither way of ending comes back.
  if (int signal = env_.stop_signal(); signal != 0) env_.end_by_signal(signal);
  env_.exit(status);
  std::abort();  // exit never returns; this only tells the compiler so
}

}  // namespace common
