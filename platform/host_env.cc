#include "platform/host_env.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/handover.h"
#include "platform/host_fd.h"
#include "platform/host_file.h"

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

// Sets NAME=value, replacing every entry of that name.
void set_variable(std::vector<std::string>* env, std::string_view name, const std::string& value) {
  std::string prefix = std::string(name) + '=';
  std::erase_if(*env, [&](const std::string& entry) { return entry.starts_with(prefix); });
  env->push_back(prefix + value);
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The hand-over pipe. Both ends are closed on exec; the child inherits only a copy of the
// write end, made here above the standard descriptors and closed once the child is started.
Error make_handover_pipe(UniqueFd* read_end, UniqueFd* inherited_write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return error_from_errno(errno, FileStep::kStartProgram);
  read_end->reset(fds[0]);
  UniqueFd write_end(fds[1]);
  inherited_write_end->reset(::fcntl(write_end.get(), F_DUPFD, STDERR_FILENO + 1));
  if (inherited_write_end->get() < 0) return error_from_errno(errno, FileStep::kStartProgram);
  return Error::kNone;
}

// Starts the child with default handling of every catchable signal and nothing blocked. The
// command is one argument, exactly as given.
Error spawn(const std::string& host_path, std::string_view command, std::vector<std::string> env,
            pid_t* pid) {
  std::vector<std::string> args = {host_path, "/C", std::string(command)};
  std::vector<char*> argv = pointers_to(args);
  std::vector<char*> envp = pointers_to(env);
  sigset_t catchable;
  sigfillset(&catchable);
  sigdelset(&catchable, SIGKILL);
  sigdelset(&catchable, SIGSTOP);
  sigset_t none;
  sigemptyset(&none);

  posix_spawnattr_t attr;
  int err = posix_spawnattr_init(&attr);
  if (err != 0) return error_from_errno(err, FileStep::kStartProgram);
  err = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (err == 0) err = posix_spawnattr_setsigdefault(&attr, &catchable);
  if (err == 0) err = posix_spawnattr_setsigmask(&attr, &none);
  // A program that can't be executed is reported here too, not by a child that exits.
  if (err == 0) err = posix_spawn(pid, host_path.c_str(), nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  return err == 0 ? Error::kNone : error_from_errno(err, FileStep::kStartProgram);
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
  int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status | O_NONBLOCK) != 0) return {};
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
    : current_(working_directory_view()),
      stdin_is_console_(::isatty(STDIN_FILENO) == 1),
      stdout_is_console_(::isatty(STDOUT_FILENO) == 1) {}

Error HostEnv::resolve_file(std::string_view dos_path, DosFile* out) {
  return platform::resolve_file(current_, dos_path, out);
}

Error HostEnv::open_input(const DosFile& file, int* handle) {
  return open_for_input(file.host_path, handle);
}

Error HostEnv::open_output(const DosFile& file, int* handle) {
  return open_for_output(file.host_path, handle);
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
  // An interrupted close has still closed the descriptor.
  if (::close(handle) != 0 && errno != EINTR) return error_from_errno(errno, FileStep::kClose);
  return Error::kNone;
}

Error HostEnv::remove_directory(std::string_view name) {
  DosEntry entry;
  if (find_entry(current_.host, name, &entry) != Error::kNone || !entry.is_directory()) {
    return Error::kPathNotFound;
  }
  return remove_directory_at(join_host(current_.host, entry.host_name));
}

std::vector<std::string> HostEnv::environment() const {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

Error HostEnv::run_interpreter(const std::string& host_path, std::string_view command,
                               int* interrupted_by) {
  *interrupted_by = 0;
  UniqueFd read_end;
  UniqueFd write_end;
  if (Error e = make_handover_pipe(&read_end, &write_end); e != Error::kNone) return e;
  std::vector<std::string> env = environment();
  set_variable(&env, kCurrentDirVariable, encode_directory(current_));
  set_variable(&env, kHandoverFdVariable, std::to_string(write_end.get()));

  InterruptsIgnored ignored;
  pid_t pid = 0;
  Error e = spawn(host_path, command, std::move(env), &pid);
  write_end.reset();
  if (e != Error::kNone) return e;
  *interrupted_by = wait_for(pid);
  take_over(drain(read_end.get()));
  return Error::kNone;
}

void HostEnv::take_over(std::string_view handed_back) {
  DosDir dir;
  if (!decode_directory(handed_back, &dir)) return;
  // The way back, should the hand-back not be the physical path it claims to be.
  UniqueFd previous(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (previous.get() < 0 || ::chdir(dir.host.c_str()) != 0) return;
  std::error_code error;
  std::string now = std::filesystem::current_path(error).string();
  if (!error && now == dir.host) {
    current_ = std::move(dir);
    return;
  }
  // A path with "..", "." or a link in it names another place than its text says: every check
  // made on that text would be wrong, so the directory stays the one it was.
  (void)::fchdir(previous.get());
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
