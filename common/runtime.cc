#include "common/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "common/command.h"
#include "common/error_place.h"
#include "common/number_text.h"
#include "platform/dos/dos_name.h"

namespace common {

using platform::Error;

namespace {

// The failed allocation's report, made when its handler is put in place; and the runtime
// whose run it ends, when there is one.
struct FailedAllocation {
  char report[96];
  std::size_t size = 0;
  void (*write_stdout)(std::string_view) = nullptr;
  Runtime* runtime = nullptr;
};
FailedAllocation failed_allocation;

void append(std::string_view part) {
  const std::size_t room = sizeof failed_allocation.report - failed_allocation.size;
  const std::size_t taken = std::min(part.size(), room);
  std::copy_n(part.data(), taken, failed_allocation.report + failed_allocation.size);
  failed_allocation.size += taken;
}

}  // namespace

// The new-handler. Should the report itself meet a failed allocation, the program ends at
// once, with the same status.
void end_failed_allocation() {
  static bool reporting = false;
  if (reporting) std::_Exit(1);
  reporting = true;
  const std::string_view report(failed_allocation.report, failed_allocation.size);
  if (failed_allocation.runtime != nullptr) failed_allocation.runtime->report_and_end(report);
  failed_allocation.write_stdout("\r\n");
  failed_allocation.write_stdout(report);
  failed_allocation.write_stdout("\r\n");
  std::_Exit(1);
}

void take_failed_allocations(std::string_view module_name,
                             void (*write_stdout)(std::string_view bytes)) {
  failed_allocation.size = 0;
  append(platform::error_message(Error::kOutOfMemory));
  append(" in module ");
  append(module_name);
  append(" at address ");
  // Nine characters: no allocation.
  append(error_place(std::source_location::current()));
  failed_allocation.write_stdout = write_stdout;
  std::set_new_handler(end_failed_allocation);
}

Runtime::Runtime(platform::Env& env, platform::Console* console, std::string module_name)
    : env_(env),
      stdin_is_console_(env.stdin_is_console()),
      stdout_is_console_(env.stdout_is_console()),
      output_(env, stdout_is_console_ ? console : nullptr),
      channels_(env),
      module_name_(std::move(module_name)) {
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
  if (int signal = env_.stop_signal(); signal != 0) end_on_signal(signal);
  int interrupted_by = 0;
  Error e = common::run_command(env_, output_, &interpreter_, command, &interrupted_by);
  if (interrupted_by != 0) end_on_signal(interrupted_by);
  check(e, loc);
}

void Runtime::open_input(std::string_view name, int channel, Location loc) {
  check(channels_.open_input(name, channel), loc);
}

void Runtime::open_output(std::string_view name, int channel, Location loc) {
  check(channels_.open_output(name, channel), loc);
}

std::string Runtime::read_line(int channel, Location loc) {
  std::string line;
  check(channels_.read_line(channel, &line), loc);
  return line;
}

void Runtime::write_line(int channel, std::string_view text, Location loc) {
  check(channels_.write_line(channel, text), loc);
}

void Runtime::close_channel(int channel, Location loc) {
  check(channels_.close_channel(channel), loc);
}

void Runtime::empty_file(std::string_view name, Location loc) {
  platform::DosFile file;
  check(env_.resolve_file(platform::to_upper(name), &file), loc);
  if (!file.exists) return;
  int handle = -1;
  check(env_.open_output(file, &handle), loc);
  const Error emptied = env_.truncate(handle);
  const Error closed = env_.close(handle);
  check(emptied != Error::kNone ? emptied : closed, loc);
}

bool Runtime::end_of_file(int channel, Location loc) {
  bool at_end = false;
  check(channels_.end_of_file(channel, &at_end), loc);
  return at_end;
}

std::optional<platform::DosEntry> Runtime::find_entry(std::string_view name, Location loc) {
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  if (!file.exists) return std::nullopt;
  return file.entry;
}

bool Runtime::is_writable(std::string_view name, Location loc) {
  platform::DosFile file;
  check(env_.resolve_file(name, &file), loc);
  return env_.check_writable(file) == Error::kNone;
}

bool Runtime::hold_file(std::string_view name, const std::optional<platform::DosEntry>& found,
                        Location loc) {
  platform::DosFile file;
  const Error named = env_.resolve_file(name, &file);
  if (named == Error::kPathFileAccessError) return false;
  check(named, loc);
  if (file.exists != found.has_value() ||
      (found && !platform::same_entry(file.entry.identity, found->identity))) {
    return false;
  }
  const Error held = env_.hold_file(file);
  if (held == Error::kFileAlreadyExists) return false;
  check(held, loc);
  return true;
}

void Runtime::remove_directory(std::string_view name, Location loc) {
  check(env_.remove_directory(name), loc);
}

void Runtime::end_program(Location loc) {
  check(channels_.close_all(), loc);
  finish(0);
}

void Runtime::end_on_signal(int signal) {
  (void)channels_.close_all();  // the user asked to stop; there is no one to report a failure to
  output_.restore();
  env_.end_by_signal(signal);
  std::abort();  // end_by_signal never returns; this only tells the compiler so
}

Runtime::~Runtime() {
  if (failed_allocation.runtime == this) failed_allocation.runtime = nullptr;
}

void Runtime::fatal_error(Error error, Location loc) {
  report_and_end(std::string(platform::error_message(error)) + " in module " + module_name_ +
                 " at address " + error_place(loc));
}

void Runtime::report_and_end(std::string_view report) {
  output_.end_line();
  output_.write_text(report);
  output_.end_line();
  (void)channels_.close_all();  // the report is out already; a second failure changes nothing
  if (stdin_is_console_ && stdout_is_console_) {
    output_.end_line();
    output_.write_text("Hit any key to return to system");
    output_.wait_for_key();
    output_.end_line();
  }
  finish(1);  // so that whoever started the run can tell it failed
}

void Runtime::check(Error error, const Location& loc) {
  if (error != Error::kNone) fatal_error(error, loc);
}

void Runtime::finish(int status) {
  output_.restore();
  if (int signal = env_.stop_signal(); signal != 0) env_.end_by_signal(signal);
  env_.exit(status);
  std::abort();  // exit never returns; this only tells the compiler so
}

}  // namespace common
