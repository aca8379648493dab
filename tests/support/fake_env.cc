/*
 * Every file operation works on one map of contents keyed by host path, and a handle is just such
 * a path with an offset, so a write through one handle is seen at once by any other on the same
 * file. Callers first pass a DOS name through resolve_file, whose host_path is the key the other
 * methods look up. Failures a test has set are returned by the method concerned, which in the
 * opening calls happens before a handle is made.
 */
#include "tests/support/fake_env.h"

#include "platform/dos/dos_name.h"
#include "platform/dos/stable_hash.h"

#include <algorithm>
#include <utility>

namespace test_support {

using platform::Error;

bool FakeEnv::current_identity(platform::DirIdentity* out) const {
  const auto it = identities.find(cwd.host);
  *out = it != identities.end() ? it->second
                                : platform::DirIdentity{1, platform::stable_hash(cwd.host)};
  return true;
}

// A missing file still resolves with kNone, leaving `exists` false; `out` is written on success
// only.
Error FakeEnv::resolve_file(std::string_view dos_path, platform::DosFile* out) {
  platform::DosFile file;
  file.dir = cwd;
  const platform::DrivePath drive = platform::split_drive(dos_path);
  if (!drive.drive.empty() && !platform::is_host_drive(drive.drive)) return Error::kPathNotFound;
  dos_path = drive.rest;
  if (dos_path.starts_with('\\')) {
    file.dir = platform::root_dir();
    dos_path.remove_prefix(1);
  }
  while (dos_path.ends_with(' ')) dos_path.remove_suffix(1);
  // Tested ahead of the backslash, so "SUB\*.TXT" gives kBadFileName while "SUB\A.TXT" gives
  // kPathNotFound.
  if (dos_path.empty() || dos_path.find_first_of("*?") != std::string_view::npos) {
    return Error::kBadFileName;
  }
  if (dos_path.find('\\') != std::string_view::npos) return Error::kPathNotFound;
  // The host name is the lower-case form, so a file that a test stores under an upper-case name is
  // not found here.
  const std::string lower = platform::to_lower(dos_path);
  file.dos_name = platform::to_upper(dos_path);
  file.host_path = platform::join_host(file.dir.host, lower);
  if (auto it = files.find(file.host_path); it != files.end()) {
    file.exists = true;
    file.entry.host_name = lower;
    file.entry.dos_name = file.dos_name;
    file.entry.size = it->second.size();
  }
  *out = file;
  return Error::kNone;
}

Error FakeEnv::open(const platform::DosFile& file, int* handle) {
  if (auto it = open_errors.find(file.host_path); it != open_errors.end()) return it->second;
  *handle = next_handle_++;
  handles_[*handle] = {file.host_path, 0};
  return Error::kNone;
}

Error FakeEnv::open_input(const platform::DosFile& file, int* handle) {
  // A path with a set error goes on to open() even when the file is missing, so that error is
  // reported instead of kFileNotFound.
  if (!open_errors.contains(file.host_path) && !files.contains(file.host_path)) {
    return Error::kFileNotFound;
  }
  return open(file, handle);
}

Error FakeEnv::open_output(const platform::DosFile& file, int* handle) {
  Error e = open(file, handle);
  if (e == Error::kNone) files[file.host_path];  // created when missing, kept as it is
  return e;
}

Error FakeEnv::check_writable(const platform::DosFile& file) const {
  const auto it = open_errors.find(file.host_path);
  return it != open_errors.end() ? it->second : Error::kNone;
}

Error FakeEnv::hold_file(const platform::DosFile& file) {
  // Differs both when the file appeared since it was resolved and when it vanished.
  if (file.exists != files.contains(file.host_path)) return Error::kFileAlreadyExists;
  files[file.host_path];
  held.push_back(file.host_path);
  return Error::kNone;
}

Error FakeEnv::create_file(const platform::DosFile& file, std::string_view contents) {
  if (auto it = open_errors.find(file.host_path); it != open_errors.end()) return it->second;
  if (files.contains(file.host_path)) return Error::kPathFileAccessError;
  files[file.host_path] = contents;
  return Error::kNone;
}

Error FakeEnv::delete_file(const platform::DosFile& file) {
  if (files.erase(file.host_path) == 0) return Error::kFileAlreadyExists;
  deleted.push_back(file.host_path);
  return Error::kNone;
}

Error FakeEnv::readable_size(const platform::DosFile& file, std::uint64_t* size) {
  if (auto it = open_errors.find(file.host_path); it != open_errors.end()) return it->second;
  const auto it = files.find(file.host_path);
  if (it == files.end()) return Error::kFileNotFound;
  *size = it->second.size();
  return Error::kNone;
}

Error FakeEnv::check_room(const platform::DosFile& file, std::uint64_t size) const {
  const auto it = files.find(file.host_path);
  const std::uint64_t freed = it != files.end() ? it->second.size() : 0;
  // Testing `size <= freed` first keeps the unsigned subtraction from wrapping. Replacing 100
  // bytes by 130 needs a disk_room of 30.
  const bool fits = size <= size_limit && (size <= freed || size - freed <= disk_room);
  return fits ? Error::kNone : Error::kDiskFull;
}

// The end of the file is kNone with `*got` 0. With 10 bytes and the offset at 8, a request for 4
// gets 2. An unknown or closed handle makes at() throw.
Error FakeEnv::read(int handle, char* buffer, std::size_t size, std::size_t* got) {
  Handle& h = handles_.at(handle);
  const std::string& content = files[h.host_path];
  *got = std::min({size, read_chunk, content.size() - std::min(h.offset, content.size())});
  std::copy_n(content.data() + h.offset, *got, buffer);
  h.offset += *got;
  return Error::kNone;
}

Error FakeEnv::write(int handle, const char* data, std::size_t size) {
  Handle& h = handles_.at(handle);
  std::string& content = files[h.host_path];
  std::size_t taken = std::min(size, disk_room);
  disk_room -= taken;
  // Overwrites in place and grows the string past its end: "XYZ" at offset 4 of "abcdef" leaves
  // "abcdXYZ". With room for only part of the data, that part is kept and kDiskFull returned.
  content.replace(h.offset, taken, data, taken);
  h.offset += taken;
  return taken < size ? Error::kDiskFull : Error::kNone;
}

Error FakeEnv::truncate(int handle) {
  Handle& h = handles_.at(handle);
  // Other handles on the file keep their offsets, which may then lie past its end; read() clamps
  // for that.
  files[h.host_path].clear();
  h.offset = 0;
  ++truncations;
  return Error::kNone;
}

Error FakeEnv::close(int handle) {
  // The handle goes even when close_result is an error, so open_files() no longer lists it.
  handles_.erase(handle);
  return close_result;
}

Error FakeEnv::remove_directory(std::string_view name) {
  removed.emplace_back(name);
  return remove_result;
}

Error FakeEnv::run_interpreter(const std::string& host_path, std::string_view command,
                               platform::InterpreterEnd* end) {
  *end = {};
  // Recorded ahead of start_result, so refused starts are listed too; those leave handed_back for
  // a later start.
  started.emplace_back(host_path, std::string(command));
  if (start_result != Error::kNone) return start_result;
  // Runs before the fields below are read, so what it sets there counts for this same start.
  if (on_command) on_command(command);
  end->signal = ended_by;
  end->console = console_facts;
  end->handed_back_failure = handed_back != Error::kNone;
  return std::exchange(handed_back, Error::kNone);
}

Error FakeEnv::return_to_start() {
  ++returns_to_start;
  if (start_lost) return Error::kPathNotFound;
  cwd = start_dir;
  return Error::kNone;
}

std::set<std::string> FakeEnv::open_files() const {
  std::set<std::string> paths;
  for (const auto& [handle, h] : handles_) paths.insert(h.host_path);
  return paths;
}

}  // namespace test_support
