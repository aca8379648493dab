#include "platform/host/host_env.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/host/child_placement.h"
#include "platform/host/handover.h"
#include "platform/host/program_start.h"
#include "platform/signals/run_signals.h"
#include "platform/view/entry_lookup.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_fd.h"
#include "platform/view/kernel_calls.h"

extern char** environ;

namespace platform {
namespace {

// The entries the utility was started with, as "NAME=value".
std::vector<std::string> entries_of(char** block) {
  std::vector<std::string> entries;
  for (char** entry = block; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

bool names_variable(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

// SIGINT and SIGQUIT, which the interpreter takes while it runs, as a shell's command does.
sigset_t interrupts() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGQUIT);
  return set;
}

// The signal that ended the child, or 0 when it exited.
int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A Ctrl-C or Ctrl-\ meant for the interpreter reached this process too, blocked: it goes
// unanswered, as a shell lets its command take it.
void discard_pending(const sigset_t& signals) {
  const timespec now{};
  while (::sigtimedwait(&signals, nullptr, &now) > 0) {
  }
}

}  // namespace

HostEnv::HostEnv()
    : view_(DosView::of_working_directory(working_directory_view())),
      root_(DosView::of_working_directory(view_.current())),
      stdin_is_console_(::isatty(STDIN_FILENO) == 1),
      stdout_is_console_(::isatty(STDOUT_FILENO) == 1),
      environment_(entries_of(environ)),
      user_ignored_(signals_ignored()) {
  catch_run_signals();
  // Made once SIGXFSZ is ignored, so that a file size limit refuses the table's room.
  names_ = NameTable::create(&names_error_);
  for (std::string& entry : environment_) {
    if (names_variable(entry, kCurrentDirVariable) || names_variable(entry, kHandoverFdVariable) ||
        names_variable(entry, kNameTableFdVariable)) {
      continue;
    }
    child_environment_.push_back(entry.data());
  }
  // The table's own descriptor is closed on exec; the children inherit a copy above the
  // standard descriptors.
  if (names_) {
    inherited_names_.reset(::fcntl(names_->fd(), F_DUPFD, STDERR_FILENO + 1));
    if (inherited_names_.get() < 0) names_error_ = error_from_errno(errno, FileStep::kMemoryFile);
  }
  if (inherited_names_.get() >= 0) {
    names_variable_ =
        std::string(kNameTableFdVariable) + '=' + std::to_string(inherited_names_.get());
    child_environment_.push_back(names_variable_.data());
    view_.use_name_table(names_.get());
  }
  // The hand-back socket's variable, once made, the directory's of each start, and the end of
  // the block.
  child_environment_.resize(child_environment_.size() + 3, nullptr);
}

Error HostEnv::resolve_file(std::string_view dos_path, DosFile* out) {
  errno = 0;
  return noted(view_.resolve_file(dos_path, out));
}

Error HostEnv::open_input(const DosFile& file, int* handle) {
  errno = 0;
  UniqueFd fd;
  if (Error e = view_.open_input(file, &fd); e != Error::kNone) return noted(e);
  *handle = fd.release();
  return Error::kNone;
}

Error HostEnv::open_output(const DosFile& file, int* handle) {
  errno = 0;
  UniqueFd fd;
  if (Error e = view_.open_output(file, OutputMode::kKeep, &fd); e != Error::kNone) return noted(e);
  *handle = fd.release();
  return Error::kNone;
}

Error HostEnv::check_writable(const DosFile& file) const {
  return file.exists ? platform::check_writable(file.entry) : Error::kNone;
}

Error HostEnv::create_file(const DosFile& file, std::string_view contents) {
  errno = 0;
  if (file.exists) return noted(Error::kPathFileAccessError);
  return noted(view_.write_file(file, contents));
}

Error HostEnv::delete_file(const DosFile& file) {
  errno = 0;
  DosFile now;
  if (Error e = view_.resolve_file_in(file.dir, file.dos_name, &now); e != Error::kNone)
    return noted(e);
  if (!file.exists || !now.exists || !same_entry(now.entry.identity, file.entry.identity)) {
    return noted(Error::kFileAlreadyExists);
  }
  const std::string separator = file.dir.dos.ends_with('\\') ? "" : "\\";
  return noted(view_.delete_file(file.dir.dos + separator + file.dos_name));
}

Error HostEnv::readable_size(const DosFile& file, std::uint64_t* size) {
  errno = 0;
  UniqueFd fd;
  if (Error e = view_.open_input(file, &fd); e != Error::kNone) return noted(e);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return noted(error_from_errno(errno, FileStep::kRead));
  *size = static_cast<std::uint64_t>(st.st_size);
  return Error::kNone;
}

Error HostEnv::check_room(const DosFile& file, std::uint64_t size) const {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    return Error::kDiskFull;
  }
  if (!same_path(file.dir, view_.current())) {
    VolumeInfo volume;
    if (Error e = view_.volume_info(file.dir, &volume); e != Error::kNone) return e;
    return volume.free_bytes < size ? Error::kDiskFull : Error::kNone;
  }
  struct statvfs vfs {};
  if (::fstatvfs(view_.current_handle(), &vfs) != 0) {
    return error_from_errno(errno, FileStep::kOpenDirectory);
  }
  const std::uint64_t block = vfs.f_frsize != 0 ? vfs.f_frsize : 512;
  std::uint64_t free = std::uint64_t{::geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail} * block;
  struct stat st {};
  // Only a file with no other name gives its blocks back when it is deleted.
  if (file.exists &&
      ::fstatat(view_.current_handle(), file.entry.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) ==
          0 &&
      S_ISREG(st.st_mode) && st.st_nlink == 1) {
    free += std::uint64_t(st.st_blocks) * 512;
  }
  return (size + block - 1) / block * block > free ? Error::kDiskFull : Error::kNone;
}

Error HostEnv::read(int handle, char* buffer, std::size_t size, std::size_t* got) {
  errno = 0;
  return noted(read_some(handle, buffer, size, got));
}

Error HostEnv::write(int handle, const char* data, std::size_t size) {
  errno = 0;
  return noted(write_all(handle, data, size));
}

Error HostEnv::truncate(int handle) {
  errno = 0;
  if (::ftruncate(handle, 0) != 0 || ::lseek(handle, 0, SEEK_SET) < 0) {
    return noted(error_from_errno(errno, FileStep::kWrite));
  }
  return Error::kNone;
}

Error HostEnv::close(int handle) {
  errno = 0;
  return noted(close_fd(UniqueFd(handle)));
}

Error HostEnv::remove_directory(std::string_view name) {
  errno = 0;
  return noted(view_.remove_directory(name));
}

namespace {

// Whether this process may make and remove entries in the directory `dir_fd`.
bool may_change_entries(int dir_fd) {
  return ::faccessat(dir_fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

Error HostEnv::check_removable(std::string_view name) const {
  DosDir dir;
  if (view_.resolve_directory(name, &dir) != Error::kNone ||
      !is_child_of(dir, view_.current(), name)) {
    return Error::kPathNotFound;
  }
  const int parent = view_.current_handle();
  const std::string host_name = dir.host.substr(dir.host.rfind('/') + 1);
  KernelStatus entry{};
  struct stat parent_status {};
  if (kernel_status(parent, host_name.c_str(), AT_SYMLINK_NOFOLLOW, kStatusBasic, &entry) != 0 ||
      !S_ISDIR(entry.stx_mode) || ::fstat(parent, &parent_status) != 0) {
    return Error::kPathNotFound;
  }
  const bool mount_root =
      (entry.stx_attributes_mask & kAttributeMountRoot) != 0
          ? (entry.stx_attributes & kAttributeMountRoot) != 0
          : makedev(entry.stx_dev_major, entry.stx_dev_minor) != parent_status.st_dev;
  const uid_t self = ::geteuid();
  const bool sticky_refusal = (parent_status.st_mode & S_ISVTX) != 0 && self != 0 &&
                              entry.stx_uid != self && parent_status.st_uid != self;
  if (mount_root || sticky_refusal || !may_change_entries(parent)) {
    return Error::kPathFileAccessError;
  }
  return Error::kNone;
}

Error HostEnv::check_copy_target(const DosFile& file) const {
  if (!may_change_entries(view_.current_handle())) return Error::kPathFileAccessError;
  if (!file.exists || file.entry.kind == EntryKind::kLink) return Error::kNone;
  return platform::check_writable(file.entry);
}

std::vector<std::string> HostEnv::environment() const {
  return environment_;
}

Error HostEnv::run_interpreter(const std::string& host_path, std::string_view command,
                               InterpreterEnd* end) {
  errno = 0;
  *end = {};
  // No command runs without the run's name table: its names must hold.
  if (Error e = names_failure(); e != Error::kNone) return noted(e);
  // What this process looked up in the run's name table need not stay in its memory.
  names_->release_pages();
  if (Error e = open_hand_back(); e != Error::kNone) return noted(e);
  std::string directory =
      std::string(kCurrentDirVariable) + '=' + encode_directory(view_.current());
  child_environment_[child_environment_.size() - 2] = directory.data();
  // The command is one argument, exactly as given.
  std::string command_text(command);
  std::string slash_c = "/C";
  char* argv[] = {const_cast<char*>(host_path.c_str()), slash_c.data(), command_text.data(),
                  nullptr};

  if (!child_defaults_) {
    // Settled at the first start, once the utility has set its handlers up.
    child_defaults_ = signals_changed(user_ignored_);
  }
  interpreter_file_.hold(host_path);

  pid_t pid = 0;
  sigset_t saved;
  // The child is born on this CPU and shares it with this process until the wait returns.
  placement_.narrow();
  Error e = start_program(host_path.c_str(), argv, child_environment_.data(), *child_defaults_,
                          interrupts(), &pid, &saved);
  const int start_errno = errno;
  if (e == Error::kNone) end->signal = wait_for(pid);
  placement_.restore();
  discard_pending(interrupts());
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  errno = e != Error::kNone ? start_errno : 0;
  if (e != Error::kNone) return noted(e);
  HandedBack handed;
  if (Error received = hand_back_.receive(&handed); received != Error::kNone)
    return noted(received);
  if (Error failed = handed_back_failure(handed.text); failed != Error::kNone) {
    errno = 0;  // the interpreter's failure, not this process's
    end->handed_back_failure = true;
    return noted(failed);
  }
  end->console = handed_back_console(handed.text);
  if (Error taken = take_over(std::move(handed), &end->refused_hand_back); taken != Error::kNone) {
    return noted(taken);
  }
  // A table the interpreter could not grow ends the run before any later step relies on it.
  errno = 0;
  return noted(names_failure());
}

Error HostEnv::names_failure() {
  return names_error_ != Error::kNone ? names_error_ : names_->failure();
}

Error HostEnv::open_hand_back() {
  if (hand_back_.is_open()) return Error::kNone;
  if (Error e = hand_back_.open(); e != Error::kNone) return e;
  hand_back_variable_ =
      std::string(kHandoverFdVariable) + '=' + std::to_string(hand_back_.inherited_end());
  child_environment_[child_environment_.size() - 3] = hand_back_variable_.data();
  return Error::kNone;
}

int HostEnv::stop_signal() const {
  return platform::stop_signal();
}

bool HostEnv::current_identity(DirIdentity* out) const {
  return view_.current_identity(out);
}

// Only a host short of descriptors or memory is told apart: any other failure leaves the
// start out of reach.
Error HostEnv::return_to_start() {
  errno = 0;
  UniqueFd again;
  Error e = duplicate(root_.current_handle(), &again);
  if (e == Error::kNone) e = view_.take_over(root_.current(), std::move(again), root_);
  return e == Error::kNone ? e : noted(resource_error_or(e, Error::kPathNotFound));
}

Error HostEnv::take_over(HandedBack handed, std::string* refusal) {
  DosDir dir;
  if (!decode_directory(handed.text, &dir)) return Error::kNone;
  // Still where it was: the process is there already.
  if (same_path(dir, view_.current())) return Error::kNone;
  // Without the directory itself, or with another than the step may lead to, the process
  // stays where it was. A DOS path that decodes holds DOS names only, fit for the screen.
  const std::string refused = "Directory handed back refused - " + dir.dos;
  if (handed.dir.get() < 0) {
    *refusal = refused + ": it came without the directory";
    return Error::kNone;
  }
  const Error e = view_.take_over(dir, std::move(handed.dir), root_);
  if (e != Error::kPathNotFound) return e;
  *refusal = refused + ": not the directory of that name now";
  return Error::kNone;
}

void write_stdout_now(std::string_view bytes) {
  // Nothing to do when standard output is gone; the utility goes on as on a console.
  (void)write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

Error HostEnv::noted(Error error) {
  if (error != Error::kNone) last_errno_ = errno;
  return error;
}

void write_stderr_now(std::string_view bytes) {
  (void)write_all(STDERR_FILENO, bytes.data(), bytes.size());  // nowhere else to say it
}

void HostEnv::write_stderr(std::string_view bytes) {
  write_stderr_now(bytes);
}

void HostEnv::write_stdout(std::string_view bytes) {
  write_stdout_now(bytes);
}

void HostEnv::exit(int status) {
  std::exit(status);
}

void HostEnv::end_by_signal(int signal) {
  take_default_action(signal);
  std::_Exit(128 + signal);
}

}  // namespace platform
