#include "platform/host/host_env.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/host/child_placement.h"
#include "platform/host/handover.h"
#include "platform/host/program_start.h"
#include "platform/host/run_signals.h"
#include "platform/view/host_fd.h"

extern char** environ;

namespace platform {
namespace {

// SIGINT and SIGQUIT are ignored while it lives, as a shell ignores them while its command
// runs: Ctrl-C ends the interpreter, not the utility. The old handling comes back at its end.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &saved_int_);
    ::sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~InterruptsIgnored() {
    ::sigaction(SIGINT, &saved_int_, nullptr);
    ::sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

// The entries the utility was started with, as "NAME=value".
std::vector<std::string> entries_of(char** block) {
  std::vector<std::string> entries;
  for (char** entry = block; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

bool names_variable(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

// The hand-over pipe. Both ends are closed on exec; the child inherits only a copy of the
// write end, made here above the standard descriptors and closed once the child is started.
// Neither end blocks: the interpreter writes one short text into the empty pipe, and the
// reader takes what is there once it has ended.
Error make_handover_pipe(UniqueFd* read_end, UniqueFd* inherited_write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return error_from_errno(errno, FileStep::kStartProgram);
  }
  read_end->reset(fds[0]);
  UniqueFd write_end(fds[1]);
  inherited_write_end->reset(::fcntl(write_end.get(), F_DUPFD, STDERR_FILENO + 1));
  if (inherited_write_end->get() < 0) return error_from_errno(errno, FileStep::kStartProgram);
  return Error::kNone;
}

// The user's interrupt that ended the child, or 0.
int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  if (!WIFSIGNALED(status)) return 0;
  int signal = WTERMSIG(status);
  return signal == SIGINT || signal == SIGQUIT ? signal : 0;
}

// What the interpreter wrote to the hand-over pipe. It has ended, so all it wrote is there
// already; reading stops at that rather than wait for a program it left running in the
// background that still holds the write end.
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

}  // namespace

HostEnv::HostEnv()
    : names_(NameTable::create()),
      view_(DosView::of_working_directory(working_directory_view())),
      stdin_is_console_(::isatty(STDIN_FILENO) == 1),
      stdout_is_console_(::isatty(STDOUT_FILENO) == 1),
      environment_(entries_of(environ)) {
  catch_run_signals();
  for (std::string& entry : environment_) {
    if (names_variable(entry, kCurrentDirVariable) || names_variable(entry, kHandoverFdVariable) ||
        names_variable(entry, kNameTableFdVariable)) {
      continue;
    }
    child_environment_.push_back(entry.data());
  }
  // The table's own descriptor is closed on exec; the children inherit a copy above the
  // standard descriptors.
  if (names_) inherited_names_.reset(::fcntl(names_->fd(), F_DUPFD, STDERR_FILENO + 1));
  if (inherited_names_.get() >= 0) {
    names_variable_ =
        std::string(kNameTableFdVariable) + '=' + std::to_string(inherited_names_.get());
    child_environment_.push_back(names_variable_.data());
    view_.use_name_table(names_.get());
  }
  // Room for the two hand-over variables of each start, and the end of the block.
  child_environment_.resize(child_environment_.size() + 3, nullptr);
}

Error HostEnv::resolve_file(std::string_view dos_path, DosFile* out) {
  return view_.resolve_file(dos_path, out);
}

Error HostEnv::open_input(const DosFile& file, int* handle) {
  UniqueFd fd;
  if (Error e = view_.open_input(file, &fd); e != Error::kNone) return e;
  *handle = fd.release();
  return Error::kNone;
}

Error HostEnv::open_output(const DosFile& file, int* handle) {
  UniqueFd fd;
  if (Error e = view_.open_output(file, OutputMode::kKeep, &fd); e != Error::kNone) return e;
  *handle = fd.release();
  return Error::kNone;
}

Error HostEnv::check_writable(const DosFile& file) const {
  return file.exists ? platform::check_writable(file.entry) : Error::kNone;
}

Error HostEnv::read(int handle, char* buffer, std::size_t size, std::size_t* got) {
  return read_some(handle, buffer, size, got);
}

Error HostEnv::write(int handle, const char* data, std::size_t size) {
  return write_all(handle, data, size);
}

Error HostEnv::truncate(int handle) {
  if (::ftruncate(handle, 0) != 0 || ::lseek(handle, 0, SEEK_SET) < 0) {
    return error_from_errno(errno, FileStep::kWrite);
  }
  return Error::kNone;
}

Error HostEnv::close(int handle) {
  return close_fd(UniqueFd(handle));
}

Error HostEnv::remove_directory(std::string_view name) {
  return view_.remove_directory(name);
}

std::vector<std::string> HostEnv::environment() const {
  return environment_;
}

Error HostEnv::run_interpreter(const std::string& host_path, std::string_view command,
                               InterpreterEnd* end) {
  *end = {};
  // What this process looked up in the run's name table need not stay in its memory.
  if (names_) names_->release_pages();
  UniqueFd read_end;
  UniqueFd write_end;
  if (Error e = make_handover_pipe(&read_end, &write_end); e != Error::kNone) return e;
  std::string directory =
      std::string(kCurrentDirVariable) + '=' + encode_directory(view_.current());
  std::string handover = std::string(kHandoverFdVariable) + '=' + std::to_string(write_end.get());
  const std::size_t last = child_environment_.size() - 1;
  child_environment_[last - 2] = directory.data();
  child_environment_[last - 1] = handover.data();
  // The command is one argument, exactly as given.
  std::string command_text(command);
  std::string slash_c = "/C";
  char* argv[] = {const_cast<char*>(host_path.c_str()), slash_c.data(), command_text.data(),
                  nullptr};

  if (!child_defaults_) {
    // Settled at the first start, once the utility has set its handlers up.
    child_defaults_ = signals_not_default();
    sigaddset(&*child_defaults_, SIGINT);
    sigaddset(&*child_defaults_, SIGQUIT);
  }

  InterruptsIgnored ignored;
  pid_t pid = 0;
  // The child is born on this CPU and shares it with this process until the wait returns.
  placement_.narrow();
  Error e =
      start_program(host_path.c_str(), argv, child_environment_.data(), *child_defaults_, &pid);
  write_end.reset();
  if (e == Error::kNone) end->interrupted_by = wait_for(pid);
  placement_.restore();
  if (e != Error::kNone) return e;
  const std::string handed_back = drain(read_end.get());
  take_over(handed_back);
  end->console = handed_back_console(handed_back);
  return Error::kNone;
}

int HostEnv::stop_signal() const {
  return platform::stop_signal();
}

void HostEnv::take_over(std::string_view handed_back) {
  DosDir dir;
  if (!decode_directory(handed_back, &dir)) return;
  // Still where it was: the process is there already.
  const DosDir& now = view_.current();
  if (dir.host == now.host && dir.dos == now.dos) return;
  // A hand-back that is not the physical path of the directory it names, or that does not say
  // which directory that is, leaves the directory as it was.
  const std::optional<DirIdentity> identity = handed_back_identity(handed_back);
  if (identity) (void)view_.take_over(dir, *identity);
}

void HostEnv::write_stdout(std::string_view bytes) {
  // Nothing to do when standard output is gone; the utility goes on as on a console.
  (void)write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

void HostEnv::exit(int status) {
  std::exit(status);
}

void HostEnv::end_by_signal(int signal) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace platform
