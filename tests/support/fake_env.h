// An Env for the unit tests: files in memory by host path, a current directory that the fake
// interpreter's commands may change, and every call that matters recorded.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/env.h"

namespace test_support {

class FakeEnv : public platform::Env {
 public:
  // Thrown by exit() and end_by_signal(), which must not return.
  struct Exit {
    int status;
  };
  struct EndBySignal {
    int signal;
  };

  // Files by host path; the DOS view is one level: "NAME" in `cwd`, "\NAME" in the root.
  std::map<std::string, std::string> files;
  platform::DosDir cwd{"C:\\TREE", "/tree"};
  // The identity of a directory by its host path, where a test puts another directory in the
  // place of one; otherwise each host path has its own. Missing: the host can't tell.
  std::map<std::string, platform::DirIdentity> identities;
  std::vector<std::string> environment_block;
  bool stdin_console = false;
  bool stdout_console = false;
  std::string stdout_bytes;
  std::string stderr_bytes;
  // The host's errno that every failing step reports (last_error_number).
  int error_number = 0;

  // Errors that opening a host path reports, and what close and remove_directory report.
  std::map<std::string, platform::Error> open_errors;
  platform::Error close_result = platform::Error::kNone;
  platform::Error remove_result = platform::Error::kNone;
  platform::Error start_result = platform::Error::kNone;
  // The failure the interpreter started next hands back, after its command's effect
  // (on_command may set it); each start takes it.
  platform::Error handed_back = platform::Error::kNone;
  // The directory the run started in, which return_to_start makes current; with start_lost,
  // the host can't reach it any more.
  platform::DosDir start_dir{"C:\\TREE", "/tree"};
  bool start_lost = false;
  int returns_to_start = 0;
  // The signal that ends each interpreter started; 0 for none.
  int ended_by = 0;
  // What each interpreter started tells of its console output.
  std::optional<platform::ConsoleFacts> console_facts;
  // The stop signal noted so far; on_command may set it.
  int stop = 0;
  // How many more bytes the disk takes, and how many bytes one read gives at most.
  std::size_t disk_room = std::numeric_limits<std::size_t>::max();
  std::size_t read_chunk = std::numeric_limits<std::size_t>::max();
  std::uint64_t size_limit = std::numeric_limits<std::uint64_t>::max();

  // (interpreter host path, command) for every start; names given to remove_directory.
  std::vector<std::pair<std::string, std::string>> started;
  std::vector<std::string> removed;
  int truncations = 0;
  std::vector<std::string> held;     // host paths given to hold_file
  std::vector<std::string> deleted;  // host paths delete_file deleted
  // The interpreter's effect, run for each command that starts.
  std::function<void(std::string_view command)> on_command;

  const platform::DosDir& current_directory() const override { return cwd; }
  bool current_identity(platform::DirIdentity* out) const override;
  platform::Error return_to_start() override;
  platform::Error resolve_file(std::string_view dos_path, platform::DosFile* out) override;
  platform::Error open_input(const platform::DosFile& file, int* handle) override;
  platform::Error open_output(const platform::DosFile& file, int* handle) override;
  // What opening the file would report (see open_errors).
  platform::Error check_writable(const platform::DosFile& file) const override;
  // Creates a missing file; kFileAlreadyExists when the file is not as resolve_file named it.
  platform::Error hold_file(const platform::DosFile& file) override;
  // Refused (kPathFileAccessError) when the file is there by now, or as open_errors says.
  platform::Error create_file(const platform::DosFile& file, std::string_view contents) override;
  // kFileAlreadyExists when the file is gone.
  platform::Error delete_file(const platform::DosFile& file) override;
  // The file's size; fails as open_input does.
  platform::Error readable_size(const platform::DosFile& file, std::uint64_t* size) override;
  // kDiskFull when `size` is above size_limit, or above disk_room and the file's own size.
  platform::Error check_room(const platform::DosFile& file, std::uint64_t size) const override;
  platform::Error read(int handle, char* buffer, std::size_t size, std::size_t* got) override;
  platform::Error write(int handle, const char* data, std::size_t size) override;
  platform::Error truncate(int handle) override;
  platform::Error close(int handle) override;
  platform::Error remove_directory(std::string_view name) override;
  // remove_result, as remove_directory would answer.
  platform::Error check_removable(std::string_view) const override { return remove_result; }
  // What check_writable says.
  platform::Error check_copy_target(const platform::DosFile& file) const override {
    return check_writable(file);
  }
  std::vector<std::string> environment() const override { return environment_block; }
  platform::Error run_interpreter(const std::string& host_path, std::string_view command,
                                  platform::InterpreterEnd* end) override;
  int stop_signal() const override { return stop; }
  bool stdin_is_console() const override { return stdin_console; }
  bool stdout_is_console() const override { return stdout_console; }
  void write_stdout(std::string_view bytes) override { stdout_bytes += bytes; }
  void write_stderr(std::string_view bytes) override { stderr_bytes += bytes; }
  int last_error_number() const override { return error_number; }
  [[noreturn]] void exit(int status) override { throw Exit{status}; }
  [[noreturn]] void end_by_signal(int signal) override { throw EndBySignal{signal}; }

  // Host paths of the files open now.
  std::set<std::string> open_files() const;

 private:
  struct Handle {
    std::string host_path;
    std::size_t offset = 0;
  };
  platform::Error open(const platform::DosFile& file, int* handle);

  std::map<int, Handle> handles_;
  int next_handle_ = 3;
};

}  // namespace test_support
