// The Env of a real process on the host: files through the DOS view (dos_view.h), the
// interpreter as a child process, the current directory carried across it as handover.h
// describes.
#pragma once

#include <signal.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/env.h"
#include "platform/host/child_placement.h"
#include "platform/host/handover.h"
#include "platform/host/held_program.h"
#include "platform/view/dos_view.h"
#include "platform/view/name_table.h"

namespace platform {

// Write to standard output and to standard error at once, as HostEnv does; also before there
// is one.
void write_stdout_now(std::string_view bytes);
void write_stderr_now(std::string_view bytes);

class HostEnv final : public Env {
 public:
  // Notes whether standard input and output are terminals, and the current directory: the DOS
  // view of the working directory, whatever the environment says (see working_directory_view).
  // Catches the run's signals (run_signals.h).
  HostEnv();
  HostEnv(const HostEnv&) = delete;
  HostEnv& operator=(const HostEnv&) = delete;

  const DosDir& current_directory() const override { return view_.current(); }
  bool current_identity(DirIdentity* out) const override;
  // Through a copy of the handle on the directory the run started in (root_).
  Error return_to_start() override;
  Error resolve_file(std::string_view dos_path, DosFile* out) override;

  Error open_input(const DosFile& file, int* handle) override;
  Error open_output(const DosFile& file, int* handle) override;
  // What check_writable, the rule the view's open_output asks, says of the entry.
  Error check_writable(const DosFile& file) const override;
  Error hold_file(const DosFile& file) override {
    errno = 0;
    return noted(view_.hold_file(file));
  }
  // Written as a copy is (DosView::write_file), never over an entry that appeared meanwhile.
  Error create_file(const DosFile& file, std::string_view contents) override;
  // Looked up again in its directory and deleted by DosView::delete_file, whose name table
  // refuses any other entry put under a name the run holds.
  Error delete_file(const DosFile& file) override;
  Error readable_size(const DosFile& file, std::uint64_t* size) override;
  // In the current directory, the room its file system has for this process (root may use
  // the blocks kept for it), counted in whole blocks; elsewhere, the free room any user has.
  Error check_room(const DosFile& file, std::uint64_t size) const override;
  Error read(int handle, char* buffer, std::size_t size, std::size_t* got) override;
  Error write(int handle, const char* data, std::size_t size) override;
  Error truncate(int handle) override;
  Error close(int handle) override;

  Error remove_directory(std::string_view name) override;

  Error check_removable(std::string_view name) const override;
  Error check_copy_target(const DosFile& file) const override;

  // As it was when this HostEnv was made: a run does not change its environment.
  std::vector<std::string> environment() const override;
  // The child gets that environment with the hand-over variables of handover.h, an empty signal
  // mask, and the user's signal handling: what the user's shell ignored stays ignored (SIGHUP
  // under nohup), and every signal the utility caught or ignored itself at the first start has
  // its default handling again (handling it changes later is not looked at again). While it
  // runs, SIGINT and SIGQUIT are blocked in this process and dropped once it has ended, as a
  // shell leaves them to its command: Ctrl-C ends the interpreter, and the utility learns of it
  // from how the interpreter ended. When the interpreter hands a directory back, the process
  // changes into it (see take_over); when it hands nothing back (another program, or one that
  // crashed), the directory stays as it was.
  // The interpreter is born on the CPU this process is on, and both stay there until it ends
  // (child_placement.h). Both catch SIGXFSZ, so a file size limit fails a write.
  Error run_interpreter(const std::string& host_path, std::string_view command,
                        InterpreterEnd* end) override;
  int stop_signal() const override;

  bool stdin_is_console() const override { return stdin_is_console_; }
  bool stdout_is_console() const override { return stdout_is_console_; }
  void write_stdout(std::string_view bytes) override;
  void write_stderr(std::string_view bytes) override;
  int last_error_number() const override { return last_errno_; }

  // Runs the normal process end (std::exit); this class buffers nothing of its own.
  [[noreturn]] void exit(int status) override;
  // Whatever handling or blocking the utility had set for the signal is dropped first. Should
  // the signal still not end the process, it exits with 128 plus the signal's number, as a
  // shell reports such an end.
  [[noreturn]] void end_by_signal(int signal) override;

 private:
  // `error`, with the host's errno noted for last_error_number when it is a failure. Each
  // step sets errno to 0 first, so a refusal the DOS rules decide leaves no host reason.
  Error noted(Error error);

  // The hand-back socket, made at the first start.
  Error open_hand_back();
  // Takes over the directory an interpreter handed back when it is the root directory of the
  // run or a subdirectory of it (see DosView::take_over); otherwise the process stays where it
  // was, and *refusal says why. Only a failure of the host to take it (no descriptor or memory
  // to spare) is an error.
  Error take_over(HandedBack handed, std::string* refusal);

  // Why the run can't go on with its name table: it could not be made or handed on, or it
  // could not grow (NameTable::failure).
  Error names_failure();

  // The run's name table, made at the start and handed to every interpreter through an
  // inherited copy of its descriptor; null when the host can't make one (names_error_ says
  // why).
  std::unique_ptr<NameTable> names_;
  Error names_error_ = Error::kNone;
  UniqueFd inherited_names_;
  std::string names_variable_;
  DosView view_;
  DosView root_;  // the directory the run started in, held for the run
  HandBackSocket hand_back_;
  std::string hand_back_variable_;
  bool stdin_is_console_;
  bool stdout_is_console_;
  std::vector<std::string> environment_;
  // environment_ without the hand-over variables, the name table's, the hand-back socket's, a
  // slot for this start's directory, then null.
  std::vector<char*> child_environment_;
  sigset_t user_ignored_;                   // the signals ignored as the utility started
  std::optional<sigset_t> child_defaults_;  // the signals the child gets back to default
  ChildPlacement placement_;
  HeldProgram interpreter_file_;
  int last_errno_ = 0;
};

}  // namespace platform
